/*
 * Feeds texts to LinkFinder and LinkScanner and checks the links they report: where each ends, its
 * line and byte column, and whether it was cut, joined over line breaks or too long to hold.
 * FindInPieces and ScanInPieces drive them through Feed and then Finish, so the same text can be
 * given whole or split and must give the same list. kBoundaryCases is the shared table that the
 * finder is held to whole, in pieces and in chunks. Further tests pass found links on to
 * DecodeFoundLink and check which texts IsOneLink takes as a single link.
 */
#include <gtest/gtest.h>
#include <linkcoder/LinkFinder.h>
#include <linkcoder/LinkScanner.h>
#include <linkcoder/WildLink.h>
#include <linkcoder/link_schemes.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "AtVectorLevel.h"
#include "CaseTables.h"
#include "ChunkedFinding.h"

namespace linkcoder {

// Found by GoogleTest through argument-dependent lookup, which needs it in the namespace of
// FoundLink and not in the unnamed one below. Flags are printed only when set, so a plain link
// reads like its row in the tables.
void PrintTo(const FoundLink& link, std::ostream* out) {
  *out << "{\"" << link.text << "\", " << link.line << ", " << link.column << ", "
       << (link.scheme != nullptr ? link.scheme->name : "no scheme");
  if (link.tooLong) *out << ", too long";
  if (link.joined) *out << ", joined";
  // PrintToString escapes what does not print, which matters because cutBy can be an invisible
  // character or lone bytes of GBK.
  if (link.cut != FailureDetail::Kind::None) {
    *out << ", " << NameOf(link.cut) << " " << testing::PrintToString(link.cutBy);
  }
  *out << "}";
}

namespace {

using namespace std::string_literals;

// The cuts must ascend and stay within the text: cut - from is unsigned, so a smaller cut would
// wrap round and feed the rest of the text early. A cut at 0, at the end or given twice feeds an
// empty piece, which must change nothing.
std::vector<FoundLink> FindInPieces(std::string_view text, const std::vector<std::size_t>& cuts) {
  std::vector<FoundLink> links;
  // links is declared before the finder, so it outlives the callback that holds a reference to it.
  LinkFinder finder([&links](const FoundLink& link) { links.push_back(link); });
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    finder.Feed(text.substr(from, cut - from));
    from = cut;
  }
  finder.Feed(text.substr(from));
  finder.Finish();
  return links;
}

// With no cuts the text goes in as one piece, which makes this the reference for the passes in
// pieces and chunks.
std::vector<FoundLink> Find(std::string_view text) { return FindInPieces(text, {}); }

}  // namespace

