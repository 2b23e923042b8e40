#include <fcntl.h>
#include <gtest/gtest.h>
#include <linkcoder/CodePage.h>
#include <linkcoder/link_schemes.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "OptionTable.h"
#include "version.h"

namespace linkcoder {
namespace {

using namespace std::string_literals;

CliRun Cli(const std::vector<std::string>& arguments, const std::string& input = "") {
  return RunProcess(LINKCODER_CLI, arguments, input);
}

// The converter with its messages in Simplified Chinese, in a UTF-8 locale.
CliRun CliInChinese(const std::vector<std::string>& arguments, const std::string& input = "") {
  std::vector<std::string> command{"LC_ALL=C.UTF-8", "LANGUAGE=zh_CN", LINKCODER_CLI};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunProcess("/usr/bin/env", command, input);
}

std::string AllBytes() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  return bytes;
}

TEST(CliLines, EncodesEachArgumentToOneLine) {
  const CliRun run = Cli({"encode", "--scheme", "thunder", "abc", "", "abc"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "thunder://QUFhYmNaWg==\nthunder://QUFaWg==\nthunder://QUFhYmNaWg==\n");
  EXPECT_EQ(run.err, "");
}

TEST(CliLines, DecodesEachLineAndKeepsFailedOnesAsEmptyLines) {
  const CliRun run =
      Cli({"decode"}, "thunder://QUFhYmNaWg==\r\nqqdl://YWJjY\nhttp://x\n\nqqdl://YWJj");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "abc\n\n\n\nabc\n");
  EXPECT_EQ(run.err,
            "linkcoder-cli: line 2: make sure the link has no spaces: the payload has 5 "
            "characters, one more than whole groups of 4: one is missing or extra\n"
            "linkcoder-cli: line 3: not a Thunder, FlashGet or QQ Xuanfeng link\n"
            "linkcoder-cli: line 4: not a Thunder, FlashGet or QQ Xuanfeng link\n");
}

// Read alone, "PSŮ.zip"; on a page whose confident names say code page 936,
// "PS女.zip". "до" reads as code page 936 alone, and so on that page.
TEST(CliLines, PageReadsTheNamesOfAllTheLinksTogether) {
  const auto link = [](std::string_view address, Charset charset) {
    return EncodeLink(QQXuanfeng, AddressToBytes(address, charset).data);
  };
  const std::string gbk = link("http://a.cn/PS女.zip", Charset::Cp936);
  const std::string confident = link("http://a.cn/功夫.rmvb", Charset::Cp936);
  const std::string utf8 = link("http://a.cn/до.zip", Charset::Utf8);
  const std::string lines = gbk + "\nqqdl://YWJjY\n" + confident + "\n" + utf8 + "\n";
  EXPECT_EQ(Cli({"decode"}, lines).out,
            "http://a.cn/PSŮ.zip\n\nhttp://a.cn/功夫.rmvb\nhttp://a.cn/写芯.zip\n");
  // The failure's message keeps its place among the lines that wait.
  const CliRun page =
      RunProcess("/bin/sh", {"-c", "\"$0\" decode --page 2>&1", LINKCODER_CLI}, lines);
  EXPECT_EQ(page.out,
            "http://a.cn/PS女.zip\n"
            "linkcoder-cli: line 2: make sure the link has no spaces: the payload has 5 "
            "characters, one more than whole groups of 4: one is missing or extra\n\n"
            "http://a.cn/功夫.rmvb\n"
            "http://a.cn/写芯.zip\n");
  EXPECT_EQ(page.status, 1);
  EXPECT_EQ(Cli({"decode", "--page", gbk, confident}).out,
            "http://a.cn/PS女.zip\nhttp://a.cn/功夫.rmvb\n");
  // Lines read in chunks side by side are one page too.
  std::string many = gbk + "\n";
  for (int line = 0; line < 20000; ++line) many += "qqdl://YWJj\n";
  many += confident + "\n";
  const CliRun chunks = Cli({"decode", "--page"}, many);
  EXPECT_EQ(chunks.out.substr(0, chunks.out.find('\n')), "http://a.cn/PS女.zip");
  EXPECT_EQ(std::count(chunks.out.begin(), chunks.out.end(), '\n'), 20002);
  // What a name alone would say, --charset says for every name.
  const std::string underCharset =
      Cli({"decode", "--page", "--charset", "utf-8", gbk, confident}).out;
  EXPECT_EQ(underCharset.substr(0, underCharset.find('\n')), "http://a.cn/PSŮ.zip");
}

TEST(CliLines, FindsEachLinksSchemeOrUsesTheOneGiven) {
  const std::string links =
      "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==&tornave\nthunder://QUFhYmNaWg==\n";
  EXPECT_EQ(Cli({"decode"}, links).out, "abc\nabc\n");
  const CliRun run = Cli({"decode", "--scheme=flashget"}, links);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "abc\n\n");
  EXPECT_EQ(run.err, "linkcoder-cli: line 2: not a FlashGet link: this is a Thunder link\n");
}

TEST(CliLines, NamesArgumentsInMessages) {
  const CliRun run = Cli({"decode", "qqdl://YWJj", "qqdl://YW Jj"});
  EXPECT_EQ(run.out, "abc\n\n");
  EXPECT_EQ(
      run.err,
      "linkcoder-cli: argument 2: make sure the link has no spaces: the link is cut at character "
      "10 by a space\n");
}

TEST(CliLines, WritesChineseInCodePage936AndReadsEitherCharsetBack) {
  const std::string address = "http://例子.cn/文件.zip";
  const CliRun cp936 = Cli({"encode", "--scheme", "qqdl", address});
  EXPECT_EQ(cp936.out,
            EncodeLink(QQXuanfeng, "http://\xC0\xFD\xD7\xD3.cn/\xCE\xC4\xBC\xFE.zip") + "\n");
  const CliRun utf8 = Cli({"encode", "--scheme", "qqdl", "--charset", "utf-8", address});
  EXPECT_EQ(utf8.out, EncodeLink(QQXuanfeng, address) + "\n");

  EXPECT_EQ(Cli({"decode"}, cp936.out + utf8.out).out, address + "\n" + address + "\n");
}

