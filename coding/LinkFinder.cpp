#include <linkcoder/AsciiCase.h>
#include <linkcoder/ByteRuns.h>
#include <linkcoder/LinkFinder.h>
#include <linkcoder/LinkScheme.h>
#include <linkcoder/Percent.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace linkcoder {
namespace {

using Form = LinkFinder::Form;

// What stands between a scheme's name and its payload, in each form.
struct Separator {
  std::string_view text;
  Form form;
};
constexpr std::array<Separator, 3> kSeparators = {{
    {"://", Form::Plain},
    {":\\/\\/", Form::Json},
    {"%3A%2F%2F", Form::Percent},
}};

constexpr std::size_t kLongestSeparator = [] {
  std::size_t longest = 0;
  for (const Separator& separator : kSeparators) {
    longest = std::max(longest, separator.text.size());
  }
  return longest;
}();

constexpr bool EveryPrefixEndsInSeparator() {
  return std::all_of(LinkSchemes.begin(), LinkSchemes.end(), [](const LinkScheme* scheme) {
    return scheme->linkPrefix.ends_with(kSeparators[0].text);
  });
}
static_assert(EveryPrefixEndsInSeparator(), "a link is found by the \"://\" after its name");

// The scheme name before "://" in a link prefix: "thunder", "Flashget", "qqdl".
constexpr std::string_view NameOf(const LinkScheme& scheme) {
  return scheme.linkPrefix.substr(0, scheme.linkPrefix.size() - kSeparators[0].text.size());
}

constexpr std::size_t kLongestName = [] {
  std::size_t longest = 0;
  for (const LinkScheme* scheme : LinkSchemes) longest = std::max(longest, NameOf(*scheme).size());
  return longest;
}();

// What a link's run holds: its Base64 text and padding, URL-safe Base64's
// "-" and "_"; escapes, which ReadWildLink reads, are taken one by one.
constexpr ByteClass kRunBytes = MakeByteClass({{'A', 'Z'}, {'a', 'z'}, {'0', '9'}}, "+/=-_");

constexpr ByteClass kTagBytes = MakeByteClass({{'A', 'Z'}, {'a', 'z'}, {'0', '9'}}, "");

// Whether the escape at the start of `escape` ("%" and two characters) may
// stand in a link of `form`: any in one percent-encoded whole, else "%3D",
// "%2B" and "%2F" in either case.
bool IsLinkEscape(std::string_view escape, Form form) {
  if (form == Form::Percent) return StartsWithPercentEscape(escape);
  return (escape[1] == '3' && AsciiLower(escape[2]) == 'd') ||
         (escape[1] == '2' && (AsciiLower(escape[2]) == 'b' || AsciiLower(escape[2]) == 'f'));
}

// The ampersands before a site tag, as a link, a web page and a query write
// it; in a link percent-encoded whole "&" starts the query's next parameter.
constexpr std::array<std::string_view, 3> kAmpersands = {"&", "&amp;", "%26"};
constexpr std::size_t kLongestAmpersand = [] {
  std::size_t longest = 0;
  for (const std::string_view ampersand : kAmpersands)
    longest = std::max(longest, ampersand.size());
  return longest;
}();

constexpr std::size_t kUnsearched = std::string_view::npos;

// Held bytes are undecided only while a scheme name and its separator, an
// escape, an ampersand and the byte after it may be cut: these many more
// settle them.
constexpr std::size_t kSettlingBytes = 32;
static_assert(kSettlingBytes > kLongestName + kLongestSeparator &&
              kSettlingBytes > kLongestAmpersand + 1);

// How long what `rest` starts with is, of `candidates` in any case: 0 for
// none, npos while `rest` may yet be cut short of one.
template <class Candidates, class TextOf>
std::size_t MatchLength(std::string_view rest, bool final, const Candidates& candidates,
                        TextOf textOf, std::size_t* which = nullptr) {
  std::size_t length = 0;
  bool cut = false;
  for (std::size_t index = 0; index < candidates.size(); ++index) {
    const std::string_view candidate = textOf(candidates[index]);
    if (!EqualsAnyCase(rest.substr(0, candidate.size()), candidate.substr(0, rest.size()))) {
      continue;
    }
    if (rest.size() < candidate.size()) {
      cut = true;
    } else if (candidate.size() > length) {
      length = candidate.size();
      if (which != nullptr) *which = index;
    }
  }
  return cut && !final ? std::string_view::npos : length;
}

std::size_t AmpersandLength(std::string_view rest, bool final, Form form) {
  if (form == Form::Percent) {
    return MatchLength(rest, final, std::array<std::string_view, 1>{kAmpersands[2]},
                       [](std::string_view each) { return each; });
  }
  return MatchLength(rest, final, kAmpersands, [](std::string_view each) { return each; });
}

// The separator that `rest` starts with: its length (0, npos as above) and form.
std::size_t SeparatorLength(std::string_view rest, bool final, Form& form) {
  std::size_t which = 0;
  const std::size_t length = MatchLength(
      rest, final, kSeparators, [](const Separator& each) { return each.text; }, &which);
  if (length != 0 && length != std::string_view::npos) form = kSeparators[which].form;
  return length;
}

// The scheme whose name `text` ends with, in any case; nullptr when none.
const LinkScheme* SchemeNamedAtEnd(std::string_view text) {
  for (const LinkScheme* scheme : LinkSchemes) {
    const std::string_view name = NameOf(*scheme);
    if (text.size() >= name.size() && EqualsAnyCase(text.substr(text.size() - name.size()), name))
      return scheme;
  }
  return nullptr;
}

}  // namespace