namespace cases {

using namespace std::string_literals;

constexpr FailureDetail::Kind kByCharacter = FailureDetail::Kind::CutByCharacter;
constexpr FailureDetail::Kind kByEllipsis = FailureDetail::Kind::CutByEllipsis;
constexpr FailureDetail::Kind kByLineBreak = FailureDetail::Kind::CutByLineBreak;

// Takes link by value, so a shared one such as kCutLink stays uncut and can serve many rows.
FoundLink Cut(FoundLink link, FailureDetail::Kind how, std::string by) {
  link.cut = how;
  link.cutBy = std::move(by);
  return link;
}

// "http://dl.example.com/setup.exe" in Base64, cut where its first part
// decodes to "http://dl.example.co".
const std::string kCutHead = "aHR0cDovL2RsLmV4YW1wbGUuY29";
const std::string kCutTail = "tL3NldHVwLmV4ZQ==";
// For rows whose text begins with the link; where something stands before it, the row gives its
// own column.
const FoundLink kCutLink = {"qqdl://" + kCutHead, 1, 1, &QQXuanfeng};

// A joined link keeps the line breaks in its text, and its line and column are those of its first
// line.
FoundLink Joined(FoundLink link) {
  link.joined = true;
  return link;
}

// The links of "http://dl.example.com/setup.exe", as a mail program wraps them.
const std::string kThunderFirstLine = "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20v";
const std::string kWrappedThunder = kThunderFirstLine + "\r\nc2V0dXAuZXhlWlo=";
// Two line breaks have to be passed here, as the second line still ends without ZZ.
const std::string kThreeLineThunder =
    "thunder://QUFodHRwOi8vZGwuZXhh\nbXBsZS5jb20v\nc2V0dXAuZXhlWlo=";
// The line break falls after "/s" of the address, between the two [FLASHGET] marks. The site tag
// behind the payload belongs to the joined link too.
const std::string kWrappedFlashGet =
    "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9kbC5leGFtcGxlLmNvbS9z\nZXR1cC5leGVbRkxBU0hHRVRd&tornave";

// Each row holds a name, a text and the links expected in it. Columns count bytes from 1, not
// characters: "链接：" is 9 bytes of UTF-8, so the link after it is at column 10. A space can go
// either way: before letters that Base64 could hold it cuts a qqdl link, while a Thunder or
// FlashGet link whose wrapper is already whole ends there uncut. The strings used here have to
// stay above the table, because the variables of a file are initialised in order and the rows copy
// them.
const std::vector<BoundaryCase> kBoundaryCases = {
    {"InAnAttribute", "<a href=\"thunder://QUFh\">下载</a>", {{"thunder://QUFh", 1, 10, &Thunder}}},
    {"InSingleQuotes", "'qqdl://YWJj'", {{"qqdl://YWJj", 1, 2, &QQXuanfeng}}},
    {"BeforeATag", "qqdl://YWJj<br>", {{"qqdl://YWJj", 1, 1, &QQXuanfeng}}},
    {"EndOfASentence", "get thunder://QUFh.", {{"thunder://QUFh", 1, 5, &Thunder}}},
    {"ChinesePunctuationUtf8", "链接：thunder://QUFh。", {{"thunder://QUFh", 1, 10, &Thunder}}},
    {"ChineseBrackets",
     "（qqdl://YWJj）【qqdl://YWJj】",
     {{"qqdl://YWJj", 1, 4, &QQXuanfeng}, {"qqdl://YWJj", 1, 21, &QQXuanfeng}}},
    {"AsciiBracketsAndComma",
     "(qqdl://YWJj),qqdl://YWJj",
     {{"qqdl://YWJj", 1, 2, &QQXuanfeng}, {"qqdl://YWJj", 1, 15, &QQXuanfeng}}},
    {"ChinesePunctuationGbk",
     "\xC1\xB4\xBD\xD3\xA3\xBAthunder://QUFh\xA1\xA3",
     {{"thunder://QUFh", 1, 7, &Thunder}}},
    // A trail byte of GBK may be an ASCII letter: the name is read back from the colon.
    {"AfterAGbkTrailByteThatIsALetter",
     "\x81\x41thunder://QUFh",
     {{"thunder://QUFh", 1, 3, &Thunder}}},
    {"InvisibleCharactersAround",
     "\u00A0thunder://QUFh\u200B \uFEFFqqdl://YWJj\uFEFF",
     {{"thunder://QUFh", 1, 3, &Thunder}, {"qqdl://YWJj", 1, 24, &QQXuanfeng}}},
    {"PrefixInAnyCase",
     "THUNDER://QUFh FlashGet://QQ== QqDl://YWJj",
     {{"THUNDER://QUFh", 1, 1, &Thunder},
      {"FlashGet://QQ==", 1, 16, &FlashGet},
      {"QqDl://YWJj", 1, 32, &QQXuanfeng}}},
    {"HtmlAmpersandBeforeASiteTag",
     "\"Flashget://QQ==&amp;tornave\"",
     {{"Flashget://QQ==&amp;tornave", 1, 2, &FlashGet}}},
    {"QueryAmpersandBeforeASiteTag",
     "u=Flashget://QQ%3D%3D%26tornave&v=1",
     {{"Flashget://QQ%3D%3D%26tornave", 1, 3, &FlashGet}}},
    {"UrlSafeBase64", "(qqdl://Pj4-Pz8_)", {{"qqdl://Pj4-Pz8_", 1, 2, &QQXuanfeng}}},
    {"PercentEscapesInAQuery",
     "?u=thunder://QUFh%3D%3D&x=1 qqdl://a%2bb%2Fc%3d",
     {{"thunder://QUFh%3D%3D", 1, 4, &Thunder}, {"qqdl://a%2bb%2Fc%3d", 1, 29, &QQXuanfeng}}},
    // The link goes on past an escape that its run cannot hold.
    {"AnyOtherEscapeCutsTheLink",
     "qqdl://YWJj%41 qqdl://YWJj%3",
     {Cut({"qqdl://YWJj", 1, 1, &QQXuanfeng}, kByCharacter, "%"),
      Cut({"qqdl://YWJj", 1, 16, &QQXuanfeng}, kByCharacter, "%")}},
    {"SiteTagOfLettersAndDigits",
     "Flashget://QQ==&1926a&x",
     {{"Flashget://QQ==&1926a", 1, 1, &FlashGet}}},
    {"SiteTagEndsAtWhatIsNoLetterOrDigit",
     "Flashget://QQ==&ab=c",
     {{"Flashget://QQ==&ab", 1, 1, &FlashGet}}},
    {"AmpersandWithNoTagEndsTheLink",
     "Flashget://QQ==& Flashget://QQ==&amp;",
     {{"Flashget://QQ==", 1, 1, &FlashGet}, {"Flashget://QQ==", 1, 18, &FlashGet}}},
    {"OnlyFlashGetHasSiteTags",
     "thunder://QQ==&abc qqdl://YWJj&amp;x",
     {{"thunder://QQ==", 1, 1, &Thunder}, {"qqdl://YWJj", 1, 20, &QQXuanfeng}}},
    {"LinesEndAtLf",
     "a\nb\r\n  qqdl://YWJj\n\nqqdl://YWJj",
     {{"qqdl://YWJj", 3, 3, &QQXuanfeng}, {"qqdl://YWJj", 5, 1, &QQXuanfeng}}},
    {"PrefixAloneIsNoLink", "thunder:// and qqdl://, Flashget://&x", {}},
    {"NameWithoutSlashesIsNoLink", "thunder:QUFh qqdl:/YWJj http://x", {}},
    {"InsideALongerWord", "xthunder://QUFh", {{"thunder://QUFh", 1, 2, &Thunder}}},
    // A scheme's name and separator within a link start the next one.
    {"LinksRunTogether",
     "qqdl://YWJjqqdl://YWJj thunder://QUFhWg==Flashget://QQ==&abcTHUNDER://QUFh",
     {{"qqdl://YWJj", 1, 1, &QQXuanfeng},
      {"qqdl://YWJj", 1, 12, &QQXuanfeng},
      {"thunder://QUFhWg==", 1, 24, &Thunder},
      {"Flashget://QQ==&abc", 1, 42, &FlashGet},
      {"THUNDER://QUFh", 1, 61, &Thunder}}},
    {"LinksRunTogetherInAQuery",
     "u=qqdl%3A%2F%2FYWJjqqdl%3a%2f%2fYWJj&v=1",
     {{"qqdl%3A%2F%2FYWJj", 1, 3, &QQXuanfeng}, {"qqdl%3a%2f%2fYWJj", 1, 20, &QQXuanfeng}}},
    // A whole link percent-encoded in a query string: any escape, "%26" before
    // a tag, "&" the query's next parameter.
    {"PercentEncodedInAQuery",
     "go.php?url=thunder%3A%2F%2FQUFh%2BYmNa%3D%3D&from=x "
     "FLASHGET%3A%2F%2FW0ZM%3D%26tornave&x",
     {{"thunder%3A%2F%2FQUFh%2BYmNa%3D%3D", 1, 12, &Thunder},
      {"FLASHGET%3A%2F%2FW0ZM%3D%26tornave", 1, 53, &FlashGet}}},
    // In a JavaScript or JSON string "/" may be written "\/".
    {"InAJsonString",
     "{\"url\":\"thunder:\\/\\/QUFh\\/YmNa\\/Wg==\",\"u\":\"qqdl://YW\\/j\"}",
     {{"thunder:\\/\\/QUFh\\/YmNa\\/Wg==", 1, 9, &Thunder}, {"qqdl://YW\\/j", 1, 44, &QQXuanfeng}}},
    {"LinkAfterALinkEndedAtAColon",
     "qqdl://YWJj:qqdl://YWJj",
     {{"qqdl://YWJj", 1, 1, &QQXuanfeng}, {"qqdl://YWJj", 1, 13, &QQXuanfeng}}},
    {"ZeroBytesAround", "\0qqdl://YWJj\0"s, {{"qqdl://YWJj", 1, 2, &QQXuanfeng}}},

    // "http://dl.example.com/setup.exe" as a qqdl link cut after 27 of its
    // characters, which alone decode to "http://dl.example.co": every way a
    // page or a chat cuts it is reported as a cut, never as that address.
    {"CutByAZeroWidthSpace",
     "<a>qqdl://" + kCutHead + "\u200B" + kCutTail + "</a>",
     {Cut({"qqdl://" + kCutHead, 1, 4, &QQXuanfeng}, kByCharacter, "\u200B")}},
    {"CutByASoftHyphen",
     "qqdl://" + kCutHead + "\u00AD" + kCutTail,
     {Cut(kCutLink, kByCharacter, "\u00AD")}},
    {"CutByAWordJoinerAfterAZeroWidthSpace",
     "qqdl://" + kCutHead + "\u200B\u2060" + kCutTail,
     {Cut(kCutLink, kByCharacter, "\u200B")}},
    {"CutBySoftHyphenEntity",
     "qqdl://" + kCutHead + "&shy;" + kCutTail,
     {Cut(kCutLink, kByCharacter, "&shy;")}},
    {"CutByNumericSoftHyphen",
     "qqdl://" + kCutHead + "&#173;" + kCutTail,
     {Cut(kCutLink, kByCharacter, "&#173;")}},
    {"CutByNumericZeroWidthSpace",
     "qqdl://" + kCutHead + "&#8203;" + kCutTail,
     {Cut(kCutLink, kByCharacter, "&#8203;")}},
    {"CutByHexZeroWidthSpace",
     "qqdl://" + kCutHead + "&#x200b;" + kCutTail,
     {Cut(kCutLink, kByCharacter, "&#x200b;")}},
    {"CutByPercentEncodedZeroWidthSpace",
     "qqdl://" + kCutHead + "%E2%80%8B" + kCutTail,
     {Cut(kCutLink, kByCharacter, "%E2%80%8B")}},
    {"CutByPercentEncodedSoftHyphen",
     "qqdl://" + kCutHead + "%c2%ad" + kCutTail,
     {Cut(kCutLink, kByCharacter, "%c2%ad")}},
    {"CutByAJsonEscape",
     "\"qqdl://" + kCutHead + "\\u200b" + kCutTail + "\"",
     {Cut({"qqdl://" + kCutHead, 1, 2, &QQXuanfeng}, kByCharacter, "\\u200b")}},
    {"CutByAWordBreakTag",
     "qqdl://" + kCutHead + "<wbr>" + kCutTail + " qqdl://" + kCutHead + "<WBR/>" + kCutTail,
     {Cut(kCutLink, kByCharacter, "<wbr>"),
      Cut({"qqdl://" + kCutHead, 1, 58, &QQXuanfeng}, kByCharacter, "<WBR/>")}},
    {"CutByAStrayCharacter",
     "qqdl://" + kCutHead + "!" + kCutTail,
     {Cut(kCutLink, kByCharacter, "!")}},
    {"CutByAPeriodBeforeMore",
     "qqdl://" + kCutHead + "." + kCutTail,
     {Cut(kCutLink, kByCharacter, ".")}},
    {"CutByANoBreakSpace",
     "qqdl://" + kCutHead + "\u00A0" + kCutTail,
     {Cut(kCutLink, kByCharacter, "\u00A0")}},
    {"CutShortByAnEllipsis",
     "qqdl://" + kCutHead + "…</a> qqdl://" + kCutHead + "... 下载",
     {Cut(kCutLink, kByEllipsis, "…"),
      Cut({"qqdl://" + kCutHead, 1, 43, &QQXuanfeng}, kByEllipsis, "...")}},
    {"CutShortByAGbkEllipsis",
     "qqdl://" + kCutHead + "\xA1\xAD",
     {Cut(kCutLink, kByEllipsis, "\xA1\xAD")}},
    {"CutByALineBreak",
     "qqdl://" + kCutHead + "\r\n" + kCutTail,
     {Cut(kCutLink, kByLineBreak, "\r\n")}},
    // A qqdl link carries no wrapper to tell a wrap from a line of text.
    {"QqdlBeforeALineOfLetters",
     "qqdl://YWJj\nPassword: abcd",
     {Cut({"qqdl://YWJj", 1, 1, &QQXuanfeng}, kByLineBreak, "\n")}},
    // Nor a space within it from a word after it.
    {"CutByASpace", "qqdl://" + kCutHead + " " + kCutTail, {Cut(kCutLink, kByCharacter, " ")}},
    {"CutBySpacesAndTabs",
     "<p>qqdl://" + kCutHead + "\t \t" + kCutTail + "</p>",
     {Cut({"qqdl://" + kCutHead, 1, 4, &QQXuanfeng}, kByCharacter, "\t")}},
    {"QqdlBeforeAWordOfLetters",
     "see qqdl://YWJj now",
     {Cut({"qqdl://YWJj", 1, 5, &QQXuanfeng}, kByCharacter, " ")}},
    {"ThunderCutByASpaceBeforeItsWrapperIsWhole",
     "thunder://QUFhYm NaWg== Flashget://W0ZMQVNIR0VUXWFi Y1tGTEFTSEdFVF0=",
     {Cut({"thunder://QUFhYm", 1, 1, &Thunder}, kByCharacter, " "),
      Cut({"Flashget://W0ZMQVNIR0VUXWFi", 1, 25, &FlashGet}, kByCharacter, " ")}},
    {"ThunderWholeBeforeAWord",
     "thunder://QUFhYmNaWg== abc Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=\tabc",
     {{"thunder://QUFhYmNaWg==", 1, 1, &Thunder},
      {"Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=", 1, 28, &FlashGet}}},
    {"JoinedWholeBeforeAWord",
     kWrappedThunder + " abc",
     {Joined({kWrappedThunder, 1, 1, &Thunder})}},
    {"JoinedCutByASpace",
     kThunderFirstLine + "\nc2V0dXAu ZXhlWlo=",
     {Cut({kThunderFirstLine, 1, 1, &Thunder}, kByLineBreak, "\n")}},

    // What ends a link whole, whatever an invisible character before it.
    {"InvisibleThenSpace", "qqdl://YWJj\u200B 提取码", {{"qqdl://YWJj", 1, 1, &QQXuanfeng}}},
    // Before what cuts, the first invisible character is what cuts.
    {"InvisibleThenWhatCuts",
     "qqdl://YWJj\u200B abc qqdl://YWJj\u200B!abc",
     {Cut({"qqdl://YWJj", 1, 1, &QQXuanfeng}, kByCharacter, "\u200B"),
      Cut({"qqdl://YWJj", 1, 20, &QQXuanfeng}, kByCharacter, "\u200B")}},
    {"InvisibleThenALineBreakJoinsNothing",
     kThunderFirstLine + "\u200B\nc2V0dXAuZXhlWlo= thunder://QUFhYmNaWg==\u200B\nabc",
     {Cut({kThunderFirstLine, 1, 1, &Thunder}, kByCharacter, "\u200B"),
      {"thunder://QUFhYmNaWg==", 2, 18, &Thunder}}},
    // A space before text, the next link or nothing ends a link whole; what
    // lies beyond the bytes a run's end is judged on counts for nothing.
    {"SpaceBeforeTextOrTheNextLink",
     "链接：qqdl://YWJj 提取码：abcd qqdl://YWJj http://x qqdl://YWJj\t（复制） qqdl://YWJj "
     "qqdl://YWJj" +
         std::string(100, ' ') + "abc",
     {{"qqdl://YWJj", 1, 10, &QQXuanfeng},
      {"qqdl://YWJj", 1, 39, &QQXuanfeng},
      {"qqdl://YWJj", 1, 60, &QQXuanfeng},
      {"qqdl://YWJj", 1, 85, &QQXuanfeng},
      {"qqdl://YWJj", 1, 97, &QQXuanfeng}}},
    {"InvisibleThenTheNextLink",
     "qqdl://YWJj\u200Bqqdl://YWJj&shy;http://x",
     {{"qqdl://YWJj", 1, 1, &QQXuanfeng}, {"qqdl://YWJj", 1, 15, &QQXuanfeng}}},
    {"InvisibleThenAQuote", "\"qqdl://YWJj\u200B\"", {{"qqdl://YWJj", 1, 2, &QQXuanfeng}}},
    {"PunctuationBeforeNoBase64",
     "qqdl://YWJj! qqdl://YWJj?\nqqdl://YWJj:) qqdl://YWJj*",
     {{"qqdl://YWJj", 1, 1, &QQXuanfeng},
      {"qqdl://YWJj", 1, 14, &QQXuanfeng},
      {"qqdl://YWJj", 2, 1, &QQXuanfeng},
      {"qqdl://YWJj", 2, 15, &QQXuanfeng}}},
    {"FullWidthFormsEndIt",
     "qqdl://YWJj，abc qqdl://YWJj\xA3\xAC"
     "abc",
     {{"qqdl://YWJj", 1, 1, &QQXuanfeng}, {"qqdl://YWJj", 1, 19, &QQXuanfeng}}},
    {"LineBreakBeforeTheNextLinkOrText",
     "qqdl://YWJj\nhttp://example.com/\nqqdl://YWJj\r\n提取码",
     {{"qqdl://YWJj", 1, 1, &QQXuanfeng}, {"qqdl://YWJj", 3, 1, &QQXuanfeng}}},
    // Nothing after a site tag changes the address.
    {"AnythingAfterASiteTag", "Flashget://QQ==&ab!cd", {{"Flashget://QQ==&ab", 1, 1, &FlashGet}}},

    // A Thunder or FlashGet link that a mail program wrapped is joined when
    // the join makes its wrapper whole.
    {"ThunderWrapJoined",
     "see\n" + kWrappedThunder + "\n",
     {Joined({kWrappedThunder, 2, 1, &Thunder})}},
    {"ThunderWrappedOverThreeLines",
     kThreeLineThunder,
     {Joined({kThreeLineThunder, 1, 1, &Thunder})}},
    {"FlashGetWrapJoined", kWrappedFlashGet, {Joined({kWrappedFlashGet, 1, 1, &FlashGet})}},
    {"ThunderWholeBeforeALineOfLetters",
     "thunder://QUFhYmNaWg==\nabc",
     {{"thunder://QUFhYmNaWg==", 1, 1, &Thunder}}},
    {"ThunderWrapThatNoJoinMakesWhole",
     kThunderFirstLine + "\nabc def",
     {Cut({kThunderFirstLine, 1, 1, &Thunder}, kByLineBreak, "\n")}},
};

}  // namespace cases

