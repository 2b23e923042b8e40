// linkcoder-cli scan and convert, run as the built program.
#include <gtest/gtest.h>
#include <linkcoder/CodePage.h>
#include <linkcoder/PageNames.h>
#include <linkcoder/link_schemes.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CliProcess.h"

namespace linkcoder {
namespace {

using nlohmann::json;

// LINKCODER_FIXTURES must be a quoted string, since it is joined to the literal beside it. The
// same path goes to the program as an argument and comes back in its messages and in the "input"
// field, so the tests compare against this exact text.
const std::string kPage = LINKCODER_FIXTURES "/page-gbk.html";
const std::string kChat = LINKCODER_FIXTURES "/chat-utf8.txt";

// The arguments go over as a list with no shell between, so paths with spaces or odd bytes need no
// quoting here.
CliRun Cli(const std::vector<std::string>& arguments, const std::string& input = "") {
  return RunProcess(LINKCODER_CLI, arguments, input);
}

// Runs the program with its standard input redirected from `path`.
CliRun CliFromFile(const std::string& arguments, const std::string& path) {
  // The shell takes the program as $0 and the file as $1, which keeps both whole whatever they
  // contain. `arguments` is pasted into the command unquoted, so the shell splits it, and a caller
  // may write "$1" in it to name the redirected file a second time.
  return RunProcess("/bin/sh", {"-c", "\"$0\" " + arguments + " < \"$1\"", LINKCODER_CLI, path},
                    "");
}

// What the fixtures hold, in order: one row a link.
struct FixtureLink {
  std::string link;  // as found: escapes read
  std::string scheme;
  std::string address;  // as written: bytes that are no UTF-8 text as %XX
  std::string fileName;
  // Counted from 1, and from 1 again in each input.
  int line;
  // Counted from 1 in bytes, not characters: in UTF-16 the fourth character of a line stands at
  // column 7.
  int column;
};

// In the order the page holds them, which the output must keep. In the first row the payload holds
// GBK bytes, so the address shows %XX while the file name is readable text.
const std::vector<FixtureLink> kPageLinks = {
    {"thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vtefTsC5ta3ZaWg==", "thunder",
     "http://dl.example.com/%B5%E7%D3%B0.mkv", "电影.mkv", 4, 23},
    {"Flashget://"
     "W0ZMQVNIR0VUXWh0dHA6Ly9kbC5leGFtcGxlLmNvbS8lRTUlQUQlOTclRTUlQjklOTUuc3J0W0ZMQVNIR0VUXQ==&"
     "1926",
     "flashget", "http://dl.example.com/%E5%AD%97%E5%B9%95.srt", "字幕.srt", 5, 19},
    {"FLASHGET://W0ZMQVNIR0VUXWZ0cDovL2Z0cC5leGFtcGxlLmNvbS9wdWIv6L2v5Lu2LnppcFtGTEFTSEdFVF0=&abc",
     "flashget", "ftp://ftp.example.com/pub/软件.zip", "软件.zip", 5, 144},
    {"qqdl://ZWQyazovL3xmaWxlfOmfs+S5kC5tcDN8MTIzNHwwMTIzNDU2Nzg5QUJDREVGMDEyMzQ1Njc4OUFCQ0RFRnwv",
     "qqdl", "ed2k://|file|音乐.mp3|1234|0123456789ABCDEF0123456789ABCDEF|/", "音乐.mp3", 6, 10},
    {"thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYi5yYXJaWg==", "thunder", "http://example.com/b.rar",
     "b.rar", 7, 41},
    // Its padding stripped, as sites do.
    {"thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg=", "thunder", "http://example.com/a.zip",
     "a.zip", 8, 12},
};
// Cut short by "&nbsp;": what is left lacks the closing "ZZ".
const std::string kPageBrokenLink =
    "line 9, column 4: not a Thunder link: the decoded bytes lack the markers AA…ZZ\n";

const FixtureLink kMoscow = {"thunder://QUFodHRwOi8vZXhhbXBsZS5jb20v0JzQvtGB0LrQstCwLnppcFpa",
                             "thunder",
                             "http://example.com/Москва.zip",
                             "Москва.zip",
                             1,
                             30};
// The row at index 3 repeats the address of row 0, and the test of --unique removes it by that
// index. The magnet row takes its file name from "dn", with "+" and "%20" both read as spaces, and
// the last row's name leaves out the query.
const std::vector<FixtureLink> kChatLinks = {
    kMoscow,
    {"qqdl://aHR0cDovL2V4YW1wbGUuY29tL2NhZsOpLnR4dA==", "qqdl", "http://example.com/café.txt",
     "café.txt", 2, 28},
    {"QQDL://"
     "bWFnbmV0Oj94dD11cm46YnRpaDowMTIzNDU2Nzg5YWJjZGVmMDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3JmRuPU15K01vd"
     "mllJTIwMjAyNi5ta3Y=",
     "qqdl", "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567&dn=My+Movie%202026.mkv",
     "My Movie 2026.mkv", 3, 29},
    {kMoscow.link, "thunder", kMoscow.address, kMoscow.fileName, 4, 30},
    {"flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlLmNvbS9zb2Z0L3NldHVwLmV4ZVtGTEFTSEdFVF0==&tornave",
     "flashget", "http://example.com/soft/setup.exe", "setup.exe", 5, 27},
    {"thunder://QUFodHRwczovL2V4YW1wbGUuY29tL2RsP2lkPTdaWg==", "thunder",
     "https://example.com/dl?id=7", "dl", 5, 127},
};

// What a plain scan prints: one address a line, the last one ended by a line break too.
std::string Addresses(const std::vector<FixtureLink>& links) {
  std::string lines;
  for (const FixtureLink& link : links) lines += link.address + "\n";
  return lines;
}

std::vector<json> ParsedLines(const std::string& out) {
  std::vector<json> objects;
  std::istringstream lines(out);
  // json::parse throws on a line that is not valid JSON, so broken output fails the test here,
  // before any comparison. Empty output gives an empty list.
  for (std::string line; std::getline(lines, line);) objects.push_back(json::parse(line));
  return objects;
}

json Expected(const FixtureLink& link, const std::string& input) {
  // Pairs that each begin with a string make a JSON object. Objects compare by key and value, so
  // the order in which the program writes its fields does not matter.
  return {{"link", link.link},          {"scheme", link.scheme}, {"address", link.address},
          {"file_name", link.fileName}, {"input", input},        {"line", link.line},
          {"column", link.column}};
}

TEST(CliScan, PrintsTheAddressOfEveryLinkInAGbkPageAndReportsTheBrokenOne) {
  const CliRun run = Cli({"scan", kPage});
  EXPECT_EQ(run.out, Addresses(kPageLinks));
  EXPECT_EQ(run.err, "linkcoder-cli: " + kPage + ": " + kPageBrokenLink);
  // One broken link is enough for status 1, though every other link on the page was printed.
  EXPECT_EQ(run.status, 1);
}

TEST(CliScan, WritesTabSeparatedLinkSchemeAddressAndFileName) {
  // Covers the "=" form of the option and a value in capitals; the JSON test below uses two
  // separate arguments and small letters.
  const CliRun run = Cli({"scan", "--format=TSV", kChat});
  std::string expected;
  for (const FixtureLink& link : kChatLinks) {
    expected += link.link + "\t" + link.scheme + "\t" + link.address + "\t" + link.fileName + "\n";
  }
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(CliScan, WritesOneJsonObjectPerLinkFromSeveralFiles) {
  const CliRun run = Cli({"scan", "--format", "json", kPage, kChat});
  std::vector<json> expected;
  // The rows keep their own line numbers for both files, so this also checks that counting starts
  // afresh with the second file.
  for (const FixtureLink& link : kPageLinks) expected.push_back(Expected(link, kPage));
  for (const FixtureLink& link : kChatLinks) expected.push_back(Expected(link, kChat));
  EXPECT_EQ(ParsedLines(run.out), expected);
  EXPECT_EQ(run.status, 1);
}

TEST(CliScan, NamesAFileWhoseNameIsNoUtf8InValidJson) {
  const ScratchFolder folder("linkcoder-scan");
  // B5 cannot begin a UTF-8 character, so the raw name could not stand in a JSON string. The
  // expected "input" has these two bytes as %B5%E7.
  const std::string path = folder.Path().string() + "/scan-\xB5\xE7.txt";
  // The unnamed stream closes at the end of this statement, so the whole file is on disk before
  // the program starts.
  std::ofstream(path, std::ios::binary) << "qqdl://YWJj\n";
  const CliRun run = Cli({"scan", "--format", "json", path});
  const std::vector<json> objects = ParsedLines(run.out);
  // Stops the test here if the count is wrong, because objects[0] below would otherwise read past
  // the end.
  ASSERT_EQ(objects.size(), 1u) << run.err;
  EXPECT_EQ(objects[0]["input"], folder.Path().string() + "/scan-%B5%E7.txt");
  EXPECT_EQ(run.status, 0);
}

TEST(CliScan, ReadsStandardInputAloneOrAmongFiles) {
  EXPECT_EQ(CliFromFile("scan", kChat).out, Addresses(kChatLinks));
  // The page is read twice in one run, by name and then through "-". The links must come out the
  // same except for "input", which is "-" for standard input.
  const CliRun mixed = CliFromFile("scan --format json \"$1\" -", kPage);
  std::vector<json> expected;
  for (const FixtureLink& link : kPageLinks) expected.push_back(Expected(link, kPage));
  for (const FixtureLink& link : kPageLinks) expected.push_back(Expected(link, "-"));
  EXPECT_EQ(ParsedLines(mixed.out), expected);
  // A message about standard input names no file, so the second one goes straight from the
  // program's name to the line number.
  EXPECT_EQ(mixed.err, "linkcoder-cli: " + kPage + ": " + kPageBrokenLink +
                           "linkcoder-cli: " + kPageBrokenLink);
}

TEST(CliScan, UniquePrintsEachAddressOnceWhereItIsFirstFound) {
  // With the same file given twice, the second reading must add nothing: addresses are remembered
  // across inputs, not for each one.
  const CliRun run = Cli({"scan", "--unique", kChat, kChat});
  std::vector<FixtureLink> once = kChatLinks;
  // Index 3 is the second Moscow link; the first one, at index 0, keeps its place.
  once.erase(once.begin() + 3);
  EXPECT_EQ(run.out, Addresses(once));
  EXPECT_EQ(run.status, 0);
}

// `text` as UTF-16, as an editor saves a file as "Unicode", each character ASCII.
std::string Utf16(std::string_view text, bool littleEndian) {
  // The braces build a string of two bytes, the NUL included. For 's' that is 73 00 in
  // little-endian order and 00 73 in big-endian order.
  std::string units;
  for (const char c : text) units += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
  return units;
}

// The links that pages hide, each found and decoded.
TEST(CliScan, FindsTheLinksPagesHide) {
  // The payload decodes to "AAabcZZ", and without its markers that is "abc".
  const std::string abc = "thunder://QUFhYmNaWg==";
  // Positions in `err` count from the link's first byte. In Utf16BrokenLink three characters of
  // two bytes stand before the link on its line, hence column 7. In CutByAnInvisibleCharacter 34
  // characters of the link precede U+200B, so the cut is at character 35.
  const struct {
    const char* name;
    std::string input;
    std::string out;
    std::string err;
  } cases[] = {
      {"PercentEncodedInARedirect",
       "<a href=\"go.php?url=thunder%3A%2F%2FQUFhYmNaWg%3D%3D&amp;from=x\">", "abc\n", ""},
      {"PercentEncodedWithASiteTag",
       "?u=FlashGet%3a%2f%2fW0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0%3D%3D%26tornave&v=1", "abc\n", ""},
      {"InAJavaScriptString", "var u = \"thunder:\\/\\/QUFhYmNaWg==\";", "abc\n", ""},
      {"BackToBack", abc + abc + "qqdl://YWJj", "abc\nabc\nabc\n", ""},
      {"Utf16LittleEndianWithMark", "\xFF\xFE" + Utf16("see " + abc + "\r\n", true), "abc\n", ""},
      {"Utf16BigEndian", Utf16("see " + abc + "\r\n", false), "abc\n", ""},
      {"Utf16BrokenLink", "\xFF\xFE" + Utf16("\n x qqdl://YWJjY", true), "",
       "linkcoder-cli: line 2, column 7: make sure the link has no spaces: the payload has 5 "
       "characters, one more than whole groups of 4: one is missing or extra\n"},
      // Cut by a zero-width space: never decoded as the link its first part makes.
      {"CutByAnInvisibleCharacter", "  qqdl://aHR0cDovL2RsLmV4YW1wbGUuY29\u200BtL2EuemlwCg==", "",
       "linkcoder-cli: line 1, column 3: make sure the link has no spaces: the link is cut at "
       "character 35 by U+200B\n"},
      {"TooLong", "\n  qqdl://" + std::string((std::size_t{1} << 20) + 1, 'A') + " " + abc, "abc\n",
       "linkcoder-cli: line 2, column 3: the link is longer than 1 MiB, which no real link is\n"},
  };
  for (const auto& c : cases) {
    const CliRun run = Cli({"scan"}, c.input);
    EXPECT_EQ(run.out, c.out) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    // A message alone decides the status: TooLong prints "abc" from the link that follows and
    // still ends with 1.
    EXPECT_EQ(run.status, c.err.empty() ? 0 : 1) << c.name;
  }
}

TEST(CliScan, SaysSoWhenNoLinkIsFoundOnATerminal) {
  // script(1) gives the program a terminal; its output is the terminal's.
  const CliRun run = RunProcess(
      "/usr/bin/script", {"-qec", "\"" LINKCODER_CLI "\" scan < /dev/null", "/dev/null"}, "");
  EXPECT_EQ(run.status, 1);
  // The terminal turns each "\n" into "\r\n", so the line ends differ from those of the other
  // tests.
  EXPECT_EQ(run.out, "linkcoder-cli: no link found\r\n");
  // Without a terminal the same outcome is silent, and only the status tells a calling script.
  EXPECT_EQ(Cli({"scan"}, "no link").err, "");
}

TEST(CliScan, ExitStatusSaysWhatWasFound) {
  // Status 0 means links and no failure, 1 no link or a broken one, and 3 an input that could not
  // be opened or read. The 3 stands even when another input holds a good link, as in the row with
  // "/nonexistent" and "-". A directory opens but does not read, so its message differs.
  const struct {
    std::vector<std::string> arguments;
    std::string input;
    int status;
    std::string err;
  } cases[] = {
      {{"scan"}, "qqdl://YWJj", 0, ""},
      {{"scan"}, "no links here, thunder:// alone is none\n", 1, ""},
      {{"scan"}, "", 1, ""},
      {{"scan"},
       "qqdl://YWJjY",
       1,
       "linkcoder-cli: line 1, column 1: make sure the link has no spaces: the payload has 5 "
       "characters, one more than whole groups of 4: one is missing or extra\n"},
      {{"scan", "/nonexistent", "-"},
       "qqdl://YWJj",
       3,
       "linkcoder-cli: /nonexistent: cannot open: No such file or directory\n"},
      {{"scan", "/"}, "", 3, "linkcoder-cli: /: cannot read: Is a directory\n"},
  };
  // The names bind by position, so they must follow the order of the struct's fields.
  for (const auto& [arguments, input, status, err] : cases) {
    const CliRun run = Cli(arguments, input);
    EXPECT_EQ(run.status, status) << input;
    EXPECT_EQ(run.err, err) << input;
  }
}

TEST(CliScan, WritesControlCharactersAndCodePageBytesOfAnAddressAsPercentEscapes) {
  // "a\r\nb\tb\0", GBK "图片" (whose bytes are valid UTF-8 too) and "a b".
  const std::string links = "qqdl://YQ0KYgliAA== qqdl://zbzGrA== qqdl://YSBi\n";
  // A raw line break or tab would split a record or a field, so each becomes %XX. The GBK bytes CD
  // BC C6 AC also form two valid UTF-8 characters, yet they are read as GBK and so stay escaped in
  // the address.
  const std::string addresses = "a%0D%0Ab%09b%00\n%CD%BC%C6%AC\na%20b\n";
  EXPECT_EQ(Cli({"scan"}, links).out, addresses);
  // The file name escapes them as the address does.
  const CliRun tsv = Cli({"scan", "--format", "tsv"}, links);
  // A space is escaped in the address but kept in the file name, so the last row ends with "a%20b"
  // and then "a b".
  EXPECT_EQ(tsv.out,
            "qqdl://YQ0KYgliAA==\tqqdl\ta%0D%0Ab%09b%00\ta%0D%0Ab%09b%00\n"
            "qqdl://zbzGrA==\tqqdl\t%CD%BC%C6%AC\t图片\nqqdl://YSBi\tqqdl\ta%20b\ta b\n");
  const std::vector<json> objects = ParsedLines(Cli({"scan", "--format", "json"}, links).out);
  ASSERT_EQ(objects.size(), 3u);
  // JSON has its own escapes for control characters, but the parsed value must still hold the
  // percent signs, the same text as in the other formats.
  EXPECT_EQ(objects[0]["address"], "a%0D%0Ab%09b%00");
  EXPECT_EQ(objects[1]["address"], "%CD%BC%C6%AC");
  EXPECT_EQ(objects[1]["file_name"], "图片");
}

TEST(CliScan, WritesNoLineOfAFileNameButItsEscape) {
  // "http://a.cn/x%0Ay", whose file name holds a line break once decoded.
  const std::string links = "qqdl://aHR0cDovL2EuY24veCUwQXk= qqdl://YWJj\n";
  const CliRun tsv = Cli({"scan", "--format", "tsv"}, links);
  // The %0A stays as it is in the name, so each link still takes one line and the second record is
  // not shifted.
  EXPECT_EQ(tsv.out,
            "qqdl://aHR0cDovL2EuY24veCUwQXk=\tqqdl\thttp://a.cn/x%0Ay\tx%0Ay\n"
            "qqdl://YWJj\tqqdl\tabc\tabc\n");
  EXPECT_EQ(tsv.status, 0) << tsv.err;
  const std::vector<json> objects = ParsedLines(Cli({"scan", "--format", "json"}, links).out);
  ASSERT_EQ(objects.size(), 2u);
  // The same name as in the tsv output, not a string with a line break inside it.
  EXPECT_EQ(objects[0]["file_name"], "x%0Ay");
}

TEST(CliScan, StreamsALargeInputThroughAPipe) {
  std::string text;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    const std::string address = "http://example.com/" + std::to_string(i) + ".zip";
    // A thousand bytes of filler before each link, "x" and line breaks by turns, make an input of
    // over 20 million bytes.
    text +=
        std::string(1000, i % 2 ? 'x' : '\n') + "<a href=\"" + EncodeLink(Thunder, address) + "\">";
    expected += address + "\n";
  }
  const CliRun run = Cli({"scan"}, text);
  EXPECT_EQ(run.status, 0) << run.err;
  // EXPECT_EQ would print both long strings on a mismatch, so only their equality is tested.
  EXPECT_TRUE(run.out == expected);
}

// A page as minified pages are, one line of some MiB, then the same links one a
// line: links at every distance from where the reader cuts its chunks, broken
// ones among them, and addresses that come again far from where they came first.
struct BigPage {
  std::string bytes;
  std::vector<FixtureLink> links;                             // in order
  std::vector<std::pair<std::size_t, std::string>> messages;  // after how many links, what
};

// Builds the page and, alongside it, the results expected from a scan. Each position must be taken
// before the text it belongs to is added, because column() measures from the current end of the
// page.
BigPage MakeBigPage(bool utf16) {
  BigPage page;
  const auto add = [&](std::string_view text) {
    for (const char c : text) {
      page.bytes.push_back(c);
      // Each byte, those of the Chinese text included, becomes a unit of its own, so every byte
      // added takes exactly two in the page.
      if (utf16) page.bytes.push_back('\0');
    }
  };
  const int width = utf16 ? 2 : 1;
  if (utf16) page.bytes = "\xFF\xFE";
  int line = 1;
  std::size_t lineStart = 0;
  const auto column = [&] {
    // Rounds down to a whole character, then adds 1: six bytes into a UTF-16 line gives 6 / 2 * 2
    // + 1 = 7.
    return static_cast<int>((page.bytes.size() - lineStart) / width * width) + 1;
  };
  for (int i = 0; i < 12000; ++i) {
    if (i == 9000) {
      add("\n");
      ++line;
      lineStart = page.bytes.size();
    }
    // 37 and 700 share no factor, so the filler runs through every length from 0 to 699 and the
    // links fall at ever different offsets.
    if (i < 9000)
      add("<p>" + std::string(static_cast<std::size_t>(i * 37 % 700), 'x') + " <a href=\"");
    // Twelve links are broken, at i = 999, 1999 and so on to 11999. The last one comes after every
    // good link.
    if (i % 1000 == 999) {
      // links.size() is the number of good links so far, 999 for the first message, and that fixes
      // its place among the output lines.
      page.messages.push_back(
          {page.links.size(), "line " + std::to_string(line) + ", column " +
                                  std::to_string(column()) +
                                  ": make sure the link has no spaces: the "
                                  "payload has 5 characters, one more than "
                                  "whole groups of 4: one is missing or extra"});
      add("qqdl://YWJjY");
    } else {
      // Every 500th address is the 5th's again.
      const std::string name = std::to_string(i % 500 == 250 ? 5 : i) + ".zip";
      const LinkScheme& scheme = *LinkSchemes[static_cast<std::size_t>(i) % LinkSchemes.size()];
      const std::string link = EncodeLink(scheme, "http://dl.example.com/" + name);
      page.links.push_back(
          {link, std::string(scheme.name), "http://dl.example.com/" + name, name, line, column()});
      add(link);
    }
    if (i < 9000) {
      add("\">下载</a>");
    } else {
      add("\n");
      ++line;
      lineStart = page.bytes.size();
    }
  }
  return page;
}

// Each file the same as the reader cuts it, read from a file or a pipe.
TEST(CliScan, FindsEveryLinkOfABigPageInItsPlaceWhereverTheChunksAreCut) {
  for (const bool utf16 : {false, true}) {
    const BigPage page = MakeBigPage(utf16);
    // Keeps the test meaningful if the generator changes: a small page might be read without being
    // cut.
    ASSERT_GT(page.bytes.size(), std::size_t{3} << 20);
    const ScratchFolder folder("linkcoder-scan");
    const std::string path = folder.Path().string() + "/page.html";
    std::ofstream(path, std::ios::binary) << page.bytes;
    std::vector<json> expected;
    for (const FixtureLink& link : page.links) expected.push_back(Expected(link, path));
    const CliRun fromFile = Cli({"scan", "--format", "json", path});
    EXPECT_EQ(ParsedLines(fromFile.out), expected) << (utf16 ? "UTF-16" : "bytes");
    EXPECT_EQ(fromFile.status, 1);

    // From a pipe, with the messages among the lines they are about.
    std::string joined;
    std::size_t next = 0;
    // Runs one step past the last link, or the message that follows all of them would be lost. The
    // first message has the count 999, so it goes between links[998] and links[999].
    for (std::size_t index = 0; index <= page.links.size(); ++index) {
      for (; next < page.messages.size() && page.messages[next].first == index; ++next) {
        joined += "linkcoder-cli: " + page.messages[next].second + "\n";
      }
      if (index < page.links.size()) joined += page.links[index].address + "\n";
    }
    const CliRun fromPipe =
        RunProcess("/bin/sh", {"-c", "\"$0\" scan 2>&1", LINKCODER_CLI}, page.bytes);
    EXPECT_TRUE(fromPipe.out == joined) << (utf16 ? "UTF-16" : "bytes");
    EXPECT_EQ(fromPipe.status, 1);
  }
}

TEST(CliScan, UniqueWritesEachAddressOnceAcrossChunks) {
  const BigPage page = MakeBigPage(false);
  std::string once;
  std::set<std::string> seen;
  for (const FixtureLink& link : page.links) {
    // insert reports whether the address is new, so only its first appearance is expected,
    // whichever scheme wrapped it.
    if (seen.insert(link.address).second) once += link.address + "\n";
  }
  const CliRun run = Cli({"scan", "--unique"}, page.bytes);
  EXPECT_TRUE(run.out == once);
  // --unique drops repeated addresses, not messages: each broken link still gets its one line.
  EXPECT_EQ(static_cast<std::size_t>(std::count(run.err.begin(), run.err.end(), '\n')),
            page.messages.size());
}

// The literals here are UTF-8, so an address must be turned into GBK bytes before it is wrapped,
// as a link from a GBK page would hold it.
std::string Gbk(std::string_view text) { return AddressToBytes(text, Charset::Cp936).data; }
// Ends the line too, so in a page built from these calls each link starts at column 1 of the next
// line.
std::string QqdlLine(std::string_view address) { return EncodeLink(QQXuanfeng, address) + "\n"; }

// getline yields no extra entry for the final line break, so the size is the number of lines
// printed.
std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The fields of a tsv line from the address on.
std::string AddressAndFileName(const std::string& line) {
  // The inner find gives the first tab and the outer one the second; the text after it is address,
  // tab, file name. A line with fewer than two tabs comes back whole, because npos + 1 is 0.
  return line.substr(line.find('\t', line.find('\t') + 1) + 1);
}

// Each input one page: its confident names settle the encoding of the others.
TEST(CliScan, ReadsTheNamesOfEachInputTogether) {
  const ScratchFolder folder("linkcoder-scan");
  const std::string gbk = folder.Path().string() + "/gbk.html";
  const std::string utf8 = folder.Path().string() + "/utf8.txt";
  // Alone, "PSŮ.zip" and "写芯.zip"; a failure and a name of ASCII keep
  // their places among them.
  const std::string gbkPage = QqdlLine(Gbk("http://a.cn/PS女.zip")) + "qqdl://YWJjY\n" +
                              QqdlLine("http://a.cn/b.zip") +
                              QqdlLine(Gbk("http://a.cn/功夫.rmvb"));
  // The bytes C5 AE are "女" in GBK and "Ů" in UTF-8, so that name alone is doubtful. "功夫" is no
  // valid UTF-8 and settles the page, but it comes last, so the earlier links have to wait for it.
  std::ofstream(gbk, std::ios::binary) << gbkPage;
  // The opposite case: "Москва" settles UTF-8 for "до". Both files go into one run, so the GBK
  // vote of the first must not reach the second.
  std::ofstream(utf8, std::ios::binary)
      << QqdlLine("http://a.cn/до.zip") + QqdlLine("http://a.cn/Москва.zip");
  const CliRun run = Cli({"scan", "--format", "tsv", gbk, utf8});
  std::vector<std::string> shown;
  for (const std::string& line : Lines(run.out)) shown.push_back(AddressAndFileName(line));
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "http://a.cn/PS%C5%AE.zip\tPS女.zip", "http://a.cn/b.zip\tb.zip",
                       "http://a.cn/%B9%A6%B7%F2.rmvb\t功夫.rmvb", "http://a.cn/до.zip\tдо.zip",
                       "http://a.cn/Москва.zip\tМосква.zip"}));
  EXPECT_EQ(run.status, 1);
  const CliRun piped = RunProcess("/bin/sh", {"-c", "\"$0\" scan 2>&1", LINKCODER_CLI}, gbkPage);
  const std::vector<std::string> pipedLines = Lines(piped.out);
  ASSERT_EQ(pipedLines.size(), 4u);
  EXPECT_EQ(pipedLines[0], "http://a.cn/PS%C5%AE.zip");
  // rfind with position 0 looks only at the start, so this asks whether the line begins with that
  // text.
  EXPECT_EQ(pipedLines[1].rfind("linkcoder-cli: line 2, column 1: ", 0), 0u) << pipedLines[1];
  EXPECT_EQ(pipedLines[2], "http://a.cn/b.zip");
  EXPECT_EQ(pipedLines[3], "http://a.cn/%B9%A6%B7%F2.rmvb");
}

