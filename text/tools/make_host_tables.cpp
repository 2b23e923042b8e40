// Writes the tables that read a host as browsers read it and judge whether it
// may be shown as text (Idna.cpp, Normalization.cpp, HostScripts.cpp) from
// ICU's UTS #46 and UTS #39 data, so that the rule needs no library at run
// time, in WebAssembly too:
// - kIdnaRanges, kIdnaMappings and kIdnaMappedPoints: what UTS #46 maps each
//   code point to (its decomposed form), or that it is disallowed, as ICU's
//   uidna has it;
// - kCombiningClasses, kCompositions and kComposingSeconds: what canonical
//   composition needs;
// - kMarks, kJoiningTypes and kBidiClasses: what the label checks ask of a
//   code point (a leading mark, the context of the joiners, the Bidi rule);
// - kScriptRanges and kScriptSets: for each code point of ICU's recommended
//   set, its script extensions, each a bit, augmented as UTS #39 section 5.1
//   says (Han also Hanb, Jpan and Kore; Hiragana and Katakana also Jpan;
//   Hangul also Kore; Bopomofo also Hanb); Common and Inherited are all of them.
// Usage: make_host_tables FOLDER   (writes idna_tables.inc,
// composition_tables.inc and script_tables.inc there)
#include <unicode/uchar.h>
#include <unicode/uidna.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/uset.h>
#include <unicode/uspoof.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr UChar32 kFirstHangulSyllable = 0xAC00;
constexpr UChar32 kLastHangulSyllable = 0xD7A3;
constexpr UChar32 kReplacement = 0xFFFD;

std::string Hex(UChar32 point) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(point));
  return digits;
}

void Check(UErrorCode status, const char* what) {
  if (U_FAILURE(status)) throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
}

std::vector<UChar32> CodePointsOf(const UChar* text, int32_t length) {
  std::vector<UChar32> points;
  for (int32_t at = 0; at < length;) {
    UChar32 point;
    U16_NEXT(text, at, length, point);
    points.push_back(point);
  }
  return points;
}

std::vector<UChar32> Normalized(const UNormalizer2* normalizer, UChar32 point) {
  UChar in[2];
  int32_t length = 0;
  U16_APPEND_UNSAFE(in, length, point);
  UChar out[64];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t written = unorm2_normalize(normalizer, in, length, out, 64, &status);
  Check(status, "unorm2_normalize");
  return CodePointsOf(out, written);
}

// What each code point is to UTS #46: itself, a mapping (perhaps to nothing),
// or disallowed.
enum class IdnaKind { Identity, Mapped, Disallowed };

struct Ranges {
  std::ofstream& out;

  // Writes `name`, the runs of code points alike in `valueOf` (0: in none).
  // Code points where `cares` is false join whichever run they fall in.
  template <class ValueOf, class Cares>
  void Write(const char* type, const char* name, ValueOf valueOf, Cares cares) {
    out << "inline constexpr " << type << " " << name << "[] = {\n" << std::hex;
    int current = 0;
    UChar32 first = 0;
    const auto close = [&](UChar32 last) {
      if (current != 0) {
        out << "    {0x" << first << ", 0x" << last << ", " << std::dec << current << std::hex
            << "},\n";
      }
    };
    UChar32 lastCared = -1;
    for (UChar32 point = 0; point <= UCHAR_MAX_VALUE; ++point) {
      if (!cares(point)) continue;
      const int value = valueOf(point);
      if (value != current) {
        close(lastCared);
        current = value;
        first = point;
      }
      lastCared = point;
    }
    close(lastCared);
    out << std::dec << "};\n";
  }
};

class Tables {
 public:
  Tables() {
    UErrorCode status = U_ZERO_ERROR;
    uts46_ = unorm2_getInstance(nullptr, "uts46", UNORM2_DECOMPOSE, &status);
    Check(status, "the UTS #46 normalizer");
    nfc_ = unorm2_getNFCInstance(&status);
    Check(status, "the NFC normalizer");
    recommended_ = uspoof_getRecommendedSet(&status);
    Check(status, "uspoof_getRecommendedSet");
    Classify();
    CheckAgainstUidna();
  }

