// Writes, for completion_test.sh, what the completions must offer according
// to linkcoder-cli's option table, one row a line typed:
// "LINE|WORDS|=", "=" asking for WORDS exactly. The values offered are their
// names; the aliases (other spellings) are left out.
#include <iostream>
#include <string>

#include "OptionTable.h"

namespace cli = linkcoder::cli;

int main() {
  std::string commands;
  for (const cli::CommandSpec& command : cli::CommandTable()) {
    commands += (commands.empty() ? "" : " ") + std::string(command.name);
  }
  std::string alone;
  for (const cli::OptionSpec& option : cli::OptionTable()) {
    if (option.alone) alone += (alone.empty() ? "" : " ") + std::string(option.name);
  }
  std::cout << "linkcoder-cli |" << commands << "|=\n";
  std::cout << "linkcoder-cli --|" << alone << "|=\n";
  for (const cli::CommandSpec& command : cli::CommandTable()) {
    const std::string typed = "linkcoder-cli " + std::string(command.name) + " ";
    std::string options;
    for (const cli::OptionSpec& option : cli::OptionTable()) {
      if (!option.takenBy.Has(command.command)) continue;
      options += (options.empty() ? "" : " ") + std::string(option.name);
      if (option.values == nullptr) continue;
      std::string values;
      for (const cli::OptionValue& value : option.values->values) {
        values += (values.empty() ? "" : " ") + std::string(value.name);
      }
      std::cout << typed << option.name << " |" << values << "|=\n";
    }
    std::cout << typed << "--|" << options << "|=\n";
  }
}
