// What the command line asks for, as its option table reads it.
#pragma once

#include <linkcoder/CodePage.h>
#include <linkcoder/link_schemes.h>

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "OptionTable.h"

namespace linkcoder::cli {

struct CliOptions {
  Command command = Command::Help;
  const LinkScheme* scheme = nullptr;  // nullptr: decode finds it from the link
  bool exact = false;                  // decode: the link read exactly, not as found in the wild
  std::optional<Charset> charset;      // none: the window's rules
  bool page = false;                   // decode: the addresses' names read together, as one page's
  bool raw = false;
  std::vector<std::string_view> inputs;  // none: read standard input
  const LinkScheme* target = nullptr;    // convert: the scheme to write
  ScanFormat format = ScanFormat::Address;
  bool unique = false;  // scan: each address once
};

// A command line that cannot be run; the message says why, in one line.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. Raises UsageError, whose
// message is in the user's language.
CliOptions ParseCliOptions(std::span<const char* const> arguments);

}  // namespace linkcoder::cli