// scan, and decode --page of its lines, alike.
TEST(CliScan, HoldsNoMoreLinksForTheVoteThanItBounds) {
  std::string page = QqdlLine(Gbk("http://a.cn/PS女.zip"));
  const std::string ascii = QqdlLine("http://example.com/" + std::string(200, 'a'));
  // Counts each link without its line break until the sum reaches kMostWaiting. These names are
  // ASCII and say nothing about the encoding, so the doubtful first link has to be settled before
  // "功夫" arrives.
  for (std::size_t held = 0; held < kMostWaiting; held += ascii.size() - 1) page += ascii;
  page += QqdlLine(Gbk("http://a.cn/功夫.rmvb"));
  const CliRun run = Cli({"scan", "--format", "tsv"}, page);
  // Read as the vote stood once the links waiting came to the bound.
  EXPECT_EQ(AddressAndFileName(Lines(run.out).front()), "http://a.cn/PSŮ.zip\tPSŮ.zip");
  EXPECT_EQ(run.status, 0);
  const CliRun lines = Cli({"decode", "--page"}, page);
  EXPECT_EQ(Lines(lines.out).front(), "http://a.cn/PSŮ.zip");
  // The last link is still read as GBK, so the early choice does not bind what follows. Here
  // decode prints the readable text where scan would write %XX.
  EXPECT_EQ(Lines(lines.out).back(), "http://a.cn/功夫.rmvb");
  EXPECT_EQ(lines.status, 0);
}

