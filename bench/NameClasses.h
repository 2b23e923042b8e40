// The classes of names that the names benchmarks read: names made as file
// names are made (a word alone, words joined by "_", "-", "." or a space, ASCII
// words and numbers beside them or glued to them, as in "PS女_v2"), from real
// word lists (names_words.py's), written in code page 936 (Chinese) or UTF-8
// (all scripts, Chinese glued to ASCII too), each in an address.
#pragma once

#include <linkcoder/CodePage.h>
#include <linkcoder/Utf8.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "CodePoints.h"

namespace names_bench {

using linkcoder::Charset;
using Random = std::mt19937_64;

inline std::vector<std::string> ReadWords(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path + " (run bench/names.sh)");
  std::vector<std::string> words;
  for (std::string line; std::getline(in, line);) words.push_back(line);
  return words;
}

template <class T>
const T& Pick(const std::vector<T>& from, Random& random) {
  return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

inline std::string Digits(Random& random) {
  return std::to_string(std::uniform_int_distribution<int>(0, 2025)(random));
}

// Words of ASCII as names hold them: tags, versions, numbers, a letter or
// two, of any case.
inline std::string AsciiWord(Random& random) {
  static const std::vector<std::string> common = {
      "PS",    "T",   "E",   "3D",  "V2",    "v2",     "HD",   "MV",  "CD",  "DVD", "PDF",
      "QQ",    "KTV", "VIP", "mp3", "Win10", "iPhone", "A",    "B",   "X",   "x64", "App",
      "Pro",   "MAX", "new", "OK",  "DIY",   "TV",     "PC",   "GB",  "NBA", "iOS", "Java",
      "UI",    "CAD", "AI",  "IT",  "DJ",    "K",      "s",    "a",   "e",   "ok",  "top",
      "1080p", "4K",  "Ep",  "CH",  "EN",    "final",  "demo", "doc", "SP",  "II",  "Vol"};
  switch (std::uniform_int_distribution<int>(0, 3)(random)) {
    case 0:
      return Digits(random);
    case 1: {
      std::string letters;
      for (int i = std::uniform_int_distribution<int>(1, 3)(random); i > 0; --i) {
        const char base = std::bernoulli_distribution(0.5)(random) ? 'A' : 'a';
        letters.push_back(
            static_cast<char>(base + std::uniform_int_distribution<int>(0, 25)(random)));
      }
      return letters;
    }
    default:
      return Pick(common, random);
  }
}

inline std::string Separator(Random& random) {
  static const std::vector<std::string> separators = {"_", "-", " ", "."};
  return Pick(separators, random);
}

// The word with its first code point in title case.
inline std::string Capitalised(const std::string& word) {
  if (word.empty()) return word;
  const std::size_t length = linkcoder::Utf8SequenceLength(word, 0);
  std::string mapped;
  linkcoder::AppendUtf8(static_cast<char32_t>(u_totitle(linkcoder::CodePointOf(word, length))),
                        mapped);
  return mapped + word.substr(length);
}

// The word in capitals as programs write it, with the full mapping: "ß" is
// "SS", and "ΐ" is "Ϊ" and U+0301, for which Unicode has no one character.
inline std::string Upper(const std::string& word) {
  const auto check = [](UErrorCode status) {
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
  };
  UErrorCode status = U_ZERO_ERROR;
  std::u16string text(word.size(), u'\0');
  std::int32_t length = 0;
  u_strFromUTF8(text.data(), static_cast<std::int32_t>(text.size()), &length, word.data(),
                static_cast<std::int32_t>(word.size()), &status);
  check(status);
  std::u16string upper(2 * static_cast<std::size_t>(length) + 4, u'\0');
  const std::int32_t upperLength = u_strToUpper(
      upper.data(), static_cast<std::int32_t>(upper.size()), text.data(), length, "", &status);
  check(status);
  std::string bytes(3 * static_cast<std::size_t>(upperLength), '\0');
  std::int32_t bytesLength = 0;
  u_strToUTF8(bytes.data(), static_cast<std::int32_t>(bytes.size()), &bytesLength, upper.data(),
              upperLength, &status);
  check(status);
  bytes.resize(static_cast<std::size_t>(bytesLength));
  return bytes;
}

// One way of making a name from a word of the list and chance.
using Maker = std::function<std::string(const std::string& word, Random&)>;

struct Class {
  std::string name;
  Charset charset;  // what the name is written in
  const std::vector<std::string>* words;
  std::vector<Maker> makers;  // each word makes one name with each
};

inline std::vector<Maker> Separated(const std::vector<std::string>& words) {
  return {
      [](const std::string& word, Random&) { return word; },
      [&words](const std::string& word, Random& random) {
        return word + Separator(random) + Pick(words, random);
      },
      [](const std::string& word, Random& random) {
        return std::bernoulli_distribution(0.5)(random)
                   ? word + Separator(random) + AsciiWord(random)
                   : AsciiWord(random) + Separator(random) + word;
      },
  };
}

inline std::vector<Maker> Glued() {
  return {
      [](const std::string& word, Random& random) { return AsciiWord(random) + word; },
      [](const std::string& word, Random& random) { return word + AsciiWord(random); },
  };
}

inline std::vector<Maker> Cased(const std::vector<std::string>& words) {
  std::vector<Maker> makers = Separated(words);
  makers.push_back([](const std::string& word, Random&) { return Capitalised(word); });
  makers.push_back([](const std::string& word, Random&) { return Upper(word); });
  return makers;
}

// Two words capitalised and glued, as in "АвтоВАЗ" or "ВКонтакте".
inline std::vector<Maker> CamelCase(const std::vector<std::string>& words) {
  return {[&words](const std::string& word, Random& random) {
    return Capitalised(word) + Capitalised(Pick(words, random));
  }};
}

// The characters of GB2312 from row 0xB0 (its level one) to `lastLead`, as text.
inline std::vector<std::string> Gb2312Characters(int lastLead) {
  std::vector<std::string> characters;
  for (int lead = 0xB0; lead <= lastLead; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      if (lead == 0xD7 && trail > 0xF9) break;  // the end of level one
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      characters.push_back(linkcoder::BytesToText(bytes, Charset::Cp936).data);
    }
  }
  return characters;
}

