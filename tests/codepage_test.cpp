#include <gtest/gtest.h>
#include <linkcoder/CodePage.h>
#include <linkcoder/Utf8.h>

#include <cstdint>
#include <random>
#include <string>

#include "AtVectorLevel.h"
#include "CaseTables.h"
#include "CodePoints.h"
#include "Iconv.h"

namespace linkcoder::cases {

using namespace std::string_literals;

const std::vector<BytesCase> kCp936Cases = {
    {"http://a.cn/b.zip", "http://a.cn/b.zip"},
    {"中文", "\xD6\xD0\xCE\xC4"},
    {"下载链", "\xCF\xC2\xD4\xD8\xC1\xB4"},
    {"€", "\x80"},
    // Characters code page 936 lacks, in their GB18030 form.
    {"😀", "\x94\x39\xFC\x36"},
    {"a한b",
     "a\x83\x36\x84\x33"
     "b"},
    {"\0x"s, "\0x"s},
    {"a\r\nb", "a\r\nb"},
};

const std::vector<ReadCase> kCp936ReadCases = {
    {"\xFF", "\uFFFD"},
    {"a\xFF"
     "b",
     "a\uFFFD"
     "b"},
    {"\xD6", "\uFFFD"},
    {"\xD6\xD0\xD6", "中\uFFFD"},
    {"\x94\x39\xFC",
     "\uFFFD"
     "9\uFFFD"},
    {"\xA2\xE3", "€"},
};

const std::vector<std::string> kGbkWords = {
    "图片",
    "系统",
    "小说",
    "学习",
    "电影",
    "高清",
    "下载",
    "字幕",
    "音乐",
    "软件",
    "照片",
    "壁纸",
    "国语",
    "中字",
    "谢谢",
    "小写",
    "我们",
    "五月",
    "一夜",
    "专注",
    "没有",
    "模板",
    "频道",
    "平面",
    "配乐",
    "美女",
    "名称",
    "合集",
    "第一集",
    "中文字幕",
    "完整版",
    "无损",
    // Read as UTF-8 these are three Armenian letters in one case ("լծղ",
    // "Ծկը"), and a Latin letter of no word before three Cyrillic ones.
    "宅债詹",
    "跃寨炸",
    "痞盈踊曳",
    // Read as UTF-8, a character of a plane that holds none (U+BADA1, U+BEE39).
    "蚝丁",
    "蚓腹",
    // Glued to ASCII: a mark on a letter it does not compose with ("Eͨ",
    // "T̨"), a case that breaks as no word's does ("èV2", "ũĤMAX").
    "E通",
    "T台",
    "猫V2",
    "农膜MAX",
    // Traditional characters: read as UTF-8, Canadian syllabics ("ᘱP"),
    // Yi, Braille, a lone unassigned ideograph of plane 2 (U+2EF6D), hangul
    // glued to an ideograph, a modifier letter or a Syriac sign beside hangul.
    "針盤",
    "一陣發",
    "鉅業",
    "甬江",
    "於崇禎",
    "摩斯電碼",
    "電機車",
    // Read as UTF-8, Cyrillic letters that other languages add, alone ("ҽҩҵ").
    "医药业",
    // Traditional pairs whose second byte is an ASCII letter or "@": a
    // Hangul syllable outside KS X 1001 ("늾W", "녱P"), a Telugu letter ("ఇ@").
    "電網",
    "雲盤",
    "喟嘆",
    // Latin letters no language writes today ("ĸŮ", "ĳtop", "ſMAX", "Ŀe"),
    // µ after a letter ("eµµ"), raised letters after no lone capital
    // ("PSʳ"), ¡ before fewer than two letters ("¡V2").
    "母女",
    "某top",
    "趴MAX",
    "目e",
    "e碌碌",
    "PS食",
    "隆V2",
};

const std::vector<std::string> kUtf8Names = {
    "café",
    "naïve",
    "Straße",
    "Müller",
    "São_Paulo",
    "Łódź",
    "Москва",
    "МОСКВА",
    "Αθήνα",
    "ελληνικά",
    "日本語",
    "한국어",
    "中文",
    "😀",
    "Ærøskøbing",
    "Dvořák",
    "שלום",
    "مرحبا",
    "e\u0301te\u0301",  // decomposed, as some systems store names
    "1920×1080",
    "25°C",
    "Київ",
    "İstanbul",
    "Þórshöfn",
    "Việt Nam",
    "ירושלים",
    "القاهرة",
    // A short word beside a word that shows its script.
    "Café_à_Paris",
    "Война и мир",
    "«Война и мир»",
    "Ο Άρχοντας των Δαχτυλιδιών",
    "Հայաստան",
    "Қазақстан",
    "Ґрунт",
    "¡Hola!",
    "¿Qué pasa?",
    "«Le Monde»",
    "µTorrent",
    "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F",  // a flag: tags after
                                                                               // 🏴
    "𠀀𪚥",
    // Private use, whose bytes code page 936 does not read all of.
    "a\uE001",
    // Cyrillic and Greek words in any case, with a letter that code page
    // 936 reads as a rare character; an apostrophe inside a word.
    "ГОСТу",
    "СПИДом",
    "АвтоВАЗ",
    "ВКонтакте",
    "мРНК",
    "бы_2023",
    "ΜέγαςΑλέξανδρος",
    "м'яч",
    "Ґуґл",
    // Latin words without ASCII letters, or joined to them by a hyphen or an
    // apostrophe, a capital starting a hump; signs after units.
    "vis-à-vis",
    "dar-lhe-á",
    "đá",
    "żółć",
    "l'État",
    "AbulÉdu",
    "100m²",
    "m³",
    // Beside characters of three bytes.
    "XIXᵉ siècle",
    "β-胡萝卜素",
    "詹姆斯·邦德",
    "Pokémon_宝可梦",
    "が",  // decomposed, a mark of three bytes on kana
    "خیابان",
    // A lone character of three bytes before an ASCII letter: a syllable of
    // KS X 1001, a rare ideograph.
    "강PD",
    "䶮V2",
    // Hyphen-joined words of one script judged together; a strong letter of
    // either case; raised letters after a capital; Greek beside Latin; Ϊ
    // with U+0301, as upper-casing writes ΐ; an elision before Greek.
    "т-во",
    "д-р",
    "Đá",
    "Říš",
    "µm",
    "Dʳ",
    "Mʳˢ",
    "hydrogène-η",
    "ΑΡΧΑΪ\u0301ΖΩ",
    "l'α-amylase",
};

// The forms the C library writes wrongly or not at all.
const std::vector<BytesCase> kGb18030FormCases = {
    {"\U000E0001", "\xD3\x36\x95\x39"},  // a tag character, which the library drops
    {"\U000E007F", "\xD3\x36\xA2\x35"},
    {"\U0010FFFF", "\xE3\x32\x9A\x35"},
    {"\uE81E", "\x82\x35\x90\x37"},  // private use: their forms as GB18030-2022 has them
    {"\uE78D", "\x84\x31\x82\x36"},
    {"\uE816", "\xFE\x51"},
    {"\U00020087", "\x95\x32\x90\x31"},  // whose old form the library reads as it
    {"\u9FB4", "\xFE\x59"},
    {"中\uE81E", "\xD6\xD0\x82\x35\x90\x37"},
    // Two characters of two bytes that GB18030 reads, one after the other.
    {"\uE814\uE816", "\xD7\xFE\xFE\x51"},
};

// In a link, a character that code page 936 lacks is one "?", so a stray
// invisible character makes the payload one byte longer, as anything else does.
const std::vector<BytesCase> kLinkBytesCases = {
    {"thunder://QUFh", "thunder://QUFh"},
    {"thunder://QUFh\u00A0", "thunder://QUFh?"},
    {"\u200Bthunder://QU\uFEFFFh", "?thunder://QU?Fh"},
    {"qqdl://😀\U000E0041", "qqdl://??"},
    {"qqdl://\uE81E中文", "qqdl://?\xD6\xD0\xCE\xC4"},
    {"\xFFqqdl", "\xFFqqdl"},  // not UTF-8: kept as it came
};

}  // namespace linkcoder::cases

