// Every command and option of linkcoder-cli, in one table: the parser, its
// checks of which command takes which option, the usage text, the manual
// page's SYNOPSIS and OPTIONS and the shell completions are made from it
// (the last two at build time, by tools/make_reference.cpp). Its order is the
// order of the usage text and of the manual page.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

namespace linkcoder::cli {

enum class Command { Encode, Decode, Scan, Convert, Help, Version };

// What scan prints for each link.
enum class ScanFormat { Address, Tsv, Json, Aria2 };

// Some of the commands that take arguments.
class Commands {
 public:
  constexpr Commands(std::initializer_list<Command> commands) {
    for (const Command command : commands) bits_ |= Bit(command);
  }
  constexpr bool Has(Command command) const { return (bits_ & Bit(command)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }

 private:
  static constexpr unsigned Bit(Command command) { return 1u << static_cast<unsigned>(command); }
  unsigned bits_ = 0;
};

struct CommandSpec {
  Command command;
  std::string_view name;
  std::string_view operands;  // what its arguments are
  const char* doc;            // for the usage text, untranslated
  std::string_view summary;   // a few words, for the shell completions
  bool takesFiles = false;    // its arguments name files
};

// One value of an option, named in any case by its name or by an alias. The
// completions offer the names; the aliases are other spellings of them.
struct OptionValue {
  std::string_view name;
  int code;  // what the value stands for, as the option's reader takes it
  std::span<const std::string_view> aliases = {};
  const char* doc = nullptr;  // for the usage text, untranslated; nullptr: none
};

// The values that options of one kind take.
struct ValueSet {
  std::span<const OptionValue> values;
  const char* unknown;  // printf format: the name given, then the names taken
};

enum class OptionId { Scheme, Exact, Charset, Page, Raw, Format, Unique, To, Help, Version };

struct OptionSpec {
  OptionId id;
  std::string_view name;             // "--scheme"
  std::string_view shortName = "";   // "-h"
  std::string_view valueName = "";   // empty for an option that takes no value
  const ValueSet* values = nullptr;  // nullptr for an option that takes no value
  Commands takenBy;                  // the commands it goes after
  Commands neededBy = {};            // the commands that cannot go without it
  bool alone = false;                // taken in place of a command too
  // Whether it makes text of bytes or bytes of text; an option that takes the
  // whole of standard input as one input goes with none of these, nor with
  // any argument.
  bool convertsText = false;
  bool wholeInput = false;
  const char* doc = nullptr;  // for the usage text, untranslated; nullptr: its values say it
  std::string_view summary;   // a few words, for the shell completions
  std::string_view manual;    // the manual page's text of it, in roff
};

std::span<const CommandSpec> CommandTable();
std::span<const OptionSpec> OptionTable();

// Only the names of the table, by their exact spelling; nullptr when none.
const CommandSpec* CommandNamed(std::string_view name);
const OptionSpec* OptionNamed(std::string_view name);  // the name or the short name

// The value that `name` stands for in any case, by its name or an alias.
const OptionValue* ValueNamed(const ValueSet& set, std::string_view name);

}  // namespace linkcoder::cli
