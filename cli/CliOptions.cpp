/*
 * Turns the arguments into a CliOptions or throws a UsageError that says what is wrong. The first
 * argument is an option that stands alone or the command; one loop then draws the rest from an
 * ArgumentCursor, records option codes in GivenOptions and keeps everything else as inputs. The
 * checks of what goes together run only after that loop, so options and inputs may come in any
 * order, and Derive reads the codes without checking them again. Those checks walk the option and
 * command tables and name no option or command themselves.
 */
#include "CliOptions.h"

#include <array>
#include <optional>
#include <vector>

#include "Messages.h"

namespace linkcoder::cli {
namespace {

// The options given, as the table names them, each with the code of its
// value (0 for an option that takes none); nothing checked yet.
class GivenOptions {
 public:
  // An option given twice keeps its last value.
  void Set(OptionId id, int code) { codes_[Index(id)] = code; }
  const std::optional<int>& Get(OptionId id) const { return codes_[Index(id)]; }
  bool Has(const OptionSpec& option) const { return Get(option.id).has_value(); }

 private:
  static std::size_t Index(OptionId id) { return static_cast<std::size_t>(id); }
  // Indexed without a bounds check, so Version has to stay the highest OptionId.
  std::array<std::optional<int>, static_cast<std::size_t>(OptionId::Version) + 1> codes_;
};

// Hands out the arguments in order, each once. Next does not check for the end, so callers ask
// AtEnd first.
class ArgumentCursor {
 public:
  explicit ArgumentCursor(std::span<const char* const> arguments) : arguments_(arguments) {}

  bool AtEnd() const { return next_ == arguments_.size(); }
  std::string_view Next() { return arguments_[next_++]; }

  // The value of `option`: the one given as "--option=value", else the next argument.
  std::string_view ValueOf(std::string_view option, std::optional<std::string_view> given) {
    // "--option=" counts as given, with an empty value. Without "=", the next argument is the
    // value even when it starts with "-".
    if (given) return *given;
    if (AtEnd()) {
      throw UsageError(Format(Tr("option '%s' needs a value"), std::string(option).c_str()));
    }
    return Next();
  }

