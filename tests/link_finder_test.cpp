#include <gtest/gtest.h>
#include <linkcoder/LinkFinder.h>
#include <linkcoder/LinkScanner.h>
#include <linkcoder/link_schemes.h>

#include <ostream>
#include <string>
#include <vector>

#include "CaseTables.h"
#include "ChunkedFinding.h"

namespace linkcoder {

void PrintTo(const FoundLink& link, std::ostream* out) {
  *out << "{\"" << link.text << "\", " << link.line << ", " << link.column << ", "
       << (link.scheme != nullptr ? link.scheme->name : "no scheme") << "}";
}

namespace {

using namespace std::string_literals;

std::vector<FoundLink> FindInPieces(std::string_view text, const std::vector<std::size_t>& cuts) {
  std::vector<FoundLink> links;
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

std::vector<FoundLink> Find(std::string_view text) { return FindInPieces(text, {}); }

}  // namespace

namespace cases {

using namespace std::string_literals;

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
    {"AnyOtherEscapeEndsTheLink",
     "qqdl://YWJj%41 qqdl://YWJj%3",
     {{"qqdl://YWJj", 1, 1, &QQXuanfeng}, {"qqdl://YWJj", 1, 16, &QQXuanfeng}}},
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
};

}  // namespace cases

namespace {

using cases::BoundaryCase;
using cases::kBoundaryCases;

TEST(LinkFinder, EndsEachLinkWhereItsCharactersEnd) {
  for (const BoundaryCase& row : kBoundaryCases) {
    EXPECT_EQ(Find(row.text), row.links) << row.name;
  }
}

TEST(LinkFinder, FindsTheSameLinksWhereverTheTextIsCut) {
  std::string all;
  std::vector<FoundLink> expected;
  for (const BoundaryCase& row : kBoundaryCases) all += row.text + "\n";
  expected = Find(all);
  ASSERT_GT(expected.size(), 30u);
  for (std::size_t cut = 0; cut <= all.size(); ++cut) {
    ASSERT_EQ(FindInPieces(all, {cut}), expected) << "cut at " << cut;
  }
  std::vector<std::size_t> everyByte;
  for (std::size_t cut = 1; cut < all.size(); ++cut) everyByte.push_back(cut);
  EXPECT_EQ(FindInPieces(all, everyByte), expected);
}

TEST(LinkFinder, HoldsALinkLongerThanAnyPiece) {
  const std::string payload(kLongestLink - 7, 'A');
  std::vector<std::size_t> cuts;
  for (std::size_t cut = 1000; cut < payload.size(); cut += 4093) cuts.push_back(cut);
  const std::vector<FoundLink> links = FindInPieces("see qqdl://" + payload + "\n", cuts);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], (FoundLink{"qqdl://" + payload, 1, 5, &QQXuanfeng}));
}

TEST(LinkFinder, ReportsALinkLongerThanItReadsWithoutHoldingIt) {
  const std::string payload(kLongestLink, 'A');
  std::vector<std::size_t> cuts;
  for (std::size_t cut = 1000; cut < payload.size(); cut += 4093) cuts.push_back(cut);
  const std::vector<FoundLink> links =
      FindInPieces("\nsee qqdl://" + payload + " qqdl://YWJj", cuts);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0], (FoundLink{"qqdl://", 2, 5, &QQXuanfeng, true}));
  EXPECT_EQ(links[1], (FoundLink{"qqdl://YWJj", 2, 13 + payload.size(), &QQXuanfeng}));
}

TEST(LinkFinder, StartsTheLinkWhoseNameEndsALinkTooLongToHold) {
  const std::string payload(kLongestLink, 'A');
  EXPECT_EQ(Find("qqdl://" + payload + "thunder://QUFh"),
            (std::vector<FoundLink>{{"qqdl://", 1, 1, &QQXuanfeng, true},
                                    {"thunder://QUFh", 1, 8 + payload.size(), &Thunder}}));
}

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

// `text` as UTF-16 of the byte order asked for, each character ASCII.
std::string Utf16(std::string_view text, bool littleEndian) {
  std::string units;
  for (const char c : text) {
    units += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return units;
}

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
  const std::vector<FoundLink> inUnits = {{"qqdl://YWJj", 1, 5, &QQXuanfeng},
                                          {"thunder://QUFh", 2, 3, &Thunder}};
  // The mark counts as the unit it is.
  const std::vector<FoundLink> afterMark = {{"qqdl://YWJj", 1, 7, &QQXuanfeng},
                                            {"thunder://QUFh", 2, 3, &Thunder}};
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
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, c.bytes.size() + 1}) {
      EXPECT_EQ(ScanInPieces(c.bytes, piece), c.links) << c.name << " in pieces of " << piece;
    }
  }
}

TEST(LinkScanner, DecidesOnTheFirstFourKibibytes) {
  // ASCII alone in UTF-16 for 4 KiB, then a link after a Chinese character.
  const std::string bytes =
      Utf16(std::string(2048, ' '), true) + "\x7E\x4E" + Utf16("qqdl://YWJj", true);
  EXPECT_EQ(ScanInPieces(bytes, 1000),
            (std::vector<FoundLink>{{"qqdl://YWJj", 1, 4099, &QQXuanfeng}}));
  // Zeros that stop short of 4 KiB are no UTF-16: a NUL-padded record.
  const std::string padded =
      Utf16(std::string(100, ' '), true) + std::string(5000, 'x') + " qqdl://YWJj";
  EXPECT_EQ(ScanInPieces(padded, 1000),
            (std::vector<FoundLink>{{"qqdl://YWJj", 1, 5202, &QQXuanfeng}}));
}

}  // namespace
}  // namespace linkcoder