namespace {

using cases::BoundaryCase;
using cases::kBoundaryCases;

// The finder's vector loops and the ordinary ones, held to the same tables.
class LinkFinderAtLevel : public AtVectorLevel {};
// Each TEST_P of this fixture runs once for every value in kVectorLevels, with LevelName naming
// the runs.
INSTANTIATE_TEST_SUITE_P(Levels, LinkFinderAtLevel, testing::ValuesIn(kVectorLevels), LevelName);

TEST_P(LinkFinderAtLevel, EndsEachLinkWhereItsCharactersEnd) {
  // EXPECT lets the rows after a failing one run as well, and the row's name tells them apart.
  for (const BoundaryCase& row : kBoundaryCases) {
    EXPECT_EQ(Find(row.text), row.links) << row.name;
  }
}

TEST_P(LinkFinderAtLevel, FindsTheSameLinksWhereverTheTextIsCut) {
  std::string all;
  std::vector<FoundLink> expected;
  // The LF starts each row on a new line. It also puts the next row's text behind a row's last
  // link, and a line break before letters can count as a cut, so the links expected are those of
  // one pass over the whole, not the rows' own lists.
  for (const BoundaryCase& row : kBoundaryCases) all += row.text + "\n";
  expected = Find(all);
  // Two empty lists would be equal, so the reference must hold links before anything is compared
  // with it.
  ASSERT_GT(expected.size(), 30u);
  // Runs from 0 to all.size() inclusive, so that an empty first piece and an empty last one are
  // tried as well.
  for (std::size_t cut = 0; cut <= all.size(); ++cut) {
    ASSERT_EQ(FindInPieces(all, {cut}), expected) << "cut at " << cut;
  }
  std::vector<std::size_t> everyByte;
  // With one byte per piece, a prefix, an entity such as "&#8203;" and the bytes that decide how a
  // link ends all have to be carried from one Feed to the next.
  for (std::size_t cut = 1; cut < all.size(); ++cut) everyByte.push_back(cut);
  EXPECT_EQ(FindInPieces(all, everyByte), expected);
}

TEST(LinkFinder, HoldsALinkLongerThanAnyPiece) {
  const std::string payload(kLongestLink - 7, 'A');
  std::vector<std::size_t> cuts;
  // The link is spread over many calls of Feed. The step is odd, so the cuts do not line up with
  // blocks of a power of two.
  for (std::size_t cut = 1000; cut < payload.size(); cut += 4093) cuts.push_back(cut);
  const std::vector<FoundLink> links = FindInPieces("see qqdl://" + payload + "\n", cuts);
  // Asserted first, as links[0] is read next.
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], (FoundLink{"qqdl://" + payload, 1, 5, &QQXuanfeng}));
}

