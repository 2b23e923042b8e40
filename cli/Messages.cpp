#include "Messages.h"

#include <cstdarg>
#include <cstdio>

namespace linkcoder::cli {
namespace {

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
