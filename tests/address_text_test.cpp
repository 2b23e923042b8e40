#include <gtest/gtest.h>
#include <linkcoder/AddressLine.h>
#include <linkcoder/Disguises.h>
#include <linkcoder/FileName.h>
#include <linkcoder/ResultText.h>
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
    // What would disguise the name, as the %XX of its bytes: line breaks too,
    // so that no name forges lines after it in a title or a record.
    {"http://h/a%1B%5D0%3Bt%07b%0D%0Ac", "a%1B]0;t%07b%0D%0Ac"},
    {"http://h/"
     "a.zip%0A%E7%9C%9F%E5%AE%9E%E5%9C%B0%E5%9D%80%EF%BC%9Ahttps:%2F%2Fgood.example%2Fa.zip"
     "%0A%0A",
     "a.zip%0A真实地址：https://good.example/a.zip%0A%0A"},
    {"http://h/photo%E2%80%AEgpj.exe", "photo%E2%80%AEgpj.exe"},
    {"http://h/\xCD\xBC%81%36%A7%31.exe", "图%81%36%A7%31.exe"},
    // What shows as nothing, as a space or as another character, but the
    // spaces that names hold.
    {"http://h/a%E2%80%8Bb%EF%BB%BFc%E2%81%A0d%EF%B8%8F.zip",
     "a%E2%80%8Bb%EF%BB%BFc%E2%81%A0d%EF%B8%8F.zip"},
    {"http://h/a%C2%A0b%E3%80%80c%E2%80%83d.zip", "a\u00A0b\u3000c%E2%80%83d.zip"},
    {"http://h/x%E2%88%95y.zip", "x\u2215y.zip"},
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
    // What shows as nothing or as a space.
    {"http://a/\u00E9\u200B\u2060\uFEFF\u3164\u00A0\u3000\uFE0F\U0001D173x",
     "http://a/\u00E9%E2%80%8B%E2%81%A0%EF%BB%BF%E3%85%A4%C2%A0%E3%80%80%EF%B8%8F%F0%9D%85%B3x"},
    // A GBK character whose second byte is "\" or "@": both bytes escaped,
    // or the address would read as another.
    {"http://a/\xB1\x5C\xB1\x40.zip", "http://a/%B1%5C%B1%40.zip"},
    // The host where browsers read it, shown as they go there.
    {"https://www.example.com@evil.test/", "https://www%2Eexample%2Ecom@evil.test/"},
    {"ftp://dygod1:dygod1@d1.dygod.cn:3003/a.rmvb", "ftp://dygod1:dygod1@d1.dygod.cn:3003/a.rmvb"},
    {"http://www\uFF0Eexample\u3002com@例子.cn/",
     "http://www%EF%BC%8Eexample%E3%80%82com@例子.cn/"},
    {"http://例子.cn:8080/文件.zip", "http://例子.cn:8080/文件.zip"},
    {"https://example.com\u2215evil.com/setup.exe",
     "https://example.xn--comevil-ef0d.com/setup.exe"},
    {"http://\uFF47\uFF4F\uFF4F\uFF47\uFF4C\uFF45\uFF0E\uFF43\uFF4F\uFF4D/", "http://google.com/"},
    {"http://exa\u200Bmple.com/a.zip", "http://example.com/a.zip"},
    {"http://ab\u200Dc.com/\u200D", "http://ab%E2%80%8Dc.com/%E2%80%8D"},
    {"http://例子\u3000.cn/", "http://%E4%BE%8B%E5%AD%90%E3%80%80.cn/"},
    {"http:\\\\\u043F\u0440\u0438\u043C\u0435\u0440\u2215evil.com\\a",
     "http:\\\\xn--evil-u4dr2awjd1215f.com\\a"},
    // Code page 936 bytes: the host in its "xn--" form, as printable ASCII.
    {"http://\xC0\xFD\xD7\xD3.cn/\xCE\xC4\xBC\xFE.zip", "http://xn--fsqu00a.cn/%CE%C4%BC%FE.zip"},
    {"http://a.b@\xC0\xFD\xD7\xD3.cn/", "http://a%2Eb@xn--fsqu00a.cn/"},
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
      {"\u0080\u009F\u00A0", Charset::Utf8, Disguises::All, "%C2%80%C2%9F%C2%A0"},
      {"\u061C\u200E\u200F\u202A\u202E\u2066\u2069\u2028\u2029", Charset::Utf8, Disguises::All,
       "%D8%9C%E2%80%8E%E2%80%8F%E2%80%AA%E2%80%AE%E2%81%A6%E2%81%A9%E2%80%A8%E2%80%A9"},
      // Default_Ignorable_Code_Point (U+2065 is unassigned), format characters, spaces.
      {"\u200B\u202F\u2065\u206A\u115F\u180E\uFFA0\u0600\U000E0041%41", Charset::Utf8,
       Disguises::All,
       "%E2%80%8B%E2%80%AF%E2%81%A5%E2%81%AA%E1%85%9F%E1%A0%8E%EF%BE%A0%D8%80%F3%A0%81%81%41"},
      {"\u200C\u200D\u2061\u2064\uFFF9\uFFFB\u1160\uFE00", Charset::Utf8, Disguises::All,
       "%E2%80%8C%E2%80%8D%E2%81%A1%E2%81%A4%EF%BF%B9%EF%BF%BB%E1%85%A0%EF%B8%80"},
      {"\u2215\u00B7\u3001", Charset::Utf8, Disguises::All, "\u2215\u00B7\u3001"},
      // In a name: line breaks too, but the spaces that names hold.
      {"a\r\nb\u00A0c\u3000d\u2003e\u200Bf", Charset::Utf8, Disguises::InNames,
       "a%0D%0Ab\u00A0c\u3000d%E2%80%83e%E2%80%8Bf"},
      // In a box: the controls it shows as such stay.
      {"a\x1B[2Kb\tc\r\n\u0085\u202E\u200B", Charset::Utf8, Disguises::InBoxes,
       "a\x1B[2Kb\tc\r\n%C2%85%E2%80%AE%E2%80%8B"},
      // Read as code page 936: the GB18030 bytes the address holds.
      {"\u56FE\u202E", Charset::Cp936, Disguises::InBoxes, "\u56FE%81%36%A7%31"},
      {"\u56FE\u3000", Charset::Cp936, Disguises::All, "\u56FE%A1%A1"},
  };
  for (const auto& c : cases) {
    std::string room;
    EXPECT_EQ(EscapeDisguises(c.text, c.charset, c.which, room), c.escaped) << c.escaped;
  }
}

