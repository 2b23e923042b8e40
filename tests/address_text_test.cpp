#include <gtest/gtest.h>
#include <linkcoder/Disguises.h>
#include <linkcoder/FileName.h>
#include <linkcoder/Utf8.h>

#include <string>

#include "CaseTables.h"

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
    // What would disguise the name, as the %XX of its bytes; line breaks kept.
    {"http://h/a%1B%5D0%3Bt%07b%0D%0Ac", "a%1B]0;t%07b\r\nc"},
    {"http://h/photo%E2%80%AEgpj.exe", "photo%E2%80%AEgpj.exe"},
    {"http://h/\xCD\xBC%81%36%A7%31.exe", "图%81%36%A7%31.exe"},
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
    // C1 controls, line separators and bidirectional controls of UTF-8 text.
    {"http://a/\u00E9\u0085\u2028\u202E\u2066x",
     "http://a/\u00E9%C2%85%E2%80%A8%E2%80%AE%E2%81%A6x"},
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

TEST(EscapeDisguises, WritesWhatDisguisesTextAsTheBytesThatMakeIt) {
  const struct {
    std::string text;
    Charset charset;
    Disguises which;
    std::string escaped;
  } cases[] = {
      {"a\x1B[2Kb\tc\x7F\r\n", Charset::Utf8, Disguises::All, "a%1B[2Kb%09c%7F\r\n"},
      {"a\x1B[2Kb", Charset::Utf8, Disguises::Bidirectional, "a\x1B[2Kb"},
      {"\u0080\u009F\u00A0", Charset::Utf8, Disguises::All, "%C2%80%C2%9F\u00A0"},
      {"\u061C\u200E\u200F\u202A\u202E\u2066\u2069\u2028\u2029", Charset::Utf8, Disguises::All,
       "%D8%9C%E2%80%8E%E2%80%8F%E2%80%AA%E2%80%AE%E2%81%A6%E2%81%A9%E2%80%A8%E2%80%A9"},
      {"\u202E\u2028", Charset::Utf8, Disguises::Bidirectional, "%E2%80%AE\u2028"},
      // Read as code page 936: the GB18030 bytes the address holds.
      {"\u56FE\u202E", Charset::Cp936, Disguises::Bidirectional, "\u56FE%81%36%A7%31"},
      {"\u200B\u202F\u2065\u206A%41", Charset::Utf8, Disguises::All, "\u200B\u202F\u2065\u206A%41"},
  };
  for (const auto& c : cases) {
    std::string room;
    EXPECT_EQ(EscapeDisguises(c.text, c.charset, c.which, room), c.escaped) << c.escaped;
  }
}

TEST(SafeFileName, KeepsTheNameInsideItsFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"a.zip", "a.zip"},
      {"功夫.rmvb", "功夫.rmvb"},
      {"a/../../etc/passwd", "a_.._.._etc_passwd"},
      {"..\\..\\boot.ini", "___.._boot.ini"},
      {".", "_"},
      {"..", "__"},
      {".bashrc", "_bashrc"},
      {"-rf", "_rf"},
      {"--.x", "___x"},
      {"a.-b", "a.-b"},
      {"a\r\nb\tc", "a__b_c"},
      {"", ""},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(SafeFileName(name), safe) << name;
  // At most 255 bytes, cut at a character, the extension kept.
  std::string chinese;
  for (int i = 0; i < 100; ++i) chinese += "电";
  const std::string safe = SafeFileName(chinese + ".mkv");
  EXPECT_EQ(safe, chinese.substr(0, 83 * 3) + ".mkv");
  EXPECT_EQ(SafeFileName(std::string(300, 'a')), std::string(255, 'a'));
  EXPECT_EQ(SafeFileName(std::string(300, 'a') + "." + std::string(20, 'b')).size(), 255u);
}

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
