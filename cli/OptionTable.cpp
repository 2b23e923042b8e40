#include "OptionTable.h"

#include <linkcoder/AsciiCase.h>
#include <linkcoder/CodePage.h>
#include <linkcoder/LinkScheme.h>

#include <iterator>

#include "Messages.h"

namespace linkcoder::cli {
namespace {

using enum Command;

constexpr CommandSpec kCommands[] = {
    {Encode, "encode", "TEXT", N_("each TEXT, or each line of standard input, as a link")},
    {Decode, "decode", "LINK", N_("each LINK, or each line of standard input, as its address")},
    {Scan, "scan", "FILE", N_("every link in the FILEs or standard input, decoded")},
    {Convert, "convert", "LINK", N_("each LINK as the link of another scheme")},
};

// In the order of LinkSchemes: a scheme's code is its place there.
constexpr OptionValue kSchemes[] = {
    {Thunder.name, 0},
    {FlashGet.name, 1},
    {QQXuanfeng.name, 2},
};
static_assert(std::size(kSchemes) == std::size(LinkSchemes));

// gbk and gb18030 name the code-page reading too: it writes and reads GB18030
// forms for what code page 936 lacks.
constexpr std::string_view kUtf8Aliases[] = {"utf8"};
constexpr OptionValue kCharsets[] = {
    {"cp936", static_cast<int>(Charset::Cp936)},
    {"gbk", static_cast<int>(Charset::Cp936)},
    {"gb18030", static_cast<int>(Charset::Cp936)},
    {"utf-8", static_cast<int>(Charset::Utf8), kUtf8Aliases},
};

constexpr OptionValue kFormats[] = {
    {"address",
     static_cast<int>(ScanFormat::Address),
     {},
     /* xgettext:no-c-format */
     N_("the default: one per line, ready for 'aria2c -i -'; bytes that are no UTF-8 text, "
        "spaces and control characters as %XX")},
    {"tsv", static_cast<int>(ScanFormat::Tsv), {}, N_("link, scheme, address, file name")},
    {"json",
     static_cast<int>(ScanFormat::Json),
     {},
     N_("one object per line, the same plus input, line and column")},
    {"aria2",
     static_cast<int>(ScanFormat::Aria2),
     {},
     N_("for 'aria2c -i -': each address aria2 fetches and its file name made safe as out=, so "
        "that a GBK name arrives as its text")},
};

// TRANSLATORS: the name given, then the names there are.
constexpr ValueSet kSchemeSet{kSchemes, N_("unknown scheme '%s' (%s)")};
// TRANSLATORS: the name given, then the names there are.
constexpr ValueSet kCharsetSet{kCharsets, N_("unknown charset '%s' (%s)")};
// TRANSLATORS: the name given, then the names there are.
constexpr ValueSet kFormatSet{kFormats, N_("unknown format '%s' (%s)")};

constexpr OptionSpec kOptions[] = {
    {
        .id = OptionId::Scheme,
        .name = "--scheme",
        .valueName = "SCHEME",
        .values = &kSchemeSet,
        .takenBy = {Encode, Decode},
        .neededBy = {Encode},
        /* xgettext:no-c-format */
        .doc = N_("encode needs it; decode reads the link as one of SCHEME, without it as one of "
                  "the scheme that the link starts with, and as pages and chats hand links on: "
                  "the prefix in any case, white space around it dropped, &amp; %3D %2B %2F %26 "
                  "read, URL-safe Base64 (- _) and missing padding"),
    },
    {
        .id = OptionId::Exact,
        .name = "--exact",
        .takenBy = {Decode},
        .doc = N_("decode reads the link exactly as its scheme writes it, the prefix in its own "
                  "case and the payload Base64 with its padding, and nothing else, for scripts "
                  "that check links"),
    },
    {
        .id = OptionId::Charset,
        .name = "--charset",
        .valueName = "CHARSET",
        .values = &kCharsetSet,
        .takenBy = {Encode, Decode, Convert},
        .convertsText = true,
        .doc = N_("the bytes that text stands for (gbk and gb18030 name cp936); without it, text "
                  "is written in code page 936 (GB18030 for what it lacks) and a decoded address "
                  "is read as UTF-8 when it looks like UTF-8 (a character of three or four bytes, "
                  "or two-byte letters only in words of their own script), else as code page 936"),
    },
    {
        .id = OptionId::Raw,
        .name = "--raw",
        .takenBy = {Encode, Decode},
        .wholeInput = true,
        .doc = N_("all of standard input, byte for byte, is one input, and the result's bytes "
                  "are written exactly, with nothing added; decode takes one LF or CR LF at the "
                  "very end as no part of the link, reads the prefix in any case only without "
                  "--scheme, and writes nothing when the link fails"),
    },
    {
        .id = OptionId::Format,
        .name = "--format",
        .valueName = "FORMAT",
        .values = &kFormatSet,
        .takenBy = {Scan},
    },
    {
        .id = OptionId::Unique,
        .name = "--unique",
        .takenBy = {Scan},
        .doc = N_("each address once, where it is first found (the addresses seen are kept in "
                  "memory)"),
    },
    {
        .id = OptionId::To,
        .name = "--to",
        .valueName = "SCHEME",
        .values = &kSchemeSet,
        .takenBy = {Convert},
        .neededBy = {Convert},
        .doc = N_("the scheme of the links to write"),
    },
    {
        .id = OptionId::Help,
        .name = "--help",
        .shortName = "-h",
        .takenBy = {Encode, Decode, Scan, Convert},
        .alone = true,
        .doc = N_("print this usage and exit"),
    },
    {
        .id = OptionId::Version,
        .name = "--version",
        .takenBy = {},
        .alone = true,
        .doc = N_("print the version and exit"),
    },
};

}  // namespace

std::span<const CommandSpec> CommandTable() { return kCommands; }
std::span<const OptionSpec> OptionTable() { return kOptions; }

const CommandSpec* CommandNamed(std::string_view name) {
  for (const CommandSpec& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

const OptionSpec* OptionNamed(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (option.name == name || (!option.shortName.empty() && option.shortName == name))
      return &option;
  }
  return nullptr;
}

const OptionValue* ValueNamed(const ValueSet& set, std::string_view name) {
  for (const OptionValue& value : set.values) {
    if (EqualsAnyCase(name, value.name)) return &value;
    for (const std::string_view alias : value.aliases) {
      if (EqualsAnyCase(name, alias)) return &value;
    }
  }
  return nullptr;
}

}  // namespace linkcoder::cli
