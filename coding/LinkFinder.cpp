#include "LinkFinder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "AsciiCase.h"
#include "link_schemes.h"

namespace linkcoder {
namespace {

constexpr std::string_view kSeparator = "://";

constexpr bool EveryPrefixEndsInSeparator() {
  return std::ranges::all_of(LinkSchemes, [](const LinkScheme* scheme) {
    return scheme->linkPrefix.ends_with(kSeparator);
  });
}
static_assert(EveryPrefixEndsInSeparator(), "a link is found by the \"://\" after its name");

// The scheme name before "://" in a link prefix: "thunder", "Flashget", "qqdl".
constexpr std::string_view NameOf(const LinkScheme& scheme) {
  return scheme.linkPrefix.substr(0, scheme.linkPrefix.size() - kSeparator.size());
}

constexpr std::size_t kLongestName = [] {
  std::size_t longest = 0;
  for (const LinkScheme* scheme : LinkSchemes) longest = std::max(longest, NameOf(*scheme).size());
  return longest;
}();

constexpr bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// 1 for each byte that a run holds; bytes, not bools, so that eight lookups
// combine with one bitwise and.
using ByteTable = std::array<std::uint8_t, 256>;

// The Base64 alphabet and its padding: what a payload is made of.
constexpr ByteTable kPayloadBytes = [] {
  ByteTable table{};
  for (int c = 0; c < 256; ++c) {
    table[c] = IsLetterOrDigit(static_cast<char>(c)) || c == '+' || c == '/' || c == '=';
  }
  return table;
}();

bool IsPayloadByte(char c) { return kPayloadBytes[static_cast<unsigned char>(c)] != 0; }

constexpr ByteTable kTagBytes = [] {
  ByteTable table{};
  for (int c = 0; c < 256; ++c) table[c] = IsLetterOrDigit(static_cast<char>(c));
  return table;
}();

// Where the run of bytes that `table` holds, from `at` on, ends. Eight bytes
// are looked up at a time, with one branch for them: most of a page that is
// scanned is the payloads of its links.
std::size_t RunEnd(std::string_view text, std::size_t at, const ByteTable& table) {
  const auto* byte = reinterpret_cast<const unsigned char*>(text.data()) + at;
  const auto* end = reinterpret_cast<const unsigned char*>(text.data()) + text.size();
  while (end - byte >= 8 && (table[byte[0]] & table[byte[1]] & table[byte[2]] & table[byte[3]] &
                             table[byte[4]] & table[byte[5]] & table[byte[6]] & table[byte[7]])) {
    byte += 8;
  }
  while (byte != end && table[*byte]) ++byte;
  return static_cast<std::size_t>(byte - reinterpret_cast<const unsigned char*>(text.data()));
}

// What "%3D", "%2B" or "%2F" (in either case) at the start of `escape` stands
// for, or 0 for any other escape.
char Unescaped(std::string_view escape) {
  if (escape[1] == '3' && AsciiLower(escape[2]) == 'd') return '=';
  if (escape[1] == '2' && AsciiLower(escape[2]) == 'b') return '+';
  if (escape[1] == '2' && AsciiLower(escape[2]) == 'f') return '/';
  return 0;
}

constexpr std::string_view kHtmlAmpersand = "&amp;";

// Held bytes are undecided only while a scheme name, its "://", an escape or
// "&amp;" and the byte after it may be cut: these many more settle them.
constexpr std::size_t kSettlingBytes = 16;
static_assert(kSettlingBytes > kLongestName + kSeparator.size() &&
              kSettlingBytes > kHtmlAmpersand.size() + 1);

}  // namespace

LinkFinder::LinkFinder(Sink sink) : sink_(std::move(sink)) {}

void LinkFinder::Feed(std::string_view piece) {
  if (!buffer_.empty()) {
    // What is held is settled with the start of the piece; what is undecided
    // then lies within that start, and the rest of the piece is scanned where
    // it is, uncopied.
    const std::size_t held = buffer_.size();
    const std::size_t head = std::min(piece.size(), kSettlingBytes);
    buffer_.append(piece.substr(0, head));
    text_ = buffer_;
    const std::size_t keep = Scan(false);
    if (head == piece.size()) {
      Hold(keep);
      return;
    }
    piece.remove_prefix(keep - held);
    buffer_.clear();
  }
  text_ = piece;
  Hold(Scan(false));
}

void LinkFinder::Finish() {
  text_ = buffer_;
  Hold(Scan(true));
}

void LinkFinder::Hold(std::size_t keep) {
  if (text_.data() == buffer_.data()) {
    buffer_.erase(0, keep);
  } else {
    buffer_.assign(text_.substr(keep));
  }
}

std::size_t LinkFinder::Scan(bool final) {
  std::size_t at = resumeAt_;
  for (;;) {
    if (!inLink_ && at == text_.size()) break;
    const bool wasInLink = inLink_;
    at = inLink_ ? ReadLink(at, final) : Search(at, final);
    // Stopped without a change of state: the rest waits for more text.
    if (inLink_ == wasInLink) break;
  }
  // Keep what is undecided, and before it the bytes a scheme name may start in.
  std::size_t keep = at;
  if (!inLink_) keep = std::max(floor_, at - std::min(at, kLongestName));
  CountLinesBefore(keep);
  bufferStart_ += keep;
  resumeAt_ = at - keep;
  floor_ = 0;
  return keep;
}

std::size_t LinkFinder::Search(std::size_t from, bool final) {
  const std::size_t size = text_.size();
  // A colon near the end is looked at once the "//" after it has arrived.
  const std::size_t stop =
      final ? size : std::max(from, size - std::min(size, kSeparator.size() - 1));
  while (from < stop) {
    const void* found = std::memchr(text_.data() + from, ':', stop - from);
    if (found == nullptr) break;
    const std::size_t colon =
        static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
    from = colon + 1;
    if (text_.substr(colon, kSeparator.size()) != kSeparator) continue;
    for (const LinkScheme* scheme : LinkSchemes) {
      const std::string_view name = NameOf(*scheme);
      if (colon < floor_ + name.size()) continue;
      const std::size_t start = colon - name.size();
      if (!EqualsAnyCase(text_.substr(start, name.size()), name)) continue;
      CountLinesBefore(start);
      link_.line = line_;
      link_.column = bufferStart_ + start - lineStart_ + 1;
      link_.text.assign(text_.substr(start, name.size() + kSeparator.size()));
      prefixLength_ = link_.text.size();
      siteTag_ = scheme->siteTag;
      inTag_ = false;
      inLink_ = true;
      return colon + kSeparator.size();
    }
  }
  return stop;
}

std::size_t LinkFinder::ReadLink(std::size_t at, bool final) {
  const std::string_view text = text_;
  while (at < text.size()) {
    const char c = text[at];
    if (inTag_ ? IsLetterOrDigit(c) : IsPayloadByte(c)) {
      const std::size_t end = RunEnd(text, at, inTag_ ? kTagBytes : kPayloadBytes);
      link_.text.append(text.substr(at, end - at));
      at = end;
      continue;
    }
    const std::string_view rest = text.substr(at);
    if (c == '%' && !inTag_) {
      if (rest.size() < 3 && !final) return at;
      const char unescaped = rest.size() < 3 ? 0 : Unescaped(rest);
      if (unescaped == 0) break;
      link_.text.push_back(unescaped);
      at += 3;
      continue;
    }
    if (c == '&' && siteTag_ && !inTag_ && link_.text.size() > prefixLength_) {
      // A site tag: "&", or "&amp;" as a web page writes it, then a letter or digit.
      const bool maybeHtml = kHtmlAmpersand.starts_with(rest.substr(0, kHtmlAmpersand.size()));
      if (maybeHtml && rest.size() < kHtmlAmpersand.size() && !final) return at;
      const std::size_t length = rest.starts_with(kHtmlAmpersand) ? kHtmlAmpersand.size() : 1;
      if (rest.size() == length && !final) return at;
      if (rest.size() == length || !IsLetterOrDigit(rest[length])) break;
      link_.text.push_back('&');
      inTag_ = true;
      at += length;
      continue;
    }
    break;
  }
  if (at < text.size() || final) EndLink(at);
  return at;
}

void LinkFinder::EndLink(std::size_t at) {
  if (link_.text.size() > prefixLength_) sink_(link_);
  inLink_ = false;
  floor_ = at;
}

void LinkFinder::CountLinesBefore(std::size_t index) {
  std::size_t from = static_cast<std::size_t>(counted_ - bufferStart_);
  while (from < index) {
    const void* found = std::memchr(text_.data() + from, '\n', index - from);
    if (found == nullptr) break;
    from = static_cast<std::size_t>(static_cast<const char*>(found) - text_.data()) + 1;
    ++line_;
    lineStart_ = bufferStart_ + from;
  }
  counted_ = std::max(counted_, bufferStart_ + index);
}

}  // namespace linkcoder
