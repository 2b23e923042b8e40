#include "Coder3to4.h"

#include <cstring>

namespace linkcoder {
namespace {

constexpr std::size_t kTableSize = 64;

std::uint8_t Byte(std::string_view bytes, std::size_t index) {
  return static_cast<std::uint8_t>(bytes[index]);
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

void TEncoder3to4::SetCodingTable(std::string_view table,
                                  std::shared_ptr<const PairTable> pairs) {
  codingTable_ = table;
  pairs_ = std::move(pairs);
}

std::string TEncoder3to4::Encode(std::string_view source, std::size_t count) const {
  if (count != kWholeSource && count % 3 != 0) {
    throw ECoderError("Uneven size in Encode.");
  }
  const std::string_view bytes = source.substr(0, count);
  const std::size_t wholeGroups = bytes.size() / 3;
  const std::size_t rest = bytes.size() % 3;
  std::string text(4 * (wholeGroups + (rest != 0 ? 1 : 0)), '\0');

  const PairTable& pairs = *pairs_;
  char* out = text.data();
  for (std::size_t group = 0; group < wholeGroups; ++group, out += 4) {
    // b1 b2 b3 -> 24 bits -> two 12-bit halves, two characters each.
    const std::uint32_t bits = std::uint32_t{Byte(bytes, 3 * group)} << 16 |
                               std::uint32_t{Byte(bytes, 3 * group + 1)} << 8 |
                               Byte(bytes, 3 * group + 2);
    std::memcpy(out, pairs[bits >> 12].data(), 2);
    std::memcpy(out + 2, pairs[bits & 0xFFF].data(), 2);
  }
  if (rest != 0) {
    const std::size_t at = 3 * wholeGroups;
    const std::uint32_t bits = std::uint32_t{Byte(bytes, at)} << 16 |
                               (rest == 2 ? std::uint32_t{Byte(bytes, at + 1)} << 8 : 0);
    out[0] = codingTable_[bits >> 18];
    out[1] = codingTable_[(bits >> 12) & 63];
    out[2] = rest == 2 ? codingTable_[(bits >> 6) & 63] : fillChar_;
    out[3] = fillChar_;
  }
  return text;
}

void TDecoder4to3::DecodeToStream(std::string_view text, std::string& destination) const {
  if (text.size() % 4 != 0) {
    throw ECoderError("Uneven size in DecodeToStream.");
  }
  if (text.empty()) {
    return;
  }
  // Codes 0 and 128 to 255 have no entry of their own and count as 255.
  std::array<std::uint8_t, 256> values;
  values.fill(255);
  std::memcpy(values.data() + 1, decodeTable_.data(), decodeTable_.size());

  const std::size_t start = destination.size();
  destination.resize(start + text.size() / 4 * 3);
  char* out = destination.data() + start;
  for (std::size_t at = 0; at < text.size(); at += 4) {
    const char c3 = text[at + 2];
    const char c4 = text[at + 3];
    // OR, not sum: a 255 sets eight bits and overlaps its neighbour's.
    const std::uint32_t bits = std::uint32_t{values[Byte(text, at)]} << 18 |
                               std::uint32_t{values[Byte(text, at + 1)]} << 12 |
                               std::uint32_t{values[Byte(text, at + 2)]} << 6 |
                               values[Byte(text, at + 3)];
    out[0] = static_cast<char>(bits >> 16);
    out[1] = static_cast<char>(bits >> 8);
    out[2] = static_cast<char>(bits);
    out += c3 == fillChar_ ? 1 : c4 == fillChar_ ? 2 : 3;
  }
  destination.resize(static_cast<std::size_t>(out - destination.data()));
}

}  // namespace linkcoder