// Random names of two to four of `characters`.
inline Maker RandomNames(const std::vector<std::string>& characters) {
  return [&characters](const std::string&, Random& random) {
    std::string name;
    for (int i = std::uniform_int_distribution<int>(2, 4)(random); i > 0; --i) {
      name += Pick(characters, random);
    }
    return name;
  };
}

inline std::vector<std::string> CharactersOf(const std::vector<std::string>& words) {
  std::set<std::string> characters;
  for (const std::string& word : words) {
    for (std::size_t at = 0; at < word.size();) {
      const std::size_t length = linkcoder::Utf8SequenceLength(word, at);
      if (length >= 2) characters.insert(word.substr(at, length));
      at += length;
    }
  }
  return {characters.begin(), characters.end()};
}

// The word lists and the classes of names made of them, which point into
// the lists.
struct NameClasses {
  explicit NameClasses(const std::string& dir)
      : simplified(ReadWords(dir + "/zh-hans.txt")),
        traditional(ReadWords(dir + "/zh-hant.txt")),
        cyrillic(ReadWords(dir + "/cyrillic.txt")),
        greek(ReadWords(dir + "/greek.txt")),
        latin(ReadWords(dir + "/latin.txt")),
        characters(CharactersOf(simplified)),
        levelOne(Gb2312Characters(0xD7)),
        levelsOneAndTwo(Gb2312Characters(0xF7)) {
    classes = {
        {"Chinese words (GBK)", Charset::Cp936, &simplified, Separated(simplified)},
        {"Chinese words glued to ASCII (GBK)", Charset::Cp936, &simplified, Glued()},
        {"Chinese characters alone or glued to ASCII (GBK)", Charset::Cp936, &characters,
         [] {
           std::vector<Maker> makers = Glued();
           makers.push_back([](const std::string& word, Random&) { return word; });
           return makers;
         }()},
        {"traditional Chinese words (GBK)", Charset::Cp936, &traditional, Separated(traditional)},
        {"traditional Chinese words glued to ASCII (GBK)", Charset::Cp936, &traditional, Glued()},
        // Chinese in UTF-8 glued to ASCII ("PS女", "一棟V2"), which a rule that
        // takes an ideograph beside ASCII letters for code page 936 misreads.
        {"Chinese words glued to ASCII (UTF-8)", Charset::Utf8, &simplified, Glued()},
        {"traditional Chinese words glued to ASCII (UTF-8)", Charset::Utf8, &traditional, Glued()},
        {"random names of level one (GBK)", Charset::Cp936, &million, {RandomNames(levelOne)}},
        {"random names of levels one and two (GBK)",
         Charset::Cp936,
         &million,
         {RandomNames(levelsOneAndTwo)}},
        {"Cyrillic words (UTF-8)", Charset::Utf8, &cyrillic, Cased(cyrillic)},
        {"Cyrillic CamelCase names (UTF-8)", Charset::Utf8, &cyrillic, CamelCase(cyrillic)},
        {"Greek words (UTF-8)", Charset::Utf8, &greek, Cased(greek)},
        {"Greek CamelCase names (UTF-8)", Charset::Utf8, &greek, CamelCase(greek)},
        {"Latin words (UTF-8)", Charset::Utf8, &latin, Cased(latin)},
        {"signs after a number (UTF-8)",
         Charset::Utf8,
         &units,
         {[](const std::string& unit, Random& random) { return Digits(random) + unit; },
          [](const std::string& unit, Random& random) {
            return AsciiWord(random) + Separator(random) + Digits(random) + unit;
          }}},
    };
  }
  NameClasses(const NameClasses&) = delete;
  NameClasses& operator=(const NameClasses&) = delete;