std::size_t LinkStartBeforeSeparator(std::string_view text, std::size_t at) {
  Form form = Form::Plain;
  if (SeparatorLength(text.substr(at), true, form) == 0) return std::string_view::npos;
  const LinkScheme* scheme = SchemeNamedAtEnd(text.substr(0, at));
  return scheme == nullptr ? std::string_view::npos : at - NameOf(*scheme).size();
}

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
  nextColon_ = nextPercent_ = kUnsearched;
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
  // A separator near the end is looked at once all of it has arrived.
  const std::size_t stop =
      final ? size : std::max(from, size - std::min(size, kLongestSeparator - 1));
  // The next ":" and "%", where separators start: each remembered within the
  // scan, so that a page with many links and no "%" is not searched to its
  // end for one after each link.
  const auto next = [&](char c, std::size_t& known, std::size_t at) {
    if (known != kUnsearched && known >= at) return known;
    const void* found = at < stop ? std::memchr(text_.data() + at, c, stop - at) : nullptr;
    known = found == nullptr
                ? stop
                : static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
    return known;
  };
  std::size_t colon = next(':', nextColon_, from);
  std::size_t percent = next('%', nextPercent_, from);
  while (std::min(colon, percent) < stop) {
    const std::size_t at = std::min(colon, percent);
    if (at == colon) {
      colon = next(':', nextColon_, at + 1);
    } else {
      percent = next('%', nextPercent_, at + 1);
    }
    Form form = Form::Plain;
    const std::size_t separator = SeparatorLength(text_.substr(at), true, form);
    if (separator == 0) continue;
    for (const LinkScheme* scheme : LinkSchemes) {
      const std::string_view name = NameOf(*scheme);
      if (at < floor_ + name.size()) continue;
      const std::size_t start = at - name.size();
      if (!EqualsAnyCase(text_.substr(start, name.size()), name)) continue;
      return StartLink(*scheme, text_.substr(start, name.size()),
                       static_cast<std::ptrdiff_t>(start), at, form, separator);
    }
  }
  return stop;
}

