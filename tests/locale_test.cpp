#include "Locale.h"

#include <gtest/gtest.h>

#include <string>

namespace linkcoder::cli {
namespace {

struct LocaleCase {
  const char* codeset;
  std::string typed;  // in the locale's set
  std::string utf8;
};

// "中文" is D6 D0 CE C4 in GBK.
const LocaleCase kTypedCases[] = {
    {"GBK", "http://\xD6\xD0\xCE\xC4.cn", "http://中文.cn"},
    {"GBK", "", ""},
    {"GB18030", "\x94\x39\xFC\x36", "😀"},
    // A byte that does not read in the set is kept, and what follows still reads.
    {"GBK", "\xD6\xD0\xFF\xCE\xC4", "中\xFF文"},
    {"GBK", "\xD6", "\xD6"},
    // UTF-8 and the C locale pass any bytes through.
    {"UTF-8", "中文\xFF", "中文\xFF"},
    {"ANSI_X3.4-1968", "\xD6\xD0\xFF", "\xD6\xD0\xFF"},
    {"NO-SUCH-SET", "\xD6\xD0", "\xD6\xD0"},
};

TEST(LocaleCharset, ReadsTypedTextAsUtf8) {
  for (const LocaleCase& row : kTypedCases) {
    LocaleCharset charset(row.codeset);
    EXPECT_EQ(charset.ToUtf8(row.typed), row.utf8) << row.codeset << " " << row.typed;
  }
}

struct MessageCase {
  const char* codeset;
  std::string utf8;
  std::string shown;  // in the locale's set
};

const MessageCase kMessageCases[] = {
    {"GBK", "linkcoder-cli: 中文", "linkcoder-cli: \xD6\xD0\xCE\xC4"},
    // GBK lacks the emoji; GB18030 has every character.
    {"GBK", "a😀b", "a?b"},
    {"GB18030", "a😀b",
     "a\x94\x39\xFC\x36"
     "b"},
    // Bytes that are not UTF-8 (an argument that did not read) come back as they were.
    {"GBK", "'\x81\xFF'", "'\x81\xFF'"},
    {"UTF-8", "中文", "中文"},
    {"ANSI_X3.4-1968", "中文", "中文"},
};

TEST(LocaleCharset, WritesUtf8MessagesInTheSet) {
  for (const MessageCase& row : kMessageCases) {
    LocaleCharset charset(row.codeset);
    EXPECT_EQ(charset.FromUtf8(row.utf8), row.shown) << row.codeset << " " << row.utf8;
  }
}

TEST(Utf8Arguments, ConvertsEveryArgumentAfterTheProgramName) {
  LocaleCharset charset("GBK");
  const char* argv[] = {"linkcoder-cli\xD6", "encode", "\xD6\xD0\xCE\xC4"};
  const Utf8Arguments arguments(charset, 3, argv);
  ASSERT_EQ(arguments.View().size(), 2u);
  EXPECT_STREQ(arguments.View()[0], "encode");
  EXPECT_STREQ(arguments.View()[1], "中文");
}

}  // namespace
}  // namespace linkcoder::cli
