// Writes the tables of code page 936 (Cp936Table.cpp) and of the GB18030
// forms of what it lacks (Gb18030Forms.cpp) from the C library's iconv, one
// character at a time, so that the program reads and writes both exactly as
// iconv does without asking it at run time.
// Usage: make_code_page_tables FOLDER   (writes cp936_tables.inc and
// gb18030_tables.inc there, making the folder if need be)
#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../CodePoints.h"
#include "../Gb18030Keys.h"

namespace {

namespace gb18030 = linkcoder::gb18030;

// A conversion of the C library's iconv, one character at a time.
class CharacterConversion {
 public:
  CharacterConversion(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {
    if (descriptor_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~CharacterConversion() { iconv_close(descriptor_); }
  CharacterConversion(const CharacterConversion&) = delete;
  CharacterConversion& operator=(const CharacterConversion&) = delete;

  // Appends `character` converted to `output`; false, with nothing appended,
  // unless all of it converts.
  bool ConvertWhole(std::string_view character, std::string& output) {
    // iconv's interface takes a non-const pointer but never writes through it.
    char* in = const_cast<char*>(character.data());
    std::size_t inLeft = character.size();
    std::array<char, 16> converted;
    char* out = converted.data();
    std::size_t outLeft = converted.size();
    const bool whole =
        iconv(descriptor_, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) &&
        inLeft == 0;
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    if (whole) output.append(converted.data(), converted.size() - outLeft);
    return whole;
  }

 private:
  iconv_t descriptor_;
};

std::string Hex(std::uint32_t value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "0x%x", value);
  return digits;
}

// The code point of `text`, which is one UTF-8 character.
char32_t Decode(const std::string& text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (length != text.size()) throw std::runtime_error("iconv read one form as more characters");
  return linkcoder::CodePointOf(text, length);
}

std::string Utf8Of(char32_t point) {
  std::string text;
  linkcoder::AppendUtf8(point, text);
  return text;
}

bool IsSurrogate(char32_t point) { return point >= 0xD800 && point <= 0xDFFF; }

void WriteArray(std::ofstream& out, const char* name, const std::vector<std::uint16_t>& values) {
  out << "inline constexpr std::array<std::uint16_t, " << values.size() << "> " << name << " = {\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    out << Hex(values[i]) << (i % 16 == 15 ? ",\n" : ",");
  }
  out << "};\n";
}

constexpr std::uint32_t kTrails = 0xFE - 0x40 + 1;

struct Cp936Tables {
  // Code points of each byte 80..FF alone and of each pair 81..FE 40..FE; 0: none.
  std::vector<std::uint16_t> singles;
  std::vector<std::uint16_t> pairs;
  // The bytes of each code point below U+10000: one byte below 0x100, else
  // lead and trail; 0: none.
  std::vector<std::uint16_t> forms = std::vector<std::uint16_t>(0x10000, 0);
};

Cp936Tables MakeCp936Tables() {
  Cp936Tables tables;
  CharacterConversion reader("UTF-8", "CP936");
  const auto read = [&](const std::string& bytes) -> std::uint16_t {
    std::string text;
    return reader.ConvertWhole(bytes, text) ? static_cast<std::uint16_t>(Decode(text)) : 0;
  };
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    tables.singles.push_back(read(std::string(1, static_cast<char>(byte))));
  }
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      tables.pairs.push_back(read({static_cast<char>(lead), static_cast<char>(trail)}));
    }
  }
  CharacterConversion writer("CP936", "UTF-8");
  for (char32_t point = 0x80; point < 0x10000; ++point) {
    if (IsSurrogate(point)) continue;
    std::string bytes;
    if (!writer.ConvertWhole(Utf8Of(point), bytes) || bytes.empty()) continue;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    tables.forms[point] =
        static_cast<std::uint16_t>(bytes.size() == 1 ? byte(0) : byte(0) << 8 | byte(1));
  }
  return tables;
}

