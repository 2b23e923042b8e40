/*
 * Checks that a file searched in chunks gives the same links that one pass over its bytes gives.
 * FindInWhole is the reference and FindInChunks the subject: it takes target offsets, and the
 * tests compare the two lists over many targets. FindLinkCut is also held to exact offsets, since
 * a cut inside a link would split it, and FindLinksInChunk to its counts of lines and trailing
 * bytes. The texts cover bytes, UTF-16 of both orders, and runs longer than the longest link.
 */
#include <gtest/gtest.h>
#include <linkcoder/LinkChunks.h>
#include <linkcoder/link_schemes.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChunkedFinding.h"

namespace linkcoder {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FoundLink and outside the unnamed one. The text is clipped so that a very long link cannot flood
// a failure message.
void PrintTo(const FoundLink& link, std::ostream* out) {
  *out << "{\"" << link.text.substr(0, 80) << "\", " << link.line << ", " << link.column << ", "
       << (link.scheme != nullptr ? link.scheme->name : "no scheme")
       << (link.tooLong ? ", too long" : "") << "}";
}

namespace {

using namespace std::string_literals;

// Pairs each byte with a zero, which gives right UTF-16 for ASCII but not for multi-byte UTF-8.
std::string Utf16(std::string_view text, bool littleEndian) {
  std::string units;
  for (const char c : text) units += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
  return units;
}

// A file that does not open gives an empty string, which ASSERT_FALSE(whole.empty()) below
// reports. Binary mode keeps CR LF as it is.
std::string Fixture(const std::string& name) {
  std::ifstream file(LINKCODER_FIXTURES "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::vector<std::size_t> EveryOffset(std::size_t size) {
  std::vector<std::size_t> offsets;
  for (std::size_t at = 1; at < size; ++at) offsets.push_back(at);
  return offsets;
}

const std::string kRun(3 * kLongestLink, 'A');

TEST(LinkChunks, FindTheLinksOfTheWholeFileWhereverItIsCut) {
  const std::string list = "qqdl://YWJj\nthunder://QUFhYmNaWg==\r\nFlashget://QQ==&amp;x\n";
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"GbkPage", Fixture("page-gbk.html")},
      {"Chat", Fixture("chat-utf8.txt")},
      {"OneLinkALine", list + list + list},
      {"BackToBack", "qqdl://YWJjqqdl://YWJjthunder://QUFhFlashget://QQ==&abcTHUNDER://QUFh"},
      {"InAQuery", "u=qqdl%3A%2F%2FYWJjqqdl%3a%2f%2fYWJj&v=1 x=thunder%3A%2F%2FQUFh%3D&y"},
      // "%2F" ends the separator; "lashget://" after it starts no link.
      {"NameEndingASeparator", "x=qqdl%3a%2f%2Flashget://QQ==&dd qqdl://YWJj"},
      {"InJson", "{\"u\":\"thunder:\\/\\/QUFh\\/YmNa\",\"v\":\"qqdl:\\/\\/YWJj\"}"},
      {"Utf16LittleEndian", Utf16("<a href=\"" + list + "\">x</a>\nqqdl://YWJj", true)},
      {"Utf16BigEndianWithMark", "\xFE\xFF" + Utf16(list + " (qqdl://YWJj)", false)},
      {"Utf16OddEnd", "\xFF\xFE" + Utf16(list, true) + "q"},
  };
  for (const auto& file : files) {
    const std::vector<FoundLink> whole = FindInWhole(file.bytes);
    ASSERT_FALSE(whole.empty()) << file.name;
    // One target at a time shows which place of cutting goes wrong; the pass at every offset then
    // strings many cuts together.
    for (std::size_t target = 1; target < file.bytes.size(); ++target) {
      ASSERT_EQ(FindInChunks(file.bytes, {target}), whole) << file.name << " cut at " << target;
    }
    EXPECT_EQ(FindInChunks(file.bytes, EveryOffset(file.bytes.size())), whole) << file.name;
  }
}

TEST(LinkChunks, CutAfterAByteNoLinkHoldsOrWhereALinkStarts) {
  // The search starts at from, and the cut may be from itself when the byte before it ends links:
  // the space at offset 2 makes from 3 a cut at 3. From 4, the quote at offset 8 gives 9. npos
  // means that there is no place to cut.
  const struct {
    std::string text;
    std::size_t from;
    std::size_t cut;
  } cases[] = {
      {"<a href=\"qqdl://YWJj\">", 3, 3},  // after the space
      {"<a href=\"qqdl://YWJj\">", 4, 9},  // after the quote
      {"<a href=\"qqdl://YWJj\">", 10, 21},
      {"qqdl://YWJj\nqqdl://YWJj\nabc", 1, 12},  // the next link's start
      {"x thunder://QUFh", 1, 2},
      {"qqdl://YWJj\xE3\x80\x82qqdl://YWJj", 5, 12},  // after a byte of "。"
      {"abc;def&amp;gh%3Dij:/", 1, std::string_view::npos},
      {"Flashget://QQ==&amp;tornave&x=1 ", 3, 32},
      {"a\\/b.c!d?e f", 1, 7},  // "!" ends every link
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindLinkCut(c.text, c.from, TextEncoding::Bytes), c.cut)
        << c.text << " from " << c.from;
  }
  // Offsets are in bytes: eleven units of link and one of space make 24.
  EXPECT_EQ(FindLinkCut(Utf16("qqdl://YWJj qqdl://YWJj", true), 2, TextEncoding::Utf16LittleEndian),
            24u);
}

