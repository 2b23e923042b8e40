#include "CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace linkcoder {
namespace {

using namespace std::string_literals;

struct BytesCase {
  std::string text;
  std::string bytes;
};

const BytesCase kCp936Cases[] = {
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

struct ReadCase {
  std::string bytes;
  std::string text;
};

TEST(BytesToText, ReplacesWhatDoesNotReadAndKeepsTheRest) {
  const ReadCase cases[] = {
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
  for (const ReadCase& c : cases) {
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

TEST(BytesToText, ShowsValidUtf8AsUtf8AndAllElseAsCodePage936) {
  // The UTF-8 bytes of "中文" also read as code page 936 text.
  EXPECT_EQ(BytesToText("\xE4\xB8\xAD\xE6\x96\x87").data, "中文");
  EXPECT_EQ(BytesToText("\xE4\xB8\xAD\xE6\x96\x87", Charset::Cp936).data, "涓\uE15F枃");
  EXPECT_EQ(BytesToText("\xD6\xD0\xCE\xC4").data, "中文");
  EXPECT_EQ(BytesToText("plain").data, "plain");
  EXPECT_EQ(BytesToText("").data, "");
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

}  // namespace
}  // namespace linkcoder
