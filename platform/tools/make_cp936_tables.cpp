// Writes the code page 936 tables of Cp936Table.cpp from the C library's
// iconv, one character at a time, so that the program reads and writes code
// page 936 exactly as iconv does without asking it at run time.
// Usage: make_cp936_tables OUTPUT
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../CodePoints.h"
#include "../Iconv.h"

namespace {

using linkcoder::Iconv;

// The code point of one UTF-8 character.
char32_t Decode(const std::string& text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return linkcoder::CodePointOf(text, length);
}

void WriteArray(std::ofstream& out, const char* name, const std::vector<std::uint16_t>& values) {
  out << "inline constexpr std::array<std::uint16_t, " << values.size() << "> " << name << " = {\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    out << "0x" << std::hex << values[i] << std::dec << (i % 16 == 15 ? ",\n" : ",");
  }
  out << "};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cp936_tables OUTPUT\n");
    return 2;
  }
  Iconv reader("UTF-8", "CP936");
  // Code points of each byte 80..FF alone and of each pair 81..FE 40..FE; 0: none.
  std::vector<std::uint16_t> singles;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    std::string text;
    singles.push_back(reader.ConvertWhole(std::string(1, static_cast<char>(byte)), text)
                          ? static_cast<std::uint16_t>(Decode(text))
                          : 0);
  }
  std::vector<std::uint16_t> pairs;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      std::string text;
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      pairs.push_back(reader.ConvertWhole(pair, text) ? static_cast<std::uint16_t>(Decode(text))
                                                      : 0);
    }
  }
  // The bytes of each code point below U+10000: one byte below 0x100, else
  // lead and trail; 0: none.
  Iconv writer("CP936", "UTF-8");
  std::vector<std::uint16_t> forms(0x10000, 0);
  for (char32_t point = 0x80; point < 0x10000; ++point) {
    if (point >= 0xD800 && point <= 0xDFFF) continue;
    std::string character;
    linkcoder::AppendUtf8(point, character);
    std::string bytes;
    if (!writer.ConvertWhole(character, bytes) || bytes.empty()) continue;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    forms[point] = static_cast<std::uint16_t>(bytes.size() == 1 ? byte(0) : byte(0) << 8 | byte(1));
  }

  std::ofstream out(argv[1]);
  out << "// Made by make_cp936_tables from the C library's code page 936.\n";
  WriteArray(out, "kCp936Singles", singles);
  WriteArray(out, "kCp936Pairs", pairs);
  WriteArray(out, "kCp936Forms", forms);
  return out ? 0 : 1;
}
