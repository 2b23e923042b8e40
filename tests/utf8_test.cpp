#include <gtest/gtest.h>
#include <linkcoder/Utf8.h>

#include <string>

namespace linkcoder {
namespace {

// The checks go a word or 16 bytes at a time: put the byte that matters at
// every place in and around the first blocks, so that none slips through an edge.
TEST(Utf8Checks, FindTheByteThatMattersAtEveryPlace) {
  struct Case {
    std::string name;
    std::string inserted;
    bool ascii;
    bool printable;
    bool utf8;
    bool endsLine;   // a LF, where FindLineEnd stops
    bool lineBreak;  // a CR or a LF
  };
  const Case cases[] = {
      {"plain", "a", true, true, true, false, false},
      {"LF", "\n", true, false, true, true, true},
      {"CR", "\r", true, false, true, false, true},
      {"zero byte", std::string(1, '\0'), true, false, true, false, false},
      {"ESC", "\x1B", true, false, true, false, false},
      {"space", " ", true, true, true, false, false},
      {"tilde", "~", true, true, true, false, false},
      {"DEL", "\x7F", true, false, true, false, false},
      {"two-byte UTF-8", "\xC3\xA9", false, false, true, false, false},
      {"four-byte UTF-8", "\xF0\x9F\x98\x80", false, false, true, false, false},
      {"stray byte", "\x80", false, false, false, false, false},
      {"lone surrogate", "\xED\xA0\x80", false, false, false, false, false},
      {"cut sequence", "\xE4\xB8", false, false, false, false, false},
      {"code page 936", "\xC0\xFD", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    for (std::size_t before = 0; before < 40; ++before) {
      for (const std::size_t after : {0, 9, 17}) {
        const std::string text = std::string(before, 'x') + c.inserted + std::string(after, 'y');
        const std::string where = c.name + " after " + std::to_string(before);
        EXPECT_EQ(IsAscii(text), c.ascii) << where;
        EXPECT_EQ(AsciiPrefixLength(text), c.ascii ? text.size() : before) << where;
        EXPECT_EQ(IsPrintableAscii(text), c.printable) << where;
        EXPECT_EQ(IsValidUtf8(text), c.utf8) << where;
        const LineSpan span = FindLineEnd(text);
        EXPECT_EQ(span.length, c.endsLine ? before : text.size()) << where;
        EXPECT_EQ(span.ascii, c.ascii) << where;
        EXPECT_EQ(HasLineBreak(text), c.lineBreak) << where;
      }
    }
  }
}

TEST(Utf8Checks, FindLineEndLooksOnlyBeforeTheFirstLineEnd) {
  const std::string text = "0123456789abc\nd\xC3\xA9\n";
  EXPECT_EQ(FindLineEnd(text).length, 13u);
  EXPECT_TRUE(FindLineEnd(text).ascii);
  EXPECT_EQ(FindLineEnd(std::string_view(text).substr(14)).length, 3u);
  EXPECT_FALSE(FindLineEnd(std::string_view(text).substr(14)).ascii);
}

// A byte that is not ASCII counts only before the line end, also when both
// are in one block or the line end is in a later one.
TEST(Utf8Checks, FindLineEndWeighsOnlyTheBytesBeforeTheLineEnd) {
  for (std::size_t lineEnd = 0; lineEnd < 40; ++lineEnd) {
    for (std::size_t other = 0; other < 40; ++other) {
      if (other == lineEnd) continue;
      std::string text(40, 'x');
      text[lineEnd] = '\n';
      text[other] = '\xE9';
      const LineSpan span = FindLineEnd(text);
      const std::string where =
          "LF at " + std::to_string(lineEnd) + ", \\xE9 at " + std::to_string(other);
      EXPECT_EQ(span.length, lineEnd) << where;
      EXPECT_EQ(span.ascii, other > lineEnd) << where;
    }
  }
}

}  // namespace
}  // namespace linkcoder
