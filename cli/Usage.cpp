#include "Usage.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "Messages.h"
#include "OptionTable.h"
#include "TextColumns.h"

namespace linkcoder::cli {
namespace {

constexpr std::string_view kProgram = "linkcoder-cli";

// What the whole command line does, after the options.
constexpr const char* kParagraphs[] = {
    /* xgettext:no-c-format */
    N_("Each TEXT or LINK, or else each line of standard input, is one input and gives one line "
       "of output; a failed decode gives an empty line and a message on standard error, "
       "which says after a colon what the link holds where. A "
       "reader that stops early (| head) ends the program quietly. A payload that is not "
       "Base64, or whose bytes lack the scheme's wrapper (AA..ZZ, [FLASHGET]..[FLASHGET]), "
       "fails; a FlashGet link's \"&\" site tag, of any length, is dropped. Control and "
       "bidirectional characters of an address are written as the %XX of its bytes, so that no "
       "address shows as another. convert decodes each link (its scheme found from its prefix, "
       "in any case) and writes the link of SCHEME for the same address."),
    N_("scan finds every thunder://, flashget:// and qqdl:// link (prefix in any case) in the "
       "FILEs or standard input, in any encoding, and decodes it as decode does. A link ends at "
       "the first byte it cannot hold, and is read as decode without --scheme reads it. A link "
       "that does not decode is reported on standard error with its line and column; both "
       "count from 1, and a column counts bytes, not characters. A 105 MiB page with a million "
       "links takes about 0.2 s, twice what decode takes for the links alone; memory stays at "
       "the longest link. The names of each input are read together, as decode --page reads "
       "them."),
    N_("Option values are taken in any case. Arguments are read, and messages written, in the "
       "locale's character set. Messages are in Simplified Chinese under a zh_CN locale "
       "(LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else in English."),
    N_("Exit status: 0 all inputs converted, 1 a decode failed, 2 usage error, 3 reading, "
       "writing or converting failed. scan: 0 links found and all decoded, 1 none found or one "
       "failed, 2 usage error, 3 a read or write failed."),
};

class UsageWriter {
 public:
  explicit UsageWriter(int labelColumns) : labelColumns_(labelColumns) {}

  void Heading(const char* heading) { text_.append(Tr(heading)).append("\n"); }

  // A label, then its text in a column of its own.
  void Entry(std::string_view label, std::string_view text) {
    const std::string indent(static_cast<std::size_t>(labelColumns_), ' ');
    text_.append("  ").append(label);
    text_.append(static_cast<std::size_t>(labelColumns_ - 2 - Columns(label)), ' ');
    text_.append(Wrapped(text, kUsageColumns - labelColumns_, indent)).append("\n");
  }

  void Paragraph(std::string_view paragraph) {
    text_.append("\n").append(Wrapped(paragraph, kUsageColumns, "")).append("\n");
  }

  void Line(std::string_view line) { text_.append(line).append("\n"); }

  std::string Text() && { return std::move(text_); }

