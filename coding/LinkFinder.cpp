#include <linkcoder/AsciiCase.h>
#include <linkcoder/LinkFinder.h>
#include <linkcoder/LinkScheme.h>
#include <linkcoder/WildLink.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "LinkPayload.h"
#include "LinkRun.h"

namespace linkcoder {
namespace {

// What no separator starts with: all but ":" and "%".
constexpr ByteClass kNoSeparatorStart = MakeByteClass({}, ":%", true);

// Held bytes are undecided only while a scheme name and its separator, an
// escape, an ampersand and the byte after it, or what follows a run may be
// cut: these many more settle them.
constexpr std::size_t kSettlingBytes = 128;
static_assert(kSettlingBytes > kJudgedBytes &&
              kJudgedBytes > kLongestSchemeName + kLongestSeparator);

}  // namespace

std::size_t LinkStartBeforeSeparator(std::string_view text, std::size_t at) {
  PrefixForm form = PrefixForm::Plain;
  if (SeparatorLength(text.substr(at), true, form) == 0) return std::string_view::npos;
  const LinkScheme* scheme = SchemeNamedAtEnd(text.substr(0, at));
  return scheme == nullptr ? std::string_view::npos : at - SchemeNameOf(*scheme).size();
}

LinkFinder::LinkFinder(Sink sink, CharacterReading reading)
    : sink_(std::move(sink)), reading_(reading) {}

LinkFinder::~LinkFinder() = default;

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
  if (!inLink_) keep = std::max(floor_, at - std::min(at, kLongestSchemeName));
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
  const std::string_view searched = text_.substr(0, stop);
  for (std::size_t at = WideRunEnd<kNoSeparatorStart>(searched, from); at < stop;
       at = WideRunEnd<kNoSeparatorStart>(searched, at + 1)) {
    PrefixForm form = PrefixForm::Plain;
    const std::size_t separator = SeparatorLength(text_.substr(at), true, form);
    if (separator == 0) continue;
    const LinkScheme* scheme = SchemeNamedAtEnd(text_.substr(floor_, at - floor_));
    if (scheme == nullptr) continue;
    const std::size_t start = at - SchemeNameOf(*scheme).size();
    return StartLink(*scheme, text_.substr(start, at - start), static_cast<std::ptrdiff_t>(start),
                     at, form, separator);
  }
  return stop;
}

std::size_t LinkFinder::StartLink(const LinkScheme& scheme, std::string_view name,
                                  std::ptrdiff_t start, std::size_t at, PrefixForm form,
                                  std::size_t separatorLength) {
  // A name before text_ lies within the link before, which holds no line end.
  if (start >= 0) CountLinesBefore(static_cast<std::size_t>(start));
  link_.line = line_;
  linkStart_ = bufferStart_ + static_cast<std::uint64_t>(start);
  link_.column = linkStart_ - lineStart_ + 1;
  // Cleared and appended to: a string's assign weighs an overlap first.
  link_.text.clear();
  if (start >= 0) {
    const auto first = static_cast<std::size_t>(start);
    link_.text.append(text_.substr(first, at + separatorLength - first));
  } else {
    link_.text.append(name).append(text_.substr(at, separatorLength));
  }
  link_.scheme = &scheme;
  link_.tooLong = false;
  link_.joined = false;
  link_.cut = FailureDetail::Kind::None;
  link_.cutBy.clear();
  runEnd_.clear();
  prefixLength_ = runStart_ = link_.text.size();
  form_ = form;
  inTag_ = false;
  inLink_ = true;
  joining_ = false;
  wrapperCheck_.reset();
  return at + separatorLength;
}

void LinkFinder::Append(std::string_view bytes) {
  if (!link_.tooLong && link_.text.size() + bytes.size() > kLongestLink) {
    link_.tooLong = true;
    const std::string_view run = std::string_view(link_.text).substr(prefixLength_);
    runEnd_.assign(run.substr(run.size() - std::min(run.size(), kLongestSchemeName)));
    link_.text.resize(prefixLength_);
    link_.text.shrink_to_fit();
  }
  if (!link_.tooLong) {
    link_.text.append(bytes);
    return;
  }
  // Only the last bytes are kept, where the name of the next link may end.
  runEnd_.append(bytes.substr(bytes.size() - std::min(bytes.size(), kLongestSchemeName)));
  if (runEnd_.size() > kLongestSchemeName) runEnd_.erase(0, runEnd_.size() - kLongestSchemeName);
}

bool LinkFinder::RunIsEmpty() const { return !link_.tooLong && link_.text.size() == prefixLength_; }