  void Write(const std::filesystem::path& folder) {
    const auto open = [&](const char* name) {
      std::ofstream out(folder / name);
      out << "// Made by make_host_tables from ICU " << U_ICU_VERSION << " (Unicode "
          << U_UNICODE_VERSION << "); do not edit.\n";
      return out;
    };
    std::ofstream idna = open("idna_tables.inc");
    WriteIdna(idna);
    WriteLabelClasses(idna);
    std::ofstream composition = open("composition_tables.inc");
    WriteComposition(composition);
    std::ofstream scripts = open("script_tables.inc");
    WriteScripts(scripts);
    for (const std::ofstream* out : {&idna, &composition, &scripts}) {
      if (!*out) throw std::runtime_error("cannot write in " + folder.string());
    }
  }

 private:
  IdnaKind KindOf(UChar32 point) {
    if (point >= kFirstHangulSyllable && point <= kLastHangulSyllable) return IdnaKind::Identity;
    const std::vector<UChar32> mapped = Normalized(uts46_, point);
    if (std::ranges::find(mapped, kReplacement) != mapped.end()) return IdnaKind::Disallowed;
    return mapped == std::vector<UChar32>{point} ? IdnaKind::Identity : IdnaKind::Mapped;
  }

  // Valid as it is in a label: the only code points a mapped host holds, so
  // the only ones whose properties the label checks ask. A valid code point
  // with a canonical decomposition (é) maps to it, and composes back.
  bool IsValid(UChar32 point) const { return valid_[point]; }

  void Classify() {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    Check(status, "the NFD normalizer");
    kinds_.resize(UCHAR_MAX_VALUE + 1);
    valid_.resize(UCHAR_MAX_VALUE + 1);
    for (UChar32 point = 0; point <= UCHAR_MAX_VALUE; ++point) {
      kinds_[point] = KindOf(point);
      valid_[point] =
          kinds_[point] == IdnaKind::Identity ||
          (kinds_[point] == IdnaKind::Mapped && Normalized(nfc_, point) == std::vector{point} &&
           Normalized(uts46_, point) == Normalized(nfd, point));
    }
  }

