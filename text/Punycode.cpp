/*
 * Encodes a label as RFC 3492 describes: its ASCII characters first, then the others in rising
 * order of code point, each as a number that tells both its value and its place. AppendPunycode
 * computes these numbers, AppendNumber writes them, and Adapt derives the bias for the next from
 * the one just written. The output is built aside, so a failure leaves `out` unchanged.
 */
#include "Punycode.h"

#include <cstdint>

namespace linkcoder {
namespace {

constexpr std::uint32_t kBase = 36;
constexpr std::uint32_t kTMin = 1;
constexpr std::uint32_t kTMax = 26;
constexpr std::uint32_t kSkew = 38;
constexpr std::uint32_t kDamp = 700;
constexpr std::uint32_t kInitialBias = 72;
constexpr std::uint32_t kInitialN = 0x80;

char Digit(std::uint32_t value) {
  return static_cast<char>(value < 26 ? 'a' + value : '0' + (value - 26));
}

std::uint32_t Adapt(std::uint32_t delta, std::uint32_t points, bool first) {
  delta = first ? delta / kDamp : delta / 2;
  delta += delta / points;
  std::uint32_t k = 0;
  for (; delta > ((kBase - kTMin) * kTMax) / 2; k += kBase) delta /= kBase - kTMin;
  return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

// Appends `value` as a variable-length integer whose digits' thresholds
// follow `bias`.
void AppendNumber(std::uint32_t value, std::uint32_t bias, std::string& out) {
  for (std::uint32_t k = kBase;; k += kBase) {
    // The threshold stays within 1 to 26. A digit below it ends the number, so no separator is
    // needed: 745 with bias 72 gives "kva".
    const std::uint32_t t = k <= bias ? kTMin : k >= bias + kTMax ? kTMax : k - bias;
    if (value < t) break;
    out.push_back(Digit(t + (value - t) % (kBase - t)));
    value = (value - t) / (kBase - t);
  }
  out.push_back(Digit(value));
}

}  // namespace

bool AppendPunycode(std::u32string_view label, std::string& out) {
  std::string encoded;
  for (const char32_t point : label) {
    if (point < kInitialN) encoded.push_back(static_cast<char>(point));
  }
  const std::size_t basic = encoded.size();
  std::size_t handled = basic;
  if (basic > 0) encoded.push_back('-');
  std::uint32_t n = kInitialN;
  // Counted wide and checked where it is used: RFC 3492 allows 32 bits.
  std::uint64_t delta = 0;
  std::uint32_t bias = kInitialBias;
  while (handled < label.size()) {
    char32_t next = U'\U0010FFFF';
    for (const char32_t point : label) {
      if (point >= n && point < next) next = point;
    }
    // Raising `n` by one passes `handled` + 1 possible places. For "bücher", with five ASCII
    // characters handled, that is (0xFC - 0x80) * 6 = 744, and the "b" before the "ü" makes it
    // 745.
    delta += static_cast<std::uint64_t>(next - n) * (handled + 1);
    n = next;
    for (const char32_t point : label) {
      if (point < n) ++delta;
      if (point != n) continue;
      if (delta > UINT32_MAX) return false;
      const auto value = static_cast<std::uint32_t>(delta);
      AppendNumber(value, bias, encoded);
      bias = Adapt(value, static_cast<std::uint32_t>(handled + 1), handled == basic);
      delta = 0;
      ++handled;
    }
    ++delta;
    ++n;
  }
  out.append(encoded);
  return true;
}

}  // namespace linkcoder