 private:
  int labelColumns_;
  std::string text_;
};

std::string Label(const OptionSpec& option) {
  std::string label(option.name);
  if (!option.shortName.empty()) label.append(", ").append(option.shortName);
  if (!option.valueName.empty()) label.append(" ").append(option.valueName);
  return label;
}

// "--scheme SCHEME", bracketed when `needed` is false.
std::string InForm(const OptionSpec& option, bool needed) {
  std::string form(option.name);
  if (!option.valueName.empty()) form.append(" ").append(option.valueName);
  return needed ? form : "[" + form + "]";
}

// The form of `command`: the options it needs, the others it takes, its arguments.
std::string CommandForm(const CommandSpec& command) {
  std::string form = std::string(kProgram) + " " + std::string(command.name);
  for (const bool needed : {true, false}) {
    for (const OptionSpec& option : OptionTable()) {
      if (!option.takenBy.Has(command.command) || option.alone || option.wholeInput ||
          option.neededBy.Has(command.command) != needed) {
        continue;
      }
      form += " " + InForm(option, needed);
    }
  }
  return form + " [" + std::string(command.operands) + "...]";
}

// The form of an option that takes the whole input: the commands that take
// it, the options they all take beside it, the option.
std::string WholeInputForm(const OptionSpec& whole) {
  std::vector<Command> commands;
  std::string names;
  for (const CommandSpec& command : CommandTable()) {
    if (!whole.takenBy.Has(command.command)) continue;
    commands.push_back(command.command);
    names += (names.empty() ? "" : "|") + std::string(command.name);
  }
  std::string form = std::string(kProgram) + " " + names;
  for (const OptionSpec& option : OptionTable()) {
    if (option.alone || option.wholeInput || option.convertsText) continue;
    const auto takes = [&option](Command command) { return option.takenBy.Has(command); };
    const auto needs = [&option](Command command) { return option.neededBy.Has(command); };
    if (!std::all_of(commands.begin(), commands.end(), takes)) continue;
    form += " " + InForm(option, std::all_of(commands.begin(), commands.end(), needs));
  }
  return form + " " + std::string(whole.name);
}

}  // namespace

// Each command's form, each whole-input option's after the last command that
// takes it, and the options taken alone.
std::vector<std::string> UsageForms() {
  std::vector<std::string> forms;
  const std::span<const CommandSpec> commands = CommandTable();
  for (std::size_t index = 0; index < commands.size(); ++index) {
    forms.push_back(CommandForm(commands[index]));
    for (const OptionSpec& option : OptionTable()) {
      const auto takes = [&option](const CommandSpec& command) {
        return option.takenBy.Has(command.command);
      };
      if (option.wholeInput && takes(commands[index]) &&
          std::none_of(commands.begin() + static_cast<std::ptrdiff_t>(index) + 1, commands.end(),
                       takes)) {
        forms.push_back(WholeInputForm(option));
      }
    }
  }
  std::string alone;
  for (const OptionSpec& option : OptionTable()) {
    if (option.alone) alone += (alone.empty() ? "" : " | ") + std::string(option.name);
  }
  forms.push_back(std::string(kProgram) + " " + alone);
  return forms;
}

namespace {

// `form` after `lead`, in lines of at most kUsageColumns columns broken
// between its items ("[--scheme SCHEME]"), those after the first lined up
// after the form's command.
std::string FormLines(std::string_view lead, std::string_view form) {
  std::vector<std::string_view> items;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= form.size(); ++at) {
    if (at < form.size() && form[at] == '[') ++depth;
    if (at < form.size() && form[at] == ']') --depth;
    if (at == form.size() || (form[at] == ' ' && depth == 0)) {
      items.push_back(form.substr(start, at - start));
      start = at + 1;
    }
  }
  const int hang =
      Columns(lead) + Columns(items[0]) + 1 + (items.size() > 1 ? Columns(items[1]) + 1 : 0);
  std::string lines(lead);
  int column = Columns(lead);
  for (std::size_t index = 0; index < items.size(); ++index) {
    const int width = Columns(items[index]);
    if (index > 1 && column + 1 + width > kUsageColumns) {
      lines.append("\n").append(static_cast<std::size_t>(hang), ' ');
      column = hang;
    } else if (index > 0) {
      lines.push_back(' ');
      ++column;
    }
    lines.append(items[index]);
    column += width;
  }
  return lines;
}

// "name (aside)", in the user's language.
std::string WithAside(std::string_view name, const std::string& aside) {
  if (aside.empty()) return std::string(name);
  // TRANSLATORS: a value of an option, and what is said of it.
  return Format(Tr("%s (%s)"), std::string(name).c_str(), aside.c_str());
}

// What an option's entry says: the commands that take it, when not all do;
// the values it takes; its own text.
std::string OptionText(const OptionSpec& option) {
  std::vector<std::string> parts;
  if (option.values != nullptr) {
    std::vector<std::string> values;
    for (const OptionValue& value : option.values->values) {
      std::string aside = value.doc != nullptr ? Tr(value.doc) : "";
      for (const std::string_view alias : value.aliases)
        aside += (aside.empty() ? "" : Tr(", ")) + std::string(alias);
      values.push_back(WithAside(value.name, aside));
    }
    parts.push_back(AnyOf(std::vector<std::string_view>(values.begin(), values.end())));
  }
  if (option.doc != nullptr) parts.push_back(Tr(option.doc));
  // TRANSLATORS: what an option's values are, then what it does.
  std::string text =
      parts.size() == 2 ? Format(Tr("%s; %s"), parts[0].c_str(), parts[1].c_str()) : parts.front();
  std::string takers;
  bool all = true;
  for (const CommandSpec& command : CommandTable()) {
    if (option.takenBy.Has(command.command)) {
      takers += (takers.empty() ? "" : Tr(", ")) + std::string(command.name);
    } else {
      all = false;
    }
  }
  if (all || takers.empty()) return text;
  // TRANSLATORS: the commands that take an option, then what it does.
  return Format(Tr("%s: %s"), takers.c_str(), text.c_str());
}

}  // namespace

std::string UsageText() {
  std::size_t labelWidth = 0;
  for (const OptionSpec& option : OptionTable())
    labelWidth = std::max(labelWidth, Label(option).size());
  UsageWriter usage(static_cast<int>(labelWidth) + 4);

  // TRANSLATORS: before the first form of the command line; the forms after
  // it are lined up under the program's name.
  const std::string lead = Tr("Usage: ");
  const std::string under(static_cast<std::size_t>(Columns(lead)), ' ');
  const std::vector<std::string> forms = UsageForms();
  for (std::size_t index = 0; index < forms.size(); ++index) {
    usage.Line(FormLines(index == 0 ? lead : under, forms[index]));
  }
  usage.Paragraph(
      Tr("Turns download addresses into Thunder, FlashGet and QQ Xuanfeng links and "
         "back."));

  usage.Line("");
  usage.Heading(N_("Commands:"));
  for (const CommandSpec& command : CommandTable()) usage.Entry(command.name, Tr(command.doc));

  usage.Line("");
  usage.Heading(N_("Options:"));
  std::vector<std::string_view> operands;
  for (const CommandSpec& command : CommandTable()) {
    if (std::find(operands.begin(), operands.end(), command.operands) == operands.end())
      operands.push_back(command.operands);
  }
  for (const OptionSpec& option : OptionTable()) usage.Entry(Label(option), OptionText(option));
  usage.Entry(
      "--", Format(Tr("what follows is %s, even if it starts with '-'"), AnyOf(operands).c_str()));

  for (const char* paragraph : kParagraphs) usage.Paragraph(Tr(paragraph));
  return std::move(usage).Text();
}

}  // namespace linkcoder::cli
