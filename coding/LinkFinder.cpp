#include "LinkFinder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "AsciiCase.h"
#include "ByteRuns.h"
#include "link_schemes.h"

namespace linkcoder {
namespace {

constexpr std::string_view kSeparator = "://";

constexpr bool EveryPrefixEndsInSeparator() {
  return std::all_of(LinkSchemes.begin(), LinkSchemes.end(), [](const LinkScheme* scheme) {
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

// What a link's run holds: its Base64 text and padding, URL-safe Base64's
// "-" and "_", and escapes, which ReadWildLink reads.
constexpr ByteTable kRunBytes = [] {
  ByteTable table = kBase64TextBytes;
  table['-'] = table['_'] = 1;
  return table;
}();

constexpr ByteTable kTagBytes = [] {
  ByteTable table{};
  for (int c = 0; c < 256; ++c) table[c] = IsAsciiLetterOrDigit(static_cast<char>(c));
  return table;
}();

// Whether "%" and the two characters at the start of `escape` are one of the
// escapes a link's text may hold: "%3D", "%2B" and "%2F" in either case.
bool IsTextEscape(std::string_view escape) {
  return (escape[1] == '3' && AsciiLower(escape[2]) == 'd') ||
         (escape[1] == '2' && (AsciiLower(escape[2]) == 'b' || AsciiLower(escape[2]) == 'f'));
}

// The ampersand before a site tag, as a link, a web page and a query write it.
constexpr std::array<std::string_view, 3> kAmpersands = {"&", "&amp;", "%26"};
constexpr std::size_t kLongestAmpersand = [] {
  std::size_t longest = 0;
  for (const std::string_view ampersand : kAmpersands)
    longest = std::max(longest, ampersand.size());
  return longest;
}();

// Held bytes are undecided only while a scheme name, its "://", an escape or
// "&amp;" and the byte after it may be cut: these many more settle them.
constexpr std::size_t kSettlingBytes = 16;
static_assert(kSettlingBytes > kLongestName + kSeparator.size() &&
              kSettlingBytes > kLongestAmpersand + 1);

// The length of the ampersand that `rest` starts with: 0 for none, and npos
// while `rest` may yet be cut short of one.
std::size_t AmpersandLength(std::string_view rest, bool final) {
  std::size_t length = 0;
  for (const std::string_view ampersand : kAmpersands) {
    if (EqualsAnyCase(rest.substr(0, ampersand.size()), ampersand.substr(0, rest.size()))) {
      if (rest.size() < ampersand.size()) {
        if (!final) return std::string_view::npos;
      } else {
        length = std::max(length, ampersand.size());
      }
    }
  }
  return length;
}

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
      link_.scheme = scheme;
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
    const ByteTable& table = inTag_ ? kTagBytes : kRunBytes;
    if (table[static_cast<unsigned char>(text[at])]) {
      const std::size_t end = RunEnd(text, at, table);
      link_.text.append(text.substr(at, end - at));
      at = end;
      continue;
    }
    const std::string_view rest = text.substr(at);
    if (inTag_) break;
    if (siteTag_ && link_.text.size() > prefixLength_) {
      // A site tag: an ampersand, then a letter or digit.
      const std::size_t length = AmpersandLength(rest, final);
      if (length == std::string_view::npos || (rest.size() == length && length > 0 && !final)) {
        return at;
      }
      if (length > 0 && rest.size() > length &&
          kTagBytes[static_cast<unsigned char>(rest[length])]) {
        link_.text.append(rest.substr(0, length));
        inTag_ = true;
        at += length;
        continue;
      }
    }
    if (rest.front() != '%') break;
    if (rest.size() < 3 && !final) return at;
    if (rest.size() < 3 || !IsTextEscape(rest)) break;
    link_.text.append(rest.substr(0, 3));
    at += 3;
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
