/*
 * Checks the conversions between UTF-16 and UTF-8, first with one table read in both directions,
 * then with malformed input each way, where U+FFFD stands in for what cannot be converted.
 */
#include <gtest/gtest.h>
#include <linkcoder/Utf16.h>

#include <string>

namespace linkcoder {
namespace {

struct Utf16Case {
  const char* name;
  std::u16string utf16;
  std::string utf8;
};

// The zero is built by count, since a literal taken as a C string would end before it.
const Utf16Case kBothWays[] = {
    {"empty", u"", ""},
    {"ASCII", u"thunder://QUFh\r\n", "thunder://QUFh\r\n"},
    {"zero", std::u16string(1, u'\0'), std::string(1, '\0')},
    {"two bytes", u"café", "caf\xC3\xA9"},
    {"three bytes", u"迅雷\uFFFD", "\xE8\xBF\x85\xE9\x9B\xB7\xEF\xBF\xBD"},
    {"surrogate pair", u"a\U0001F600b",
     "a\xF0\x9F\x98\x80"
     "b"},
    {"last scalar", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
};

TEST(Utf16, ConvertsEachCharacterBothWays) {
  for (const Utf16Case& c : kBothWays) {
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.name;
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.name;
  }
}

TEST(Utf16, WritesALoneSurrogateAsTheReplacementCharacter) {
  const std::u16string high(1, u'\xD83D');
  const std::u16string low(1, u'\xDE00');
  EXPECT_EQ(Utf16ToUtf8(u"a" + high), "a\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(high + u"b"),
            "\xEF\xBF\xBD"
            "b");
  // Low before high is no pair, so each gives its own U+FFFD; the other order would be U+1F600.
  EXPECT_EQ(Utf16ToUtf8(low + high), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf16, ReadsEachByteThatStartsNoUtf8SequenceAsTheReplacementCharacter) {
  // The literal is split because a hex escape would take the "b" as another digit.
  EXPECT_EQ(Utf8ToUtf16("a\xFF"
                        "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // an encoded surrogate
  EXPECT_EQ(Utf8ToUtf16("\xE8\xBF"), u"\uFFFD\uFFFD");            // cut short
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");            // overlong
}

}  // namespace
}  // namespace linkcoder