TEST(LinkFinder, ReportsALinkLongerThanItReadsWithoutHoldingIt) {
  // With its prefix the link is now 7 characters longer than kLongestLink.
  const std::string payload(kLongestLink, 'A');
  std::vector<std::size_t> cuts;
  for (std::size_t cut = 1000; cut < payload.size(); cut += 4093) cuts.push_back(cut);
  const std::vector<FoundLink> links =
      FindInPieces("\nsee qqdl://" + payload + " qqdl://YWJj", cuts);
  ASSERT_EQ(links.size(), 2u);
  // Only the prefix is kept as the text of a link too long, and the last value is tooLong. Line
  // and column are still those of its start.
  EXPECT_EQ(links[0], (FoundLink{"qqdl://", 2, 5, &QQXuanfeng, true}));
  // The column counts the run's bytes although they were not held: 4 for "see ", 7 for the prefix,
  // the payload and a space come before, so the link is at 13 plus the payload's size.
  EXPECT_EQ(links[1], (FoundLink{"qqdl://YWJj", 2, 13 + payload.size(), &QQXuanfeng}));
}

TEST(LinkFinder, StartsTheLinkWhoseNameEndsALinkTooLongToHold) {
  // The letters of "thunder" could all belong to a Base64 payload, so until the colon comes they
  // look like more of the run. The finder must then start a link back at the "t", at column 8 plus
  // the payload's size, although it does not hold the run.
  const std::string payload(kLongestLink, 'A');
  EXPECT_EQ(Find("qqdl://" + payload + "thunder://QUFh"),
            (std::vector<FoundLink>{{"qqdl://", 1, 1, &QQXuanfeng, true},
                                    {"thunder://QUFh", 1, 8 + payload.size(), &Thunder}}));
}

