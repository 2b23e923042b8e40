#include "Idna.h"

#include <linkcoder/Utf8.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "CodePointTables.h"
#include "CodePoints.h"
#include "Normalization.h"
#include "Punycode.h"

namespace linkcoder {
namespace {

// What UTS #46 does with a code point: keeps it, maps it (perhaps to
// nothing) or disallows it.
enum class IdnaKind : std::uint8_t { Identity, Mapped, Disallowed };

// From `first` to the next range's first; the mappings of a mapped range's
// code points are kIdnaMappings from `mappings` on, one each.
struct IdnaRange {
  char32_t first;
  IdnaKind kind;
  std::uint16_t mappings;
};

// A mapped code point's mapping, decomposed: `length` code points of
// kIdnaMappedPoints from `offset`.
struct IdnaMapping {
  std::uint16_t offset;
  std::uint8_t length;
};

// kIdnaRanges, kIdnaMappings, kIdnaMappedPoints, and the classes the label
// checks ask for: kMarks, kJoiningTypes ('L', 'D', 'R', 'T') and kBidiClasses
// (ICU's UCharDirection; left-to-right where no range says otherwise).
#include "idna_tables.inc"

// The Bidi classes that the Bidi rule names, numbered as ICU numbers them.
enum BidiClass : std::uint8_t {
  L = 0,
  R = 1,
  EN = 2,
  ES = 3,
  ET = 4,
  AN = 5,
  CS = 6,
  ON = 10,
  AL = 13,
  NSM = 17,
  BN = 18,
};

constexpr std::uint32_t Mask(BidiClass bidi) { return std::uint32_t{1} << bidi; }
constexpr std::uint32_t kRightToLeft = Mask(R) | Mask(AL) | Mask(AN);
constexpr std::uint32_t kNeutral = Mask(ES) | Mask(CS) | Mask(ET) | Mask(ON) | Mask(BN) | Mask(NSM);

constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr std::uint8_t kVirama = 9;

static_assert(kIdnaRanges[0].first == 0, "every code point is in a range");

const IdnaRange& RangeOf(char32_t point) { return *RangeBefore(kIdnaRanges, point); }

// The mapping of `point`, of `range`, which is mapped.
std::u32string_view MappingOf(char32_t point, const IdnaRange& range) {
  const IdnaMapping& mapping = kIdnaMappings[range.mappings + (point - range.first)];
  return {kIdnaMappedPoints + mapping.offset, mapping.length};
}

std::uint32_t BidiMask(char32_t point) { return std::uint32_t{1} << ClassOf(kBidiClasses, point); }

// The Bidi classes of a label, as RFC 5893's conditions ask for them.
struct LabelDirections {
  std::uint32_t first = 0;
  std::uint32_t end = 0;  // of the last character that is no NSM
  std::uint32_t all = 0;
};

LabelDirections DirectionsOf(std::u32string_view label) {
  LabelDirections directions;
  for (const char32_t point : label) {
    const std::uint32_t mask = BidiMask(point);
    if (directions.all == 0) directions.first = mask;
    if (mask != Mask(NSM)) directions.end = mask;
    directions.all |= mask;
  }
  if (directions.end == 0) directions.end = directions.first;
  return directions;
}

// RFC 5893's six conditions on one label of a Bidi domain name.
bool KeepsBidiRule(const LabelDirections& label) {
  if (label.first == Mask(L)) {
    return (label.end & (Mask(L) | Mask(EN))) != 0 &&
           (label.all & ~(Mask(L) | Mask(EN) | kNeutral)) == 0;
  }
  if ((label.first & (Mask(R) | Mask(AL))) == 0) return false;
  const bool bothNumbers = (label.all & Mask(EN)) != 0 && (label.all & Mask(AN)) != 0;
  return (label.end & (Mask(R) | Mask(AL) | Mask(EN) | Mask(AN))) != 0 &&
         (label.all & ~(kRightToLeft | Mask(EN) | kNeutral)) == 0 && !bothNumbers;
}

std::uint8_t JoiningType(char32_t point) { return ClassOf(kJoiningTypes, point); }

// RFC 5892's rules for the joiners: after a virama, or a non-joiner between
// letters that join towards it, marks that let joining through aside.
bool JoinerInContext(std::u32string_view label, std::size_t at) {
  if (at > 0 && CombiningClass(label[at - 1]) == kVirama) return true;
  if (label[at] != kZeroWidthNonJoiner) return false;
  const auto transparent = [](char32_t point) { return JoiningType(point) == 'T'; };
  const auto before =
      std::find_if_not(std::make_reverse_iterator(label.begin() + at), label.rend(), transparent);
  const auto after = std::find_if_not(label.begin() + at + 1, label.end(), transparent);
  return before != label.rend() && (JoiningType(*before) == 'L' || JoiningType(*before) == 'D') &&
         after != label.end() && (JoiningType(*after) == 'R' || JoiningType(*after) == 'D');
}

}  // namespace

std::optional<HostLabels> MapHost(std::string_view host) {
  std::u32string mapped;
  mapped.reserve(host.size());
  for (std::size_t at = 0; at < host.size();) {
    const std::size_t length = Utf8SequenceLength(host, at);
    if (length == 0) return std::nullopt;
    const char32_t point = CodePointOf(host.substr(at), length);
    at += length;
    // ASCII is valid, but for capitals, which are small ones.
    if (point < 0x80) {
      mapped.push_back(point >= 'A' && point <= 'Z' ? point + ('a' - 'A') : point);
      continue;
    }
    if (AppendHangulJamo(point, mapped)) continue;
    const IdnaRange& range = RangeOf(point);
    switch (range.kind) {
      case IdnaKind::Identity:
        mapped.push_back(point);
        break;
      case IdnaKind::Mapped:
        mapped.append(MappingOf(point, range));
        break;
      case IdnaKind::Disallowed:
        return std::nullopt;
    }
  }
  ComposeDecomposed(mapped);
  HostLabels labels;
  for (std::size_t start = 0;;) {
    const std::size_t dot = std::min(mapped.find(U'.', start), mapped.size());
    labels.emplace_back(mapped.substr(start, dot - start));
    if (dot == mapped.size()) return labels;
    start = dot + 1;
  }
}

bool AreValidLabels(const HostLabels& labels) {
  bool bidiDomain = false;
  bool keepsBidiRule = true;
  for (const std::u32string& label : labels) {
    if (label.empty()) continue;
    if (ClassOf(kMarks, label.front()) != 0) return false;
    for (std::size_t at = 0; at < label.size(); ++at) {
      const bool joiner = label[at] == kZeroWidthNonJoiner || label[at] == kZeroWidthJoiner;
      if (joiner && !JoinerInContext(label, at)) return false;
    }
    const LabelDirections directions = DirectionsOf(label);
    bidiDomain = bidiDomain || (directions.all & kRightToLeft) != 0;
    keepsBidiRule = keepsBidiRule && KeepsBidiRule(directions);
  }
  return !bidiDomain || keepsBidiRule;
}

std::optional<std::string> AsciiForm(const HostLabels& labels) {
  std::string ascii;
  for (const std::u32string& label : labels) {
    if (&label != &labels.front()) ascii.push_back('.');
    if (std::all_of(label.begin(), label.end(), [](char32_t point) { return point < 0x80; })) {
      for (const char32_t point : label) ascii.push_back(static_cast<char>(point));
    } else {
      ascii.append("xn--");
      if (!AppendPunycode(label, ascii)) return std::nullopt;
    }
  }
  return ascii;
}

bool MapsToFullStop(char32_t point) {
  if (point == '.') return true;
  const IdnaRange& range = RangeOf(point);
  return range.kind == IdnaKind::Mapped && MappingOf(point, range) == U".";
}

}  // namespace linkcoder
