// Writes what is made of linkcoder-cli's option table at build time, so that
// none of it is kept by hand beside the table:
//   make_reference manual TEMPLATE VERSION OUT
//       the manual page: TEMPLATE with its @SYNOPSIS@ and @OPTIONS@ lines
//       filled and @PROJECT_VERSION@ as VERSION
//   make_reference bash|zsh|fish OUT
//       the shell's completion script
#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "OptionTable.h"
#include "Usage.h"

namespace {

using namespace linkcoder::cli;

// The separator goes in as soon as some text is there, so an empty list gives an empty string and
// a single word stands alone: {"a", "b"} with " | " becomes "a | b".
std::string Joined(const std::vector<std::string>& words, std::string_view separator) {
  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += separator;
    joined += word;
  }
  return joined;
}

// A summary goes inside the quotes and brackets of three shells' syntax.
std::string_view Summary(std::string_view summary, std::string_view of) {
  // Quotes, brackets, colons, backslashes and dollar signs fall outside this set, so the
  // generators can paste a summary into a script without escaping it. The bytes are compared
  // directly, whatever the locale.
  const bool plain = !summary.empty() && std::all_of(summary.begin(), summary.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == ',' || c == '-';
  });
  // The exception reaches main before the output file is opened, so a summary that fails the test
  // stops the run with status 1 and writes no script.
  if (!plain) {
    throw std::runtime_error("the summary of " + std::string(of) +
                             " must be a few words of lower-case letters, digits, spaces, commas "
                             "and hyphens: '" +
                             std::string(summary) + "'");
  }
  return summary;
}

// The text must not be empty and must start with a lower-case letter, as the first character is
// shifted without a test: 'f' - 'a' + 'A' is 'F'.
std::string Capitalized(std::string_view text) {
  std::string capital(text);
  capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
  return capital;
}

// `option.values` is dereferenced here, so callers test it for null first. Aliases are left out:
// the completions offer one spelling of each value, while Options() looks for all of them in the
// manual text.
std::vector<std::string> ValueNames(const OptionSpec& option) {
  std::vector<std::string> names;
  for (const OptionValue& value : option.values->values) names.emplace_back(value.name);
  return names;
}

// The names come in the order of the command table. Fish() relies on that when it compares this
// list with the list of all commands by ==.
std::vector<std::string> CommandsTaking(const OptionSpec& option) {
  std::vector<std::string> names;
  for (const CommandSpec& command : CommandTable()) {
    if (option.takenBy.Has(command.command)) names.emplace_back(command.name);
  }
  return names;
}

std::vector<std::string> FileCommands() {
  std::vector<std::string> names;
  for (const CommandSpec& command : CommandTable()) {
    if (command.takesFiles) names.emplace_back(command.name);
  }
  return names;
}

// Shifts only A to Z, by 32 ('A' is 65, 'a' is 97), and leaves other bytes alone.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return lower;
}

// ---- The manual page (roff) ----

// A word of the table in roff: "-" as a minus, as option names want it.
std::string Roff(std::string_view word) {
  std::string roff;
  for (const char c : word) {
    if (c == '-') {
      roff += "\\-";
    } else if (c == '\\') {
      // A bare backslash would start a roff escape; \e prints one instead.
      roff += "\\e";
    } else {
      roff += c;
    }
  }
  return roff;
}

// Tells a placeholder such as FILE from a literal word such as --help. One digit, hyphen or
// lower-case letter is enough to make a word literal.
bool IsPlaceholder(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(),
                                      [](char c) { return (c >= 'A' && c <= 'Z') || c == '_'; });
}

// One usage form as a line of roff: names bold, placeholders italic, the
// brackets, bars and dots roman.
std::string FormLine(const std::string& form) {
  std::string line;
  std::string word;
  // Closes the word collected so far in its font and returns to roman. Two delimiters in a row
  // leave no word between them, and without the empty test they would add font changes around
  // nothing. "[FILE...]" thus becomes "[\fIFILE\fR...]".
  const auto endWord = [&] {
    if (word.empty()) return;
    line += (IsPlaceholder(word) ? "\\fI" : "\\fB") + Roff(word) + "\\fR";
    word.clear();
  };
  for (const char c : form) {
    if (c == '[' || c == ']' || c == '|' || c == ' ' || c == '.') {
      endWord();
      line += c;
    } else {
      word += c;
    }
  }
  // A form that ends in a word has no delimiter after it to close that word.
  endWord();
  return line;
}

// Roff would fill the forms into one paragraph; .br starts each on a new line. The last form has
// no newline, since Manual() adds one after the line it replaces.
std::string Synopsis() {
  std::vector<std::string> lines;
  for (const std::string& form : UsageForms()) lines.push_back(FormLine(form));
  return Joined(lines, "\n.br\n");
}