TEST(LinkChunks, CutALongRunWhereNoLinkStartedForTheWidestLink) {
  // No byte in it that ends a link, and no link start after the first.
  const std::string text = "qqdl://" + kRun;
  // The link starts at offset 0 and nothing ends it, so a cut comes only past kWidestLink; with
  // exactly kWidestLink bytes there is none.
  EXPECT_EQ(FindLinkCut(text, 10, TextEncoding::Bytes), kWidestLink + 1);
  EXPECT_EQ(FindLinkCut(text.substr(0, kWidestLink), 10, TextEncoding::Bytes),
            std::string_view::npos);
  // Where no link started at all, anywhere.
  EXPECT_EQ(FindLinkCut(kRun, 10, TextEncoding::Bytes), 10u);
}

TEST(LinkChunks, FindALinkTooLongAndTheLinkAfterItWhereverTheRunIsCut) {
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"RunThenSpace", "\n see qqdl://" + kRun + " qqdl://YWJj"},
      {"RunThenLink", "\n see qqdl://" + kRun + "qqdl://YWJj"},
      {"RunWithoutLink", "x " + kRun + "qqdl://YWJj\n"},
      {"RunInUtf16",
       Utf16("\n see qqdl://" + kRun.substr(0, kLongestLink + 10) + " qqdl://YWJj", true)},
  };
  for (const auto& file : files) {
    const std::vector<FoundLink> whole = FindInWhole(file.bytes);
    // RunWithoutLink has no scheme before its run, so only the link after it counts.
    ASSERT_EQ(whole.size(), std::string_view(file.name) == "RunWithoutLink" ? 1u : 2u) << file.name;
    std::vector<std::size_t> targets;
    for (std::size_t target = 2; target < file.bytes.size(); target += 65536)
      targets.push_back(target);
    EXPECT_EQ(FindInChunks(file.bytes, targets), whole) << file.name;
    // In the byte texts this target falls within the run. In UTF-16 the last 12 units take 24
    // bytes, so it falls after the "q" of the last link.
    EXPECT_EQ(FindInChunks(file.bytes, {file.bytes.size() - 20}), whole) << file.name;
  }
}

TEST(LinkChunks, CountTheLinesOfEachChunk) {
  // lines holds the LFs before end and the bytes from the last LF to end. With end 8, "a\nbc\r\nd
  // qqdl" has LFs at 1 and 5, so {2, 2}. In UTF-16 the second number still counts bytes.
  const struct {
    std::string bytes;
    std::size_t end;
    TextEncoding encoding;
    ChunkLines lines;
  } cases[] = {
      {"abc", 3, TextEncoding::Bytes, {0, 3}},
      {"a\nbc\r\nd qqdl", 8, TextEncoding::Bytes, {2, 2}},
      {"a\n", 2, TextEncoding::Bytes, {1, 0}},
      {Utf16("a\nbc", true), 8, TextEncoding::Utf16LittleEndian, {1, 4}},
      {Utf16("a\nbc", false), 8, TextEncoding::Utf16BigEndian, {1, 4}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindLinksInChunk(c.bytes, c.end, true, c.encoding, [](const FoundLink&) {}), c.lines)
        << c.bytes;
  }
  // LFs at every place of chunks long and short, counted sixteen bytes at a time.
  for (const std::size_t size : {std::size_t{40}, std::size_t{5000}}) {
    for (std::size_t at = 0; at < size; at += size / 40 + 1) {
      std::string bytes(size, 'x');
      bytes[at] = '\n';
      bytes[at / 2] = '\n';
      // For size 40 and at 10 the LFs are at 5 and 10, giving {2, 29}. At 0 both fall on one byte,
      // so one line is expected.
      const ChunkLines lines = {at / 2 == at ? 1u : 2u, size - at - 1};
      EXPECT_EQ(FindLinksInChunk(bytes, size, true, TextEncoding::Bytes, [](const FoundLink&) {}),
                lines)
          << size << ", LF at " << at;
    }
  }
}

}  // namespace
}  // namespace linkcoder
