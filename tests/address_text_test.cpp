#include <gtest/gtest.h>

#include <string>

#include "CaseTables.h"
#include "FileName.h"
#include "Utf8.h"

namespace linkcoder::cases {

using namespace std::string_literals;

const std::vector<FileNameCase> kFileNameCases = {
    {"http://example.com/a.zip", "a.zip"},
    {"http://example.com/dir/%E7%94%B5%E5%BD%B1.mkv?x=1/y#z/w", "电影.mkv"},
    {"http://example.com/%b5%e7%d3%b0.mkv", "电影.mkv"},  // GBK, escaped
    {"http://a.cn/\xCE\xC4\xBC\xFE.zip", "文件.zip"},     // GBK, as bytes
    {"http://example.com", ""},
    {"http://example.com/", ""},
    {"ftp://example.com/pub/", ""},
    {"http://example.com?name=a.zip", ""},
    {"http://h/a%2Fb%20c", "a/b c"},
    {"a.zip", "a.zip"},
    {"dir/a%zz%4", "a%zz%4"},  // not an escape: stays
    {"ed2k://|file|%E5%AD%97%E5%B9%95.srt|1234|0123456789ABCDEF|/", "字幕.srt"},
    {"ED2K://|file|a b.avi|1|H|/", "a b.avi"},
    {"ed2k://|file|", ""},
    {"magnet:?xt=urn:btih:abc&dn=My+Movie%202026.mkv&tr=udp://t/x", "My Movie 2026.mkv"},
    {"magnet:?dn=%E9%9F%B3%E4%B9%90", "音乐"},
    {"magnet:?xt=urn:btih:abc", ""},
};

// One line of text for a person and a downloader: UTF-8 text as it is, all
// else that is not printable ASCII as the %XX that stands for the same byte.
const std::vector<EscapeCase> kPrintableCases = {
    {"http://a/b.zip", "http://a/b.zip"},
    {"http://a/电影.mkv", "http://a/电影.mkv"},
    {"http://a/café", "http://a/café"},
    {"http://a/\xB5\xE7\xD3\xB0.mkv", "http://a/%B5%E7%D3%B0.mkv"},
    // GBK "图片", valid UTF-8 too, which the names rule reads as GBK.
    {"http://a/\xCD\xBC\xC6\xAC", "http://a/%CD%BC%C6%AC"},
    {"a b\tc\r\n\0\x7F"s, "a%20b%09c%0D%0A%00%7F"},
    {"http://a/%20x", "http://a/%20x"},
};

}  // namespace linkcoder::cases

namespace linkcoder {
namespace {

using namespace std::string_literals;
using namespace cases;

TEST(FileNameOf, TakesTheNameWhereEachKindOfAddressKeepsIt) {
  for (const FileNameCase& row : kFileNameCases) {
    EXPECT_EQ(FileNameOf(row.address), row.name) << row.address;
  }
}

const EscapeCase kEscapeCases[] = {
    {"http://a/b c", "http://a/b c"},
    {"http://a/电影", "http://a/电影"},
    {"http://a/\xB5\xE7\xD3\xB0", "http://a/%B5%E7%D3%B0"},
    {"\xE4\xB8\xAD\xE4\xB8", "%E4%B8%AD%E4%B8"},  // UTF-8, but cut off
    {"\xC0\xAF\xED\xA0\x80", "%C0%AF%ED%A0%80"},  // overlong and surrogate
    {"\0\x7F"s, "\0\x7F"s},
};

TEST(Utf8OrPercentEscaped, KeepsUtf8AndEscapesWhatIsNot) {
  for (const EscapeCase& row : kEscapeCases) {
    EXPECT_EQ(Utf8OrPercentEscaped(row.bytes), row.text) << row.text;
    EXPECT_TRUE(IsValidUtf8(Utf8OrPercentEscaped(row.bytes)));
  }
}

TEST(PrintableAddress, KeepsTextAndEscapesBytesAndControlCharacters) {
  for (const EscapeCase& row : kPrintableCases) {
    std::string room;
    EXPECT_EQ(PrintableAddress(row.bytes, room), row.text) << row.text;
  }
}

}  // namespace
}  // namespace linkcoder