std::string OptionHeading(const OptionSpec& option) {
  // .BI sets its arguments in bold and italic by turns and joins them without a space, so the
  // space before the value's name is kept inside the quotes. This case comes first: an option with
  // a value name is shown without its short name.
  if (!option.valueName.empty()) {
    return ".BI " + Roff(option.name) + " \" " + std::string(option.valueName) + "\"";
  }
  if (!option.shortName.empty()) {
    // .BR alternates bold and roman, which leaves the quoted comma roman between two bold names.
    return ".BR " + Roff(option.name) + " \", \" " + Roff(option.shortName);
  }
  return ".B " + Roff(option.name);
}

std::string Options() {
  std::string options;
  for (const OptionSpec& option : OptionTable()) {
    if (option.manual.empty()) {
      throw std::runtime_error("the option " + std::string(option.name) + " has no manual text");
    }
    // Each value is named where the option is described, each other spelling too.
    for (const OptionValue& value :
         option.values != nullptr ? option.values->values : std::span<const OptionValue>()) {
      std::vector<std::string_view> names{value.name};
      names.insert(names.end(), value.aliases.begin(), value.aliases.end());
      for (const std::string_view name : names) {
        // The manual text is roff already, so a name is sought in its escaped form: a value "a-b"
        // must appear as "a\-b". For the same reason the text is added to the page below without
        // passing through Roff().
        if (option.manual.find(Roff(name)) == std::string_view::npos) {
          throw std::runtime_error("the manual text of " + std::string(option.name) +
                                   " does not name its value " + std::string(name));
        }
      }
    }
    options += ".TP\n" + OptionHeading(option) + "\n" + std::string(option.manual) + "\n";
  }
  // "--": what follows is the commands' arguments.
  std::vector<std::string> operands;
  // Commands may share an operand; each different one is named once, in the order of the table.
  for (const CommandSpec& command : CommandTable()) {
    const std::string operand = "\\fI" + std::string(command.operands) + "\\fR";
    if (std::find(operands.begin(), operands.end(), operand) == operands.end()) {
      operands.push_back(operand);
    }
  }
  // The last operand is split off to follow "or": A, B and C read "A, B or C". This needs a
  // command table that is not empty, and the sentence is worded for two or more different
  // operands.
  const std::string last = operands.back();
  operands.pop_back();
  options += ".TP\n.B \\-\\-\nWhat follows is " + Joined(operands, ", ") + " or " + last +
             ", even if it starts with\n.BR \\- .";
  return options;
}

std::string Manual(const std::string& templatePath, std::string_view version) {
  std::ifstream in(templatePath);
  if (!in) throw std::runtime_error("cannot read " + templatePath);
  std::string page;
  int filled = 0;
  for (std::string line; std::getline(in, line);) {
    // A marker counts only when it is the whole line. The filled text may span many lines and
    // still passes through the version replacement below.
    if (line == "@SYNOPSIS@") {
      line = Synopsis();
      ++filled;
    } else if (line == "@OPTIONS@") {
      line = Options();
      ++filled;
    }
    constexpr std::string_view kVersion = "@PROJECT_VERSION@";
    // Each search starts again at the front of the line, so the version must not contain the
    // marker itself, or the loop would not end.
    for (std::size_t at; (at = line.find(kVersion)) != std::string::npos;) {
      line.replace(at, kVersion.size(), version);
    }
    page += line + "\n";
  }
  // A marker that was dropped or misspelt leaves the count short, and the build fails instead of
  // producing a page without that section.
  if (filled != 2) {
    throw std::runtime_error(templatePath + " must hold one @SYNOPSIS@ and one @OPTIONS@ line");
  }
  return page;
}

// ---- The completions ----

constexpr std::string_view kMadeFrom = " completion for linkcoder-cli, made from its option table.";