// Holds the chunked search to the same table as the finder, with Find as the reference. The
// targets are tried one at a time and then all at once, as each further cut is another place where
// a line count or a link could be lost.
TEST(LinkFinder, FindsTheSameLinksInChunksCutAnywhere) {
  std::string all;
  for (const BoundaryCase& row : kBoundaryCases) all += row.text + "\n";
  const std::vector<FoundLink> whole = Find(all);
  for (std::size_t target = 1; target < all.size(); ++target) {
    ASSERT_EQ(FindInChunks(all, {target}), whole) << "cut at " << target;
  }
  std::vector<std::size_t> everyByte;
  for (std::size_t target = 1; target < all.size(); ++target) everyByte.push_back(target);
  EXPECT_EQ(FindInChunks(all, everyByte), whole);
}

TEST(LinkFinder, CountsLinesAcrossPieces) {
  std::string text;
  for (int line = 0; line < 1000; ++line) text += "x\r\n";
  text += "abc qqdl://YWJj";
  std::vector<std::size_t> cuts;
  for (std::size_t cut = 7; cut < text.size(); cut += 7) cuts.push_back(cut);
  EXPECT_EQ(FindInPieces(text, cuts),
            (std::vector<FoundLink>{{"qqdl://YWJj", 1001, 5, &QQXuanfeng}}));
}