TEST(CliLines, NamesWhatIsNotTextInsteadOfChangingIt) {
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    int status;
    std::string out;
    std::string err;
  };
  const std::string gbkLink = EncodeLink(QQXuanfeng, "\xC0\xFD");
  const std::string strayLink = EncodeLink(QQXuanfeng, "a\xFF\xFE");
  const std::string hint = ", which one line cannot show; use --raw\n";
  const std::string neither =
      "the address is text neither in UTF-8 nor in code page 936; its bytes that are not "
      "printable ASCII are written as %XX, which a downloader asks the server for as they are\n";
  const Case cases[] = {
      {{"decode", "--charset", "utf-8"},
       gbkLink,
       1,
       "\n",
       "linkcoder-cli: line 1: the address is not UTF-8 text" + hint},
      {{"decode", "--charset", "cp936"},
       strayLink,
       1,
       "\n",
       "linkcoder-cli: line 1: the address is not code page 936 text" + hint},
      // Neither: as scan writes it, which a downloader sends as it is.
      {{"decode", strayLink, gbkLink},
       "",
       0,
       "a%FF%FE\n例\n",
       "linkcoder-cli: argument 1: " + neither},
      {{"encode", "--scheme", "qqdl"},
       "\xFF\xFE\n\xED\xA0\x80",
       0,
       EncodeLink(QQXuanfeng, "\xFF\xFE") + "\n" + EncodeLink(QQXuanfeng, "\xED\xA0\x80") + "\n",
       "linkcoder-cli: line 1: the text is not UTF-8; its bytes are encoded as they came\n"
       "linkcoder-cli: line 2: the text is not UTF-8; its bytes are encoded as they came\n"},
      {{"encode", "--scheme", "qqdl", "--charset", "utf-8", "a\x80"},
       "",
       0,
       EncodeLink(QQXuanfeng, "a\x80") + "\n",
       "linkcoder-cli: argument 1: the text is not UTF-8; its bytes are encoded as they came\n"},
      {{"decode"},
       "qqdl://YWJj\x80",
       1,
       "\n",
       "linkcoder-cli: line 1: make sure the link has no spaces: character 12, 0x80, is not "
       "Base64\n"},
      {{"decode", "--scheme", "qqdl"},
       "qqdl://YWJj\x80",
       1,
       "\n",
       "linkcoder-cli: line 1: the link is not UTF-8 text; its bytes are read as they came\n"
       "linkcoder-cli: line 1: make sure the link has no spaces: character 12, 0x80, is not "
       "Base64\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.arguments, c.input);
    EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.arguments);
    EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.arguments);
    EXPECT_EQ(run.err, c.err) << testing::PrintToString(c.arguments);
  }
}

// An address that is text in neither reading is written as scan writes it,
// with a warning: its bytes as %XX, which a downloader asks the server for as
// they are. A reading asked for still refuses it; --raw writes its bytes.
TEST(CliDecode, WritesAnAddressThatIsNoTextAsScanDoes) {
  // From a public page: the name's bytes are neither UTF-8 nor code page 936.
  const std::string found =
      "thunder://QUFodHRwOi8vYXBlLnB0ODAuY29tL3J1Z2UvzzxwzhsvU2NvdGxhbmQlMjBCYWdwaXBlLzAxLmFwZVpa";
  const std::string warning =
      "the address is text neither in UTF-8 nor in code page 936; its bytes that are not "
      "printable ASCII are written as %XX, which a downloader asks the server for as they are\n";
  struct Case {
    std::string link;
    std::string shown;
  };
  const Case cases[] = {
      {found, "http://ape.pt80.com/ruge/%CF<p%CE%1B/Scotland%20Bagpipe/01.ape"},
      {EncodeLink(QQXuanfeng, "http://x/\xFF\xFE a\r\n"), "http://x/%FF%FE%20a%0D%0A"},
  };
  for (const Case& c : cases) {
    const CliRun decoded = Cli({"decode", c.link});
    EXPECT_EQ(decoded.status, 0) << c.link;
    EXPECT_EQ(decoded.out, c.shown + "\n") << c.link;
    EXPECT_EQ(decoded.err, "linkcoder-cli: argument 1: " + warning) << c.link;
    EXPECT_EQ(Cli({"scan"}, c.link).out, decoded.out) << c.link;
    EXPECT_EQ(Cli({"decode", "--charset", "utf-8", c.link}).status, 1) << c.link;
    const LinkDecodeResult bytes = DecodeLink(*FindLinkScheme(c.link), c.link);
    EXPECT_EQ(Cli({"decode", "--raw"}, c.link).out, bytes.bytes) << c.link;
  }
}

