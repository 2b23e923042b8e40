#include "CliOptions.h"

#include <linkcoder/AsciiCase.h>

#include <algorithm>
#include <utility>

namespace linkcoder::cli {
namespace {

const LinkScheme& SchemeNamed(std::string_view name) {
  if (const LinkScheme* scheme = LinkSchemeNamed(name)) return *scheme;
  throw UsageError("unknown scheme '" + std::string(name) + "' (thunder, flashget or qqdl)");
}

// The value that `name` stands for among `names`, in any case; nullptr when none.
template <typename Value, std::size_t Count>
const Value* ValueNamed(const std::pair<std::string_view, Value> (&names)[Count],
                        std::string_view name) {
  for (const auto& [known, value] : names) {
    if (EqualsAnyCase(name, known)) return &value;
  }
  return nullptr;
}

// gbk and gb18030 name the code-page reading too: it writes and reads GB18030
// forms for what code page 936 lacks.
Charset CharsetNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, Charset> kNames[] = {
      {"cp936", Charset::Cp936}, {"gbk", Charset::Cp936}, {"gb18030", Charset::Cp936},
      {"utf-8", Charset::Utf8},  {"utf8", Charset::Utf8},
  };
  if (const Charset* charset = ValueNamed(kNames, name)) return *charset;
  throw UsageError("unknown charset '" + std::string(name) + "' (cp936, gbk, gb18030 or utf-8)");
}

ScanFormat ScanFormatNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, ScanFormat> kNames[] = {
      {"address", ScanFormat::Address},
      {"tsv", ScanFormat::Tsv},
      {"json", ScanFormat::Json},
      {"aria2", ScanFormat::Aria2},
  };
  if (const ScanFormat* format = ValueNamed(kNames, name)) return *format;
  throw UsageError("unknown format '" + std::string(name) + "' (address, tsv, json or aria2)");
}

class ArgumentCursor {
 public:
  explicit ArgumentCursor(std::span<const char* const> arguments) : arguments_(arguments) {}

  bool AtEnd() const { return next_ == arguments_.size(); }
  std::string_view Next() { return arguments_[next_++]; }

  // The value of `option`: the one given as "--option=value", else the next argument.
  std::string_view ValueOf(std::string_view option, std::optional<std::string_view> given) {
    if (given) return *given;
    if (AtEnd()) throw UsageError("option '" + std::string(option) + "' needs a value");
    return Next();
  }

 private:
  std::span<const char* const> arguments_;
  std::size_t next_ = 0;
};

// The options that only some commands take, each with the commands that do.
void CheckOptionsFit(const CliOptions& options, bool formatGiven) {
  const bool scan = options.command == Command::Scan;
  const bool convert = options.command == Command::Convert;
  if ((formatGiven || options.unique) && !scan) {
    throw UsageError("--format and --unique are options of scan");
  }
  if (options.target != nullptr && !convert) throw UsageError("--to is an option of convert");
  if (convert && options.target == nullptr) throw UsageError("convert needs --to");
  if (scan && (options.scheme != nullptr || options.charset || options.raw)) {
    throw UsageError("scan takes no --scheme, --charset or --raw");
  }
  if (convert && (options.scheme != nullptr || options.raw)) {
    throw UsageError("convert takes no --scheme or --raw");
  }
}

}  // namespace