TEST(IsOneLink, TakesALinkAloneAndLeavesTextWithLinksToTheFinder) {
  const std::pair<std::string, bool> cases[] = {
      {"thunder://QUFhYmNaWg==", true},
      {" \tTHUNDER://QUFhYmNaWg\r\n", true},
      {"\u3000thunder://QUFhYmNaWg==\u200B", true},
      {"thunderXYZQUFhYmNaWg==", true},
      {"thunder://", true},
      {"thunder", true},
      {"qqdl://", true},
      {"flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&amp;1926", true},
      {"thunder%3A%2F%2FQUFhYmNaWg%3D%3D", true},
      {"thunder:\\/\\/QUFhYmNaWg==", true},
      {"qqdl://Pj4-Pz8_", true},
      {"下载地址：thunder://QUFhYmNaWg== （复制到迅雷）", false},
      {"链接：qqdl://YWJj 提取码：abcd", false},
      {"thunder://QUFhYmNaWg==\nqqdl://YWJj", false},
      {"qqdl://YWJj qqdl://YWJj", false},
      {"thunder://QUFhqqdl://YWJj", false},
      {"qqdl://YWJj。", false},
      {"thunder://QUFhYmNa\r\nWg==", false},
      {"qqdl://YW\u200BJj", false},
      {"qqdl://YW Jj", false},
      {"thunder://QUFhYmNaWg== abc", false},
      {"Flashget://QQ==&ab=c", false},
      {"http://example.com/a.zip", false},
      // The check text and what a run holds, as the design's links are read.
      {"thunderXYZ", true},
      {"thunder:/QUFh", false},
      {"", false},
  };
  for (const auto& [text, one] : cases) EXPECT_EQ(IsOneLink(text), one) << text;
}

// found and room belong to the caller, so both outlive the decoded links returned, and found can
// be decoded again with another scheme. A null asked means that no scheme was asked for. One room
// serves all the links in turn.
std::vector<DecodedLink> DecodeFound(std::string_view text, const LinkScheme* asked,
                                     std::vector<FoundLink>& found, LinkRoom& room) {
  found = Find(text);
  std::vector<DecodedLink> decoded;
  for (const FoundLink& link : found) decoded.push_back(DecodeFoundLink(link, asked, room));
  return decoded;
}

TEST(DecodeFoundLink, RefusesACutLinkAndSaysWhereItIsCut) {
  std::vector<FoundLink> found;
  LinkRoom room;
  const std::vector<DecodedLink> decoded =
      DecodeFound("qqdl://" + cases::kCutHead + "\u200B" + cases::kCutTail, nullptr, found, room);
  ASSERT_EQ(decoded.size(), 1u);
  EXPECT_EQ(decoded[0].status, LinkDecodeStatus::BadPayload);
  EXPECT_EQ(decoded[0].address, "");
  EXPECT_EQ(decoded[0].link, "qqdl://" + cases::kCutHead);
  // 7 characters of prefix and 27 of payload come before, so the character that cuts is the 35th.
  EXPECT_EQ(DetailText(decoded[0].detail), "链接在第 35 个字符处被 U+200B 截断");
}

TEST(DecodeFoundLink, ReadsAWrappedLinkWithoutItsLineBreaks) {
  std::vector<FoundLink> found;
  LinkRoom room;
  // The LF between the two links must not be taken for one more wrap: the Thunder link's wrapper
  // is whole by then.
  const std::vector<DecodedLink> decoded =
      DecodeFound(cases::kWrappedThunder + "\n" + cases::kWrappedFlashGet, nullptr, found, room);
  ASSERT_EQ(decoded.size(), 2u);
  for (const FoundLink& each : found) {
    // Each link is decoded again and checked at once, before room serves the next.
    const DecodedLink link = DecodeFoundLink(each, nullptr, room);
    EXPECT_EQ(link.status, LinkDecodeStatus::Decoded);
    // The line breaks are part of the found text, as the table's joined rows show, and must be
    // gone from the decoded link.
    EXPECT_EQ(link.link.find_first_of("\r\n"), std::string_view::npos) << link.link;
    EXPECT_EQ(link.address, "http://dl.example.com/setup.exe");
  }
}

