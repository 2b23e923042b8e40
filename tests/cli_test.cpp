#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliProcess.h"
#include "link_schemes.h"
#include "version.h"

namespace linkcoder {
namespace {

using namespace std::string_literals;

CliRun Cli(const std::vector<std::string>& arguments, const std::string& input = "") {
  return RunProcess(LINKCODER_CLI, arguments, input);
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
  const CliRun run = Cli({"decode"}, "thunder://QUFhYmNaWg==\r\nqqdl://YWJ\nhttp://x\n\nqqdl://YWJj");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "abc\n\n\n\nabc\n");
  EXPECT_EQ(run.err,
            "linkcoder-cli: line 2: 请确认你输入的没有空格！\n"
            "linkcoder-cli: line 3: 你输入的不是迅雷、快车或QQ旋风链！\n"
            "linkcoder-cli: line 4: 你输入的不是迅雷、快车或QQ旋风链！\n");
}

TEST(CliLines, FindsEachLinksSchemeOrUsesTheOneGiven) {
  const std::string links = "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==&tornave\nthunder://QUFhYmNaWg==\n";
  EXPECT_EQ(Cli({"decode"}, links).out, "abc\nabc\n");
  const CliRun run = Cli({"decode", "--scheme=flashget"}, links);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "abc\n\n");
  EXPECT_EQ(run.err, "linkcoder-cli: line 2: 你输入的不是快车链！\n");
}

TEST(CliLines, NamesArgumentsInMessages) {
  const CliRun run = Cli({"decode", "qqdl://YWJj", "qqdl://YW Jj"});
  EXPECT_EQ(run.out, "abc\n\n");
  EXPECT_EQ(run.err, "linkcoder-cli: argument 2: 请确认你输入的没有空格！\n");
}

TEST(CliLines, WritesChineseInCodePage936AndReadsEitherCharsetBack) {
  const std::string address = "http://例子.cn/文件.zip";
  const CliRun cp936 = Cli({"encode", "--scheme", "qqdl", address});
  EXPECT_EQ(cp936.out, EncodeLink(QQXuanfeng, "http://\xC0\xFD\xD7\xD3.cn/\xCE\xC4\xBC\xFE.zip") + "\n");
  const CliRun utf8 = Cli({"encode", "--scheme", "qqdl", "--charset", "utf-8", address});
  EXPECT_EQ(utf8.out, EncodeLink(QQXuanfeng, address) + "\n");

  EXPECT_EQ(Cli({"decode"}, cp936.out + utf8.out).out, address + "\n" + address + "\n");
  EXPECT_EQ(Cli({"decode", "--charset", "utf-8"}, cp936.out).out, 
            "http://\uFFFD\uFFFD\uFFFD\uFFFD.cn/\uFFFD\u013C\uFFFD.zip\n");
}

TEST(CliLines, RefusesAnAddressThatWouldBreakTheLine) {
  const CliRun run = Cli({"decode", "qqdl://YQ0KYg==", "qqdl://YWJj"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\nabc\n");
  EXPECT_EQ(run.err, "linkcoder-cli: argument 1: the address holds a line break, which one line cannot show; use --raw\n");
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

TEST(CliRaw, TakesTheLineEndAsPartOfTheInput) {
  const CliRun run = Cli({"decode", "--scheme", "thunder", "--raw"}, "thunder://QUFhYmNaWg==\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "linkcoder-cli: 请确认你输入的没有空格！\n");
}

TEST(CliRaw, AnEmptyResultWritesNothing) {
  const CliRun run = Cli({"decode", "--raw"}, "qqdl://");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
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
    EXPECT_TRUE(run.err.ends_with("\nTry 'linkcoder-cli --help' for more information.\n")) << run.err;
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

TEST(CliStreams, AClosedOutputEndsWithStatusThreeAndAMessage) {
  const CliRun piped = RunProcess("/bin/bash", {"-c", "\"$0\" encode --scheme qqdl --raw | head -c0; exit ${PIPESTATUS[0]}", LINKCODER_CLI}, std::string(1 << 20, 'a'));
  EXPECT_EQ(piped.status, 3);
  EXPECT_EQ(piped.err, "linkcoder-cli: cannot write standard output: Broken pipe\n");
}

}  // namespace
}  // namespace linkcoder