std::string Bash() {
  std::ostringstream out;
  std::vector<std::string> first;
  // The first word may be a command or an option that stands alone, so both are offered there.
  for (const CommandSpec& command : CommandTable()) first.emplace_back(command.name);
  for (const OptionSpec& option : OptionTable()) {
    if (option.alone) first.emplace_back(option.name);
  }
  const std::vector<std::string> fileCommands = FileCommands();
  // A shell condition used twice below, before && and after elif. Commands a and b give [[
  // $command == @(a|b) ]]; with no file commands, "false" keeps both places valid syntax.
  const std::string takesFiles =
      fileCommands.empty() ? "false" : "[[ $command == @(" + Joined(fileCommands, "|") + ") ]]";

  // The order of the script matters. The first word is settled before ${words[1]} is taken as the
  // command, and the search for "--" precedes the case on $prev, so that an input that looks like
  // an option is not completed as one. With -s, _init_completion splits --name=value into $prev
  // and $cur, so one branch serves both ways of giving a value.
  out << "# bash" << kMadeFrom << "\n"
      << "_linkcoder_cli() {\n"
      << "  local cur prev words cword split\n"
      << "  _init_completion -s || return\n\n"
      << "  if ((cword == 1)); then\n"
      << "    COMPREPLY=($(compgen -W '" << Joined(first, " ") << "' -- \"$cur\"))\n"
      << "    return\n"
      << "  fi\n"
      << "  local command=${words[1]} i\n"
      << "  # After \"--\" every word is an input.\n"
      << "  for ((i = 2; i < cword; i++)); do\n"
      << "    if [[ ${words[i]} == -- ]]; then\n"
      << "      " << takesFiles << " && _filedir\n"
      << "      return\n"
      << "    fi\n"
      << "  done\n\n"
      << "  case $prev in\n";
  // Options with the same values share a branch.
  std::map<std::vector<std::string>, std::vector<std::string>> optionsOfValues;
  // The map is sorted by its keys; this list keeps the order in which the option table first shows
  // each set of values.
  std::vector<std::vector<std::string>> valueOrder;
  for (const OptionSpec& option : OptionTable()) {
    if (option.values == nullptr) continue;
    const std::vector<std::string> values = ValueNames(option);
    // The test must come before the next line, whose operator[] inserts the key.
    if (!optionsOfValues.contains(values)) valueOrder.push_back(values);
    optionsOfValues[values].emplace_back(option.name);
  }
  for (const std::vector<std::string>& values : valueOrder) {
    out << "    " << Joined(optionsOfValues[values], " | ") << ")\n"
        << "      COMPREPLY=($(compgen -W '" << Joined(values, " ") << "' -- \"$cur\"))\n"
        << "      return\n"
        << "      ;;\n";
  }
  // $split is true after an equals sign. If no branch above took the option, there is nothing to
  // offer for its value.
  out << "  esac\n"
      << "  $split && return\n\n"
      << "  local options\n"
      << "  case $command in\n";
  for (const CommandSpec& command : CommandTable()) {
    std::vector<std::string> options;
    for (const OptionSpec& option : OptionTable()) {
      if (option.takenBy.Has(command.command)) options.emplace_back(option.name);
    }
    options.emplace_back("--");
    out << "    " << command.name << ") options='" << Joined(options, " ") << "' ;;\n";
  }
  // The first word was not a command, for example an option that stands alone, so nothing follows
  // it.
  out << "    *) return ;;\n"
      << "  esac\n"
      << "  if [[ $cur == -* ]]; then\n"
      << "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      << "  elif " << takesFiles << "; then\n"
      << "    _filedir\n"
      << "  fi\n"
      << "} &&\n"
      << "  complete -F _linkcoder_cli linkcoder-cli\n";
  return out.str();
}

// An option as _arguments takes it; those taken alone end the line.
std::string ZshOption(const OptionSpec& option) {
  const std::string summary(Summary(option.summary, option.name));
  // In _arguments, "(- *)" rules out all other options and arguments once this one is given.
  const std::string exclusive = option.alone ? "(- *)" : "";
  // With a short name the quotes close around the braces, so that zsh expands
  // '...'{-x,--name}'...' into two specifications with the same text.
  const std::string names = option.shortName.empty()
                                ? "'" + exclusive + std::string(option.name)
                                : "'" + exclusive + "'{" + std::string(option.shortName) + "," +
                                      std::string(option.name) + "}'";
  if (option.values == nullptr) return names + "[" + summary + "]'";
  // "=" after the name lets the value follow either an equals sign or a space. The lower-cased
  // value name is the message, and the list in parentheses holds the choices.
  return names + "=[" + summary + "]:" + Lower(option.valueName) + ":(" +
         Joined(ValueNames(option), " ") + ")'";
}

std::string Zsh() {
  std::ostringstream out;
  out << "#compdef linkcoder-cli\n"
      << "# zsh" << kMadeFrom << "\n\n"
      << "local curcontext=$curcontext state line ret=1\n"
      << "local -A opt_args\n\n"
      << "_arguments -C \\\n";
  for (const OptionSpec& option : OptionTable()) {
    if (option.alone) out << "  " << ZshOption(option) << " \\\n";
  }
  std::vector<std::string> commands;
  for (const CommandSpec& command : CommandTable()) {
    // The colon between name and summary is escaped because a plain one would end the field of the
    // specification. The double quotes hold the summary's spaces together.
    commands.push_back(std::string(command.name) + "\\:\"" +
                       std::string(Summary(command.summary, command.name)) + "\"");
  }
  // The two colons in '*::' narrow the words to those after the options handled here, and
  // "->argument" hands them to the case below, where $line[1] is the command.
  out << "  '1:command:((" << Joined(commands, " ") << "))' \\\n"
      << "  '*::argument:->argument' && return\n\n"
      << "case $state in\n"
      << "  argument)\n"
      << "    curcontext=${curcontext%:*:*}:linkcoder-cli-$line[1]:\n"
      << "    case $line[1] in\n";
  for (const CommandSpec& command : CommandTable()) {
    // -S stops offering options after a "--".
    out << "      " << command.name << ")\n"
        << "        _arguments -S \\\n";
    for (const OptionSpec& option : OptionTable()) {
      if (option.takenBy.Has(command.command)) out << "          " << ZshOption(option) << " \\\n";
    }
    const std::string operand = Lower(command.operands);
    // An action of one space shows the message and offers no matches, for commands whose operands
    // are not files.
    out << "          '*:" << operand << ":" << (command.takesFiles ? "_files" : " ")
        << "' && ret=0\n"
        << "        ;;\n";
  }
  out << "    esac\n"
      << "    ;;\n"
      << "esac\n"
      << "return ret\n";
  return out.str();
}