TEST(DecodeFoundLink, DecodesTheLinksOfTheSchemeAskedForAndNamesTheOthers) {
  std::vector<FoundLink> found;
  LinkRoom room;
  const std::vector<DecodedLink> decoded =
      DecodeFound("thunder://QUFhYmNaWg== qqdl://YWJj", &Thunder, found, room);
  ASSERT_EQ(decoded.size(), 2u);
  EXPECT_EQ(decoded[0].status, LinkDecodeStatus::Decoded);
  EXPECT_EQ(decoded[1].status, LinkDecodeStatus::WrongScheme);
  // The message is that of the scheme asked for, Thunder, while the detail names the scheme that
  // the link has.
  EXPECT_EQ(decoded[1].message, Thunder.wrongSchemeMessage);
  EXPECT_EQ(DetailText(decoded[1].detail), "这是 QQ旋风 链接");
  // The link refused above decodes once no scheme is asked for: "YWJj" is "abc".
  EXPECT_EQ(DecodeFoundLink(found[1], nullptr, room).address, "abc");
  // Built by hand in the form in which the finder reports such a link, prefix only, so no text of
  // that length is needed.
  const FoundLink tooLong{"qqdl://", 1, 1, &QQXuanfeng, true};
  EXPECT_EQ(DecodeFoundLink(tooLong, nullptr, room).detail.kind, FailureDetail::Kind::TooLong);
}

// `text` as UTF-16 of the byte order asked for.
std::string Utf16(std::u16string_view text, bool littleEndian) {
  std::string units;
  // Units are written as they come, with no check of surrogates, which lets a test below build
  // text with an unpaired one. U+4E2D gives 2D 4E in little endian and 4E 2D in big endian.
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    units += littleEndian ? std::string{low, high} : std::string{high, low};
  }
  return units;
}

// For ASCII only: each char is widened to one unit, and a byte of 0x80 or more would become a
// wrong unit where char is signed. Plain string literals choose this overload, u"" literals the
// one above.
std::string Utf16(std::string_view ascii, bool littleEndian) {
  return Utf16(std::u16string(ascii.begin(), ascii.end()), littleEndian);
}

// piece must not be 0, or the loop would never advance. The last piece may be shorter, as substr
// stops at the end.
std::vector<FoundLink> ScanInPieces(std::string_view bytes, std::size_t piece) {
  std::vector<FoundLink> links;
  LinkScanner scanner([&links](const FoundLink& link) { links.push_back(link); });
  for (std::size_t at = 0; at < bytes.size(); at += piece) scanner.Feed(bytes.substr(at, piece));
  scanner.Finish();
  return links;
}

TEST(LinkScanner, ReadsUtf16AndCountsTheFilesBytes) {
  const std::string text = "x qqdl://YWJj\n\"thunder://QUFh\"";
  const std::vector<FoundLink> inBytes = {{"qqdl://YWJj", 1, 3, &QQXuanfeng},
                                          {"thunder://QUFh", 2, 2, &Thunder}};
  // In UTF-16 the columns count bytes of the file: "x " takes 4, so the link is at 5, and the
  // quote takes 2, so the next is at 3. The text of a link still comes back with one byte for each
  // character.
  const std::vector<FoundLink> inUnits = {{"qqdl://YWJj", 1, 5, &QQXuanfeng},
                                          {"thunder://QUFh", 2, 3, &Thunder}};
  // The mark counts as the unit it is.
  const std::vector<FoundLink> afterMark = {{"qqdl://YWJj", 1, 7, &QQXuanfeng},
                                            {"thunder://QUFh", 2, 3, &Thunder}};
  // The UTF-8 mark is 3 bytes, so the first link moves from column 3 to 6. In MarkAndChinese 2
  // bytes of mark, 22 of link and 2 of Chinese come before column 27. In NotQuiteUtf16 byte 5, the
  // high half of the third unit, is not zero; the text is then read as bytes, where the zeros
  // between the letters leave no link.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<FoundLink> links;
  } cases[] = {
      {"Utf8", text, inBytes},
      {"Utf8WithMark", "\xEF\xBB\xBF" + text, {{"qqdl://YWJj", 1, 6, &QQXuanfeng}, inBytes[1]}},
      {"LittleEndian", Utf16(text, true), inUnits},
      {"BigEndian", Utf16(text, false), inUnits},
      {"LittleEndianWithMark", "\xFF\xFE" + Utf16(text, true), afterMark},
      {"BigEndianWithMark", "\xFE\xFF" + Utf16(text, false), afterMark},
      // Chinese around the links, after a mark: those units end a link.
      {"MarkAndChinese",
       "\xFF\xFE" + Utf16("qqdl://YWJj", true) + "\x7E\x4E" + Utf16("qqdl://YWJj", true),
       {{"qqdl://YWJj", 1, 3, &QQXuanfeng}, {"qqdl://YWJj", 1, 27, &QQXuanfeng}}},
      // A zero in every other byte but one: bytes.
      {"NotQuiteUtf16", Utf16("qqdl://YWJj", true).replace(5, 1, "x"), {}},
  };
  for (const auto& c : cases) {
    // Pieces of 1 and 3 bytes split units and marks between calls of Feed, and the last size gives
    // all the bytes in one call.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, c.bytes.size() + 1}) {
      EXPECT_EQ(ScanInPieces(c.bytes, piece), c.links) << c.name << " in pieces of " << piece;
    }
  }
}

