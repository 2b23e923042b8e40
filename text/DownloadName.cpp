#include <linkcoder/Disguises.h>
#include <linkcoder/FileName.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace linkcoder {
namespace {

// What either browser refuses in a name, or changes ("%" to "_" in Firefox).
constexpr std::string_view kRefused = "\"*:<>?|%";

// How long what `name` starts (at its front) or ends (at its back) with and
// that may stand at neither end is: a space, ".", "~", or a character that
// shows as a space or as nothing (U+00A0, U+3000 and the others); 0 when none.
std::size_t EdgeLength(std::string_view name, bool front) {
  if (name.empty()) return 0;
  const char edge = front ? name.front() : name.back();
  if (edge == ' ' || edge == '.' || edge == '~') return 1;
  if (front) return DisguiseLength(name, 0, Disguises::All);
  // The character that ends the name: back over its continuation bytes.
  std::size_t start = name.size() - 1;
  while (start > 0 && (static_cast<std::uint8_t>(name[start]) & 0xC0) == 0x80) --start;
  const std::size_t length = DisguiseLength(name, start, Disguises::All);
  return start + length == name.size() ? length : 0;
}

}  // namespace

std::string BrowserDownloadName(std::string_view name) {
  const std::string safe = SafeFileName(name);
  // Neither browser takes a control or format character: each one "_".
  std::string taken;
  taken.reserve(safe.size());
  for (std::size_t at = 0; at < safe.size(); ++at) {
    if (const std::size_t length = DisguiseLength(safe, at, Disguises::InNames)) {
      taken.push_back('_');
      at += length - 1;
    } else {
      taken.push_back(kRefused.find(safe[at]) != std::string_view::npos ? '_' : safe[at]);
    }
  }
  std::string_view kept = taken;
  while (const std::size_t length = EdgeLength(kept, true)) kept.remove_prefix(length);
  while (const std::size_t length = EdgeLength(kept, false)) kept.remove_suffix(length);
  return std::string(kept);
}

}  // namespace linkcoder
