#include "Cp936Table.h"

#include <linkcoder/Utf8.h>
#include <linkcoder/VectorLevel.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "BlockWriter.h"
#include "CodePoints.h"
#include "Cp936Kernels.h"

namespace linkcoder {
namespace {

#include "cp936_tables.inc"

// The one to three bytes of one character, as a table holds them.
struct CharBytes {
  std::array<char, 3> bytes;
  std::uint8_t length;  // 0: no character
};

std::uint8_t Unsigned(char c) { return static_cast<std::uint8_t>(c); }

constexpr CharBytes Utf8Of(char32_t point) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (point == 0) return {};
  if (point < 0x80) return {{byte(point)}, 1};
  if (point < 0x800) return {{byte(0xC0 | point >> 6), byte(0x80 | (point & 0x3F))}, 2};
  return {{byte(0xE0 | point >> 12), byte(0x80 | (point >> 6 & 0x3F)), byte(0x80 | (point & 0x3F))},
          3};
}

constexpr CharBytes BytesOf(std::uint16_t form) {
  if (form == 0) return {};
  if (form < 0x100) return {{static_cast<char>(form)}, 1};
  return {{static_cast<char>(form >> 8), static_cast<char>(form & 0xFF)}, 2};
}

template <std::size_t size, class Make>
constexpr std::array<CharBytes, size> MakeTable(const std::array<std::uint16_t, size>& values,
                                                Make make) {
  std::array<CharBytes, size> table{};
  for (std::size_t i = 0; i < size; ++i) table[i] = make(values[i]);
  return table;
}

constexpr auto kSingles = MakeTable(kCp936Singles, Utf8Of);
constexpr auto kPairs = MakeTable(kCp936Pairs, Utf8Of);
constexpr auto kForms = MakeTable(kCp936Forms, BytesOf);
constexpr std::size_t kTrails = 0xFE - 0x40 + 1;
static_assert(kPairs.size() == (0xFE - 0x81 + 1) * kTrails);

// Bytes read or characters written per step: each gives at most three bytes,
// and a four-byte store may write one past them, so that a step fits in the
// writer's room. The wider stores of the reader, 8 bytes of ASCII with 8 left
// in the step and 32 bytes of a vector block with 16 left, stay in it too.
constexpr std::size_t kStep = (BlockWriter::kMostAtOnce - 1) / 3;
static_assert(3 * (kStep - 16) + 32 <= BlockWriter::kMostAtOnce);

void Put(const CharBytes& character, char*& out) {
  std::memcpy(out, character.bytes.data(), character.bytes.size());
  out += character.length;
}

// Put in one four-byte store, the length byte landing past the character; a
// step leaves room for it (three bytes out for each byte read, and one more).
void PutWhole(const CharBytes& character, char*& out) {
  static_assert(sizeof(CharBytes) == 4);
  std::memcpy(out, &character, sizeof character);
  out += character.length;
}

// The vector loop that reads blocks of eight pairs of Chinese characters,
// where the processor has one: picked when the level is found or capped.
struct PairBlockReader {
  std::size_t (*read)(const char* in, std::size_t size, const void* pairs, char* out);
};

const PairBlockReader& PairBlockReaderAt([[maybe_unused]] VectorLevel level) {
  static constexpr PairBlockReader kNone{nullptr};
#if defined(__x86_64__) || defined(__i386__)
  static constexpr PairBlockReader kAvx2{kernels::ReadCp936PairsAvx2};
  if (level >= VectorLevel::Avx2) return kAvx2;
#endif
  return kNone;
}

constinit const KernelsAtLevel<PairBlockReader> pairBlockReader(PairBlockReaderAt);

static_assert(sizeof kPairs == kPairs.size() * 4);

}  // namespace

std::size_t ReadCp936Run(std::string_view bytes, BlockWriter& text) {
  const auto* const in = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto readPairBlocks = pairBlockReader->read;
  std::size_t at = 0;
  // After a block that the vector loop did not read, the next one goes a
  // character at a time: a name's few other characters cost no more.
  std::size_t vectorsFrom = 0;
  for (;;) {
    char* const start = text.Next();
    char* out = start;
    const std::size_t stop = std::min(bytes.size(), at + kStep);
    while (at < stop) {
      const std::uint8_t first = in[at];
      if (first < 0x80) {
        if (stop - at < sizeof(std::uint64_t)) {
          *out++ = static_cast<char>(first);
          ++at;
          continue;
        }
        // Eight bytes copied, the ASCII ones among them kept.
        std::uint64_t word;
        std::memcpy(&word, in + at, sizeof word);
        std::memcpy(out, &word, sizeof word);
        const std::size_t ascii = AsciiPrefixLength(word);
        out += ascii;
        at += ascii;
        continue;
      }
      if (readPairBlocks != nullptr && at >= vectorsFrom && stop - at >= 16) {
        const std::size_t read = readPairBlocks(bytes.data() + at, stop - at, kPairs.data(), out);
        at += read;
        out += read / 16 * 24;
        if (stop - at >= 16) vectorsFrom = at + 16;
        if (read != 0) continue;
      }
      if (at + 1 < bytes.size()) {
        // Unsigned differences: one compare each for the lead's and the trail's range.
        const unsigned lead = first - 0x81u;
        const unsigned trail = in[at + 1] - 0x40u;
        if (lead <= 0xFE - 0x81 && trail < kTrails) {
          const CharBytes& pair = kPairs[lead * kTrails + trail];
          if (pair.length != 0) {
            PutWhole(pair, out);
            at += 2;
            continue;
          }
        }
      }
      const CharBytes& single = kSingles[first - 0x80];
      if (single.length == 0) break;
      PutWhole(single, out);
      ++at;
    }
    text.Advance(static_cast<std::size_t>(out - start));
    if (at < stop || at == bytes.size()) return at;
  }
}

std::size_t WriteCp936Run(std::string_view text, BlockWriter& bytes) {
  std::size_t at = 0;
  for (;;) {
    char* const start = bytes.Next();
    char* out = start;
    const std::size_t stop = std::min(text.size(), at + kStep);
    while (at < stop) {
      if (Unsigned(text[at]) < 0x80) {
        *out++ = text[at++];
        continue;
      }
      const std::size_t length = Utf8SequenceLength(text, at);
      if (length == 0 || length == 4) break;
      const CharBytes& form = kForms[CodePointOf(text.substr(at), length)];
      if (form.length == 0) break;
      Put(form, out);
      at += length;
    }
    bytes.Advance(static_cast<std::size_t>(out - start));
    if (at < stop || at == text.size()) return at;
  }
}

}  // namespace linkcoder