TEST(CliLines, RefusesAnAddressThatWouldBreakTheLine) {
  const CliRun run = Cli({"decode", "qqdl://YQ0KYg==", "qqdl://YWJj"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\nabc\n");
  EXPECT_EQ(run.err,
            "linkcoder-cli: argument 1: the address holds a line break, which one line cannot "
            "show; use --raw\n");
}

TEST(CliLines, DoubleDashEndsTheOptions) {
  EXPECT_EQ(Cli({"encode", "--scheme", "qqdl", "--", "--raw"}).out, "qqdl://LS1yYXc=\n");
}

TEST(CliRaw, EncodesAndDecodesEveryByteExactly) {
  const std::string bytes = AllBytes() + "\r\n\n" + AllBytes();
  const CliRun encoded = Cli({"encode", "--scheme", "flashget", "--raw"}, bytes);
  EXPECT_EQ(encoded.status, 0);
  EXPECT_EQ(encoded.out, EncodeLink(FlashGet, bytes));
  const CliRun decoded = Cli({"decode", "--raw"}, encoded.out);
  EXPECT_EQ(decoded.status, 0);
  EXPECT_EQ(decoded.out, bytes);
  EXPECT_EQ(decoded.err, "");
}

TEST(CliRaw, AnEmptyResultWritesNothing) {
  const CliRun run = Cli({"decode", "--raw"}, "qqdl://");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
}

// Stands for a file of the test's own, removed when the test ends.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes) {
    char name[] = "/tmp/linkcoder-cli-test-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      throw std::runtime_error("cannot write a temporary file");
    }
    close(fd);
    path_ = name;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

std::string RandomBytes(std::size_t size) {
  std::mt19937_64 random(size);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Runs the converter with its standard input redirected from a file.
CliRun CliFromFile(const std::string& arguments, const std::string& path) {
  return RunProcess("/bin/sh", {"-c", "\"$0\" " + arguments + " < \"$1\"", LINKCODER_CLI, path},
                    "");
}

TEST(CliRaw, CarriesSixtyFourMebibytesBothWaysThroughPipesAndFiles) {
  const std::string bytes = RandomBytes(std::size_t{64} << 20);
  for (const LinkScheme* scheme : LinkSchemes) {
    const CliRun encoded = Cli({"encode", "--scheme", std::string(scheme->name), "--raw"}, bytes);
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    ASSERT_TRUE(encoded.out == EncodeLink(*scheme, bytes)) << scheme->name;
    const CliRun decoded = Cli({"decode", "--raw"}, encoded.out);
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_TRUE(decoded.out == bytes) << scheme->name;

    const TempFile link(encoded.out);
    const CliRun mapped = CliFromFile("decode --raw", link.Path());
    EXPECT_EQ(mapped.status, 0) << mapped.err;
    EXPECT_TRUE(mapped.out == bytes) << scheme->name;

    const TempFile file(bytes);
    const CliRun mappedEncode =
        CliFromFile("encode --raw --scheme " + std::string(scheme->name), file.Path());
    EXPECT_EQ(mappedEncode.status, 0) << mappedEncode.err;
    EXPECT_TRUE(mappedEncode.out == encoded.out) << scheme->name;
  }
}

// Past what it holds in memory a pipe's decoded bytes go to an unnamed file
// in $TMPDIR; where none can be made the decode fails and writes nothing.
TEST(CliRaw, HoldsAPipesBytesPastSixtyFourMebibytesInATemporaryFile) {
  const std::string bytes = RandomBytes((std::size_t{64} << 20) + 12345);
  const std::string link = EncodeLink(Thunder, bytes);
  const CliRun held =
      RunProcess("/usr/bin/env", {"TMPDIR=/tmp", LINKCODER_CLI, "decode", "--raw"}, link);
  EXPECT_EQ(held.status, 0) << held.err;
  EXPECT_TRUE(held.out == bytes);
  const CliRun refused =
      RunProcess("/usr/bin/env", {"TMPDIR=/nonexistent", LINKCODER_CLI, "decode", "--raw"}, link);
  EXPECT_EQ(refused.status, 3);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "linkcoder-cli: cannot hold the decoded bytes past 64 MiB: no temporary file in "
            "/nonexistent: No such file or directory\n");
}

TEST(CliRaw, DecodeLeavesOutOneLineEndAtTheVeryEnd) {
  struct Case {
    std::string name;
    std::string input;
    std::string out;
    std::string failure;  // empty: it decodes
  };
  const std::string flashget = "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave";
  const std::string lineBreakAt12 = "character 12, a line break, is not Base64";
  const Case cases[] = {
      {"no line end", "qqdl://YWJj", "abc", ""},
      {"LF", "qqdl://YWJj\n", "abc", ""},
      {"CR LF", "qqdl://YWJj\r\n", "abc", ""},
      {"Thunder with LF", "thunder://QUFhYmNaWg==\n", "abc", ""},
      {"FlashGet site tag with CR LF", flashget + "\r\n", "abc", ""},
      {"two LFs", "qqdl://YWJj\n\n", "", lineBreakAt12},
      {"two CR LFs", "qqdl://YWJj\r\n\r\n", "", lineBreakAt12},
      {"lone CR", "qqdl://YWJj\r", "", lineBreakAt12},
      {"space before LF", "qqdl://YWJj \n", "", "character 12, a space, is not Base64"},
      {"line break inside", "qqdl://YW\nJj\n", "", "character 10, a line break, is not Base64"},
  };
  for (const Case& c : cases) {
    const TempFile file(c.input);
    for (const CliRun& run :
         {Cli({"decode", "--raw"}, c.input), CliFromFile("decode --raw", file.Path())}) {
      EXPECT_EQ(run.status, c.failure.empty() ? 0 : 1) << c.name;
      EXPECT_EQ(run.out, c.out) << c.name;
      EXPECT_EQ(run.err,
                c.failure.empty()
                    ? ""
                    : "linkcoder-cli: make sure the link has no spaces: " + c.failure + "\n")
          << c.name;
    }
  }
  // Encode takes an address, line end and all.
  EXPECT_EQ(Cli({"encode", "--scheme", "qqdl", "--raw"}, "abc\n").out,
            EncodeLink(QQXuanfeng, "abc\n"));
}

// A link is read as found in the wild, of the scheme named or of the one it
// starts with; --exact reads it as its scheme writes it, and so does --raw
// with a scheme named.
TEST(CliDecode, ReadsLinksInTheWildAndExactlyWithExact) {
  struct Case {
    std::string link;
    std::string scheme;  // empty: none given
    // What each reading says: empty for "abc".
    std::string read;     // line mode
    std::string exactly;  // line mode and --raw with --exact
    std::string raw;      // --raw
  };
  const std::string thunder = "not a Thunder link";
  const std::string flashget = "not a FlashGet link";
  const std::string qqdl = "not a QQ Xuanfeng link";
  const std::string none = "not a Thunder, FlashGet or QQ Xuanfeng link";
  const std::string qqdlLink = ": this is a QQ Xuanfeng link";
  const std::string uneven =
      "make sure the link has no spaces: the payload has 10 characters, not a multiple of 4";
  const Case cases[] = {
      {"THUNDER://QUFhYmNaWg==", "", "", thunder, ""},
      {"Thunder://QUFhYmNaWg==", "", "", thunder, ""},
      {"thunderXYZQUFhYmNaWg==", "", "", "", ""},
      {"flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave", "", "", flashget, ""},
      {"FLASHGET://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=", "", "", flashget, ""},
      {"QQDL://YWJj", "", "", qqdl, ""},
      {"qQdL://YWJj", "", "", qqdl, ""},
      {"THUNDER://QUFhYmNaWg==", "thunder", "", thunder, thunder},
      {"thunderXYZQUFhYmNaWg==", "thunder", "", "", ""},
      {"flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=", "flashget", "", flashget, flashget},
      {"QQDL://YWJj", "qqdl", "", qqdl, qqdl},
      {"thunder://QUFhYmNaWg", "thunder", "", uneven, uneven},
      {"qqdl://YWJj", "thunder", thunder + qqdlLink, thunder + qqdlLink, thunder + qqdlLink},
      {"THUNDERX://QUFhYmNaWg==", "", none, none, none},
  };
  for (const Case& c : cases) {
    for (const bool raw : {false, true}) {
      for (const bool exact : {false, true}) {
        std::vector<std::string> arguments{"decode"};
        if (!c.scheme.empty()) arguments.push_back("--scheme=" + c.scheme);
        if (exact) arguments.push_back("--exact");
        if (raw) arguments.push_back("--raw");
        if (!raw) arguments.push_back(c.link);
        const std::string& message = exact ? c.exactly : raw ? c.raw : c.read;
        const std::string what = testing::PrintToString(arguments) + " " + c.link;
        const CliRun run = Cli(arguments, raw ? c.link : "");
        EXPECT_EQ(run.status, message.empty() ? 0 : 1) << what;
        EXPECT_EQ(run.out, message.empty() ? (raw ? "abc" : "abc\n") : (raw ? "" : "\n")) << what;
        EXPECT_EQ(run.err,
                  message.empty()
                      ? ""
                      : "linkcoder-cli: " + std::string(raw ? "" : "argument 1: ") + message + "\n")
            << what;
      }
    }
  }
}

// One row a command line: its arguments, standard input, and what it writes.
struct RunCase {
  std::vector<std::string> arguments;
  std::string input;
  int status;
  std::string out;
  std::string err;
};

void ExpectRuns(const std::vector<RunCase>& cases, decltype(Cli)* runner = Cli) {
  for (const RunCase& c : cases) {
    const std::string what = testing::PrintToString(c.arguments) + " " + c.input;
    const CliRun run = runner(c.arguments, c.input);
    EXPECT_EQ(run.status, c.status) << what;
    EXPECT_EQ(run.out, c.out) << what;
    EXPECT_EQ(run.err, c.err) << what;
  }
}

const std::string kNoSpaces = "make sure the link has no spaces";
// What the library's details of failures say after the message.
const std::string kOneOverGroups =
    "the payload has 5 characters, one more than whole groups of 4: one is missing or extra";
const std::string kNoThunderMarkers = ": the decoded bytes lack the markers AA\u2026ZZ";
const std::string kNotBase64At8 = ": character 8, \u201C!\u201D, is not Base64";
const std::string kUnevenTen = ": the payload has 10 characters, not a multiple of 4\n";

// A payload that lacks the scheme's wrapper, or that is not Base64, gives no
// address in any of the commands.
TEST(CliDecode, RefusesLinksWithoutTheWrapperOrNotBase64) {
  const std::string unwrapped = "aHR0cDovLzEyNy4wLjAuMS9hLnppcA==";  // "http://127.0.0.1/a.zip"
  ExpectRuns({
      {{"decode", "thunder://" + unwrapped},
       "",
       1,
       "\n",
       "linkcoder-cli: argument 1: not a Thunder link" + kNoThunderMarkers + "\n"},
      {{"decode", "Flashget://" + unwrapped + "&tornave"},
       "",
       1,
       "\n",
       "linkcoder-cli: argument 1: not a FlashGet link: the decoded bytes lack the markers "
       "[FLASHGET]\u2026[FLASHGET]\n"},
      {{"decode", "qqdl://" + unwrapped}, "", 0, "http://127.0.0.1/a.zip\n", ""},
      {{"decode", "thunder://", "thunder://QUFo"},
       "",
       1,
       "\n\n",
       "linkcoder-cli: argument 1: not a Thunder link" + kNoThunderMarkers +
           "\nlinkcoder-cli: argument 2: not a Thunder link" + kNoThunderMarkers + "\n"},
      {{"decode", "--scheme", "thunder", "thunder://"},
       "",
       1,
       "\n",
       "linkcoder-cli: argument 1: not a Thunder link" + kNoThunderMarkers + "\n"},
      {{"decode", "qqdl://"}, "", 0, "\n", ""},
      {{"decode", "qqdl://!!!!"},
       "",
       1,
       "\n",
       "linkcoder-cli: argument 1: " + kNoSpaces + kNotBase64At8 + "\n"},
      {{"convert", "--to", "qqdl", "thunder://QUFo"},
       "",
       1,
       "\n",
       "linkcoder-cli: argument 1: not a Thunder link" + kNoThunderMarkers + "\n"},
      {{"decode", "--raw"},
       "qqdl://!!!!",
       1,
       "",
       "linkcoder-cli: " + kNoSpaces + kNotBase64At8 + "\n"},
      {{"decode", "--raw"},
       "thunder://",
       1,
       "",
       "linkcoder-cli: not a Thunder link" + kNoThunderMarkers + "\n"},
      {{"decode", "--raw"},
       "thunder://" + unwrapped,
       1,
       "",
       "linkcoder-cli: not a Thunder link" + kNoThunderMarkers + "\n"},
      {{"decode", "--raw"}, "qqdl://", 0, "", ""},
  });
}

// After a failure's message, on its line, what the library found and where:
// in line mode, and in --raw from a pipe and from a file, which read the link
// exactly (no padding is made up: a length is no multiple of four).
TEST(CliDecode, SaysWhatWasFoundWhereAfterTheMessage) {
  struct Case {
    std::vector<std::string> options;
    std::string link;
    std::string message;
    std::string raw = "";  // --raw's, where it reads the link otherwise; empty: the same
  };
  const Case cases[] = {
      {{}, "thunder://QUFodHRw!!!", kNoSpaces + ": character 19, \u201C!\u201D, is not Base64"},
      {{"--exact"},
       "thunder://QUFhYmNaWg",
       kNoSpaces + kUnevenTen.substr(0, kUnevenTen.size() - 1)},
      {{},
       "qqdl://YWJjY",
       kNoSpaces + ": " + kOneOverGroups,
       kNoSpaces + ": the payload has 5 characters, not a multiple of 4"},
      {{}, "thunder://YWJjZGVm", "not a Thunder link" + kNoThunderMarkers},
      {{"--scheme", "flashget"}, "qqdl://YWJj", "not a FlashGet link: this is a QQ Xuanfeng link"},
      {{},
       "qqdl://YWJj...",
       kNoSpaces + ": the link is cut short at character 12 by \u201C...\u201D"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"decode"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    std::vector<std::string> line = arguments;
    line.push_back(c.link);
    EXPECT_EQ(Cli(line).err, "linkcoder-cli: argument 1: " + c.message + "\n") << c.link;
    // A cut link is whole to --raw, which takes standard input as it is.
    if (c.message.find(" cut ") != std::string::npos) continue;
    arguments.push_back("--raw");
    std::string words;
    for (const std::string& argument : arguments) words += argument + " ";
    const TempFile file(c.link);
    for (const CliRun& raw : {Cli(arguments, c.link), CliFromFile(words, file.Path())}) {
      EXPECT_EQ(raw.status, 1) << c.link;
      EXPECT_EQ(raw.err, "linkcoder-cli: " + (c.raw.empty() ? c.message : c.raw) + "\n") << c.link;
    }
  }
}

TEST(CliRaw, AFileWhosePayloadFailsAtItsEndWritesNothing) {
  const std::string address = RandomBytes(std::size_t{3} << 20);
  // The second ends in "ZX" where Thunder's "ZZ" belongs.
  const std::string unwrapped = EncodeLink(QQXuanfeng, "AA" + address + "ZX");
  for (const std::string& link :
       {EncodeLink(QQXuanfeng, address) + "!!!!", "thunder://" + unwrapped.substr(7)}) {
    const TempFile file(link);
    const CliRun run = CliFromFile("decode --raw", file.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.size(), 0u);
  }
}

// The file is changed once the first bytes of the address are out: the
// pieces ahead are bounded by the reorder window, far from the end, and the
// end no longer decodes. What was written stays written; the status says so.
TEST(CliRaw, AFileThatChangesWhileItIsReadFails) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path, std::size_t size)> change;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"a byte near the end overwritten",
       [](const std::string& path, std::size_t size) {
         const int fd = open(path.c_str(), O_WRONLY);
         ASSERT_EQ(pwrite(fd, "!", 1, static_cast<off_t>(size - 100)), 1);
         close(fd);
       },
       1,
       "linkcoder-cli: standard input changed while it was read; the bytes written are not its "
       "address\n"},
      {"cut to half",
       [](const std::string& path, std::size_t size) {
         ASSERT_EQ(truncate(path.c_str(), size / 2), 0);
       },
       3, "linkcoder-cli: standard input shrank while it was read\n"},
  };
  const std::string address = RandomBytes(std::size_t{64} << 20);
  for (const Case& c : cases) {
    const TempFile link(EncodeLink(Thunder, address));
    bool changed = false;
    const CliRun run =
        RunProcess("/bin/sh", {"-c", "\"$0\" decode --raw < \"$1\"", LINKCODER_CLI, link.Path()},
                   "", [&](const std::string&) {
                     if (!changed) c.change(link.Path(), address.size() / 3 * 4);
                     changed = true;
                   });
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_FALSE(run.out.empty()) << c.name;
    EXPECT_LT(run.out.size(), address.size()) << c.name;
    EXPECT_TRUE(address.starts_with(run.out)) << c.name;
  }
}