TEST(EscapeAddressDisguises, ShowsWhereTheAddressGoes) {
  const struct {
    std::string text;
    Charset charset;
    Disguises which;
    std::string shown;
  } cases[] = {
      {"http://a.b:c@例子.cn/x", Charset::Utf8, Disguises::All, "http://a%2Eb:c@例子.cn/x"},
      {"http://a\u200Bb@c/", Charset::Utf8, Disguises::All, "http://a%E2%80%8Bb@c/"},
      {"http://g\u043Eogle.com/\u200B", Charset::Utf8, Disguises::InBoxes,
       "http://xn--gogle-jye.com/%E2%80%8B"},
      // A host no browser goes to, as the bytes of the reading: GB18030 ones.
      {"http://例\u200D子.cn/", Charset::Cp936, Disguises::All,
       "http://%C0%FD%81%36%A4%39%D7%D3.cn/"},
      {"http://例子.CN/", Charset::Cp936, Disguises::All, "http://例子.cn/"},
      // Addresses without a host, and hosts of ASCII, stay as they were.
      {"ed2k://|file|名字.avi|1|H|/", Charset::Utf8, Disguises::All, "ed2k://|file|名字.avi|1|H|/"},
      {"HTTP://EXAMPLE.COM/\x1B", Charset::Utf8, Disguises::All, "HTTP://EXAMPLE.COM/%1B"},
      {"http://a\x1B\u202Eb.com/", Charset::Utf8, Disguises::All, "http://a%1B%E2%80%AEb.com/"},
      {"magnet:?dn=a.b@c", Charset::Utf8, Disguises::All, "magnet:?dn=a.b@c"},
  };
  for (const auto& c : cases) {
    std::string room;
    EXPECT_EQ(EscapeAddressDisguises(c.text, c.charset, c.which, room), c.shown) << c.shown;
  }
}