std::size_t LinkFinder::StartLink(const LinkScheme& scheme, std::string_view name,
                                  std::ptrdiff_t start, std::size_t at, Form form,
                                  std::size_t separatorLength) {
  // A name before text_ lies within the link before, which holds no line end.
  if (start >= 0) CountLinesBefore(static_cast<std::size_t>(start));
  link_.line = line_;
  linkStart_ = bufferStart_ + static_cast<std::uint64_t>(start);
  link_.column = linkStart_ - lineStart_ + 1;
  link_.text.assign(name);
  link_.text.append(text_.substr(at, separatorLength));
  link_.scheme = &scheme;
  link_.tooLong = false;
  runEnd_.clear();
  prefixLength_ = link_.text.size();
  form_ = form;
  inTag_ = false;
  inLink_ = true;
  return at + separatorLength;
}

void LinkFinder::Append(std::string_view bytes) {
  if (!link_.tooLong && link_.text.size() + bytes.size() > kLongestLink) {
    link_.tooLong = true;
    const std::string_view run = std::string_view(link_.text).substr(prefixLength_);
    runEnd_.assign(run.substr(run.size() - std::min(run.size(), kLongestName)));
    link_.text.resize(prefixLength_);
    link_.text.shrink_to_fit();
  }
  if (!link_.tooLong) {
    link_.text.append(bytes);
    return;
  }
  // Only the last bytes are kept, where the name of the next link may end.
  runEnd_.append(bytes.substr(bytes.size() - std::min(bytes.size(), kLongestName)));
  if (runEnd_.size() > kLongestName) runEnd_.erase(0, runEnd_.size() - kLongestName);
}

std::size_t LinkFinder::ReadLink(std::size_t at, bool final) {
  const std::string_view text = text_;
  while (at < text.size()) {
    const ByteClass& byteClass = inTag_ ? kTagBytes : kRunBytes;
    if (byteClass.table[static_cast<unsigned char>(text[at])]) {
      const std::size_t end = inTag_ ? RunEnd<kTagBytes>(text, at) : RunEnd<kRunBytes>(text, at);
      Append(text.substr(at, end - at));
      at = end;
      continue;
    }
    const std::string_view rest = text.substr(at);
    const char c = rest.front();
    if (c == ':' || c == '%') {
      Form form = Form::Plain;
      const std::size_t separator = SeparatorLength(rest, final, form);
      if (separator == std::string_view::npos) return at;
      if (separator > 0) {
        // A scheme's name and separator within the run: the next link starts there.
        const std::string_view run =
            link_.tooLong ? runEnd_ : std::string_view(link_.text).substr(prefixLength_);
        const LinkScheme* next = SchemeNamedAtEnd(run);
        if (next == nullptr) break;
        const std::string name(run.substr(run.size() - NameOf(*next).size()));
        if (!link_.tooLong) link_.text.resize(link_.text.size() - name.size());
        EndLink(at);
        at = StartLink(*next, name,
                       static_cast<std::ptrdiff_t>(at) - static_cast<std::ptrdiff_t>(name.size()),
                       at, form, separator);
        continue;
      }
    }
    if (inTag_) break;
    if (link_.scheme->siteTag && link_.text.size() > prefixLength_) {
      // A site tag: an ampersand, then a letter or digit.
      const std::size_t length = AmpersandLength(rest, final, form_);
      if (length == std::string_view::npos || (length > 0 && rest.size() == length && !final)) {
        return at;
      }
      if (length > 0 && rest.size() > length &&
          kTagBytes.table[static_cast<unsigned char>(rest[length])]) {
        Append(rest.substr(0, length));
        inTag_ = true;
        at += length;
        continue;
      }
    }
    // "\/", as a JSON string writes "/", and the escapes.
    const std::size_t length = c == '\\' ? 2 : c == '%' ? 3 : 0;
    if (length == 0) break;
    if (rest.size() < length && !final) return at;
    if (rest.size() < length) break;
    if (c == '\\' ? rest[1] != '/' : !IsLinkEscape(rest, form_)) break;
    Append(rest.substr(0, length));
    at += length;
  }
  if (at < text.size() || final) EndLink(at);
  return at;
}

void LinkFinder::EndLink(std::size_t at) {
  if (link_.text.size() > prefixLength_ || link_.tooLong) sink_(link_);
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