// Links are read as pages and chats hand them on, of a scheme named too; with
// --exact, and with --raw, exactly.
TEST(CliDecode, ReadsLinksFoundInTheWildButExactlyWithExactOrRaw) {
  const std::string tagged = "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0%3D%26tornave";
  ExpectRuns({
      {{"decode", "thunder://QUFhYmNaWg"}, "", 0, "abc\n", ""},
      {{"decode", "\u00A0THUNDER://QUFhYmNaWg%3D%3D\u200B\u3000"}, "", 0, "abc\n", ""},
      {{"decode", tagged, "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&amp;1926"},
       "",
       0,
       "abc\nabc\n",
       ""},
      {{"decode"},
       " qqdl://Pj4-Pw\t\n\uFEFFqqdl://YWJjY\n",
       1,
       ">>>?\n\n",
       "linkcoder-cli: line 2: " + kNoSpaces + ": " + kOneOverGroups + "\n"},
      {{"convert", "--to", "thunder", "qqdl://YWI"}, "", 0, "thunder://QUFhYlpa\n", ""},
      {{"decode", "--scheme", "thunder", "thunder://QUFhYmNaWg"}, "", 0, "abc\n", ""},
      {{"decode", "--scheme", "flashget"}, " " + tagged + "\r\n", 0, "abc\n", ""},
      {{"decode", "--scheme", "qqdl"}, "qqdl://Pj4-Pw\n", 0, ">>>?\n", ""},
      {{"decode", "--scheme", "thunder", "--exact", "thunder://QUFhYmNaWg"},
       "",
       1,
       "\n",
       "linkcoder-cli: argument 1: " + kNoSpaces + kUnevenTen},
      {{"decode", "--scheme", "flashget", "--exact", tagged},
       "",
       1,
       "\n",
       "linkcoder-cli: argument 1: " + kNoSpaces +
           ": character 43, \u201C%\u201D, is not Base64\n"},
      {{"decode", "--raw"},
       "thunder://QUFhYmNaWg\n",
       1,
       "",
       "linkcoder-cli: " + kNoSpaces + kUnevenTen},
      {{"decode", "--raw"}, "THUNDER://QUFhYmNaWg==\n", 0, "abc", ""},
      {{"decode", "--raw"},
       " thunder://QUFhYmNaWg==",
       1,
       "",
       "linkcoder-cli: not a Thunder, FlashGet or QQ Xuanfeng link\n"},
  });
}