TEST(CliConvert, WritesTheOtherSchemesLinkForEachArgumentOrLine) {
  const CliRun arguments =
      Cli({"convert", "--to", "qqdl", "THUNDER://QUFhYmNaWg==",
           "flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&1926", "qqdl://YWJjY"});
  // A failed link leaves an empty line, so line n of the output still belongs to argument n.
  EXPECT_EQ(arguments.out, "qqdl://YWJj\nqqdl://YWJj\n\n");
  EXPECT_EQ(arguments.err,
            "linkcoder-cli: argument 3: make sure the link has no spaces: the payload has 5 "
            "characters, one more than whole groups of 4: one is missing or extra\n");
  EXPECT_EQ(arguments.status, 1);

  const CliRun lines =
      Cli({"convert", "--to=FlashGet", "--charset", "utf-8"}, "qqdl://YWJj\r\nhttp://x\n");
  EXPECT_EQ(lines.out, EncodeLink(FlashGet, "abc") + "\n\n");
  EXPECT_EQ(lines.err, "linkcoder-cli: line 2: not a Thunder, FlashGet or QQ Xuanfeng link\n");
  EXPECT_EQ(lines.status, 1);
  EXPECT_EQ(Cli({"convert", "--to", "thunder"}, "qqdl://YWJj\n").status, 0);
}

TEST(CliScanAndConvert, RefuseWhatTheyCannotRunWithStatusTwo) {
  // The rows cover an unknown or absent value, a missing --to, and options that belong to another
  // command.
  const std::vector<std::vector<std::string>> cases = {
      {"scan", "--format", "xml"},
      {"scan", "--format"},
      {"scan", "--to", "qqdl"},
      {"scan", "--scheme", "qqdl"},
      {"scan", "--raw"},
      {"scan", "--charset", "utf-8"},
      {"convert", "--to", "qqdl", "--raw"},
      {"convert", "qqdl://YWJj"},
      {"convert", "--to", "ftp"},
      {"convert", "--to", "qqdl", "--unique"},
      {"decode", "--format", "tsv"},
      {"encode", "--scheme", "qqdl", "--to", "qqdl"},
  };
  for (const auto& arguments : cases) {
    const CliRun run = Cli(arguments);
    EXPECT_EQ(run.status, 2) << testing::PrintToString(arguments);
    // Nothing may reach standard output, since a refused command must not look like one that found
    // something.
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.ends_with("\nTry 'linkcoder-cli --help' for more information.\n"))
        << run.err;
  }
}

}  // namespace
}  // namespace linkcoder
