#include <linkcoder/LinkScanner.h>

#include <array>
#include <cstdint>
#include <utility>

#include "TextCharacter.h"

namespace linkcoder {
namespace {

// Zeros that make a file UTF-16: its ASCII characters' other halves.
constexpr std::size_t kLeastZeros = 8;

bool IsHighSurrogate(std::uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::uint16_t UnitAt(std::string_view bytes, std::size_t at, bool little) {
  const auto first = static_cast<std::uint8_t>(bytes[at]);
  const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
  return static_cast<std::uint16_t>(little ? first | second << 8 : first << 8 | second);
}

// Whether the units of `head` pair every surrogate; `whole`: the file ends
// with `head`, so a high surrogate at its end pairs with nothing.
bool PairsEverySurrogate(std::string_view head, bool little, bool whole) {
  bool high = false;
  for (std::size_t at = 0; at + 1 < head.size(); at += 2) {
    const std::uint16_t unit = UnitAt(head, at, little);
    if (high != IsLowSurrogate(unit)) return false;
    high = IsHighSurrogate(unit);
  }
  return !(high && whole);
}

// The byte that stands for a unit that is not ASCII. A surrogate pair is
// read unit by unit, so that a text cut between its halves reads the same:
// the high half of U+E0000..U+E0FFF, all invisible, as such, the other high
// halves as other characters, each low half as part of the unit before.
char UnitByte(std::uint16_t unit) {
  if (IsLowSurrogate(unit)) return kSecondHalfUnit;
  if (IsHighSurrogate(unit)) return unit >= 0xDB40 && unit <= 0xDB43 ? kInvisibleUnit : kOtherUnit;
  switch (ClassOf(unit)) {
    case TextCharacter::Class::Invisible:
      return kInvisibleUnit;
    case TextCharacter::Class::Ellipsis:
      return kEllipsisUnit;
    case TextCharacter::Class::Ending:
      return kEndingUnit;
    case TextCharacter::Class::Ascii:
    case TextCharacter::Class::Other:
      break;
  }
  return kOtherUnit;
}

}  // namespace

std::optional<TextEncoding> DecideTextEncoding(std::string_view head, bool whole) {
  if (head.starts_with("\xFF\xFE")) return TextEncoding::Utf16LittleEndian;
  if (head.starts_with("\xFE\xFF")) return TextEncoding::Utf16BigEndian;
  if (head.size() < kEncodingHead && !whole) return std::nullopt;
  const std::string_view sniffed = head.substr(0, kEncodingHead);
  std::array<std::size_t, 2> zeros{};
  for (std::size_t at = 0; at < sniffed.size(); ++at) zeros[at % 2] += sniffed[at] == '\0';
  const bool onOneParity = (zeros[0] == 0) != (zeros[1] == 0);
  const bool little = zeros[1] > 0;
  if (!onOneParity || zeros[0] + zeros[1] < kLeastZeros ||
      !PairsEverySurrogate(sniffed, little, whole && sniffed.size() == head.size())) {
    return TextEncoding::Bytes;
  }
  return little ? TextEncoding::Utf16LittleEndian : TextEncoding::Utf16BigEndian;
}

void AppendUnits(std::string_view bytes, TextEncoding encoding, std::string& units) {
  const bool little = encoding == TextEncoding::Utf16LittleEndian;
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const std::uint16_t unit = UnitAt(bytes, at, little);
    units.push_back(unit < 0x80 ? static_cast<char>(unit) : UnitByte(unit));
  }
}

LinkScanner::LinkScanner(LinkFinder::Sink sink, std::optional<TextEncoding> encoding)
    : sink_(std::move(sink)), encoding_(encoding) {
  if (encoding_) Decide(false);
}

void LinkScanner::Feed(std::string_view bytes) {
  if (finder_) return FeedDecided(bytes);
  head_.append(bytes);
  Decide(false);
}

void LinkScanner::Finish() {
  if (!finder_) Decide(true);
  if (!odd_.empty()) finder_->Feed({&kOtherUnit, 1});
  finder_->Finish();
}

void LinkScanner::Decide(bool final) {
  if (!encoding_) encoding_ = DecideTextEncoding(head_, final);
  if (!encoding_) return;
  const bool bytes = encoding_ == TextEncoding::Bytes;
  finder_.emplace(
      [this](const FoundLink& link) {
        if (encoding_ == TextEncoding::Bytes) return sink_(link);
        FoundLink inFile = link;
        inFile.column = ColumnInFile(link.column, *encoding_);
        sink_(inFile);
      },
      bytes ? CharacterReading::Bytes : CharacterReading::Units);
  std::string held = std::move(head_);
  FeedDecided(held);
}

void LinkScanner::FeedDecided(std::string_view bytes) {
  if (encoding_ == TextEncoding::Bytes) return finder_->Feed(bytes);
  units_.clear();
  if (!odd_.empty() && !bytes.empty()) {
    const char unit[2] = {odd_.front(), bytes.front()};
    AppendUnits({unit, 2}, *encoding_, units_);
    odd_.clear();
    bytes.remove_prefix(1);
  }
  AppendUnits(bytes, *encoding_, units_);
  if (bytes.size() % 2 != 0) odd_.assign(1, bytes.back());
  finder_->Feed(units_);
}

}  // namespace linkcoder