// Every link that decodes exactly gives the same address when it is read in
// the wild, of the scheme named: the wild reading only adds links.
TEST(CliDecode, ALinkThatDecodesExactlyKeepsItsAddress) {
  // Code page 936 for the three bytes after "thunder", which are skipped: a
  // fullwidth colon is two of them there and three in UTF-8.
  const std::vector<std::string> links = {
      "thunder\uFF1A/QUFhYmNaWg==",
      "thunder   QUFhYmNaWg==",
      "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&amp;1926",
      "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==&tornave%3D",
      "qqdl://YQ==YWI=",
      EncodeLink(Thunder, "http://x/a b\u202E.exe"),
  };
  for (const std::string& link : links) {
    const LinkScheme* scheme = FindLinkScheme(link);
    ASSERT_NE(scheme, nullptr) << link;
    const CliRun exact = Cli({"decode", "--exact", "--scheme", std::string(scheme->name), link});
    ASSERT_EQ(exact.status, 0) << link << exact.err;
    EXPECT_EQ(Cli({"decode", "--scheme", std::string(scheme->name), link}).out, exact.out) << link;
  }
}

// What a terminal would act on, or what turns text around, is written as the
// %XX of the address's own bytes; --raw stays byte for byte.
TEST(CliDecode, WritesNoAddressInDisguise) {
  struct Case {
    std::string address;  // the bytes a link carries
    std::string shown;
  };
  const Case cases[] = {
      {"http://evil.example/payload.exe\x1B[2K\x1B[Ghttp://mirror.example.com/setup.exe",
       "http://evil.example/payload.exe%1B[2K%1B[Ghttp://mirror.example.com/setup.exe"},
      {"http://x/photo\u202Egpj.exe", "http://x/photo%E2%80%AEgpj.exe"},
      // Code page 936 with the GB18030 form of U+202E: its own four bytes.
      {"http://x/\xCD\xBC\xC6\xAC\x81\x36\xA7\x31gpj.exe", "http://x/图片%81%36%A7%31gpj.exe"},
      {"a\u2066b\u2069c\u200Fd\u061Ce", "a%E2%81%A6b%E2%81%A9c%E2%80%8Fd%D8%9Ce"},
      {"a\u0085b\u2028c\u2029d", "a%C2%85b%E2%80%A8c%E2%80%A9d"},
      {"a\0b\tc\x7F\a"s + "d", "a%00b%09c%7F%07d"},
      // "%" stays: it already starts an escape.
      {"http://x/a%41\u202E", "http://x/a%41%E2%80%AE"},
      {"http://x/\u00E9t\u00E9.txt", "http://x/\u00E9t\u00E9.txt"},
      // What shows as nothing; a host where browsers read it, as they go there.
      {"http://x/a\u200Bb\uFEFF.exe", "http://x/a%E2%80%8Bb%EF%BB%BF.exe"},
      {"https://example.com\u2215evil.com/setup.exe",
       "https://example.xn--comevil-ef0d.com/setup.exe"},
      {"https://www.example.com@evil.test/", "https://www%2Eexample%2Ecom@evil.test/"},
  };
  for (const Case& c : cases) {
    const std::string link = EncodeLink(Thunder, c.address);
    const CliRun line = Cli({"decode", link});
    EXPECT_EQ(line.out, c.shown + "\n") << c.shown;
    EXPECT_EQ(line.status, 0) << line.err;
    EXPECT_TRUE(Cli({"decode", "--raw"}, link).out == c.address) << c.shown;
  }
}

