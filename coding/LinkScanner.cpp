#include <linkcoder/LinkScanner.h>

#include <cstdint>
#include <utility>

namespace linkcoder {
namespace {

// Bytes looked at for zeros when a file has no byte-order mark.
constexpr std::size_t kSniffedBytes = 4096;

// What a unit of UTF-16 that is not ASCII stands as: a byte no link holds.
constexpr char kOtherCharacter = '\x80';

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

LinkScanner::LinkScanner(LinkFinder::Sink sink)
    : sink_(std::move(sink)), finder_([this](const FoundLink& link) {
        if (encoding_ == Encoding::Bytes) return sink_(link);
        // The finder counted units; each is two bytes of the file.
        FoundLink inFile = link;
        inFile.column = 2 * (link.column - 1) + 1;
        sink_(inFile);
      }) {}

void LinkScanner::Feed(std::string_view bytes) {
  if (encoding_ != Encoding::Undecided) return FeedDecided(bytes);
  head_.append(bytes);
  Decide(false);
}

void LinkScanner::Finish() {
  if (encoding_ == Encoding::Undecided) Decide(true);
  if (!odd_.empty()) {
    const char lone = kOtherCharacter;
    finder_.Feed({&lone, 1});
  }
  finder_.Finish();
}

void LinkScanner::Decide(bool final) {
  const std::string_view head = head_;
  if (head.starts_with("\xFF\xFE")) {
    encoding_ = Encoding::Utf16LittleEndian;
  } else if (head.starts_with("\xFE\xFF")) {
    encoding_ = Encoding::Utf16BigEndian;
  } else if (head.size() < kSniffedBytes && !final) {
    return;
  } else {
    const std::string_view sniffed = head.substr(0, kSniffedBytes);
    encoding_ = ZeroInEveryOtherByte(sniffed, 1)   ? Encoding::Utf16LittleEndian
                : ZeroInEveryOtherByte(sniffed, 0) ? Encoding::Utf16BigEndian
                                                   : Encoding::Bytes;
  }
  std::string held = std::move(head_);
  FeedDecided(held);
}

void LinkScanner::FeedDecided(std::string_view bytes) {
  if (encoding_ == Encoding::Bytes) return finder_.Feed(bytes);
  const bool little = encoding_ == Encoding::Utf16LittleEndian;
  units_.clear();
  const auto unit = [&](char first, char second) {
    const auto low = static_cast<std::uint8_t>(little ? first : second);
    const auto high = static_cast<std::uint8_t>(little ? second : first);
    units_.push_back(high == 0 && low < 0x80 ? static_cast<char>(low) : kOtherCharacter);
  };
  if (!odd_.empty() && !bytes.empty()) {
    unit(odd_.front(), bytes.front());
    odd_.clear();
    bytes.remove_prefix(1);
  }
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) unit(bytes[at], bytes[at + 1]);
  if (bytes.size() % 2 != 0) odd_.assign(1, bytes.back());
  finder_.Feed(units_);
}

}  // namespace linkcoder
