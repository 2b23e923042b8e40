// Three-bytes-to-four-characters coding over a 64-character alphabet with a
// padding character: the encoder writes it, the decoder reads it leniently.
#pragma once

#include <linkcoder/Coder.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace linkcoder {

// Two output characters for each 12-bit half of a three-byte group.
using PairTable = std::array<std::array<char, 2>, 4096>;

class TEncoder3to4 : public TEncoder {
 public:
  // Writes 4 * ceil(n / 3) characters for n bytes, padding the last group with
  // FillChar; no line breaks.
  std::string Encode(std::string_view source, std::size_t count) const override;
  // Encode into `out`, which has room for EncodedLength(bytes) characters for
  // the bytes it encodes; returns how many it wrote. A caller that encodes
  // piece after piece keeps one buffer.
  std::size_t EncodeInto(std::string_view source, std::size_t count, char* out) const;

  // How many characters `bytes` bytes encode to.
  static constexpr std::size_t EncodedLength(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

  const std::string& CodingTable() const { return codingTable_; }
  // The table must hold exactly 64 characters, or ECoderError is raised.
  void SetCodingTable(std::string_view table);

  char FillChar() const { return fillChar_; }
  void SetFillChar(char fillChar) { fillChar_ = fillChar; }

  // The pairs of characters of a 64-character table, for coders that share one.
  static std::shared_ptr<const PairTable> MakePairTable(std::string_view table);

 protected:
  // A coder class sets its table in its constructor; `pairs` must be
  // MakePairTable(table).
  TEncoder3to4() = default;
  void SetCodingTable(std::string_view table, std::shared_ptr<const PairTable> pairs);

 private:
  std::string codingTable_;
  std::shared_ptr<const PairTable> pairs_;
  // The vector loops compute the MIME characters instead of looking them up.
  bool mimeTable_ = false;
  char fillChar_ = '=';
};

// One entry for each character code from 1 to 127 (index code - 1): the
// character's value, or 255 for a character outside the alphabet.
using CodeTable = std::array<std::uint8_t, 127>;

class TDecoder4to3 : public TDecoder {
 public:
  // The text's length must be a multiple of 4, or ECoderError("Uneven size in
  // DecodeToStream.") is raised before anything is written. Nothing else
  // fails: every character counts, one outside the alphabet as the value 255
  // (OR-ed into the group, so it overlaps its neighbours' bits), and each
  // group yields 1 byte when its third character is FillChar, else 2 when its
  // fourth is, else 3.
  void DecodeToStream(std::string_view text, std::string& destination) const override;

  // The most bytes `characters` characters decode to: 3 for each group (fewer
  // where padding stands).
  static constexpr std::size_t DecodedLength(std::size_t characters) { return characters / 4 * 3; }
  // How many bytes past those it decodes DecodeInto may overwrite: the vector
  // loops store whole registers.
  static constexpr std::size_t kDecodeOverrun = 4;

  // Decodes `text` as DecodeToStream does into `out`, which has room for
  // DecodedLength(text.size()) + kDecodeOverrun bytes, and returns how many
  // bytes it decoded; what follows them in the room is left undefined. A text
  // of uneven length raises the same ECoderError before anything is written.
  std::size_t DecodeInto(std::string_view text, char* out) const;

  const CodeTable& DecodeTable() const { return decodeTable_; }
  void SetDecodeTable(const CodeTable& table);

  char FillChar() const { return fillChar_; }
  void SetFillChar(char fillChar);

 protected:
  TDecoder4to3() { Configure(); }

 private:
  // Derives what decoding uses from the table and the padding.
  void Configure();

  CodeTable decodeTable_{};
  char fillChar_ = '=';
  // Every byte's value: codes 0 and 128 to 255 have no entry of their own and
  // count as 255. Made when the settings change, not for each call.
  std::array<std::uint8_t, 256> values_{};
  bool vectorDecodes_ = false;  // the settings are those the vector loops know
};

}  // namespace linkcoder
