// The one scan call: what it gives for each link of a text, the same however
// the text comes, and the one list of addresses a downloader follows.
#include <gtest/gtest.h>
#include <linkcoder/CodePage.h>
#include <linkcoder/Downloads.h>
#include <linkcoder/FileName.h>
#include <linkcoder/LinkFailure.h>
#include <linkcoder/PageNames.h>
#include <linkcoder/Percent.h>
#include <linkcoder/TextScan.h>
#include <linkcoder/link_schemes.h>

#include <ostream>
#include <string>
#include <vector>

#include "CaseTables.h"

namespace linkcoder::cases {
namespace {

// Turns a UTF-8 literal into the code page 936 bytes that a link on such a page would carry. "女"
// becomes the two bytes C5 AE, which are also valid UTF-8 for "Ů".
std::string Gbk(std::string_view text) { return AddressToBytes(text, Charset::Cp936).data; }

}  // namespace

// Each case pairs the addresses of one page, in order, with the file names expected when they are
// read together. The bytes D0 B4 D0 BE are "до" in UTF-8 and "写芯" in code page 936, so only the
// rest of the page can settle them. "功夫" is B9 A6 B7 F2, which is no UTF-8, while "Москва" counts
// as a confident UTF-8 name; a page holding both settles nothing.
const std::vector<PageCase> kPageCases = {
    // Read alone, the first would be "PSŮ.zip" and the second "写芯.zip".
    {"CodePage936PageTurnsANameThatLooksLikeUtf8",
     {{Gbk("http://a.cn/PS女.zip"), "PS女.zip"}, {Gbk("http://a.cn/功夫.rmvb"), "功夫.rmvb"}}},
    {"Utf8PageTurnsAShortWord",
     {{"http://a.cn/до.zip", "до.zip"}, {"http://a.cn/Москва.zip", "Москва.zip"}}},
    {"NamesEscapedInTheAddressVoteToo",
     {{"http://a.cn/PS%C5%AE.zip", "PS女.zip"}, {"http://a.cn/%B9%A6%B7%F2.rmvb", "功夫.rmvb"}}},
    {"PageWhoseConfidentNamesDisagreeKeepsEachReading",
     {{"http://a.cn/до.zip", "写芯.zip"},
      {Gbk("http://a.cn/功夫.rmvb"), "功夫.rmvb"},
      {"http://a.cn/Москва.zip", "Москва.zip"}}},
    {"PageWithoutConfidentNamesKeepsEachReading",
     {{"http://a.cn/до.zip", "写芯.zip"},
      {Gbk("http://a.cn/PS女.zip"), "PSŮ.zip"},
      {"http://a.cn/a.zip", "a.zip"}}},
};

}  // namespace linkcoder::cases

namespace linkcoder {
namespace {

using cases::kPageCases;
using cases::PageCase;

// What the sink is handed, kept past its call.
struct Scanned {
  std::uint64_t line;
  std::uint64_t column;
  std::string found;
  std::string scheme;
  ScanStatus status;
  LinkDecodeStatus decodeStatus;
  // The members from here on have defaults, so an expected failure may stop after its detail and
  // still demands an empty address, file name and download.
  FailureDetail::Kind detail = FailureDetail::Kind::None;
  std::string address = {};
  std::string fileName = {};
  std::string download = {};  // the scheme a downloader follows it by, or ""

