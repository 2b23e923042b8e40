/*
 * Holds the command line's vocabulary as constant tables and finds entries in them by name. A word
 * can be followed from OptionNamed to its OptionSpec, from there through the values pointer to a
 * ValueSet, and with ValueNamed to the OptionValue whose code stands for what was typed. Options
 * and value sets refer to each other by pointer and span, so the arrays must have static storage.
 * Nothing here changes at run time: what the functions return stays valid for the whole program,
 * is not the caller's to free, and can be read from several threads at once.
 */
#include "OptionTable.h"

#include <linkcoder/AsciiCase.h>
#include <linkcoder/CodePage.h>
#include <linkcoder/LinkScheme.h>

#include <iterator>

#include "Messages.h"

namespace linkcoder::cli {
namespace {

using enum Command;

// The fields are positional: command, name, operands, doc, summary, then takesFiles, which only
// scan sets, since its arguments are files to read and not text to convert. N_ marks a text for
// the translators but leaves it untranslated here, because a constant table is built before any
// language is chosen; whoever prints doc has to translate it. Command::Help and Command::Version
// have no row, so CommandNamed("help") finds nothing; both are reached as the options --help and
// --version.
constexpr CommandSpec kCommands[] = {
    {Encode, "encode", "TEXT", N_("each TEXT, or each line of standard input, as a link"),
     "turn addresses into links"},
    {Decode, "decode", "LINK", N_("each LINK, or each line of standard input, as its address"),
     "turn links into addresses"},
    {Scan, "scan", "FILE", N_("every link in the FILEs or standard input, decoded"),
     "find links in files", true},
    {Convert, "convert", "LINK", N_("each LINK as the link of another scheme"),
     "turn links into links of another scheme"},
};

// In the order of LinkSchemes: a scheme's code is its place there.
constexpr OptionValue kSchemes[] = {
    {Thunder.name, 0},
    {FlashGet.name, 1},
    {QQXuanfeng.name, 2},
};
// This stops the build when a scheme is added to LinkSchemes without a row here. It compares the
// counts alone: two rows swapped, or a wrong code, would still compile, so each code has to be
// kept equal to the scheme's index in LinkSchemes by hand.
static_assert(std::size(kSchemes) == std::size(LinkSchemes));

// gbk and gb18030 name the code-page reading too: it writes and reads GB18030
// forms for what code page 936 lacks.
constexpr std::string_view kUtf8Aliases[] = {"utf8"};
// Three names share one code, so whoever reads the code cannot tell "gbk" from "cp936", and need
// not. They are rows of their own, not aliases, because completions offer names but not aliases:
// "utf8" is accepted for "utf-8" without being offered beside it.
constexpr OptionValue kCharsets[] = {
    {"cp936", static_cast<int>(Charset::Cp936)},
    {"gbk", static_cast<int>(Charset::Cp936)},
    {"gb18030", static_cast<int>(Charset::Cp936)},
    {"utf-8", static_cast<int>(Charset::Utf8), kUtf8Aliases},
};

// Each code is a ScanFormat enumerator as an int, because OptionValue serves every kind of option.
// The empty braces fill the place of the aliases, so that the text after them lands in doc. The
// xgettext note keeps the "%XX" in the first text from being taken for a printf directive, which
// translations would then be checked against. These texts describe --format in the usage, which is
// why its own row below has no doc.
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

// Designated initializers have to follow the order in which OptionSpec declares its fields, and
// fields left out keep their defaults. Some fields go together: valueName and values are both set
// or both left out, and neededBy names only commands that are in takenBy too. --scheme and --to
// share kSchemeSet, so they take the same names and report an unknown one alike. --charset and
// --page set convertsText and --raw sets wholeInput, which is what keeps them apart. --version
// goes after no command, so its takenBy is empty and alone lets it stand by itself. The manual
// texts are raw strings so that roff's backslashes need no escaping.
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
        .summary = "the link scheme",
        .manual = R"roff(.BR thunder ", " flashget " or " qqdl .
.B encode
needs it.
.B decode
reads the link as one of
.IR SCHEME ,
without it as one of the scheme whose prefix the link starts with (Thunder, then
FlashGet, then QQ Xuanfeng), and either way as web pages and chats hand links on (see
.BR LINKS ).
A link that decodes exactly gives the same address either way.
Scheme names are taken in any case.)roff",
    },
    {
        .id = OptionId::Exact,
        .name = "--exact",
        .takenBy = {Decode},
        .doc = N_("decode reads the link exactly as its scheme writes it, the prefix in its own "
                  "case and the payload Base64 with its padding, and nothing else, for scripts "
                  "that check links"),
        .summary = "read the link exactly as its scheme writes it",
        .manual = R"roff(.BR decode :
the link is read exactly as its scheme writes it: it begins with the scheme's prefix in
its own case
.RB ( thunder ,
.BR Flashget:// ,
.BR qqdl:// )
and its payload is Base64 with its padding, and none of the other forms of
.B LINKS
is taken: for a script that checks that its links are written as they should be, as
.B \-\-scheme
alone used to check them.)roff",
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
        .summary = "the bytes that text stands for",
        .manual = R"roff(.BR cp936 " or " utf\-8
.RB ( utf8 ),
in any case, and
.BR gbk " or " gb18030
for
.BR cp936 :
the bytes that text stands for.
Without it, text is written in code page 936 (GBK, with GB18030 for characters it lacks),
and a decoded address is read as described under
.BR "TEXT AND BYTES" .)roff",
    },
    {
        .id = OptionId::Page,
        .name = "--page",
        .takenBy = {Decode},
        .convertsText = true,
        .doc = N_("decode reads the addresses of all its links as those of one page, as scan "
                  "reads an input's: where the names that show their encoding agree on one, each "
                  "name that does not takes it; each line waits for the names that settle it, at "
                  "most 1 MiB of links"),
        .summary = "read the names of all the links together, as of one page",
        .manual = R"roff(.BR decode :
the addresses of all the lines or arguments are read as one page's, as
.B scan
reads the links of an input (see
.BR "TEXT AND BYTES" ):
where the names that show their encoding plainly agree on one, each name that does not
takes it.
A line waits for the names that settle it, and the lines after it wait with it, 1 MiB of
links at most.
Without it each address is read alone, since the links of a list need not share an
encoding, and so is each line typed at a terminal, which waits for nothing; under
.B \-\-charset
each is read as it says.)roff",
    },
    {
        .id = OptionId::Raw,
        .name = "--raw",
        .takenBy = {Encode, Decode},
        .wholeInput = true,
        .doc = N_("all of standard input, byte for byte, is one input, and the result's bytes "
                  "are written exactly, with nothing added; decode takes one LF or CR LF at the "
                  "very end as no part of the link, reads the prefix in any case only without "
                  "--scheme and --exact, and writes nothing when the link fails"),
        .summary = "all of standard input is one input, byte for byte",
        .manual =
            R"roff(All of standard input, byte for byte, is one input; the result's bytes are written to
standard output exactly, with nothing added. A failed decode writes nothing to standard
output: from a pipe the decoded bytes are held until the whole link is known to
decode, the first 64 MiB in memory and the rest in an unnamed temporary file (see
.BR TMPDIR ),
so that memory stays under 100 MiB for a link of any size; a file is read twice
instead, and takes about 10 MiB. An input that cannot be read writes nothing. In
.BR decode ,
one LF or CR LF at the very end of the input, as an editor saves a file, is no part of
the link; any other line break is. The link is read as it is: the prefix in any case
without
.BR \-\-scheme ,
exactly with it or with
.BR \-\-exact ,
and none of the other forms of
.BR LINKS .
A file's whole payload is checked before its first byte is written, and each piece again as
it is decoded: a file that changes while it is read (another program writing it) fails with
status 1 once a piece no longer decodes, and with status 3 when it grows shorter. What was
written before cannot be unwritten: after such a failure standard output holds the first
bytes of what was the address, which are no address; a script that keeps the output only on
status 0 loses nothing.)roff",
    },
    {
        .id = OptionId::Format,
        .name = "--format",
        .valueName = "FORMAT",
        .values = &kFormatSet,
        .takenBy = {Scan},
        .summary = "how each link found is written",
        .manual = R"roff(.BR scan :
what is written for each link.
.B address
(the default): the address, one a line, ready for
.B aria2c \-i \-
or
.B wget \-i \-
(see
.B SCAN
for how it is written).
.BR tsv :
the link, its scheme, the address and its file name, separated by tabs.
.BR aria2 :
for
.BR "aria2c \-i \-" :
each address that aria2 fetches (http, https, ftp, sftp, magnet) as
.B address
writes it, followed by a line
.BI "  out=" NAME
for http, https, ftp and sftp, so that a file whose name the address holds in GBK bytes
arrives under that name as text. NAME is the file name as
.B tsv
gives it, made safe as aria2 reads it: the spaces and tabs that aria2 drops at both ends of
.B out=
are dropped first (so that
.B %20.bash_aliases
cannot arrive as a
.B .bash_aliases
that the next shell runs); then each
.BR / ", " \e
and control character, and a leading
.BR . " or " \- ,
is written
.BR _ ,
so that the file is never hidden and stays inside the download folder. A name that is
nothing,
.B .
or
.B ..
once trimmed is
.B download
(aria2 numbers the next ones
.BR download.1 ", ...)."
At most 244 bytes, cut at a character, a short extension kept, so that aria2's control file
.IB NAME .aria2
and the
.IB NAME .N
it makes for a name taken fit in 255. U+00A0 and U+3000, which aria2 keeps, stay.
Any other address (ed2k, and what no downloader is handed:
.BR javascript: ", " data: ", " file: ,
markup) is reported on standard error beside its line and column, named as
.B address
writes it, as a link that does not decode is.
.BR json :
one JSON object a line (JSON Lines) with the members
.BR link ", " scheme ", " address ", " file_name ,
.B input
(the
.I FILE
as given, or
.B \-
for standard input),
.B line
and
.BR column .)roff",
    },
    {
        .id = OptionId::Unique,
        .name = "--unique",
        .takenBy = {Scan},
        .doc = N_("each address once, where it is first found (the addresses seen are kept in "
                  "memory)"),
        .summary = "write each link once",
        .manual = R"roff(.BR scan :
each address once, where it is first found; the addresses seen are kept in memory.)roff",
    },
    {
        .id = OptionId::To,
        .name = "--to",
        .valueName = "SCHEME",
        .values = &kSchemeSet,
        .takenBy = {Convert},
        .neededBy = {Convert},
        .doc = N_("the scheme of the links to write"),
        .summary = "the scheme of the new links",
        .manual = R"roff(.BR convert :
the scheme of the links to write,
.BR thunder ", " flashget " or " qqdl ,
in any case.)roff",
    },
    {
        .id = OptionId::Help,
        .name = "--help",
        .shortName = "-h",
        .takenBy = {Encode, Decode, Scan, Convert},
        .alone = true,
        .doc = N_("print this usage and exit"),
        .summary = "show the usage",
        .manual = R"roff(Print the usage and exit.)roff",
    },
    {
        .id = OptionId::Version,
        .name = "--version",
        .takenBy = {},
        .alone = true,
        .doc = N_("print the version and exit"),
        .summary = "show the version",
        .manual = R"roff(Print the version and exit.)roff",
    },
};

}  // namespace

