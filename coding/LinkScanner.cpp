#include <linkcoder/LinkScanner.h>

#include <cstdint>
#include <utility>

namespace linkcoder {
namespace {

// Whether every other byte of `head`, from `first` on, is zero, as in UTF-16
// text that is ASCII.
bool ZeroInEveryOtherByte(std::string_view head, std::size_t first) {
  const std::size_t whole = head.size() - head.size() % 2;
  if (whole == 0) return false;
  for (std::size_t at = first; at < whole; at += 2) {
    if (head[at] != '\0') return false;
  }
  return true;
}

}  // namespace

std::optional<TextEncoding> DecideTextEncoding(std::string_view head, bool whole) {
  if (head.starts_with("\xFF\xFE")) return TextEncoding::Utf16LittleEndian;
  if (head.starts_with("\xFE\xFF")) return TextEncoding::Utf16BigEndian;
  if (head.size() < kEncodingHead && !whole) return std::nullopt;
  const std::string_view sniffed = head.substr(0, kEncodingHead);
  if (ZeroInEveryOtherByte(sniffed, 1)) return TextEncoding::Utf16LittleEndian;
  if (ZeroInEveryOtherByte(sniffed, 0)) return TextEncoding::Utf16BigEndian;
  return TextEncoding::Bytes;
}

void AppendUnits(std::string_view bytes, TextEncoding encoding, std::string& units) {
  const bool little = encoding == TextEncoding::Utf16LittleEndian;
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const auto low = static_cast<std::uint8_t>(bytes[at + (little ? 0 : 1)]);
    const auto high = static_cast<std::uint8_t>(bytes[at + (little ? 1 : 0)]);
    units.push_back(high == 0 && low < 0x80 ? static_cast<char>(low) : kOtherUnit);
  }
}

LinkScanner::LinkScanner(LinkFinder::Sink sink, std::optional<TextEncoding> encoding)
    : sink_(std::move(sink)),
      finder_([this](const FoundLink& link) {
        if (encoding_ == TextEncoding::Bytes) return sink_(link);
        FoundLink inFile = link;
        inFile.column = ColumnInFile(link.column, *encoding_);
        sink_(inFile);
      }),
      encoding_(encoding) {}

void LinkScanner::Feed(std::string_view bytes) {
  if (encoding_) return FeedDecided(bytes);
  head_.append(bytes);
  Decide(false);
}

void LinkScanner::Finish() {
  if (!encoding_) Decide(true);
  if (!odd_.empty()) {
    finder_.Feed({&kOtherUnit, 1});
  }
  finder_.Finish();
}

void LinkScanner::Decide(bool final) {
  encoding_ = DecideTextEncoding(head_, final);
  if (!encoding_) return;
  std::string held = std::move(head_);
  FeedDecided(held);
}

void LinkScanner::FeedDecided(std::string_view bytes) {
  if (encoding_ == TextEncoding::Bytes) return finder_.Feed(bytes);
  units_.clear();
  if (!odd_.empty() && !bytes.empty()) {
    const char unit[2] = {odd_.front(), bytes.front()};
    AppendUnits({unit, 2}, *encoding_, units_);
    odd_.clear();
    bytes.remove_prefix(1);
  }
  AppendUnits(bytes, *encoding_, units_);
  if (bytes.size() % 2 != 0) odd_.assign(1, bytes.back());
  finder_.Feed(units_);
}

}  // namespace linkcoder
