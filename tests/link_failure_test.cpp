// The table of what a failed decode says after its message: its Chinese is
// what linkcoder-cli's catalogue translates its English to, and its
// placeholders are filled whatever a translation does with them.
#include <gtest/gtest.h>
#include <linkcoder/Invisibles.h>
#include <linkcoder/LinkFailure.h>
#include <linkcoder/LinkScheme.h>
#include <unicode/uchar.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace linkcoder {
namespace {

using Kind = FailureDetail::Kind;

// The msgid and msgstr of each entry of a catalogue, escapes read.
std::map<std::string, std::string> Translations(const std::string& path) {
  // A catalogue that does not open reads as an empty map, which the size check in the test below
  // catches.
  std::ifstream file(path);
  std::map<std::string, std::string> translations;
  std::string id;
  std::string text;
  // Points at the string that a continuation line extends, id or text. It is null outside an
  // entry, so a stray quoted line there is dropped.
  std::string* into = nullptr;
  // Drops the first and last characters, taken to be the quotes. An escape other than \n and \t
  // stands for the character after the backslash.
  const auto unquoted = [](std::string_view quoted) {
    std::string value;
    for (std::size_t at = 1; at + 1 < quoted.size(); ++at) {
      if (quoted[at] != '\\') {
        value.push_back(quoted[at]);
        continue;
      }
      const char escaped = quoted[++at];
      value.push_back(escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped);
    }
    return value;
  };
  // Stores an entry only once its msgstr was reached and if its msgid is not empty, which leaves
  // out a catalogue's header. A msgid seen twice keeps its last text.
  const auto end = [&] {
    if (into == &text && !id.empty()) translations[id] = text;
    into = nullptr;
  };
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with("msgid ")) {
      // The entry before is stored first, because id and into are about to be overwritten.
      end();
      id = unquoted(line.substr(6));
      into = &id;
    } else if (line.starts_with("msgstr ")) {
      text = unquoted(line.substr(7));
      into = &text;
    } else if (line.starts_with("\"") && into != nullptr) {
      *into += unquoted(line);
    } else {
      end();
    }
  }
  // The last entry may have no line after it to close it.
  end();
  return translations;
}

TEST(FailureWordings, AreWhatTheCataloguesChineseSays) {
  const std::map<std::string, std::string> catalogue = Translations(LINKCODER_ZH_CN_CATALOGUE);
  ASSERT_GT(catalogue.size(), 50u);
  // An empty table would let the loop below pass without comparing anything.
  ASSERT_GT(FailureWordings().size(), 10u);
  for (const FailureWording& wording : FailureWordings()) {
    const auto found = catalogue.find(wording.english);
    // ASSERT rather than EXPECT, since found is dereferenced next.
    ASSERT_NE(found, catalogue.end()) << wording.english;
    EXPECT_EQ(found->second, wording.chinese) << wording.english;
  }
}

// Returns its argument, so DetailText gives the English; called with no translator it gives the
// Chinese.
const char* Untranslated(const char* english) { return english; }

TEST(DetailText, SaysTheDetailInTheLanguageOfItsTranslator) {
  // A visible character is quoted, but a line break is named in words and U+2060, which cannot be
  // seen, by its code point. An empty detail has empty text in both languages.
  const struct {
    FailureDetail detail;
    std::string english;
    std::string chinese;
  } cases[] = {
      {{Kind::ForeignCharacter, 18, 0, nullptr, "!"},
       "character 18, “!”, is not Base64",
       "第 18 个字符 “!” 不属于 Base64"},
      {{Kind::ForeignCharacter, 3, 0, nullptr, "\r\n"},
       "character 3, a line break, is not Base64",
       "第 3 个字符 换行符 不属于 Base64"},
      {{Kind::UnevenLength, 0, 7},
       "the payload has 7 characters, not a multiple of 4",
       "链接内容有 7 个字符，不是 4 的倍数"},
      {{Kind::MissingWrapper, 0, 0, &FlashGet},
       "the decoded bytes lack the markers [FLASHGET]…[FLASHGET]",
       "解码后缺少标记 [FLASHGET]…[FLASHGET]"},
      {{Kind::OtherScheme, 0, 0, &Thunder}, "this is a Thunder link", "这是 迅雷 链接"},
      {{Kind::CutByCharacter, 35, 0, nullptr, "\u2060"},
       "the link is cut at character 35 by U+2060",
       "链接在第 35 个字符处被 U+2060 截断"},
      {{Kind::CutByEllipsis, 9, 0, nullptr, "..."},
       "the link is cut short at character 9 by “...”",
       "链接从第 9 个字符起被 “...” 省略"},
      {{Kind::CutByLineBreak, 40},
       "the link is cut by a line break at character 40",
       "链接在第 40 个字符处被换行截断"},
      {{Kind::TooLong},
       "the link is longer than 1 MiB, which no real link is",
       "链接超过 1 MiB，真实的链接没有这么长"},
      {{}, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetailText(c.detail, Untranslated), c.english) << NameOf(c.detail.kind);
    EXPECT_EQ(DetailText(c.detail), c.chinese) << NameOf(c.detail.kind);
  }
}

TEST(DetailText, FillsNoPlaceholderThatATranslationGetsWrong) {
  const FailureDetail detail{Kind::ForeignCharacter, 18, 0, nullptr, "!"};
  // The placeholders come in the wrong order and one is foreign: %zu still takes 18 and %% becomes
  // %, while %s and %d stay as written.
  const auto swapped = [](const char*) { return "%s at %zu, 100%% %d"; };
  EXPECT_EQ(DetailText(detail, swapped), "%s at 18, 100% %d");
  const auto none = [](const char*) { return "no place"; };
  EXPECT_EQ(DetailText(detail, none), "no place");
}

TEST(PageFailureText, TitlesAPagesLinkWithoutSayingTheUserTypedIt) {
  EXPECT_EQ(PageFailureText({Kind::CutByCharacter, 35, 0, nullptr, "\u200B"}),
            "此链接无法解密：链接在第 35 个字符处被 U+200B 截断");
  // With no detail the title stands alone, without the colon.
  EXPECT_EQ(PageFailureText({}), "此链接无法解密");
}

TEST(IsInvisible, HoldsWhatIcuMarksDefaultIgnorableOrFormat) {
  // Goes through every code point, surrogates included, with ICU's own tables as the measure. An
  // ICU built on another Unicode version may mark other characters, and the test then fails until
  // IsInvisible agrees.
  for (UChar32 point = 0; point <= 0x10FFFF; ++point) {
    const bool icu = u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
                     u_charType(point) == U_FORMAT_CHAR;
    ASSERT_EQ(IsInvisible(static_cast<char32_t>(point)), icu) << std::hex << point;
  }
}

}  // namespace
}  // namespace linkcoder