TEST(LinkScanner, DecidesOnTheFirstFourKibibytes) {
  // ASCII alone in UTF-16 for 4 KiB, then a link after a Chinese character.
  const std::string bytes =
      Utf16(std::string(2048, ' '), true) + "\x7E\x4E" + Utf16("qqdl://YWJj", true);
  // The 2048 spaces fill 4096 bytes, and the Chinese character comes just after, so the link is at
  // 4099. 4096 is no multiple of 1000, so the point of decision falls inside a piece.
  EXPECT_EQ(ScanInPieces(bytes, 1000),
            (std::vector<FoundLink>{{"qqdl://YWJj", 1, 4099, &QQXuanfeng}}));
  // Zeros at both parities are no UTF-16: a NUL-padded record.
  const std::string padded = std::string(100, '\0') + std::string(5000, 'x') + " qqdl://YWJj";
  // 100 zeros, 5000 letters and a space come before the link, which puts it at column 5102.
  EXPECT_EQ(ScanInPieces(padded, 1000),
            (std::vector<FoundLink>{{"qqdl://YWJj", 1, 5102, &QQXuanfeng}}));
}

TEST(LinkScanner, ReadsUtf16WithoutAMarkThatIsMostlyChinese) {
  // A chat saved as UTF-16: its ASCII gives zeros at one parity only, and few.
  std::u16string chat;
  // The only ASCII in a line is its CR LF, so a line of 22 units, 44 bytes, has two zero bytes.
  // The first 4 KiB then hold about 93 lines and 186 zeros, far fewer than the half that ASCII
  // text gives.
  for (int line = 0; line < 200; ++line) chat += u"小明：这个好用，试试看吧，很快就下载好了\r\n";
  chat += u"链接：qqdl://YWJj（复制）";
  const std::vector<FoundLink> links = {{"qqdl://YWJj", 201, 7, &QQXuanfeng}};
  // 777 is odd, so every other cut falls inside a unit.
  EXPECT_EQ(ScanInPieces(Utf16(chat, true), 777), links);
  EXPECT_EQ(ScanInPieces(Utf16(chat, false), 777), links);
  // Not UTF-16: fewer than eight zeros; zeros at both parities; a surrogate unpaired.
  const std::string fewZeros =
      std::string(4000, 'x') + std::string("\0x\0x\0x\0", 7) + " qqdl://YWJj";
  // The four zeros all lie at even offsets, so it is their number that rules out UTF-16, and the
  // link is found in the bytes.
  EXPECT_EQ(ScanInPieces(fewZeros, 4096).size(), 1u);
  std::u16string unpaired = chat;
  // The high surrogate goes before an ordinary unit, so no low one follows it. The text is then
  // read as bytes, and the zeros between the link's letters leave nothing to find.
  unpaired.insert(10, 1, u'\xD800');
  EXPECT_EQ(ScanInPieces(Utf16(unpaired, true), 777), std::vector<FoundLink>{});
}

TEST(LinkScanner, TellsACutLinkInUtf16) {
  // The payload is the same 27 characters as kCutHead, so here too it would decode to a wrong
  // address if the cut went unnoticed.
  const std::u16string head = u"链接：qqdl://aHR0cDovL2RsLmV4YW1wbGUuY29";
  // The column is 9 after 2 bytes of mark and 6 of Chinese. cutBy is empty because for U+200B,
  // U+E0001 and 中 the cut is reported without the character that made it; the rows with a space
  // and an ellipsis do expect it.
  const FoundLink cut = cases::Cut({"qqdl://aHR0cDovL2RsLmV4YW1wbGUuY29", 1, 9, &QQXuanfeng},
                                   FailureDetail::Kind::CutByCharacter, "");
  // The array hides the namespace of the same name, yet cases::Cut works in its rows, as variables
  // are passed over when the name before :: is looked up. A space before Chinese and a "。" end the
  // link whole, even with Base64 letters further on.
  const struct {
    const char* name;
    std::u16string text;
    std::vector<FoundLink> links;
  } cases[] = {
      {"ZeroWidthSpace", head + u"\u200BtL3NldHVwLmV4ZQ==", {cut}},
      {"TagCharacter", head + u"\U000E0001tL3NldHVwLmV4ZQ==", {cut}},
      {"Ellipsis", head + u"…", {cases::Cut(cut, FailureDetail::Kind::CutByEllipsis, "…")}},
      {"ChineseBeforeLetters", head + u"中tL3NldHVwLmV4ZQ==", {cut}},
      {"Space",
       head + u" tL3NldHVwLmV4ZQ==",
       {cases::Cut(cut, FailureDetail::Kind::CutByCharacter, " ")}},
      {"SpaceBeforeChinese",
       head + u" 中tL3NldHVwLmV4ZQ==",
       {{"qqdl://aHR0cDovL2RsLmV4YW1wbGUuY29", 1, 9, &QQXuanfeng}}},
      {"EndingPunctuation",
       head + u"。tL3NldHVwLmV4ZQ==",
       {{"qqdl://aHR0cDovL2RsLmV4YW1wbGUuY29", 1, 9, &QQXuanfeng}}},
  };
  for (const auto& c : cases) {
    // Pieces of 5 bytes split units: the cut at 75 goes through the link's last letter, which
    // takes bytes 74 and 75, so half of it waits for the next Feed.
    EXPECT_EQ(ScanInPieces("\xFF\xFE" + Utf16(c.text, true), 5), c.links) << c.name;
  }
}

}  // namespace
}  // namespace linkcoder
