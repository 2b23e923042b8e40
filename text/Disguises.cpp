#include <linkcoder/ByteRuns.h>
#include <linkcoder/Disguises.h>
#include <linkcoder/Percent.h>

#include <cstdint>

namespace linkcoder {
namespace {

std::uint8_t Byte(std::string_view text, std::size_t at) {
  return at < text.size() ? static_cast<std::uint8_t>(text[at]) : 0;
}

// The bidirectional controls and line separators, all of three bytes in
// UTF-8 bar U+061C: E2 80 8E/8F (LRM, RLM), E2 80 A8/A9 (line and paragraph
// separators), E2 80 AA..AE (embeddings and overrides), E2 81 A6..A9 (isolates).
std::size_t ThreeByteLength(std::string_view text, std::size_t at, Disguises which) {
  const std::uint8_t second = Byte(text, at + 1);
  const std::uint8_t third = Byte(text, at + 2);
  if (second == 0x80) {
    if (third == 0x8E || third == 0x8F || (third >= 0xAA && third <= 0xAE)) return 3;
    if ((third == 0xA8 || third == 0xA9) && which == Disguises::All) return 3;
  }
  if (second == 0x81 && third >= 0xA6 && third <= 0xA9) return 3;
  return 0;
}

// The bytes that start no disguising character.
constexpr ByteClass kInnocentOfAll = MakeByteClass({{0x00, 0x1F}}, "\x7F\xC2\xD8\xE2", true);
constexpr ByteClass kInnocentOfBidirectional = MakeByteClass({}, "\xD8\xE2", true);

}  // namespace

std::size_t DisguiseLength(std::string_view text, std::size_t at, Disguises which) {
  const std::uint8_t lead = Byte(text, at);
  const bool all = which == Disguises::All;
  if (lead < 0x20 || lead == 0x7F) return all && lead != '\r' && lead != '\n' ? 1 : 0;
  if (lead == 0xC2) return all && Byte(text, at + 1) >= 0x80 && Byte(text, at + 1) <= 0x9F ? 2 : 0;
  if (lead == 0xD8) return Byte(text, at + 1) == 0x9C ? 2 : 0;  // U+061C
  if (lead == 0xE2) return ThreeByteLength(text, at, which);
  return 0;
}

std::string_view EscapeDisguises(std::string_view text, Charset charset, Disguises which,
                                 std::string& room) {
  // Every disguising character starts with one of these bytes: runs of the
  // others, which are most of a text, are skipped eight bytes at a time.
  const auto innocentEnd = [&](std::size_t from) {
    return which == Disguises::All ? RunEnd<kInnocentOfAll>(text, from)
                                   : RunEnd<kInnocentOfBidirectional>(text, from);
  };
  const auto next = [&](std::size_t from) {
    for (std::size_t at = innocentEnd(from); at < text.size(); at = innocentEnd(at + 1)) {
      if (DisguiseLength(text, at, which) > 0) return at;
    }
    return text.size();
  };
  std::size_t at = next(0);
  if (at == text.size()) return text;
  room.assign(text.substr(0, at));
  while (at < text.size()) {
    const std::size_t length = DisguiseLength(text, at, which);
    const std::string_view character = text.substr(at, length);
    AppendPercentEscaped(
        charset == Charset::Utf8 ? std::string(character) : AddressToBytes(character, charset).data,
        room);
    const std::size_t after = at + length;
    at = next(after);
    room.append(text.substr(after, at - after));
  }
  return room;
}

}  // namespace linkcoder