namespace linkcoder {
namespace {

using namespace std::string_literals;
using namespace cases;
using cli::Iconv;

TEST(AddressToBytes, WritesCodePage936AndGb18030ForWhatItLacks) {
  for (const BytesCase& c : kCp936Cases) {
    EXPECT_EQ(AddressToBytes(c.text, Charset::Cp936).data, c.bytes) << c.text;
  }
}

TEST(BytesToText, ReadsCodePage936AndGb18030Back) {
  for (const BytesCase& c : kCp936Cases) {
    EXPECT_EQ(BytesToText(c.bytes, Charset::Cp936).data, c.text) << c.text;
    EXPECT_EQ(BytesToText(c.bytes).data, c.text) << c.text;
  }
}

TEST(AddressToBytes, KeepsBytesThatAreNotUtf8) {
  // Kept, but said: they are no text.
  EXPECT_EQ(AddressToBytes("\xFF"
                           "a\xD6\xD0",
                           Charset::Cp936),
            (Converted{"\xFF"
                       "a\xD6\xD0",
                       false}));
  EXPECT_EQ(AddressToBytes("中\xC0\x80", Charset::Cp936), (Converted{"\xD6\xD0\xC0\x80", false}));
  EXPECT_EQ(AddressToBytes("中\xFF", Charset::Utf8), (Converted{"中\xFF", false}));
  EXPECT_EQ(AddressToBytes("中", Charset::Cp936), (Converted{"\xD6\xD0", true}));
}

TEST(BytesToText, ReplacesWhatDoesNotReadAndKeepsTheRest) {
  for (const ReadCase& c : kCp936ReadCases) {
    EXPECT_EQ(BytesToText(c.bytes, Charset::Cp936).data, c.text) << testing::PrintToString(c.bytes);
  }
}

TEST(BytesToText, ReadsStrictUtf8WhenAsked) {
  const ReadCase cases[] = {
      {"中文", "中文"},
      {"\xD6\xD0", "\uFFFD\uFFFD"},
      {"\xC0\x80", "\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},            // surrogate
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"a\xE4\xB8", "a\uFFFD\uFFFD"},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(BytesToText(c.bytes, Charset::Utf8).data, c.text) << testing::PrintToString(c.bytes);
  }
}

// Names as a person reads them: code page 936 bytes that happen to be valid
// UTF-8 stay Chinese; UTF-8 names in any script stay what they are.
TEST(BytesToText, ReadsANameTheWayAPersonWould) {
  for (const std::string& word : kGbkWords) {
    const std::string bytes = AddressToBytes(word, Charset::Cp936).data;
    for (const std::string& address : {bytes, "http://example.com/" + bytes + ".zip",
                                       "ftp://a.cn/" + bytes + "_" + bytes + "/1.rar"}) {
      EXPECT_EQ(BytesToText(address).data, BytesToText(address, Charset::Cp936).data) << word;
    }
  }
  for (const std::string& name : kUtf8Names) {
    for (const std::string& address : {name, "http://example.com/" + name + ".zip"}) {
      EXPECT_EQ(BytesToText(address), (Converted{address, true})) << name;
    }
  }
}

// How surely a name reads: what a page's vote takes of it.
TEST(ReadingOf, SaysHowSurelyANameReads) {
  const auto gbk = [](std::string_view text) { return AddressToBytes(text, Charset::Cp936).data; };
  const struct {
    std::string bytes;
    NameReading reading;
  } cases[] = {
      {"a.zip", {Charset::Utf8, Certainty::Alike}},
      {"a\xFF", {Charset::Cp936, Certainty::Alike}},  // neither reads it all
      // Valid in one encoding only.
      {gbk("功夫.rmvb"), {Charset::Cp936, Certainty::Only}},
      {"PS女.zip", {Charset::Utf8, Certainty::Only}},
      // Both read it: plain evidence...
      {"Москва", {Charset::Utf8, Certainty::Confident}},
      {"Dvořák", {Charset::Utf8, Certainty::Confident}},
      {"中文", {Charset::Utf8, Certainty::Confident}},
      {gbk("E通"), {Charset::Cp936, Certainty::Confident}},  // "Eͨ", a mark on E
      // ...or less.
      {"café", {Charset::Utf8, Certainty::Undecided}},
      {gbk("PS女"), {Charset::Utf8, Certainty::Undecided}},  // "PSŮ"
      {gbk("鏈條"), {Charset::Utf8, Certainty::Undecided}},  // "朗l"
      {"до", {Charset::Cp936, Certainty::Undecided}},        // "写芯"
      {gbk("图片"), {Charset::Cp936, Certainty::Undecided}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadingOf(c.bytes), c.reading) << testing::PrintToString(c.bytes);
    EXPECT_EQ(ReadingOf(c.bytes).charset == Charset::Utf8,
              BytesToText(c.bytes).data == c.bytes && IsValidUtf8(c.bytes))
        << testing::PrintToString(c.bytes);
  }
}

TEST(BytesToText, ReadsAllElseAsCodePage936) {
  EXPECT_EQ(BytesToText("\xD6\xD0\xCE\xC4"), (Converted{"中文", true}));
  EXPECT_EQ(BytesToText("plain"), (Converted{"plain", true}));
  EXPECT_EQ(BytesToText(""), (Converted{"", true}));
  // A symbol of two bytes is no evidence of UTF-8.
  EXPECT_EQ(BytesToText("\xC2\xA9"), BytesToText("\xC2\xA9", Charset::Cp936));
  // Neither reading reads it all: said, not hidden.
  EXPECT_EQ(BytesToText("a\xFF"), (Converted{"a\uFFFD", false}));
}

// Random names of two to four common characters (GB2312 level one), as code
// page 936 bytes: about one in seventy is valid UTF-8, and none may misread.
TEST(BytesToText, ReadsRandomCommonChineseNamesAsChinese) {
  std::mt19937 random(936);
  std::uniform_int_distribution<int> lead(0xB0, 0xD7);
  std::uniform_int_distribution<int> trail(0xA1, 0xFE);
  std::uniform_int_distribution<int> length(2, 4);
  int validUtf8 = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string name;
    for (int i = length(random); i > 0; --i) {
      int first = 0;
      int second = 0;
      do {
        first = lead(random);
        second = trail(random);
      } while (first == 0xD7 && second > 0xF9);  // the end of level one
      name += {static_cast<char>(first), static_cast<char>(second)};
    }
    const std::string address = "http://example.com/" + name + ".zip";
    validUtf8 += BytesToText(address, Charset::Utf8).exact;
    ASSERT_EQ(BytesToText(address), BytesToText(address, Charset::Cp936))
        << testing::PrintToString(name);
  }
  EXPECT_GT(validUtf8, 100);  // the sweep does reach the names that are also UTF-8
}

TEST(CodePageRoundTrip, TextComesBackFromItsCodePage936Bytes) {
  std::string big;
  for (int i = 0; i < 100000; ++i) big += "下载😀a";
  for (const std::string& text :
       {"中文"s, "涓枃"s, "日本語のテキスト"s, "Ελληνικά ✓ ½"s, "𠀀𪚥"s, big}) {
    EXPECT_EQ(BytesToText(AddressToBytes(text, Charset::Cp936).data, Charset::Cp936).data, text)
        << text.substr(0, 40);
  }
}

std::string Utf8Of(char32_t point) {
  std::string text;
  AppendUtf8(point, text);
  return text;
}

// Every Unicode scalar value, in chunks: its bytes read back as itself, and
// where the C library's code page 936 has a form, the bytes are that form.
TEST(CodePageRoundTrip, EveryScalarValueComesBackFromItsBytes) {
  Iconv reference("CP936", "UTF-8");
  constexpr char32_t kChunk = 4096;
  for (char32_t first = 1; first <= 0x10FFFF; first += kChunk) {
    std::string text;
    std::string expected;
    for (char32_t point = first; point < first + kChunk && point <= 0x10FFFF; ++point) {
      if (point >= 0xD800 && point <= 0xDFFF) continue;  // surrogates are no characters
      const std::string character = Utf8Of(point);
      text += character;
      const std::size_t before = expected.size();
      // The library drops tag characters without a word: take only what it reads whole.
      if (point > 0xFFFF || reference.ConvertPrefix(character, expected) != character.size()) {
        expected.resize(before);
        expected += AddressToBytes(character, Charset::Cp936).data;
      }
    }
    const Converted bytes = AddressToBytes(text, Charset::Cp936);
    ASSERT_TRUE(bytes.exact);
    ASSERT_EQ(bytes.data, expected) << std::hex << static_cast<std::uint32_t>(first);
    ASSERT_EQ(BytesToText(bytes.data, Charset::Cp936), (Converted{text, true}))
        << std::hex << static_cast<std::uint32_t>(first);
  }
}

// Every byte and pair reads as the C library's code page 936 reads it, where
// it reads it.
TEST(BytesToText, ReadsCodePage936AsTheCLibraryDoes) {
  Iconv reference("UTF-8", "CP936");
  for (int first = 0x80; first <= 0xFF; ++first) {
    for (int second = 0x00; second <= 0xFF; ++second) {
      const std::string bytes{static_cast<char>(first), static_cast<char>(second)};
      std::string expected;
      if (reference.ConvertWhole(bytes, expected)) {
        ASSERT_EQ(BytesToText(bytes, Charset::Cp936), (Converted{expected, true}))
            << testing::PrintToString(bytes);
      }
    }
  }
}

// Every character below U+10000 that code page 936 lacks is written as the C
// library's GB18030 writes it, where it writes it.
TEST(AddressToBytes, WritesGb18030AsTheCLibraryDoes) {
  Iconv cp936("CP936", "UTF-8");
  Iconv reference("GB18030", "UTF-8");
  for (char32_t point = 0x80; point <= 0xFFFF; ++point) {
    if (point >= 0xD800 && point <= 0xDFFF) continue;
    const std::string character = Utf8Of(point);
    std::string expected;
    if (cp936.ConvertWhole(character, expected) || !reference.ConvertWhole(character, expected)) {
      continue;
    }
    ASSERT_EQ(AddressToBytes(character, Charset::Cp936), (Converted{expected, true}))
        << std::hex << static_cast<std::uint32_t>(point);
  }
}

// Every pair that code page 936 does not read and every four-byte form reads
// as the C library's GB18030 reads it, or not at all where it does not; but
// for the forms of the 24 private-use characters that the library lacks,
// which read as those characters.
TEST(BytesToText, ReadsGb18030AsTheCLibraryDoes) {
  Iconv cp936("UTF-8", "CP936");
  Iconv reference("UTF-8", "GB18030");
  Iconv writer("GB18030", "UTF-8");
  int privateUse = 0;
  const auto check = [&](const std::string& form) {
    const Converted read = BytesToText(form, Charset::Cp936);
    std::string expected;
    const bool reads = reference.ConvertWhole(form, expected);
    if (reads ? read == Converted{expected, true} : !read.exact) return;
    ASSERT_TRUE(read.exact) << testing::PrintToString(form);
    std::string written;
    ASSERT_FALSE(writer.ConvertWhole(read.data, written)) << testing::PrintToString(form);
    ASSERT_EQ(AddressToBytes(read.data, Charset::Cp936).data, form);
    ++privateUse;
  };
  for (int first = 0x81; first <= 0xFE; ++first) {
    for (int second = 0x00; second <= 0xFF; ++second) {
      const std::string pair{static_cast<char>(first), static_cast<char>(second)};
      std::string scratch;
      if (!cp936.ConvertWhole(pair, scratch)) {
        ASSERT_NO_FATAL_FAILURE(check(pair));
      }
    }
  }
  for (int b1 = 0x81; b1 <= 0xFE; ++b1) {
    for (int b2 = 0x30; b2 <= 0x39; ++b2) {
      for (int b3 = 0x81; b3 <= 0xFE; ++b3) {
        for (int b4 = 0x30; b4 <= 0x39; ++b4) {
          ASSERT_NO_FATAL_FAILURE(check({static_cast<char>(b1), static_cast<char>(b2),
                                         static_cast<char>(b3), static_cast<char>(b4)}));
        }
      }
    }
  }
  EXPECT_EQ(privateUse, 24);
}

// Long runs of pairs go through the vector loop where the processor has it:
// each level reads every pair as the C library does, in every place of a
// block, and reads a mix of all that can stand among pairs as the scalar loop does.
class CodePage936AtVectorLevel : public AtVectorLevel {};

TEST_P(CodePage936AtVectorLevel, ReadsRunsOfPairsAsTheCLibraryDoes) {
  Iconv reference("UTF-8", "CP936");
  std::string pairs;
  std::string expected;
  for (int first = 0x81; first <= 0xFE; ++first) {
    for (int second = 0x40; second <= 0xFE; ++second) {
      const std::string pair{static_cast<char>(first), static_cast<char>(second)};
      if (reference.ConvertWhole(pair, expected)) pairs += pair;
    }
  }
  for (const std::string& before : {""s, "a"s, "ab"s, "abc"s, "http://example.com/"s}) {
    ASSERT_EQ(BytesToText(before + pairs + "z", Charset::Cp936),
              (Converted{before + expected + "z", true}))
        << before;
  }
}

TEST_P(CodePage936AtVectorLevel, ReadsAMixAsTheScalarLoopDoes) {
  // Chinese characters, pairs that give fewer UTF-8 bytes (·, à, ＄), pairs
  // code page 936 lacks, ASCII, a lone lead, the euro sign, a GB18030 form.
  const std::string pieces[] = {"\xD6\xD0", "\xCE\xC4", "\xB5\xE7",        "\xA1\xA4", "\xA8\xA4",
                                "\xA3\xA4", "\xA2\xA0", "\xD7\xFF",        "a",        ".zip",
                                "\x81",     "\x80",     "\x81\x30\x81\x30"};
  std::mt19937 random(16);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<std::size_t> chinese(0, 2);
  std::bernoulli_distribution mostly(0.8);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    while (bytes.size() < 200) bytes += pieces[mostly(random) ? chinese(random) : piece(random)];
    const Converted read = BytesToText(bytes, Charset::Cp936);
    LimitVectorLevel(VectorLevel::Scalar);
    const Converted scalar = BytesToText(bytes, Charset::Cp936);
    LimitVectorLevel(GetParam());
    ASSERT_EQ(read, scalar) << testing::PrintToString(bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, CodePage936AtVectorLevel,
                         testing::Values(VectorLevel::Scalar, VectorLevel::Avx2), LevelName);

TEST(AddressToBytes, WritesGb18030FormsTheCLibraryLacks) {
  for (const BytesCase& c : kGb18030FormCases) {
    EXPECT_EQ(AddressToBytes(c.text, Charset::Cp936), (Converted{c.bytes, true}))
        << testing::PrintToString(c.bytes);
    EXPECT_EQ(BytesToText(c.bytes, Charset::Cp936), (Converted{c.text, true}));
  }
}

TEST(LinkToBytes, WritesOneQuestionMarkForEachCharacterCodePage936Lacks) {
  for (const BytesCase& c : kLinkBytesCases)
    EXPECT_EQ(LinkToBytes(c.text, Charset::Cp936), c.bytes) << c.text;
  EXPECT_EQ(LinkToBytes("qqdl://\u200B", Charset::Utf8), "qqdl://\u200B");
}

}  // namespace
}  // namespace linkcoder