 private:
  std::span<const char* const> arguments_;
  std::size_t next_ = 0;
};

// The code of the value `name` of `option`.
int ValueCode(const OptionSpec& option, std::string_view name) {
  // Needs an option whose `values` is not null, which the parsing loop tests before it calls.
  if (const OptionValue* value = ValueNamed(*option.values, name)) return value->code;
  std::vector<std::string_view> names;
  for (const OptionValue& value : option.values->values) names.push_back(value.name);
  throw UsageError(
      Format(Tr(option.values->unknown), std::string(name).c_str(), AnyOf(names).c_str()));
}

// The one command that takes `option`, or nullptr.
const CommandSpec* OnlyCommandTaking(const OptionSpec& option) {
  const CommandSpec* only = nullptr;
  for (const CommandSpec& command : CommandTable()) {
    if (!option.takenBy.Has(command.command)) continue;
    // A second taker settles it, so nullptr means either none or several; callers that care must
    // tell the two apart.
    if (only != nullptr) return nullptr;
    only = &command;
  }
  return only;
}

// The names of the options that `keep` accepts, in the table's order, for the messages that list
// them.
template <class Keep>
std::vector<std::string_view> OptionNames(Keep keep) {
  std::vector<std::string_view> names;
  for (const OptionSpec& option : OptionTable()) {
    if (keep(option)) names.push_back(option.name);
  }
  return names;
}

// An option of another command is named as that command's; then what the
// command needs; then what it takes no part in.
void CheckOptionsFit(const CommandSpec& command, const GivenOptions& given) {
  for (const OptionSpec& option : OptionTable()) {
    if (!given.Has(option) || option.takenBy.Has(command.command)) continue;
    const CommandSpec* owner = OnlyCommandTaking(option);
    // An option shared by several commands has no single owner to name; the last loop reports it,
    // after missing options have been reported.
    if (owner == nullptr) continue;
    // Lists all the options that only the owner takes, not just those given, so the plural form
    // depends on the table and not on the command line.
    const std::vector<std::string_view> names =
        OptionNames([owner](const OptionSpec& other) { return OnlyCommandTaking(other) == owner; });
    throw UsageError(Format(TrPlural("%s is an option of %s", "%s are options of %s", names.size()),
                            AllOf(names).c_str(), std::string(owner->name).c_str()));
  }
  for (const OptionSpec& option : OptionTable()) {
    if (option.neededBy.Has(command.command) && !given.Has(option)) {
      throw UsageError(Format(Tr("%s needs %s"), std::string(command.name).c_str(),
                              std::string(option.name).c_str()));
    }
  }
  for (const OptionSpec& option : OptionTable()) {
    if (!given.Has(option) || option.takenBy.Has(command.command)) continue;
    // An option that gets here is shared by two or more commands: the first loop threw for those
    // with one taker, and ParseCliOptions refuses those with none. The filter asks for the same,
    // so the list holds the given option along with every other shared one that this command
    // refuses.
    const std::vector<std::string_view> names = OptionNames([&command](const OptionSpec& other) {
      return !other.takenBy.Has(command.command) && !other.takenBy.Empty() &&
             OnlyCommandTaking(other) == nullptr;
    });
    throw UsageError(
        Format(Tr("%s takes no %s"), std::string(command.name).c_str(), AnyOf(names).c_str()));
  }
}

// An option that takes all of standard input as one input goes with no
// argument and with no option that converts text.
void CheckWholeInput(const GivenOptions& given, bool hasInputs) {
  for (const OptionSpec& option : OptionTable()) {
    if (!option.wholeInput || !given.Has(option)) continue;
    const std::string name(option.name);
    if (hasInputs) {
      std::vector<std::string_view> operands;
      for (const CommandSpec& command : CommandTable()) {
        // Several commands may take the option and use the same word for their operands; each word
        // is listed once.
        if (option.takenBy.Has(command.command) &&
            std::find(operands.begin(), operands.end(), command.operands) == operands.end()) {
          operands.push_back(command.operands);
        }
      }
      throw UsageError(Format(Tr("%s reads standard input and takes no %s"), name.c_str(),
                              AnyOf(operands).c_str()));
    }
    const auto convertsText = [](const OptionSpec& other) { return other.convertsText; };
    for (const OptionSpec& other : OptionTable()) {
      // One such option is enough to fail, but the message names every option that converts text.
      if (other.convertsText && given.Has(other)) {
        throw UsageError(Format(Tr("%s converts no text and takes no %s"), name.c_str(),
                                AnyOf(OptionNames(convertsText)).c_str()));
      }
    }
  }
}

// What the run needs, from the options given.
CliOptions Derive(Command command, const GivenOptions& given,
                  std::vector<std::string_view> inputs) {
  CliOptions options;
  options.command = command;
  options.inputs = std::move(inputs);
  // The code is an index into LinkSchemes here and for `target`, so the table's codes for both
  // options must stay within it. An option not given leaves the default of CliOptions.
  if (const auto& code = given.Get(OptionId::Scheme)) options.scheme = LinkSchemes[*code];
  options.exact = given.Get(OptionId::Exact).has_value();
  if (const auto& code = given.Get(OptionId::Charset)) options.charset = Charset(*code);
  options.raw = given.Get(OptionId::Raw).has_value();
  options.page = given.Get(OptionId::Page).has_value();
  if (const auto& code = given.Get(OptionId::Format)) options.format = ScanFormat(*code);
  options.unique = given.Get(OptionId::Unique).has_value();
  if (const auto& code = given.Get(OptionId::To)) options.target = LinkSchemes[*code];
  return options;
}

}  // namespace

CliOptions ParseCliOptions(std::span<const char* const> arguments) {
  ArgumentCursor cursor(arguments);
  if (cursor.AtEnd()) throw UsageError(Tr("no command given"));

  const std::string_view first = cursor.Next();
  // Works only as the first argument, and whatever follows it is not read or checked.
  if (const OptionSpec* option = OptionNamed(first); option != nullptr && option->alone) {
    CliOptions options;
    options.command = option->id == OptionId::Version ? Command::Version : Command::Help;
    return options;
  }
  const CommandSpec* command = CommandNamed(first);
  if (command == nullptr) {
    throw UsageError(Format(Tr("unknown command '%s'"), std::string(first).c_str()));
  }

  GivenOptions given;
  std::vector<std::string_view> inputs;
  bool optionsEnded = false;
  while (!cursor.AtEnd()) {
    const std::string_view argument = cursor.Next();
    // A lone "-" is an input, not an option. After "--" everything is, so "-- --x" gives the input
    // "--x".
    if (optionsEnded || !argument.starts_with("-") || argument == "-") {
      inputs.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = argument.find('=');
    // Only the first "=" splits: "--x=a=b" is the name "--x" with the value "a=b". Without one,
    // `equals` is npos and the name is the whole argument.
    const std::string_view name = argument.substr(0, equals);
    std::optional<std::string_view> value;
    if (equals != std::string_view::npos) value = argument.substr(equals + 1);

    const OptionSpec* option = OptionNamed(name);
    // An option that no command takes is refused after a command, even if it may stand alone as
    // the first argument.
    if (option == nullptr || option->takenBy.Empty()) {
      throw UsageError(Format(Tr("unknown option '%s'"), std::string(argument).c_str()));
    }
    if (option->values != nullptr) {
      // May consume the next argument too, which then never reaches the loop as an input or
      // option.
      given.Set(option->id, ValueCode(*option, cursor.ValueOf(name, value)));
      continue;
    }
    if (value) {
      throw UsageError(Format(Tr("option '%s' takes no value"), std::string(name).c_str()));
    }
    // Drops all that was gathered and skips the checks below, so help is given even when options
    // do not fit together. A mistake in an earlier argument has already thrown.
    if (option->id == OptionId::Help) return CliOptions{};
    given.Set(option->id, 0);
  }

  // Fit with the command comes first, so an option the command does not take is reported before
  // any clash with the inputs.
  CheckOptionsFit(*command, given);
  CheckWholeInput(given, !inputs.empty());
  return Derive(command->command, given, std::move(inputs));
}

}  // namespace linkcoder::cli