  // Whether the class is made of words: not the random names, nor the signs.
  bool OfWords(const Class& each) const { return each.words != &million && each.words != &units; }
  // How many times the class's words each make a name with each maker: the
  // signs make many names of each unit.
  int Rounds(const Class& each) const { return each.words == &units ? 20'000 : 1; }

  const std::vector<std::string> simplified;
  const std::vector<std::string> traditional;
  const std::vector<std::string> cyrillic;
  const std::vector<std::string> greek;
  const std::vector<std::string> latin;
  const std::vector<std::string> characters;
  const std::vector<std::string> levelOne;
  const std::vector<std::string> levelsOneAndTwo;
  const std::vector<std::string> units = {"m²", "m³", "cm²", "cm³", "km²", "mm²", "dm³", "ft²"};
  const std::vector<std::string> million = std::vector<std::string>(1'000'000);  // no words
  std::vector<Class> classes;
};

// The bytes of the address of a file named `name`, written in `charset`.
inline std::string AddressOf(const std::string& name, Charset charset) {
  const std::string address = "http://example.com/" + name + ".zip";
  return charset == Charset::Cp936 ? linkcoder::AddressToBytes(address, Charset::Cp936).data
                                   : address;
}

// A line of figures: misreads per million names of `count`, given how many
// misread with each seed: their median and range, then each.
inline void PrintFigures(const std::string& name, std::uint64_t count,
                         const std::vector<std::uint64_t>& wrong) {
  std::vector<double> perMillion;
  for (const std::uint64_t each : wrong) {
    perMillion.push_back(1e6 * static_cast<double>(each) / static_cast<double>(count));
  }
  std::vector<double> sorted = perMillion;
  std::ranges::sort(sorted);
  std::printf("%-50s %10llu  %8.1f (%.1f-%.1f);", name.c_str(),
              static_cast<unsigned long long>(count), sorted[sorted.size() / 2], sorted.front(),
              sorted.back());
  for (const double each : perMillion) std::printf(" %.1f", each);
  std::printf("\n");
}

}  // namespace names_bench
