// How often BytesToText misreads a name, per class of names: names made as
// file names are made (a word alone, words joined by "_", "-", "." or a space,
// ASCII words and numbers beside them or glued to them, as in "PS女_v2"), from
// real word lists, written in code page 936 (Chinese) or UTF-8 (the other
// scripts), each in an address. Prints each class's misreads per million for
// every seed and their median and range; writes the misread names of the first
// seed, so that two builds' lists show what a change mends and what it loses.
// Usage: names_bench WORDS_DIR MISREADS_FILE SEED...   (WORDS_DIR: names_words.py's)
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

namespace {

using linkcoder::Charset;
using Random = std::mt19937_64;

std::vector<std::string> ReadWords(const std::string& path) {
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

std::string Digits(Random& random) {
  return std::to_string(std::uniform_int_distribution<int>(0, 2025)(random));
}

// Words of ASCII as names hold them: tags, versions, numbers, a letter or
// two, of any case.
std::string AsciiWord(Random& random) {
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

std::string Separator(Random& random) {
  static const std::vector<std::string> separators = {"_", "-", " ", "."};
  return Pick(separators, random);
}

// The word with its first code point in title case.
std::string Capitalised(const std::string& word) {
  if (word.empty()) return word;
  const std::size_t length = linkcoder::Utf8SequenceLength(word, 0);
  std::string mapped;
  linkcoder::AppendUtf8(static_cast<char32_t>(u_totitle(linkcoder::CodePointOf(word, length))),
                        mapped);
  return mapped + word.substr(length);
}

// The word in capitals as programs write it, with the full mapping: "ß" is
// "SS", and "ΐ" is "Ϊ" and U+0301, for which Unicode has no one character.
std::string Upper(const std::string& word) {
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

std::vector<Maker> Separated(const std::vector<std::string>& words) {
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

std::vector<Maker> Glued() {
  return {
      [](const std::string& word, Random& random) { return AsciiWord(random) + word; },
      [](const std::string& word, Random& random) { return word + AsciiWord(random); },
  };
}

std::vector<Maker> Cased(const std::vector<std::string>& words) {
  std::vector<Maker> makers = Separated(words);
  makers.push_back([](const std::string& word, Random&) { return Capitalised(word); });
  makers.push_back([](const std::string& word, Random&) { return Upper(word); });
  return makers;
}

// Two words capitalised and glued, as in "АвтоВАЗ" or "ВКонтакте".
std::vector<Maker> CamelCase(const std::vector<std::string>& words) {
  return {[&words](const std::string& word, Random& random) {
    return Capitalised(word) + Capitalised(Pick(words, random));
  }};
}

// The characters of GB2312 from row 0xB0 (its level one) to `lastLead`, as text.
std::vector<std::string> Gb2312Characters(int lastLead) {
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
Maker RandomNames(const std::vector<std::string>& characters) {
  return [&characters](const std::string&, Random& random) {
    std::string name;
    for (int i = std::uniform_int_distribution<int>(2, 4)(random); i > 0; --i) {
      name += Pick(characters, random);
    }
    return name;
  };
}

std::vector<std::string> CharactersOf(const std::vector<std::string>& words) {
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

// Whether the name, written in its class's charset into an address, reads back as itself.
bool ReadsBack(const std::string& name, Charset charset) {
  const std::string address = "http://example.com/" + name + ".zip";
  const std::string bytes =
      charset == Charset::Cp936 ? linkcoder::AddressToBytes(address, Charset::Cp936).data : address;
  return linkcoder::BytesToText(bytes).data == address;
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc < 4) {
    std::fprintf(stderr, "usage: names_bench WORDS_DIR MISREADS_FILE SEED...\n");
    return 2;
  }
  const std::string dir = argv[1];
  const auto simplified = ReadWords(dir + "/zh-hans.txt");
  const auto traditional = ReadWords(dir + "/zh-hant.txt");
  const auto cyrillic = ReadWords(dir + "/cyrillic.txt");
  const auto greek = ReadWords(dir + "/greek.txt");
  const auto latin = ReadWords(dir + "/latin.txt");
  const auto characters = CharactersOf(simplified);
  const auto levelOne = Gb2312Characters(0xD7);
  const auto levelsOneAndTwo = Gb2312Characters(0xF7);
  const std::vector<std::string> units = {"m²", "m³", "cm²", "cm³", "km²", "mm²", "dm³", "ft²"};
  const std::vector<std::string> million(1'000'000);  // the random names take no word

  const std::vector<Class> classes = {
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

  std::ofstream misreads(argv[2]);
  if (!misreads) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  std::printf("%-50s %10s  %s\n", "class", "names",
              "misreads per million: median (range); each seed");
  // For each class and seed, how many names misread.
  std::vector<std::vector<std::uint64_t>> wrongs(classes.size());
  std::vector<std::uint64_t> names(classes.size());
  for (int seedAt = 3; seedAt < argc; ++seedAt) {
    const auto seed = std::stoull(argv[seedAt]);
    for (std::size_t c = 0; c < classes.size(); ++c) {
      const Class& each = classes[c];
      // The signs make many names of each unit.
      const int rounds = each.words == &units ? 20'000 : 1;
      Random random(seed * 1000 + c);
      std::uint64_t count = 0;
      std::uint64_t wrong = 0;
      for (int round = 0; round < rounds; ++round) {
        for (const std::string& word : *each.words) {
          for (const Maker& make : each.makers) {
            const std::string name = make(word, random);
            if (!ReadsBack(name, each.charset)) {
              ++wrong;
              if (seedAt == 3) misreads << each.name << '\t' << count << '\t' << name << '\n';
            }
            ++count;
          }
        }
      }
      names[c] = count;
      wrongs[c].push_back(wrong);
    }
  }
  const auto print = [&](const std::string& name, std::uint64_t count,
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
  };
  // All the names made of words: not the random names, nor the signs.
  std::uint64_t ofWords = 0;
  std::vector<std::uint64_t> wrongOfWords(wrongs.front().size());
  for (std::size_t c = 0; c < classes.size(); ++c) {
    print(classes[c].name, names[c], wrongs[c]);
    if (classes[c].words == &million || classes[c].words == &units) continue;
    ofWords += names[c];
    for (std::size_t s = 0; s < wrongOfWords.size(); ++s) wrongOfWords[s] += wrongs[c][s];
  }
  print("all names made of words", ofWords, wrongOfWords);
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "names_bench: %s\n", error.what());
  return 1;
}