TEST(AddressAsLine, ShowsTheHostAndTheUserNameAsTheyRead) {
  const std::pair<std::string, std::string> cases[] = {
      {"http://a/b c", "http://a/b c"},
      {"https://www.example.com@evil.test/", "https://www%2Eexample%2Ecom@evil.test/"},
      {"ftp://u:p@h/", "ftp://u:p@h/"},
      {"http://\xC0\xFD\xD7\xD3.cn/\xB5\xE7\xD3\xB0", "http://例子.cn/电影"},
      {"https://example.com\u2215evil.com/\u00A0", "https://example.xn--comevil-ef0d.com/%C2%A0"},
  };
  for (const auto& [address, shown] : cases) {
    AddressLineRoom room;
    const AddressLine line = AddressAsLine(address, std::nullopt, room);
    EXPECT_EQ(line.failure, LineFailure::None) << shown;
    EXPECT_EQ(line.text, shown);
  }
  AddressLineRoom room;
  EXPECT_EQ(AddressAsLine("http://g\u043Eogle.com/", Charset::Utf8, room).text,
            "http://xn--gogle-jye.com/");
}

TEST(ResultText, ShowsWhatTheBoxWouldHide) {
  const std::pair<std::string, std::string> cases[] = {
      {"line1\r\nline2\tx", "line1\r\nline2\tx"},
      {"http://x/photo\u202Egpj.exe", "http://x/photo%E2%80%AEgpj.exe"},
      {"http://x/a\u200Bb\u3000c", "http://x/a%E2%80%8Bb%E3%80%80c"},
      {"https://www.example.com@evil.test/", "https://www%2Eexample%2Ecom@evil.test/"},
      {"http://\xC0\xFD\xD7\xD3.cn/", "http://例子.cn/"},
      {"ab\0cd"s, "ab"},
  };
  for (const auto& [bytes, shown] : cases) EXPECT_EQ(ResultText(bytes), shown) << shown;
}

TEST(SafeFileName, KeepsTheNameInsideItsFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"a.zip", "a.zip"},
      {"功夫.rmvb", "功夫.rmvb"},
      {"a/../../etc/passwd", "a_.._.._etc_passwd"},
      {"..\\..\\boot.ini", "___.._boot.ini"},
      {".bashrc", "_bashrc"},
      {"-rf", "_rf"},
      {"--.x", "___x"},
      {"a.-b", "a.-b"},
      {"a\r\nb\tc", "a__b_c"},
      {"", ""},
      // As aria2 reads it: the spaces and tabs at both ends dropped first.
      {" .bash_aliases", "_bash_aliases"},
      {"  \t.profile ", "_profile"},
      {"a b \t", "a b"},
      {"\u00A0.x", "\u00A0.x"},
      {"\u3000.x", "\u3000.x"},
      // Nothing, or a folder's name, once trimmed: a name of its own.
      {".", "download"},
      {"..", "download"},
      {" ..", "download"},
      {" \t ", "download"},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(SafeFileName(name), safe) << name;
  // At most 244 bytes, so that aria2's ".aria2" and ".N" fit: cut at a
  // character, the extension kept, no space left at the end to drop.
  std::string chinese;
  for (int i = 0; i < 100; ++i) chinese += "电";
  EXPECT_EQ(SafeFileName(chinese + ".mkv"), chinese.substr(0, 80 * 3) + ".mkv");
  EXPECT_EQ(SafeFileName(std::string(300, 'a')), std::string(244, 'a'));
  EXPECT_EQ(SafeFileName(std::string(300, 'a') + "." + std::string(20, 'b')).size(), 244u);
  EXPECT_EQ(SafeFileName("a" + std::string(250, ' ') + "b"), "a");
}

TEST(BrowserDownloadName, NamesADownloadAsBothBrowsersTakeIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"功夫.rmvb", "功夫.rmvb"},
      {".hidden", "_hidden"},
      {"a:b?.zip", "a_b_.zip"},
      {"~a.zip~", "a.zip"},
      {"a.zip ", "a.zip"},
      {"\u3000电影.mkv\u00A0", "电影.mkv"},
      {"\u3000\u00A0电影\u3000.mkv", "电影\u3000.mkv"},
      {"a\u200Bb\u2003c\x01.zip", "a_b_c_.zip"},
      {"50%25.zip", "50_25.zip"},
      {"..", "download"},
      {"~", ""},
      {"", ""},
  };
  for (const auto& [name, taken] : cases) EXPECT_EQ(BrowserDownloadName(name), taken) << name;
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
