// Base64 as RFC 2045 writes it: the MIME alphabet, its decode table and the
// two coder classes that use them.
#pragma once

#include <linkcoder/Coder3to4.h>

#include <string_view>

namespace linkcoder {

inline constexpr std::string_view Base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "abcdefghijklmnopqrstuvwxyz"
    "0123456789"
    "+/";

constexpr CodeTable MakeDecodeTable(std::string_view alphabet) {
  CodeTable table{};
  table.fill(255);  // 255: not in the alphabet
  for (std::size_t value = 0; value < alphabet.size(); ++value) {
    table[static_cast<unsigned char>(alphabet[value]) - 1] = static_cast<std::uint8_t>(value);
  }
  return table;
}

inline constexpr CodeTable DecodeTable = MakeDecodeTable(Base64Alphabet);

class TEncoderMIME : public TEncoder3to4 {
 public:
  TEncoderMIME();
};

class TDecoderMIME : public TDecoder4to3 {
 public:
  TDecoderMIME();
};

}  // namespace linkcoder