// The span covers the whole array in table order, so a caller that walks it, to print the usage
// for example, lists the commands as they stand above.
std::span<const CommandSpec> CommandTable() { return kCommands; }
// Moving a row of kOptions changes the order that every walker of this span sees, but no lookup:
// the names are distinct, so it does not matter which row is tried first.
std::span<const OptionSpec> OptionTable() { return kOptions; }

// Compares whole names, case included: "scan" gives the third row, while "Scan", "sca" and an
// empty name give nullptr. A caller has to test for nullptr before it reads the result.
const CommandSpec* CommandNamed(std::string_view name) {
  for (const CommandSpec& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

const OptionSpec* OptionNamed(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    // Most options have no short name and hold an empty one. Without the test for that, an empty
    // argument would equal the empty short name of the first row and be taken for --scheme. "-h"
    // fails on every long name and matches the short name of --help, so both spellings give the
    // same row.
    if (option.name == name || (!option.shortName.empty() && option.shortName == name))
      return &option;
  }
  return nullptr;
}

// Tries each value's name and then its aliases before going on to the next value, and returns the
// value itself, never the alias, so that callers see one entry however it was spelled. In
// kCharsetSet, "UTF8" passes over cp936, gbk and gb18030, differs from the name "utf-8" by its
// hyphen, and matches the alias "utf8": the result is the "utf-8" row with the code of
// Charset::Utf8. A nullptr is the caller's cue for the set's unknown message, which takes the name
// given and then the list of names.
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
