#include <linkcoder/Coder3to4.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "Coder3to4Simd.h"

namespace linkcoder {
namespace {

constexpr std::size_t kTableSize = 64;
// Characters decoded the scalar way when a vector loop stops: the AVX2 block
// that held another character, or the group where VBMI stopped and the next
// seven.
constexpr std::ptrdiff_t kScalarStretch = 32;

std::uint8_t Unsigned(char c) { return static_cast<std::uint8_t>(c); }

std::uint64_t LoadBigEndian64(const char* in) {
  std::uint64_t word;
  std::memcpy(&word, in, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

// The four bytes of `word`, most significant first, in one store.
void StoreBigEndian(char* out, std::uint32_t word) {
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap32(word);
  std::memcpy(out, &word, sizeof word);
}

// Decodes the groups from `in` to `end` into `out`; returns the end of the bytes.
char* DecodeGroups(const char* in, const char* end, const std::array<std::uint8_t, 256>& values,
                   char fill, char* out) {
  for (; in != end; in += 4) {
    // c1 c2 c3 c4 -> 6 bits each, OR-ed (not added: a 255 sets eight bits and
    // overlaps its neighbour's) -> bytes 23..16, 15..8, 7..0.
    const std::uint32_t bits = std::uint32_t{values[Unsigned(in[0])]} << 18 |
                               std::uint32_t{values[Unsigned(in[1])]} << 12 |
                               std::uint32_t{values[Unsigned(in[2])]} << 6 |
                               values[Unsigned(in[3])];
    StoreBigEndian(out, bits << 8);
    out += in[2] == fill ? 1 : in[3] == fill ? 2 : 3;
  }
  return out;
}

void CheckLength(std::string_view text) {
  if (text.size() % 4 != 0) {
    throw ECoderError("Uneven size in DecodeToStream.");
  }
}

}  // namespace

std::shared_ptr<const PairTable> TEncoder3to4::MakePairTable(std::string_view table) {
  if (table.size() != kTableSize) {
    throw ECoderError("Coding table must hold 64 characters.");
  }
  auto pairs = std::make_shared<PairTable>();
  for (std::size_t value = 0; value < pairs->size(); ++value) {
    (*pairs)[value] = {table[value >> 6], table[value & 63]};
  }
  return pairs;
}

void TEncoder3to4::SetCodingTable(std::string_view table) {
  SetCodingTable(table, MakePairTable(table));
}

void TEncoder3to4::SetCodingTable(std::string_view table, std::shared_ptr<const PairTable> pairs) {
  codingTable_ = table;
  pairs_ = std::move(pairs);
  mimeTable_ = EncodesByArithmetic(codingTable_);
}

std::string TEncoder3to4::Encode(std::string_view source, std::size_t count) const {
  std::string text(EncodedLength(std::min(count, source.size())), '\0');
  text.resize(EncodeInto(source, count, text.data()));
  return text;
}

std::size_t TEncoder3to4::EncodeInto(std::string_view source, std::size_t count, char* out) const {
  if (count != kWholeSource && count % 3 != 0) {
    throw ECoderError("Uneven size in Encode.");
  }
  const std::string_view bytes = source.substr(0, count);
  const std::size_t wholeGroups = bytes.size() / 3;
  const std::size_t rest = bytes.size() % 3;

  const PairTable& pairs = *pairs_;
  const char* in = bytes.data();
  const char* const wholeEnd = in + 3 * wholeGroups;
  const std::size_t vectored =
      EncodeGroupsSimd(in, 3 * wholeGroups, codingTable_.data(), mimeTable_, out);
  in += vectored;
  out += vectored / 3 * 4;
  // Two groups at a time while eight bytes can be read: the six bytes of the
  // groups are bits 63..16 of one big-endian load, four 12-bit quarters.
  for (; wholeEnd - in >= 8; in += 6, out += 8) {
    const std::uint64_t bits = LoadBigEndian64(in);
    std::memcpy(out, pairs[(bits >> 52) & 0xFFF].data(), 2);
    std::memcpy(out + 2, pairs[(bits >> 40) & 0xFFF].data(), 2);
    std::memcpy(out + 4, pairs[(bits >> 28) & 0xFFF].data(), 2);
    std::memcpy(out + 6, pairs[(bits >> 16) & 0xFFF].data(), 2);
  }
  for (; in != wholeEnd; in += 3, out += 4) {
    // b1 b2 b3 -> 24 bits -> two 12-bit halves, two characters each.
    const std::uint32_t bits = std::uint32_t{Unsigned(in[0])} << 16 |
                               std::uint32_t{Unsigned(in[1])} << 8 | Unsigned(in[2]);
    std::memcpy(out, pairs[bits >> 12].data(), 2);
    std::memcpy(out + 2, pairs[bits & 0xFFF].data(), 2);
  }
  if (rest != 0) {
    const std::uint32_t bits = std::uint32_t{Unsigned(in[0])} << 16 |
                               (rest == 2 ? std::uint32_t{Unsigned(in[1])} << 8 : 0);
    out[0] = codingTable_[bits >> 18];
    out[1] = codingTable_[(bits >> 12) & 63];
    out[2] = rest == 2 ? codingTable_[(bits >> 6) & 63] : fillChar_;
    out[3] = fillChar_;
  }
  return EncodedLength(bytes.size());
}

void TDecoder4to3::SetDecodeTable(const CodeTable& table) {
  decodeTable_ = table;
  Configure();
}

void TDecoder4to3::SetFillChar(char fillChar) {
  fillChar_ = fillChar;
  Configure();
}

void TDecoder4to3::Configure() {
  values_.fill(255);
  std::memcpy(values_.data() + 1, decodeTable_.data(), decodeTable_.size());
  vectorDecodes_ = DecodesInVectors(decodeTable_, fillChar_);
}

void TDecoder4to3::DecodeToStream(std::string_view text, std::string& destination) const {
  CheckLength(text);
  if (text.empty()) return;
  const std::size_t start = destination.size();
  const std::size_t room = start + DecodedLength(text.size()) + kDecodeOverrun;
#ifdef __cpp_lib_string_resize_and_overwrite
  destination.resize_and_overwrite(
      room, [&](char* bytes, std::size_t) { return start + DecodeInto(text, bytes + start); });
#else
  // Before C++23 a string has no room that is not filled first: the zeroes
  // cost a fifth to a quarter of the decoding here. Decoding a few KiB at a
  // time into a buffer that stays in the cache and appending it was slower.
  destination.resize(room);
  destination.resize(start + DecodeInto(text, destination.data() + start));
#endif
}

std::size_t TDecoder4to3::DecodeInto(std::string_view text, char* const out) const {
  CheckLength(text);
  const char* in = text.data();
  const char* const end = in + text.size();
  if (!vectorDecodes_) {
    return static_cast<std::size_t>(DecodeGroups(in, end, values_, fillChar_, out) - out);
  }
  char* at = out;
  while (in != end) {
    const std::size_t decoded =
        DecodeAlphabetGroupsSimd(in, static_cast<std::size_t>(end - in), at);
    in += decoded;
    at += decoded / 4 * 3;
    // The block that held padding or a character outside the alphabet, or
    // the last few characters.
    const char* const stop = in + std::min(end - in, kScalarStretch);
    at = DecodeGroups(in, stop, values_, fillChar_, at);
    in = stop;
  }
  return static_cast<std::size_t>(at - out);
}

}  // namespace linkcoder
