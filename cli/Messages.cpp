#include "Messages.h"

#include <libintl.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace linkcoder::cli {
namespace {

constexpr char kDomain[] = "linkcoder-cli";

// Where the catalogues are: beside the program, so that a tree installed
// under any prefix (or the build tree) finds its own.
std::string CatalogueFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return LINKCODER_INSTALLED_LOCALE_DIR;
  return (program.parent_path() / LINKCODER_LOCALE_DIR_FROM_PROGRAM).lexically_normal();
}

// "a, b" and "c" joined by `last` ("%s or %s").
std::string ListOf(std::span<const std::string_view> items, const char* last) {
  if (items.empty()) return {};
  std::string head(items.front());
  for (std::size_t index = 1; index + 1 < items.size(); ++index) {
    // TRANSLATORS: between the items of a list, but the last two.
    head.append(Tr(", ")).append(items[index]);
  }
  if (items.size() == 1) return head;
  return Format(last, head.c_str(), std::string(items.back()).c_str());
}

}  // namespace

void UseUserLanguage() {
  std::setlocale(LC_MESSAGES, "");
  bindtextdomain(kDomain, CatalogueFolder().c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
  // The C library's own texts (strerror's) end in messages too.
  bind_textdomain_codeset("libc", "UTF-8");
}

const char* Tr(const char* english) { return dgettext(kDomain, english); }

const char* TrPlural(const char* one, const char* many, unsigned long count) {
  return dngettext(kDomain, one, many, count);
}

std::string Format(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

std::string AnyOf(std::span<const std::string_view> items) {
  // TRANSLATORS: the last two items of a list of choices.
  return ListOf(items, Tr("%s or %s"));
}

std::string AllOf(std::span<const std::string_view> items) {
  // TRANSLATORS: the last two items of a list of things together.
  return ListOf(items, Tr("%s and %s"));
}

}  // namespace linkcoder::cli