// A message that cannot be written is lost, and nothing else.
TEST(CliStreams, AMessageThatCannotBeWrittenCostsNoResult) {
  struct Case {
    std::string command;  // a shell command; "$0" is the converter
    int status;
    std::string out;
  };
  const std::string lines = "bad\nqqdl://YWJj\nqqdl://YWJj\n";
  const Case cases[] = {
      {"\"$0\" decode 2>&-", 1, "\nabc\nabc\n"},
      {"\"$0\" decode 2>/dev/full", 1, "\nabc\nabc\n"},
      {"\"$0\" encode --scheme qqdl $'\\xFF' abc 2>&-", 0, "qqdl:///w==\nqqdl://YWJj\n"},
      {"\"$0\" scan 2>&-", 1, "abc\nabc\n"},
      {"\"$0\" scan - /nonexistent - 2>/dev/full", 3, "abc\nabc\n"},
  };
  for (const Case& c : cases) {
    const CliRun run =
        RunProcess("/bin/bash", {"-c", c.command, LINKCODER_CLI}, "qqdl://YWJjY " + lines);
    EXPECT_EQ(run.status, c.status) << c.command;
    EXPECT_EQ(run.out, c.out) << c.command;
  }
}

TEST(CliStreams, AStreamClosedAtStartFailsAsItsOwnName) {
  struct Case {
    std::string command;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"\"$0\" decode qqdl://YWJj >&-", 3,
       "linkcoder-cli: cannot write standard output: Bad file descriptor\n"},
      {"\"$0\" decode <&-", 3, "linkcoder-cli: cannot read standard input: Bad file descriptor\n"},
      // With standard input closed, the file opened takes another number:
      // "-" is still the closed stream, not the file read again.
      {"f=$(mktemp) && echo qqdl://YWJj > \"$f\" && \"$0\" scan \"$f\" - <&- >/dev/null; s=$?; "
       "rm -f \"$f\"; exit $s",
       3, "linkcoder-cli: standard input: cannot read: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunProcess("/bin/bash", {"-c", c.command, LINKCODER_CLI}, "");
    EXPECT_EQ(run.status, c.status) << c.command;
    EXPECT_EQ(run.err, c.err) << c.command;
  }
}

TEST(CliUsage, TakesOptionValuesInAnyCase) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  const std::string gbk = EncodeLink(QQXuanfeng, "\xC0\xFD") + "\n";
  const std::string utf8 = EncodeLink(QQXuanfeng, "例") + "\n";
  const Case cases[] = {
      {{"encode", "--scheme", "THUNDER", "abc"}, "thunder://QUFhYmNaWg==\n"},
      {{"encode", "--scheme=QqDl", "abc"}, "qqdl://YWJj\n"},
      {{"encode", "--scheme", "qqdl", "--charset", "UTF-8", "例"}, utf8},
      {{"encode", "--scheme", "qqdl", "--charset=Utf-8", "例"}, utf8},
      {{"encode", "--scheme", "qqdl", "--charset", "utf8", "例"}, utf8},
      {{"encode", "--scheme", "qqdl", "--charset", "CP936", "例"}, gbk},
      {{"encode", "--scheme", "qqdl", "--charset", "gbk", "例"}, gbk},
      {{"encode", "--scheme", "qqdl", "--charset", "GBK", "例"}, gbk},
      {{"encode", "--scheme", "qqdl", "--charset", "gb18030", "例"}, gbk},
      {{"encode", "--scheme", "qqdl", "--charset", "GB18030", "例"}, gbk},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.arguments);
    EXPECT_EQ(run.status, 0) << testing::PrintToString(c.arguments) << run.err;
    EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.arguments);
  }
}

TEST(CliRaw, ReadsAFileFromWhereStandardInputStands) {
  struct Case {
    std::string command;
    std::string file;
    std::string out;
  };
  const Case cases[] = {
      {"decode --raw", "0123456789qqdl://YWJj", "abc"},
      {"encode --scheme qqdl --raw", "0123456789abc", "qqdl://YWJj"},
  };
  for (const Case& c : cases) {
    const TempFile file(c.file);
    const CliRun run = RunProcess("/bin/bash",
                                  {"-c", "{ read -r -N 10 _; \"$0\" " + c.command + "; } < \"$1\"",
                                   LINKCODER_CLI, file.Path()},
                                  "");
    EXPECT_EQ(run.status, 0) << c.command << run.err;
    EXPECT_EQ(run.out, c.out) << c.command;
  }
}