const std::string_view kUsage =
    "Usage: linkcoder-cli encode --scheme SCHEME [--charset CHARSET] [TEXT...]\n"
    "       linkcoder-cli decode [--scheme SCHEME] [--charset CHARSET] [LINK...]\n"
    "       linkcoder-cli encode|decode [--scheme SCHEME] --raw\n"
    "       linkcoder-cli scan [--format address|tsv|json|aria2] [--unique] [FILE...]\n"
    "       linkcoder-cli convert --to SCHEME [LINK...]\n"
    "       linkcoder-cli --help | --version\n"
    "\n"
    "Turns download addresses into Thunder, FlashGet and QQ Xuanfeng links and back.\n"
    "\n"
    "  --scheme SCHEME    thunder, flashget or qqdl; encode needs it; with it, decode\n"
    "                     checks the link exactly, as the window's buttons do, and\n"
    "                     without it takes the scheme that the link starts with and\n"
    "                     reads the link as pages and chats hand it on: the prefix\n"
    "                     in any case, white space around it dropped, &amp; %3D %2B\n"
    "                     %2F %26 read, URL-safe Base64 (- _) and missing padding\n"
    "  --charset CHARSET  cp936 or utf-8 (utf8): the bytes that text stands for;\n"
    "                     without it, text is written in code page 936 (GB18030 for\n"
    "                     what it lacks) and a decoded address is read as UTF-8\n"
    "                     when it looks like UTF-8 (a character of three or four\n"
    "                     bytes, or two-byte letters only in words of their own\n"
    "                     script), else as code page 936; gbk and gb18030 name\n"
    "                     cp936 too, in any case\n"
    "  --raw              all of standard input, byte for byte, is one input, and the\n"
    "                     result's bytes are written exactly, with nothing added;\n"
    "                     decode takes one LF or CR LF at the very end as no part\n"
    "                     of the link, reads the prefix in any case only without\n"
    "                     --scheme, and writes nothing when the link fails\n"
    "  --format FORMAT    scan: address (one per line, ready for 'aria2c -i -';\n"
    "                     bytes that are no UTF-8 text, spaces and control\n"
    "                     characters as %XX),\n"
    "                     tsv (link, scheme, address, file name), json (one\n"
    "                     object per line, the same plus input, line and column)\n"
    "                     or aria2 (for 'aria2c -i -': each address aria2 fetches\n"
    "                     and its file name made safe as out=, so that a GBK name\n"
    "                     arrives as its text)\n"
    "  --unique           scan: each address once, where it is first found (the\n"
    "                     addresses seen are kept in memory)\n"
    "  --to SCHEME        convert: the scheme of the links to write\n"
    "  --                 what follows is TEXT, LINK or FILE, even if it starts\n"
    "                     with '-'\n"
    "\n"
    "Each TEXT or LINK, or else each line of standard input, is one input and gives\n"
    "one line of output; a failed decode gives an empty line and a message on\n"
    "standard error. A reader that stops early (| head) ends the program quietly.\n"
    "A payload that is not Base64, or whose bytes lack the scheme's wrapper (AA..ZZ,\n"
    "[FLASHGET]..[FLASHGET]), fails; a FlashGet link's \"&\" site tag, of any\n"
    "length, is dropped. Control and bidirectional characters of an address are\n"
    "written as the %XX of its bytes, so that no address shows as another.\n"
    "convert decodes each link (its scheme found from its prefix, in any case) and\n"
    "writes the link of SCHEME for the same address.\n"
    "\n"
    "scan finds every thunder://, flashget:// and qqdl:// link (prefix in any case)\n"
    "in the FILEs or standard input, in any encoding, and decodes it as decode does.\n"
    "A link ends at the first byte it cannot hold, and is read as decode without\n"
    "--scheme reads it. A link that does not decode is reported on\n"
    "standard error with its line and column; both count from 1, and a column\n"
    "counts bytes, not characters. A 105 MiB page with a million links takes about\n"
    "0.2 s, twice what decode takes for the links alone; memory stays at the\n"
    "longest link.\n"
    "\n"
    "Exit status: 0 all inputs converted, 1 a decode failed, 2 usage error,\n"
    "3 reading, writing or converting failed. scan: 0 links found and all decoded,\n"
    "1 none found or one failed, 2 usage error, 3 a read or write failed.\n";

CliOptions ParseCliOptions(std::span<const char* const> arguments) {
  CliOptions options;
  ArgumentCursor cursor(arguments);
  if (cursor.AtEnd()) throw UsageError("no command given");

  const std::string_view command = cursor.Next();
  if (command == "--help" || command == "-h") return options;
  if (command == "--version") {
    options.command = Command::Version;
    return options;
  }
  if (command == "encode") {
    options.command = Command::Encode;
  } else if (command == "decode") {
    options.command = Command::Decode;
  } else if (command == "scan") {
    options.command = Command::Scan;
  } else if (command == "convert") {
    options.command = Command::Convert;
  } else {
    throw UsageError("unknown command '" + std::string(command) + "'");
  }

  bool optionsEnded = false;
  bool formatGiven = false;
  while (!cursor.AtEnd()) {
    const std::string_view argument = cursor.Next();
    if (optionsEnded || !argument.starts_with("-") || argument == "-") {
      options.inputs.push_back(argument);
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    std::optional<std::string_view> value;
    if (equals != std::string_view::npos) value = argument.substr(equals + 1);

    if (name == "--scheme") {
      options.scheme = &SchemeNamed(cursor.ValueOf(name, value));
    } else if (name == "--charset") {
      options.charset = CharsetNamed(cursor.ValueOf(name, value));
    } else if (name == "--to") {
      options.target = &SchemeNamed(cursor.ValueOf(name, value));
    } else if (name == "--format") {
      options.format = ScanFormatNamed(cursor.ValueOf(name, value));
      formatGiven = true;
    } else if (value) {
      throw UsageError("option '" + std::string(name) + "' takes no value");
    } else if (name == "--") {
      optionsEnded = true;
    } else if (name == "--raw") {
      options.raw = true;
    } else if (name == "--unique") {
      options.unique = true;
    } else if (name == "--help" || name == "-h") {
      return CliOptions{};
    } else {
      throw UsageError("unknown option '" + std::string(argument) + "'");
    }
  }

  CheckOptionsFit(options, formatGiven);
  if (options.command == Command::Encode && options.scheme == nullptr) {
    throw UsageError("encode needs --scheme");
  }
  if (options.raw && !options.inputs.empty()) {
    throw UsageError("--raw reads standard input and takes no TEXT or LINK");
  }
  if (options.raw && options.charset) {
    throw UsageError("--raw converts no text and takes no --charset");
  }
  return options;
}

}  // namespace linkcoder::cli