void WriteCp936Tables(const Cp936Tables& tables, const std::filesystem::path& file) {
  std::ofstream out(file);
  out << "// Made by make_code_page_tables from the C library's code page 936.\n";
  WriteArray(out, "kCp936Singles", tables.singles);
  WriteArray(out, "kCp936Pairs", tables.pairs);
  WriteArray(out, "kCp936Forms", tables.forms);
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// One value to another, in the order of the first.
using Mapping = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

struct Run {
  std::uint32_t first;
  std::uint32_t target;
  std::uint32_t length;
};

// Consecutive values that map to consecutive values, taken together.
std::vector<Run> RunsOf(const Mapping& mapping) {
  std::vector<Run> runs;
  for (const auto& [from, to] : mapping) {
    if (!runs.empty()) {
      Run& last = runs.back();
      if (from == last.first + last.length && to == last.target + last.length) {
        ++last.length;
        continue;
      }
    }
    runs.push_back({from, to, 1});
  }
  return runs;
}

std::uint32_t KeyOfForm(const std::string& bytes) {
  if (bytes.size() == 2 || (bytes.size() == 4 && gb18030::IsFourByteForm(bytes))) {
    return gb18030::KeyOf(bytes, bytes.size());
  }
  throw std::runtime_error("iconv wrote a GB18030 form of neither two nor four bytes");
}

// What GB18030 adds to code page 936: the characters of the forms that code
// page 936 does not read (form keys to code points), and the forms of the
// characters below U+10000 that it does not write (code points to form keys).
// The supplementary planes are arithmetic and left out.
std::pair<Mapping, Mapping> MakeGb18030Mappings(const Cp936Tables& cp936) {
  CharacterConversion reader("UTF-8", "GB18030");
  Mapping reads;
  const auto read = [&](std::uint32_t key) {
    std::string bytes;
    gb18030::AppendForm(key, bytes);
    std::string text;
    if (reader.ConvertWhole(bytes, text)) reads.emplace_back(key, Decode(text));
  };
  for (std::uint32_t lead = 0x81; lead <= 0xFE; ++lead) {
    for (std::uint32_t trail = 0x00; trail <= 0xFF; ++trail) {
      const bool inCp936 = trail >= 0x40 && trail <= 0xFE &&
                           cp936.pairs[(lead - 0x81) * kTrails + (trail - 0x40)] != 0;
      if (!inCp936) read(gb18030::PairKey(lead, trail));
    }
  }
  const auto readFourByte = [&](std::uint32_t first, std::uint32_t end) {
    for (std::uint32_t key = first; key < end; ++key) read(key);
  };
  readFourByte(gb18030::kFourByteKeys, gb18030::kSupplementaryKeys);
  readFourByte(gb18030::kSupplementaryKeysEnd, gb18030::kFourByteKeys + gb18030::kFourByteForms);

  CharacterConversion writer("GB18030", "UTF-8");
  Mapping writes;
  for (char32_t point = 0x80; point < 0x10000; ++point) {
    if (IsSurrogate(point) || cp936.forms[point] != 0) continue;
    std::string bytes;
    if (writer.ConvertWhole(Utf8Of(point), bytes) && !bytes.empty()) {
      writes.emplace_back(point, KeyOfForm(bytes));
    }
  }
  return {std::move(reads), std::move(writes)};
}

void WriteRuns(std::ofstream& out, const char* name, const std::vector<Run>& runs) {
  out << "inline constexpr std::array<FormRun, " << runs.size() << "> " << name << " = {{\n";
  for (const Run& run : runs) {
    out << "{" << Hex(run.first) << "," << Hex(run.target) << "," << run.length << "},\n";
  }
  out << "}};\n";
}

void WriteGb18030Tables(const std::pair<Mapping, Mapping>& mappings,
                        const std::filesystem::path& file) {
  std::ofstream out(file);
  out << "// Made by make_code_page_tables from the C library's GB18030.\n";
  WriteRuns(out, "kGb18030Reads", RunsOf(mappings.first));
  WriteRuns(out, "kGb18030Writes", RunsOf(mappings.second));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_code_page_tables FOLDER\n");
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const Cp936Tables cp936 = MakeCp936Tables();
    WriteCp936Tables(cp936, folder / "cp936_tables.inc");
    WriteGb18030Tables(MakeGb18030Mappings(cp936), folder / "gb18030_tables.inc");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_code_page_tables: %s\n", error.what());
    return 1;
  }
  return 0;
}