TEST(CliLines, TakesHostileLinesAsTheBytesTheyAre) {
  // A zero byte and a lone CR stay inside their line; bytes that are not
  // UTF-8 (a GB18030 sequence among them) are encoded as they came.
  const std::string lines[] = {"a\0b"s, "c\rd", "\xFF\xFE", "\x94\x39\xFC\x36", "\xE4\xB8"};
  std::string input;
  std::string expected;
  for (const std::string& line : lines) {
    input += line + "\n";
    expected += EncodeLink(QQXuanfeng, line) + "\n";
  }
  const CliRun run = Cli({"encode", "--scheme", "qqdl"}, input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, expected);

  const CliRun decoded = Cli({"decode"}, run.out);
  EXPECT_EQ(decoded.status, 1);
  EXPECT_EQ(decoded.out, "a%00b\n\n%FF%FE\n😀\n涓\n"s);
  EXPECT_EQ(decoded.err,
            "linkcoder-cli: line 2: the address holds a line break, which one line cannot show; "
            "use --raw\n"
            "linkcoder-cli: line 3: the address is text neither in UTF-8 nor in code page 936; "
            "its bytes that are not printable ASCII are written as %XX, which a downloader asks "
            "the server for as they are\n");
}

// Lines are converted in chunks side by side: the results and the numbers in
// the messages are those of one line after another, and where standard output
// and standard error are one file the messages stand after the lines before.
TEST(CliLines, KeepsLinesAndMessagesInOrderAcrossChunks) {
  std::string lines;
  std::string joined;  // standard output and standard error as one file
  for (int line = 1; line <= 200000; ++line) {
    const std::string address = "http://example.com/" + std::to_string(line);
    if (line % 7919 == 0) {
      lines += address + "\n";
      joined += "linkcoder-cli: line " + std::to_string(line) +
                ": not a Thunder, FlashGet or QQ Xuanfeng link\n\n";
    } else {
      lines += EncodeLink(QQXuanfeng, address) + "\n";
      joined += address + "\n";
    }
  }
  const TempFile input(lines);
  const CliRun run = RunProcess(
      "/bin/sh",
      {"-c",
       "\"$0\" decode < \"$1\" > \"$1.out\" 2>&1; s=$?; cat \"$1.out\"; rm \"$1.out\"; exit $s",
       LINKCODER_CLI, input.Path()},
      "");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out == joined);
}

// A line longer than a chunk of the input sends the rest line by line: the
// lines before it, it and those after keep their order and their numbers.
TEST(CliLines, ALineLongerThanAChunkKeepsTheLinesInOrder) {
  const std::string longAddress = "http://example.com/" + std::string(std::size_t{1} << 20, 'a');
  std::string input;
  std::string expected;
  for (int line = 1; line <= 3000; ++line) {
    const std::string address = "http://example.com/" + std::to_string(line);
    input += EncodeLink(Thunder, line == 2000 ? longAddress : address) + "\n";
    expected += (line == 2000 ? longAddress : address) + "\n";
  }
  input += "qqdl://YWJjY\n";
  expected += "\n";
  const CliRun run = Cli({"decode"}, input);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out == expected);
  EXPECT_EQ(run.err, "linkcoder-cli: line 3001: make sure the link has no spaces: " +
                         std::string(kOneOverGroups) + "\n");
}

TEST(CliLines, KeepsUpWithAMillionLinks) {
  std::string links;
  for (int i = 0; i < 1000000; ++i) links += "thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==\n";
  const TempFile file(links);
  const auto started = std::chrono::steady_clock::now();
  const CliRun run = CliFromFile("decode", file.Path());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1000000);
  EXPECT_TRUE(run.out.starts_with("http://example.com/a.zip\n"));
  RecordProperty("seconds", std::to_string(seconds));
}

TEST(CliUsage, RefusesWhatItCannotRunWithStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"encode"},
      {"encode", "abc"},
      {"encode", "--scheme"},
      {"encode", "--scheme", "ftp", "abc"},
      {"decode", "--bogus"},
      {"decode", "--raw=yes"},
      {"decode", "--charset", "latin1"},
      {"decode", "--raw", "qqdl://YWJj"},
      {"encode", "--scheme", "qqdl", "--raw", "--charset", "utf-8"},
  };
  for (const auto& arguments : cases) {
    const CliRun run = Cli(arguments);
    EXPECT_EQ(run.status, 2) << testing::PrintToString(arguments);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("linkcoder-cli: ")) << run.err;
    EXPECT_TRUE(run.err.ends_with("\nTry 'linkcoder-cli --help' for more information.\n"))
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
  }
}

TEST(CliUsage, HelpAndVersion) {
  for (const auto& arguments : {std::vector<std::string>{"--help"}, {"-h"}, {"decode", "--help"}}) {
    const CliRun run = Cli(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("Usage: linkcoder-cli encode --scheme SCHEME")) << run.out;
  }
  EXPECT_EQ(Cli({"--version"}).out, "linkcoder-cli " LINKCODER_VERSION "\n");
}

