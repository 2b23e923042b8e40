#include <linkcoder/ByteRuns.h>
#include <linkcoder/Disguises.h>
#include <linkcoder/Host.h>
#include <linkcoder/Percent.h>
#include <linkcoder/Utf8.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "CodePointTables.h"
#include "CodePoints.h"
#include "Idna.h"

namespace linkcoder {
namespace {

// kDisguiseRanges: the disguising code points beyond ASCII, from ICU.
#include "disguise_tables.inc"

bool IsDisguise(char32_t point, Disguises which) {
  if (point < 0x20 || point == 0x7F) {
    if (which == Disguises::InBoxes) return false;
    return which == Disguises::InNames || (point != '\r' && point != '\n');
  }
  if (point < 0x80) return false;
  if (which == Disguises::InNames && (point == 0xA0 || point == 0x3000)) return false;
  return InRanges(kDisguiseRanges, point);
}

// Bytes that start no disguising character: runs of them, which are most of
// a text, are passed over sixteen bytes at a time. Few ranges make a quick
// test, so the lead bytes of most letters of two bytes are looked at one by
// one; those of Chinese (E4 to E9) and ASCII are not.
constexpr ByteClass kInnocent =
    MakeByteClass({{0x00, 0x1F}, {0xC2, 0xDC}, {0xE0, 0xE3}, {0xEF, 0xF3}}, "\x7F", true);

constexpr std::uint8_t LeadByteOf(char32_t point) {
  if (point < 0x80) return static_cast<std::uint8_t>(point);
  if (point < 0x800) return static_cast<std::uint8_t>(0xC0 | point >> 6);
  if (point < 0x10000) return static_cast<std::uint8_t>(0xE0 | point >> 12);
  return static_cast<std::uint8_t>(0xF0 | point >> 18);
}

constexpr bool EveryDisguiseLeadIsSuspect() {
  for (const CodePointRange& range : kDisguiseRanges) {
    for (unsigned lead = LeadByteOf(range.first); lead <= LeadByteOf(range.last); ++lead) {
      if (kInnocent.table[lead] != 0) return false;
    }
  }
  return true;
}
static_assert(EveryDisguiseLeadIsSuspect(), "kInnocent passes over a disguise's lead byte");

// Appends the %XX of the bytes that make `character` (UTF-8) in `charset`.
void AppendEscaped(std::string_view character, Charset charset, std::string& out) {
  if (charset == Charset::Utf8) {
    AppendPercentEscaped(character, out);
  } else {
    AppendPercentEscaped(AddressToBytes(character, charset).data, out);
  }
}

// Where the next disguising character of `text` is, from `from` on.
std::size_t NextDisguise(std::string_view text, std::size_t from, Disguises which) {
  for (std::size_t at = RunEnd<kInnocent>(text, from); at < text.size();
       at = RunEnd<kInnocent>(text, at + 1)) {
    if (DisguiseLength(text, at, which) > 0) return at;
  }
  return text.size();
}

// Appends `text` from `at` on, its disguising characters escaped.
void AppendDisguisesEscaped(std::string_view text, std::size_t at, Charset charset, Disguises which,
                            std::string& out) {
  while (at < text.size()) {
    const std::size_t length = DisguiseLength(text, at, which);
    AppendEscaped(text.substr(at, length), charset, out);
    const std::size_t after = at + length;
    at = NextDisguise(text, after, which);
    out.append(text.substr(after, at - after));
  }
}

void AppendDisguisesEscaped(std::string_view text, Charset charset, Disguises which,
                            std::string& out) {
  const std::size_t at = NextDisguise(text, 0, which);
  out.append(text.substr(0, at));
  AppendDisguisesEscaped(text, at, charset, which, out);
}

// Appends each character of `text` as it is where `keep` takes it, else as
// the %XX of its bytes.
template <class Keep>
void AppendEscapedUnless(std::string_view text, Charset charset, Keep keep, std::string& out) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = std::max<std::size_t>(Utf8SequenceLength(text, at), 1);
    const std::string_view character = text.substr(at, length);
    if (keep(CodePointOf(character, length), character)) {
      out.append(character);
    } else {
      AppendEscaped(character, charset, out);
    }
    at += length;
  }
}

// Whether a user name may hold something that reads as a full stop.
bool MayHoldFullStop(std::string_view userInfo) {
  return !IsAscii(userInfo) || userInfo.find('.') != std::string_view::npos;
}

}  // namespace

std::size_t DisguiseLength(std::string_view text, std::size_t at, Disguises which) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  if (lead < 0x80) return IsDisguise(lead, which) ? 1 : 0;
  const std::size_t length = Utf8SequenceLength(text, at);
  if (length == 0) return 0;
  return IsDisguise(CodePointOf(text.substr(at), length), which) ? length : 0;
}

std::string_view EscapeDisguises(std::string_view text, Charset charset, Disguises which,
                                 std::string& room) {
  const std::size_t at = NextDisguise(text, 0, which);
  if (at == text.size()) return text;
  room.assign(text.substr(0, at));
  AppendDisguisesEscaped(text, at, charset, which, room);
  return room;
}

std::string_view EscapeAddressDisguises(std::string_view text, Charset charset, Disguises which,
                                        std::string& room) {
  const std::optional<AddressAuthority> authority = FindAuthority(text);
  if (!authority) return EscapeDisguises(text, charset, which, room);
  const bool hasUserInfo = authority->host > authority->userInfo;
  const std::string_view userInfo =
      hasUserInfo ? text.substr(authority->userInfo, authority->host - 1 - authority->userInfo)
                  : std::string_view();
  const std::string_view host = text.substr(authority->host, authority->hostEnd - authority->host);
  if (IsAscii(host) && !MayHoldFullStop(userInfo)) {
    return EscapeDisguises(text, charset, which, room);
  }

  room.clear();
  AppendDisguisesEscaped(text.substr(0, authority->userInfo), charset, which, room);
  if (hasUserInfo) {
    AppendEscapedUnless(
        userInfo, charset,
        [which](char32_t point, std::string_view character) {
          return !MapsToFullStop(point) && DisguiseLength(character, 0, which) == 0;
        },
        room);
    room.push_back('@');
  }
  if (IsAscii(host)) {
    AppendDisguisesEscaped(host, charset, which, room);
  } else if (const ShownHost shown = ShowHost(host); shown.form != HostForm::Bytes) {
    room.append(shown.text);
  } else {
    AppendEscapedUnless(
        host, charset,
        [which](char32_t point, std::string_view character) {
          return point < 0x80 && DisguiseLength(character, 0, which) == 0;
        },
        room);
  }
  AppendDisguisesEscaped(text.substr(authority->hostEnd), charset, which, room);
  return room;
}

}  // namespace linkcoder