std::string Fish() {
  std::ostringstream out;
  // `commandline -opc` gives the words before the cursor's, the program included: a count of 1
  // means no command yet, and $words[2] is the command. The final -f turns file names off
  // throughout; the -F line near the end turns them on again for the commands that take files.
  out << "# fish" << kMadeFrom << "\n\n"
      << "function __linkcoder_cli_needs_command\n"
      << "    test (count (commandline -opc)) -eq 1\n"
      << "end\n\n"
      << "# True when the command (the first argument) is one of those given.\n"
      << "function __linkcoder_cli_command_is\n"
      << "    set -l words (commandline -opc)\n"
      << "    set -q words[2]; and contains -- $words[2] $argv\n"
      << "end\n\n"
      << "complete -c linkcoder-cli -f\n\n";
  constexpr std::string_view kComplete = "complete -c linkcoder-cli";
  for (const CommandSpec& command : CommandTable()) {
    out << kComplete << " -n __linkcoder_cli_needs_command -a " << command.name << " -d '"
        << Capitalized(Summary(command.summary, command.name)) << "'\n";
  }
  std::vector<std::string> everyCommand;
  for (const CommandSpec& command : CommandTable()) everyCommand.emplace_back(command.name);
  for (const OptionSpec& option : OptionTable()) {
    std::string what;
    // Fish takes names without their hyphens, so one character is cut from a short name and two
    // from a long one. The table must spell them as -x and --name.
    if (!option.shortName.empty()) what += " -s " + std::string(option.shortName.substr(1));
    what += " -l " + std::string(option.name.substr(2));
    // -x makes the value required and keeps file names out of the choices.
    if (option.values != nullptr) what += " -x -a '" + Joined(ValueNames(option), " ") + "'";
    what += " -d '" + Capitalized(Summary(option.summary, option.name)) + "'";
    const std::vector<std::string> takers = CommandsTaking(option);
    // An option valid both alone and with each command needs no condition. Otherwise it gets up to
    // two lines: one for the place of the command, one for the commands that take it.
    if (option.alone && takers == everyCommand) {
      out << kComplete << what << "\n";
      continue;
    }
    if (option.alone) out << kComplete << " -n __linkcoder_cli_needs_command" << what << "\n";
    if (!takers.empty()) {
      out << kComplete << " -n '__linkcoder_cli_command_is " << Joined(takers, " ") << "'" << what
          << "\n";
    }
  }
  const std::vector<std::string> fileCommands = FileCommands();
  if (!fileCommands.empty()) {
    out << kComplete << " -n '__linkcoder_cli_command_is " << Joined(fileCommands, " ") << "' -F\n";
  }
  // -a requires an argument, so the "--" after it is the word offered, not the end of the options.
  out << kComplete << " -n '__linkcoder_cli_command_is " << Joined(everyCommand, " ")
      << "' -a -- -d 'What follows is input'\n";
  return out.str();
}

// Status 2 marks a wrong call, as against 1 for work that failed.
int Usage() {
  std::cerr << "usage: make_reference manual TEMPLATE VERSION OUT\n"
               "       make_reference bash|zsh|fish OUT\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    std::string text;
    if (args.size() == 4 && args[0] == "manual") {
      text = Manual(args[1], args[2]);
    } else if (args.size() == 2 && args[0] == "bash") {
      text = Bash();
    } else if (args.size() == 2 && args[0] == "zsh") {
      text = Zsh();
    } else if (args.size() == 2 && args[0] == "fish") {
      text = Fish();
    } else {
      return Usage();
    }
    // Opened only once the text is complete, so a failed check leaves an earlier output as it was.
    // Binary mode keeps each newline as one byte on every platform.
    std::ofstream out(args.back(), std::ios::binary);
    out << text;
    // Closing flushes the buffer, so the test below also catches a write that fails late, as on a
    // full disk, besides a file that could not be opened.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + args.back());
  } catch (const std::exception& error) {
    std::cerr << "make_reference: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
