#include "DownloadName.h"

#include <linkcoder/FileName.h>

#include <array>
#include <cstdint>

namespace linkcoder::browser {
namespace {

constexpr std::string_view kRefused = "\"*:<>?|%";

// The white space of Unicode (White_Space) other than ASCII's, in UTF-8.
constexpr std::array<std::string_view, 19> kWideSpaces = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
    "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
    "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};

bool IsControl(char c) {
  const auto byte = static_cast<std::uint8_t>(c);
  return byte < 0x20 || byte == 0x7F;
}

// How long what `name` starts (at its front) or ends (at its back) with and
// that may stand at neither end is; 0 when none.
std::size_t EdgeLength(std::string_view name, bool front) {
  if (name.empty()) return 0;
  const char edge = front ? name.front() : name.back();
  if (edge == ' ' || edge == '.' || edge == '~') return 1;
  for (const std::string_view space : kWideSpaces) {
    if (front ? name.starts_with(space) : name.ends_with(space)) return space.size();
  }
  return 0;
}

}  // namespace

std::string DownloadName(std::string_view fileName) {
  std::string name = SafeFileName(fileName);
  for (char& c : name) {
    if (IsControl(c) || kRefused.find(c) != std::string_view::npos) c = '_';
  }
  std::string_view kept = name;
  while (const std::size_t length = EdgeLength(kept, true)) kept.remove_prefix(length);
  while (const std::size_t length = EdgeLength(kept, false)) kept.remove_suffix(length);
  return std::string(kept);
}

}  // namespace linkcoder::browser