std::size_t LinkFinder::ReadLink(std::size_t at, bool final) {
  const std::string_view text = text_;
  // Most of a link is the Base64 of its run, and most runs end at a byte that
  // ends them by itself (a quote), at a tag or at a space before text: those
  // need none of the steps below.
  if (!inTag_ && !joining_ && at < text.size() &&
      kRunBytes.table[static_cast<unsigned char>(text[at])]) {
    const std::size_t end = WideRunEnd<kRunBytes>(text, at);
    Append(text.substr(at, end - at));
    at = end;
    if (EndsRunAtOnce(text.substr(at))) {
      EndLink(at);
      return at;
    }
  }
  for (;;) {
    if (at == text.size() && !final) return at;
    RunEnding how{RunEnding::Kind::Whole};
    if (at < text.size()) {
      const std::string_view rest = text.substr(at);
      const RunStep step =
          NextInRun(rest, final, {form_, link_.scheme->siteTag, inTag_, RunIsEmpty()});
      if (step.kind == RunStep::Kind::Undecided) return at;
      if (step.kind == RunStep::Kind::Take || step.kind == RunStep::Kind::TagStart) {
        Append(rest.substr(0, step.length));
        inTag_ = inTag_ || step.kind == RunStep::Kind::TagStart;
        at += step.length;
        continue;
      }
      if (step.kind == RunStep::Kind::Separator) {
        // A scheme's name and separator within the run: the next link starts there.
        const std::string_view run = link_.tooLong ? std::string_view(runEnd_)
                                                   : std::string_view(link_.text).substr(runStart_);
        if (const LinkScheme* next = SchemeNamedAtEnd(run)) {
          const std::string name(run.substr(run.size() - SchemeNameOf(*next).size()));
          if (!link_.tooLong) link_.text.resize(link_.text.size() - name.size());
          EndRun(at, how);
          at = StartLink(*next, name,
                         static_cast<std::ptrdiff_t>(at) - static_cast<std::ptrdiff_t>(name.size()),
                         at, step.form, step.length);
          continue;
        }
      }
      // After a site tag the payload is whole, whatever follows.
      if (!inTag_ && !RunIsEmpty()) {
        how = JudgeRunEnd(rest, final, reading_);
        if (how.kind == RunEnding::Kind::Undecided) return at;
      }
    }
    if (!EndRun(at, how)) return at;
    // The line break joined: it stays in the link as found, and the run goes on after it.
    Append(text.substr(at, how.length));
    at += how.length;
    CountLinesBefore(at);
    runStart_ = link_.text.size();
  }
}

bool LinkFinder::EndRun(std::size_t at, const RunEnding& how) {
  using Kind = RunEnding::Kind;
  const bool wrapped = !link_.scheme->wrapperHead.empty() && form_ != PrefixForm::Percent;
  if (link_.tooLong) {
    joining_ = false;
  } else if (joining_) {
    if (CarriesWrapper()) {
      // Joined whole: what follows is judged as after any run, and the next
      // line is text of its own.
      joining_ = false;
      if (how.kind == Kind::LineBreak) {
        EndLink(at);
        return false;
      }
    } else if (how.kind == Kind::LineBreak) {
      return true;
    } else {
      // No join makes the wrapper whole: the link is cut at the first break.
      link_.text.resize(joinedAt_);
      link_.joined = false;
      Cut(FailureDetail::Kind::CutByLineBreak, firstBreak_);
      EndLink(at);
      return false;
    }
  }
  switch (how.kind) {
    case Kind::Cut:
      Cut(how.cut, text_.substr(at, how.length));
      break;
    case Kind::CutUnlessWrapped:
      if (link_.tooLong) break;
      if (link_.scheme->wrapperHead.empty() || !CarriesWrapper()) {
        Cut(how.cut, text_.substr(at, how.length));
      }
      break;
    case Kind::LineBreak:
      if (link_.tooLong) break;
      if (!wrapped) {
        Cut(how.cut, text_.substr(at, how.length));
        break;
      }
      // Whole as it stands: the next line is text of its own.
      if (CarriesWrapper()) break;
      joining_ = true;
      link_.joined = true;
      joinedAt_ = link_.text.size();
      firstBreak_.assign(text_.substr(at, how.length));
      return true;
    case Kind::Whole:
    case Kind::Undecided:
      break;
  }
  EndLink(at);
  return false;
}

void LinkFinder::Cut(FailureDetail::Kind how, std::string_view by) {
  link_.cut = how;
  // A unit of UTF-16 stands here only for its class: "…" is known, the rest not.
  const bool unit = reading_ == CharacterReading::Units &&
                    std::any_of(by.begin(), by.end(), [](char c) { return (c & 0x80) != 0; });
  if (!unit) {
    link_.cutBy.assign(by);
  } else if (how == FailureDetail::Kind::CutByEllipsis) {
    link_.cutBy = "…";
  } else {
    link_.cutBy.clear();
    runEnd_.clear();
  }
}

bool LinkFinder::CarriesWrapper() {
  if (wrapperCheck_ == nullptr) {
    wrapperCheck_ = std::make_unique<PayloadDecoder>(*link_.scheme, true,
                                                     PayloadDecoder::Work::Check, wrapperRoom_);
    wrapperCheck_->Feed(PayloadOf(*link_.scheme, ReadWildLink(link_.text, wrapperRoom_)));
  } else {
    const std::string_view unread = std::string_view(link_.text).substr(wrapperChecked_);
    wrapperCheck_->Feed(ReadWildLink(unread, wrapperRoom_));
  }
  wrapperChecked_ = link_.text.size();
  PayloadDecoder ended = *wrapperCheck_;
  return ended.Finish().status == LinkDecodeStatus::Decoded;
}

void LinkFinder::EndLink(std::size_t at) {
  if (link_.text.size() > prefixLength_ || link_.tooLong) sink_(link_);
  // A link holds no line break but those it joined, counted as they were.
  counted_ = std::max(counted_, bufferStart_ + at);
  inLink_ = false;
  joining_ = false;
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