TEST(CliStreams, AnInputThatCannotBeReadWritesNothing) {
  struct Case {
    std::string command;  // a shell command; "$0" is the converter
    std::string reason;
  };
  const Case cases[] = {
      {"\"$0\" encode --scheme qqdl --raw < /", "Is a directory"},
      {"\"$0\" encode --scheme qqdl --raw <&-", "Bad file descriptor"},
      // A file that cannot be mapped for reading either.
      {"f=$(mktemp) && echo abc > \"$f\" && \"$0\" encode --scheme qqdl --raw 0>>\"$f\"; "
       "s=$?; rm -f \"$f\"; exit $s",
       "Bad file descriptor"},
      {"\"$0\" decode --raw < /", "Is a directory"},
      {"\"$0\" decode < /", "Is a directory"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunProcess("/bin/bash", {"-c", c.command, LINKCODER_CLI}, "");
    EXPECT_EQ(run.status, 3) << c.command;
    EXPECT_EQ(run.out, "") << c.command;
    EXPECT_EQ(run.err, "linkcoder-cli: cannot read standard input: " + c.reason + "\n")
        << c.command;
  }
}

TEST(CliStreams, AReaderThatStopsEarlyEndsQuietlyAndAFullDiskFails) {
  struct Case {
    std::string command;  // a shell command; "$0" is the converter
    int status;
    std::string err;
  };
  const std::string full = "linkcoder-cli: cannot write standard output: No space left on device\n";
  const Case cases[] = {
      {"\"$0\" decode | head -1 >/dev/null", 0, ""},
      {"\"$0\" encode --scheme qqdl | head -c0 >/dev/null", 0, ""},
      {"\"$0\" encode --scheme qqdl --raw | head -c0 >/dev/null", 0, ""},
      {"\"$0\" decode --raw < <(\"$0\" encode --scheme qqdl --raw) | head -c1 >/dev/null", 0, ""},
      {"\"$0\" decode > /dev/full", 3, full},
      {"\"$0\" encode --scheme qqdl --raw > /dev/full", 3, full},
  };
  std::string links;
  for (int i = 0; i < 100000; ++i) links += "thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==\n";
  for (const Case& c : cases) {
    const CliRun run = RunProcess(
        "/bin/bash", {"-c", c.command + "; exit ${PIPESTATUS[0]}", LINKCODER_CLI}, links);
    EXPECT_EQ(run.status, c.status) << c.command;
    EXPECT_EQ(run.err, c.err) << c.command;
  }
}

// Under zh_CN the messages are Chinese, those of a link that does not decode
// the window's own, byte for byte; results and statuses stay as they are.
TEST(CliMessages, AreTheWindowsChineseUnderZhCn) {
  const std::string unwrapped = "aHR0cDovLzEyNy4wLjAuMS9hLnppcA==";  // no wrapper
  const std::string thunder(Thunder.wrongSchemeMessage);
  const std::string noSpaces(BadPayloadMessage);
  const std::string tryHelp = "请尝试执行“linkcoder-cli --help”来获取更多信息。\n";
  const std::string noMarkers = ": 解码后缺少标记 AA…ZZ";
  ExpectRuns(
      {
          {{"decode", "thunder://" + unwrapped},
           "",
           1,
           "\n",
           "linkcoder-cli: 第 1 个参数: " + thunder + noMarkers + "\n"},
          {{"decode", "--scheme", "flashget", "thunder://QUFhYmNaWg=="},
           "",
           1,
           "\n",
           "linkcoder-cli: 第 1 个参数: " + std::string(FlashGet.wrongSchemeMessage) +
               ": 这是 迅雷 链接\n"},
          {{"decode", "--scheme=qqdl", "--exact"},
           "QQDL://YWJj\n",
           1,
           "\n",
           "linkcoder-cli: 第 1 行: " + std::string(QQXuanfeng.wrongSchemeMessage) + "\n"},
          {{"convert", "--to", "qqdl", "http://x"},
           "",
           1,
           "\n",
           "linkcoder-cli: 第 1 个参数: " + std::string(UnknownSchemeMessage) + "\n"},
          {{"decode"},
           "qqdl://YWJj\nqqdl://YW Jj\n",
           1,
           "abc\n\n",
           "linkcoder-cli: 第 2 行: " + noSpaces + ": 链接在第 10 个字符处被 空格 截断\n"},
          {{"decode", "thunder://QUFodHRw!!!"},
           "",
           1,
           "\n",
           "linkcoder-cli: 第 1 个参数: " + noSpaces + ": 第 19 个字符 “!” 不属于 Base64\n"},
          {{"decode", "--scheme", "thunder", "--exact", "thunder://QUFhYmNaWg"},
           "",
           1,
           "\n",
           "linkcoder-cli: 第 1 个参数: " + noSpaces + ": 链接内容有 10 个字符，不是 4 的倍数\n"},
          {{"decode", "--scheme", "thunder", "qqdl://YWJj"},
           "",
           1,
           "\n",
           "linkcoder-cli: 第 1 个参数: " + thunder + ": 这是 QQ旋风 链接\n"},
          {{"decode", "thunder://QUFhYmNaWg\u2026"},
           "",
           1,
           "\n",
           "linkcoder-cli: 第 1 个参数: " + noSpaces + ": 链接从第 21 个字符起被 “…” 省略\n"},
          {{"decode", "--raw"},
           "thunder://",
           1,
           "",
           "linkcoder-cli: " + thunder + noMarkers + "\n"},
          {{"decode", "--raw", "--scheme", "thunder"},
           "qqdl://YWJj",
           1,
           "",
           "linkcoder-cli: " + thunder + ": 这是 QQ旋风 链接\n"},
          {{"scan"},
           "a qqdl://YWJjY",
           1,
           "",
           "linkcoder-cli: 第 1 行第 3 列: " + noSpaces +
               ": 链接内容有 5 个字符，比 4 的倍数多一个：少了或多了字符\n"},
          {{"decode", "qqdl://YQ0KYg=="},
           "",
           1,
           "\n",
           "linkcoder-cli: 第 1 个参数: 地址含有换行符，一行无法显示；请使用 --raw\n"},
          {{"decode", "--scheme", "ftp"},
           "",
           2,
           "",
           "linkcoder-cli: 未知的链接类型“ftp”（thunder、flashget 或 qqdl）\n" + tryHelp},
          {{"decode", "--unique"},
           "",
           2,
           "",
           "linkcoder-cli: --format 和 --unique 是 scan 的选项\n" + tryHelp},
          {{"encode", "--scheme", "qqdl", "abc"}, "", 0, "qqdl://YWJj\n", ""},
      },
      CliInChinese);
}

// Columns of UTF-8 `line` on a terminal: two for a CJK character or a
// fullwidth sign, else one.
std::size_t Columns(std::string_view line) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < line.size();) {
    const auto lead = static_cast<unsigned char>(line[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t next = 1; next < length && at + next < line.size(); ++next) {
      point = point << 6 | (static_cast<unsigned char>(line[at + next]) & 0x3F);
    }
    const bool wide = (point >= 0x2E80 && point <= 0xA4CF) ||
                      (point >= 0xAC00 && point <= 0xD7A3) ||
                      (point >= 0xFF00 && point <= 0xFF60) || point >= 0x20000;
    columns += wide ? 2 : 1;
    at += length;
  }
  return columns;
}

TEST(CliUsage, HelpFitsSeventyNineColumnsInEnglishAndChinese) {
  struct Case {
    decltype(Cli)* runner;
    std::string start;
  };
  for (const Case& c :
       {Case{Cli, "Usage: linkcoder-cli encode --scheme SCHEME [--charset CHARSET]"},
        Case{CliInChinese, "用法：linkcoder-cli encode --scheme SCHEME"}}) {
    const CliRun run = c.runner({"--help"}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with(c.start)) << run.out;
    std::size_t lines = 0;
    for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos;
         start = end + 1, ++lines) {
      const std::string_view line = std::string_view(run.out).substr(start, end - start);
      EXPECT_LE(Columns(line), 79u) << line;
      EXPECT_FALSE(line.ends_with(' ')) << line;
    }
    EXPECT_GT(lines, 50u);
  }
}

}  // namespace
}  // namespace linkcoder