  bool operator==(const Scanned&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Scanned. The found text is cut at 60 bytes: two links that differ only after that print alike.
void PrintTo(const Scanned& link, std::ostream* out) {
  *out << "{" << link.line << ", " << link.column << ", \"" << link.found.substr(0, 60) << "\", "
       << link.scheme << ", status " << static_cast<int>(link.status) << "/"
       << static_cast<int>(link.decodeStatus) << "/" << NameOf(link.detail) << ", \""
       << link.address << "\", \"" << link.fileName << "\", " << link.download << "}";
}

// Copies each text into a string of its own, as the results outlive the sink call. The values
// follow the order of Scanned's members. A null download becomes "", so that the tables can
// compare it as text.
Scanned Kept(const ScannedLink& link) {
  return {link.line,
          link.column,
          std::string(link.found),
          std::string(link.scheme->name),
          link.status,
          link.decoded.status,
          link.decoded.detail.kind,
          std::string(link.address),
          std::string(link.fileName),
          link.download != nullptr ? std::string(link.download->name) : ""};
}

std::vector<Scanned> Scan(std::string_view text, const ScanOptions& options = {}) {
  std::vector<Scanned> links;
  // The sink fills the list while ScanText runs, so the list is complete once the call returns.
  ScanText(
      text, [&](const ScannedLink& link) { links.push_back(Kept(link)); }, options);
  return links;
}

std::string Qqdl(std::string_view address) { return EncodeLink(QQXuanfeng, address); }

TEST(ScanText, GivesEachLinkWhereItStandsWhatItCarriesAndWhetherADownloaderFollowsIt) {
  const struct {
    const char* name;
    std::string address;
    std::string download;
  } cases[] = {
      {"Http", "http://example.com/a.zip", "http"},
      {"HttpsInCapitals", "HTTPS://EXAMPLE.COM/A.ZIP", "https"},
      {"Ftp", "ftp://ftp.example.com/pub/a.iso", "ftp"},
      {"Sftp", "sftp://host/a.tar", "sftp"},
      {"Magnet", "magnet:?xt=urn:btih:0123&dn=a.mkv", "magnet"},
      {"Ed2k", "ed2k://|file|a.mp3|1234|0123456789ABCDEF0123456789ABCDEF|/", "ed2k"},
      // What no downloader is handed, whatever the link decodes to.
      {"JavaScript", "javascript:alert(1)", ""},
      {"Data", "data:text/html,<script>alert(1)</script>", ""},
      {"File", "file:///etc/passwd", ""},
      {"Markup", "<a href=\"http://x\">y</a>", ""},
      {"PrefixAlone", "http://", ""},
      {"SpaceBefore", " http://example.com/a", ""},
      {"ControlCharacters", "http://a.cn/x\x1B[2K\xB5\xE7", "http"},
  };
  for (const auto& c : cases) {
    const std::string link = Qqdl(c.address);
    std::string room;
    // "see " takes four columns, so the link starts at column 5, counted from 1; the comma ends it
    // and is not part of what was found. The cases without a download are expected to decode too:
    // whether a link can be read and whether its address is followed are separate answers.
    EXPECT_EQ(Scan("see " + link + ", now"),
              (std::vector<Scanned>{{1, 5, link, "qqdl", ScanStatus::Decoded,
                                     LinkDecodeStatus::Decoded, FailureDetail::Kind::None,
                                     std::string(PrintableAddress(c.address, room)),
                                     FileNameOf(c.address), c.download}}))
        << c.name;
  }
}

TEST(ScanText, SaysWhyALinkGivesNoAddressAndWhatItFoundWhere) {
  using Kind = FailureDetail::Kind;
  constexpr auto kFailed = ScanStatus::Failed;
  constexpr auto kBad = LinkDecodeStatus::BadPayload;
  constexpr auto kWrong = LinkDecodeStatus::WrongScheme;
  const std::string tooLong = "qqdl://" + std::string(kLongestLink, 'A');
  // Cut by a zero-width space: never decoded as the link its first part makes.
  const std::string cut = "qqdl://aHR0cDovL2RsLmV4YW1wbGUuY29\u200BtL2EuemlwCg==";
  EXPECT_EQ(Scan("a\n qqdl://YWJjY thunder://YWJj " + tooLong + " Flashget://QQ== " + cut),
            (std::vector<Scanned>{
                {2, 2, "qqdl://YWJjY", "qqdl", kFailed, kBad, Kind::OneOverGroups},
                {2, 15, "thunder://YWJj", "thunder", kFailed, kWrong, Kind::MissingWrapper},
                {2, 30, "qqdl://", "qqdl", ScanStatus::TooLong, kBad, Kind::TooLong},
                {2, 38 + kLongestLink, "Flashget://QQ==", "flashget", kFailed, kWrong,
                 Kind::MissingWrapper},
                {2, 54 + kLongestLink, "qqdl://aHR0cDovL2RsLmV4YW1wbGUuY29", "qqdl", kFailed, kBad,
                 Kind::CutByCharacter},
            }));
}

TEST(ScanText, LeavesTheFileNamesOutWhenNoneIsAskedFor) {
  const std::vector<Scanned> links =
      Scan(Qqdl("http://example.com/a.zip"), {.encoding = std::nullopt, .fileNames = false});
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].address, "http://example.com/a.zip");
  EXPECT_EQ(links[0].fileName, "");
}

TEST(ScanText, ReadsTheEncodingItIsGiven) {
  // A zero in every other byte, but given as bytes: no UTF-16.
  std::string utf16;
  for (const char c : std::string(" qqdl://YWJj")) utf16 += {c, '\0'};
  // There is no byte order mark, so with no encoding given the scan has to tell UTF-16 from the
  // text itself.
  EXPECT_EQ(Scan(utf16).size(), 1u);
  EXPECT_EQ(Scan(utf16, {.encoding = TextEncoding::Bytes}).size(), 0u);
  EXPECT_EQ(Scan(utf16, {.encoding = TextEncoding::Utf16LittleEndian}).size(), 1u);
}

TEST(TextScan, GivesTheLinksOfTheWholeTextInPiecesAndInChunks) {
  std::string text = "\xFF\xFE";
  // Three of the links decode and "YWJjY" fails, so failures are compared as well. The last link
  // runs to the very end of the text.
  for (const char c : "x " + Qqdl("http://a.cn/1") + "\n<" + Qqdl("ed2k://|file|b|1|2|/") +
                          "> qqdl://YWJjY\n" + Qqdl("javascript:void(0)")) {
    text += {c, '\0'};
  }
  const std::vector<Scanned> whole = Scan(text);
  ASSERT_EQ(whole.size(), 4u);
  // Both sizes are odd, so pieces also end in the middle of a two-byte character; pieces of 1
  // split the byte order mark too.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}}) {
    std::vector<Scanned> links;
    TextScan scan([&](const ScannedLink& link) { links.push_back(Kept(link)); });
    // Each piece is a temporary, gone once Feed returns, so the scan has to keep for itself what
    // it still needs of an unfinished link.
    for (std::size_t at = 0; at < text.size(); at += piece) scan.Feed(text.substr(at, piece));
    // Nothing follows the last link to show its end, so it needs Finish to be handed on.
    scan.Finish();
    EXPECT_EQ(links, whole) << "in pieces of " << piece;
  }
  // Steps of two keep the target between whole characters, starting just behind the byte order
  // mark.
  for (std::size_t target = 2; target < text.size(); target += 2) {
    const std::size_t cut = FindLinkCut(text, target, TextEncoding::Utf16LittleEndian);
    if (cut == std::string_view::npos || cut >= text.size()) continue;
    std::vector<Scanned> links;
    ChunkPlace place;
    for (const auto& [start, end] : {std::pair{std::size_t{0}, cut}, {cut, text.size()}}) {
      // The view runs on to the end of the text, while end - start says how much of it belongs to
      // this chunk.
      const std::string_view chunk = std::string_view(text).substr(start);
      place.Pass(ScanChunk(chunk, end - start, true, TextEncoding::Utf16LittleEndian,
                           [&](const ScannedLink& link) {
                             links.push_back(Kept(link));
                             // Place runs during ScanChunk and Pass only after it has returned. So
                             // the first chunk's links are placed before anything has passed, and
                             // the second's are moved on by what the first chunk covered.
                             place.Place(links.back().line, links.back().column);
                           }));
    }
    EXPECT_EQ(links, whole) << "cut at " << cut;
  }
}

// The links of a page, one a line.
std::string PageText(const PageCase& page) {
  std::string text;
  for (const auto& [address, fileName] : page.links) text += Qqdl(address) + "\n";
  return text;
}

TEST(ScanText, ReadsTheNamesOfAPageTogether) {
  for (const PageCase& page : kPageCases) {
    const std::vector<Scanned> voted = Scan(PageText(page));
    // The same text with the vote off, where each name must come out as FileNameOf gives it for
    // that address alone.
    const std::vector<Scanned> alone =
        Scan(PageText(page), {.encoding = std::nullopt, .fileNames = true, .pageVote = false});
    ASSERT_EQ(voted.size(), page.links.size()) << page.name;
    ASSERT_EQ(alone.size(), page.links.size()) << page.name;
    for (std::size_t i = 0; i < voted.size(); ++i) {
      EXPECT_EQ(voted[i].fileName, page.links[i].second) << page.name << " " << i;
      // However its name is shown, the address stands for the bytes it decoded to.
      EXPECT_EQ(PercentDecoded(voted[i].address), PercentDecoded(page.links[i].first))
          << page.name << " " << i;
      EXPECT_EQ(alone[i].fileName, FileNameOf(page.links[i].first)) << page.name << " " << i;
    }
  }
}

TEST(ScanText, ShowsTheAddressOfANameItsPageTurnsAsThePageReadsIt) {
  const std::string gbk = AddressToBytes("http://a.cn/PS女.zip", Charset::Cp936).data;
  // "功夫" is the confident name here, which turns the ambiguous one before it.
  const std::string text = Qqdl(gbk) + " " + Qqdl(AddressToBytes("功夫", Charset::Cp936).data);
  // As code page 936 the bytes C5 AE are not "Ů", so the address keeps them as escapes. Without
  // the vote they read as UTF-8 and show as that letter.
  EXPECT_EQ(Scan(text).front().address, "http://a.cn/PS%C5%AE.zip");
  EXPECT_EQ(
      Scan(text, {.encoding = std::nullopt, .fileNames = true, .pageVote = false}).front().address,
      "http://a.cn/PSŮ.zip");
}

TEST(TextScan, HandsOnEachLinkOnceItsPageVoteReadsIt) {
  std::vector<Scanned> links;
  TextScan scan([&](const ScannedLink& link) { links.push_back(Kept(link)); },
                {.encoding = TextEncoding::Bytes});
  const auto feed = [&](std::string_view address) {
    // A link is handed on once what follows it shows where it ends.
    scan.Feed(Qqdl(AddressToBytes(address, Charset::Cp936).data) + " .\n");
    // The running total, not the number this call added.
    return links.size();
  };
  // "PSŮ" alone, but a code page 936 page's: it waits, and the links after it.
  EXPECT_EQ(feed("PS女"), 0u);
  // A plain ASCII name has nothing to settle, but links keep their order, so it waits behind the
  // first.
  EXPECT_EQ(feed("a.zip"), 0u);
  // Even a confident name releases nothing yet, as a later one may still disagree.
  EXPECT_EQ(feed("功夫"), 0u);
  // Confident names that disagree: none turns, and all go.
  scan.Feed(Qqdl("Москва") + " .\n");
  EXPECT_EQ(links.size(), 4u);
  EXPECT_EQ(links[0].fileName, "PSŮ");
  // The disagreement is final: this ambiguous name no longer waits and goes out at once as the
  // fifth.
  EXPECT_EQ(feed("PS女"), 5u);
  scan.Finish();
  EXPECT_EQ(links.size(), 5u);
}

TEST(TextScan, HoldsNoMoreLinksForThePageVoteThanItBounds) {
  std::vector<Scanned> links;
  TextScan scan([&](const ScannedLink& link) { links.push_back(Kept(link)); },
                {.encoding = TextEncoding::Bytes});
  scan.Feed(Qqdl(AddressToBytes("PS女", Charset::Cp936).data) + " .\n");
  const std::string ascii = Qqdl("http://example.com/" + std::string(200, 'a'));
  std::size_t held = 0;
  // The ambiguous first link holds back those after it until the bound is reached. The second
  // condition ends the loop if nothing is ever handed on.
  while (links.empty() && held < 2 * kMostWaiting) {
    scan.Feed(ascii + " .\n");
    held += ascii.size();
  }
  // Each ASCII link is 299 bytes: 219 bytes of address make 292 of Base64, and the prefix adds 7.
  // The first link and the separators are not counted in held, hence the leeway of one link either
  // way.
  EXPECT_GE(held, kMostWaiting - ascii.size());
  EXPECT_LE(held, kMostWaiting + ascii.size());
  // Read as the vote stood: no confident name yet.
  ASSERT_FALSE(links.empty());
  EXPECT_EQ(links.front().fileName, "PSŮ");
  // This confident name comes too late for the first link, which has already been handed on.
  scan.Feed(Qqdl(AddressToBytes("功夫", Charset::Cp936).data) + " .\n");
  scan.Finish();
  EXPECT_EQ(links.front().fileName, "PSŮ");
}

TEST(Downloads, FollowsAddressesOfItsSchemesAloneWithSomethingAfterThePrefix) {
  const struct {
    std::string address;
    std::string scheme;  // "" for none
    bool aria2 = false;
    bool browser = false;
  } cases[] = {
      {"http://a", "http", true, true},
      {"HtTp://a", "http", true, true},
      {"https://a", "https", true, true},
      {"ftp://a", "ftp", true, false},
      {"sftp://a", "sftp", true, false},
      {"magnet:?xt=1", "magnet", true, false},
      {"ed2k://|file|a|1|2|/", "ed2k", false, false},
      {"http://", ""},
      {"http:/a", ""},
      {"javascript:alert(1)", ""},
      {"JAVASCRIPT:alert(1)", ""},
      {"data:text/html,x", ""},
      {"file:///etc/passwd", ""},
      {"vbscript:x", ""},
      {"<script>", ""},
      {"", ""},
      {" http://a", ""},
      {"thunder://QUFhYmNaWg==", ""},
  };
  for (const auto& c : cases) {
    const DownloadScheme* scheme = DownloadSchemeOf(c.address);
    EXPECT_EQ(scheme != nullptr ? std::string(scheme->name) : "", c.scheme) << c.address;
    // The two flags are compared only where a scheme was found, so rows expecting none leave them
    // out.
    if (scheme == nullptr) continue;
    EXPECT_EQ(scheme->aria2, c.aria2) << c.address;
    EXPECT_EQ(scheme->browser, c.browser) << c.address;
  }
}

}  // namespace
}  // namespace linkcoder