  // What the tables say of each code point, held to what uidna makes of it
  // after an "a" (a mark may not start a label) as a host name: disallowed,
  // or mapped and composed as the tables map it.
  void CheckAgainstUidna() const {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* uidna = uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_UNICODE, &status);
    Check(status, "uidna_openUTS46");
    for (UChar32 point = 0; point <= UCHAR_MAX_VALUE; ++point) {
      if (U_IS_SURROGATE(point)) continue;
      UChar in[3] = {'a'};
      int32_t length = 1;
      U16_APPEND_UNSAFE(in, length, point);
      UChar out[64];
      UIDNAInfo info = UIDNA_INFO_INITIALIZER;
      const int32_t written = uidna_nameToUnicode(uidna, in, length, out, 64, &info, &status);
      Check(status, "uidna_nameToUnicode");
      const bool disallowed = (info.errors & UIDNA_ERROR_DISALLOWED) != 0;
      const bool agrees = disallowed ? kinds_[point] == IdnaKind::Disallowed
                                     : kinds_[point] != IdnaKind::Disallowed &&
                                           CodePointsOf(out, written) == Composed(point);
      if (!agrees) {
        uidna_close(uidna);
        throw std::runtime_error("the UTS #46 data and uidna disagree on U+" + Hex(point));
      }
    }
    uidna_close(uidna);
  }

  // "a" and the mapping of `point`, composed.
  std::vector<UChar32> Composed(UChar32 point) const {
    std::vector<UChar> mapped = {'a'};
    for (const UChar32 part : Normalized(uts46_, point)) {
      UChar units[2];
      int32_t length = 0;
      U16_APPEND_UNSAFE(units, length, part);
      mapped.insert(mapped.end(), units, units + length);
    }
    UChar out[64];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written = unorm2_normalize(nfc_, mapped.data(),
                                             static_cast<int32_t>(mapped.size()), out, 64, &status);
    Check(status, "unorm2_normalize");
    return CodePointsOf(out, written);
  }

  void WriteLabelClasses(std::ofstream& out) {
    Ranges ranges{out};
    ranges.Write(
        "CodePointClass", "kMarks",
        [](UChar32 point) { return (U_GET_GC_MASK(point) & U_GC_M_MASK) != 0 ? 1 : 0; },
        [this](UChar32 point) { return IsValid(point); });
    ranges.Write(
        "CodePointClass", "kJoiningTypes",
        [](UChar32 point) -> int {
          switch (u_getIntPropertyValue(point, UCHAR_JOINING_TYPE)) {
            case U_JT_LEFT_JOINING:
              return 'L';
            case U_JT_DUAL_JOINING:
              return 'D';
            case U_JT_RIGHT_JOINING:
              return 'R';
            case U_JT_TRANSPARENT:
              return 'T';
            default:
              return 0;
          }
        },
        [this](UChar32 point) { return IsValid(point); });
    // ICU's UCharDirection, whose 0 is left-to-right, the class of most.
    ranges.Write(
        "CodePointClass", "kBidiClasses",
        [](UChar32 point) { return static_cast<int>(u_charDirection(point)); },
        [this](UChar32 point) { return IsValid(point); });
  }

  // Each range of code points of one kind, and for a mapped one where its
  // mappings start in kIdnaMappings, one for each of its code points.
  void WriteIdna(std::ofstream& out) {
    out << "inline constexpr IdnaRange kIdnaRanges[] = {\n" << std::hex;
    std::size_t mappings = 0;
    for (UChar32 point = 0; point <= UCHAR_MAX_VALUE; ++point) {
      if (kinds_[point] == IdnaKind::Mapped) ++mappings;
      if (point > 0 && kinds_[point] == kinds_[point - 1]) continue;
      const std::size_t first = kinds_[point] == IdnaKind::Mapped ? mappings - 1 : 0;
      if (first > UINT16_MAX) throw std::runtime_error("too many mappings for their index");
      out << "    {0x" << point << ", IdnaKind::"
          << (kinds_[point] == IdnaKind::Identity ? "Identity"
              : kinds_[point] == IdnaKind::Mapped ? "Mapped"
                                                  : "Disallowed")
          << ", " << std::dec << first << std::hex << "},\n";
    }
    out << "};\n";
    std::vector<UChar32> pool;
    out << "inline constexpr IdnaMapping kIdnaMappings[] = {" << std::dec;
    std::size_t written = 0;
    for (UChar32 point = 0; point <= UCHAR_MAX_VALUE; ++point) {
      if (kinds_[point] != IdnaKind::Mapped) continue;
      const std::vector<UChar32> mapped = Normalized(uts46_, point);
      const auto found = std::search(pool.begin(), pool.end(), mapped.begin(), mapped.end());
      const std::size_t offset = mapped.empty() ? 0 : found - pool.begin();
      if (!mapped.empty() && found == pool.end()) {
        pool.insert(pool.end(), mapped.begin(), mapped.end());
      }
      if (offset > UINT16_MAX || mapped.size() > UINT8_MAX) {
        throw std::runtime_error("the mappings outgrow their table's fields at U+" + Hex(point));
      }
      out << (written++ % 8 == 0 ? "\n    " : " ") << "{" << offset << ", " << mapped.size()
          << "},";
    }
    out << "\n};\n";
    out << "inline constexpr char32_t kIdnaMappedPoints[] = {" << std::hex;
    for (std::size_t i = 0; i < pool.size(); ++i) {
      out << (i % 12 == 0 ? "\n    " : " ") << "0x" << pool[i] << ",";
    }
    out << "\n};\n" << std::dec;
  }

  void WriteComposition(std::ofstream& out) {
    Ranges{out}.Write(
        "CodePointClass", "kCombiningClasses",
        [](UChar32 point) { return static_cast<int>(u_getCombiningClass(point)); },
        [](UChar32) { return true; });
    out << "inline constexpr Composition kCompositions[] = {\n" << std::hex;
    std::vector<std::array<UChar32, 3>> pairs;
    for (UChar32 point = 0; point <= UCHAR_MAX_VALUE; ++point) {
      if (point >= kFirstHangulSyllable && point <= kLastHangulSyllable) continue;
      UChar raw[8];
      UErrorCode status = U_ZERO_ERROR;
      const int32_t length = unorm2_getRawDecomposition(nfc_, point, raw, 8, &status);
      if (length <= 0) continue;
      const std::vector<UChar32> parts = CodePointsOf(raw, length);
      if (parts.size() != 2 || unorm2_composePair(nfc_, parts[0], parts[1]) != point) continue;
      pairs.push_back({parts[0], parts[1], point});
    }
    std::ranges::sort(pairs);
    for (const auto& [first, second, composed] : pairs) {
      out << "    {0x" << first << ", 0x" << second << ", 0x" << composed << "},\n";
    }
    out << "};\n";
    // The few code points that come second in a pair: most never compose.
    std::vector<UChar32> seconds;
    for (const auto& pair : pairs) seconds.push_back(pair[1]);
    std::ranges::sort(seconds);
    out << "inline constexpr CodePointRange kComposingSeconds[] = {\n";
    for (std::size_t i = 0; i < seconds.size();) {
      std::size_t last = i;
      while (last + 1 < seconds.size() && seconds[last + 1] <= seconds[last] + 1) ++last;
      out << "    {0x" << seconds[i] << ", 0x" << seconds[last] << "},\n";
      i = last + 1;
    }
    out << "};\n" << std::dec;
  }

  void WriteScripts(std::ofstream& out) {
    std::map<UScriptCode, int> bitOf;
    const auto bit = [&](UScriptCode script) {
      const auto [at, added] = bitOf.emplace(script, static_cast<int>(bitOf.size()));
      if (at->second >= 64) throw std::runtime_error("more than 64 scripts in the recommended set");
      return std::uint64_t{1} << at->second;
    };
    // The augmented scripts first, and Latin, whose bits the cover sets name.
    for (const UScriptCode script :
         {USCRIPT_LATIN, USCRIPT_HAN_WITH_BOPOMOFO, USCRIPT_JAPANESE, USCRIPT_KOREAN}) {
      bit(script);
    }
    const auto setOf = [&](UChar32 point) -> std::uint64_t {
      UScriptCode scripts[32];
      UErrorCode status = U_ZERO_ERROR;
      const int32_t count = uscript_getScriptExtensions(point, scripts, 32, &status);
      Check(status, "uscript_getScriptExtensions");
      if (count == 1 && (scripts[0] == USCRIPT_COMMON || scripts[0] == USCRIPT_INHERITED)) {
        return ~std::uint64_t{0};
      }
      std::uint64_t set = 0;
      for (int32_t i = 0; i < count; ++i) {
        set |= bit(scripts[i]);
        switch (scripts[i]) {
          case USCRIPT_HAN:
            set |= bit(USCRIPT_HAN_WITH_BOPOMOFO) | bit(USCRIPT_JAPANESE) | bit(USCRIPT_KOREAN);
            break;
          case USCRIPT_HIRAGANA:
          case USCRIPT_KATAKANA:
            set |= bit(USCRIPT_JAPANESE);
            break;
          case USCRIPT_HANGUL:
            set |= bit(USCRIPT_KOREAN);
            break;
          case USCRIPT_BOPOMOFO:
            set |= bit(USCRIPT_HAN_WITH_BOPOMOFO);
            break;
          default:
            break;
        }
      }
      return set;
    };
    std::vector<std::uint64_t> sets;
    const auto indexOf = [&](UChar32 point) {
      if (!IsAllowed(point)) return 0;
      const std::uint64_t set = setOf(point);
      const auto found = std::ranges::find(sets, set);
      if (found != sets.end()) return static_cast<int>(found - sets.begin()) + 1;
      sets.push_back(set);
      return static_cast<int>(sets.size());
    };
    Ranges{out}.Write("CodePointClass", "kScriptRanges", indexOf,
                      [this](UChar32 point) { return IsValid(point); });
    out << "// Each range's scripts are kScriptSets[its value - 1].\n"
        << "inline constexpr std::uint64_t kScriptSets[] = {\n"
        << std::hex;
    for (const std::uint64_t set : sets) out << "    0x" << set << ",\n";
    out << std::dec << "};\n";
    out << "inline constexpr std::uint64_t kLatin = 0x" << std::hex << bit(USCRIPT_LATIN)
        << ", kHanWithBopomofo = 0x" << bit(USCRIPT_HAN_WITH_BOPOMOFO) << ", kJapanese = 0x"
        << bit(USCRIPT_JAPANESE) << ", kKorean = 0x" << bit(USCRIPT_KOREAN) << ";\n"
        << std::dec;
  }

  // Of the identifier profile: the recommended set, and the hyphen that host
  // names are written with (of the characters UTS #39 adds to it, the only
  // one a label of a host holds visibly).
  bool IsAllowed(UChar32 point) const { return point == '-' || uset_contains(recommended_, point); }

  const UNormalizer2* uts46_ = nullptr;
  const UNormalizer2* nfc_ = nullptr;
  const USet* recommended_ = nullptr;
  std::vector<IdnaKind> kinds_;
  std::vector<bool> valid_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_host_tables FOLDER\n");
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    Tables().Write(folder);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_host_tables: %s\n", error.what());
    return 1;
  }
  return 0;
}
