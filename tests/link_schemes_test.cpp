#include <gtest/gtest.h>
#include <linkcoder/link_schemes.h>

#include <random>
#include <string>

#include "CaseTables.h"

namespace linkcoder {

void PrintTo(const LinkDecodeResult& result, std::ostream* out) {
  *out << static_cast<int>(result.status) << " " << testing::PrintToString(result.bytes) << " "
       << result.message;
}

namespace {

using namespace std::string_literals;

LinkDecodeResult Decoded(std::string bytes) {
  return {LinkDecodeStatus::Decoded, std::move(bytes), {}};
}
LinkDecodeResult WrongScheme(const LinkScheme& scheme) {
  return {LinkDecodeStatus::WrongScheme, {}, scheme.wrongSchemeMessage};
}
LinkDecodeResult BadPayload() {
  return {LinkDecodeStatus::BadPayload, {}, "请确认你输入的没有空格！"};
}

// The outcome less its detail: the tables of outcomes hold what a decode
// gives, those of details what it says beyond its message.
LinkDecodeResult WithoutDetail(LinkDecodeResult result) {
  result.detail = {};
  return result;
}

}  // namespace

namespace cases {

using namespace std::string_literals;

const std::vector<EncodeCase> kEncodeCases = {
    {Thunder, "abc", "thunder://QUFhYmNaWg=="},
    {FlashGet, "abc", "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==&tornave"},
    {QQXuanfeng, "abc", "qqdl://YWJj"},
    {Thunder, "", "thunder://QUFaWg=="},
    {FlashGet, "", "Flashget://W0ZMQVNIR0VUXVtGTEFTSEdFVF0==&tornave"},
    {QQXuanfeng, "", "qqdl://"},
    {Thunder, "http://\xC0\xFD\xD7\xD3.cn/", "thunder://QUFodHRwOi8vwP3X0y5jbi9aWg=="},
    // An address that already is a link is encoded like any other text.
    {QQXuanfeng, "qqdl://YWJj", "qqdl://cXFkbDovL1lXSmo="},
};

const std::vector<DecodeCase> kDecodeCases = {
    {Thunder, "thunder://QUFhYmNaWg==", Decoded("abc")},
    // Only "thunder" is checked; the three bytes after it are not examined.
    {Thunder, "thunderXYZQUFhYmNaWg==", Decoded("abc")},
    {Thunder, "Thunder://QUFhYmNaWg==", WrongScheme(Thunder)},
    {Thunder, "thunde", WrongScheme(Thunder)},
    {Thunder, "", WrongScheme(Thunder)},
    // An empty payload carries no wrapper: no Thunder link.
    {Thunder, "thunder://", WrongScheme(Thunder)},
    {Thunder, "thunder", WrongScheme(Thunder)},
    {Thunder, "thunder:/", WrongScheme(Thunder)},
    {Thunder, "thunder://QUFaWg==", Decoded("")},
    {Thunder, "thunder://QUFhWg==", WrongScheme(Thunder)},
    {Thunder, "thunder://QUFhYmNaWg== ", BadPayload()},
    {Thunder, "thunder://QUFhYmNaWg==\r\n", BadPayload()},
    {Thunder, "thunder://QUFhYmNa\r\nWg==", BadPayload()},
    // "XY" and "WV" where the markers belong.
    {Thunder, "thunder://WFlhYmNXVg==", WrongScheme(Thunder)},
    {Thunder, "thunder://QUFodHRwOi8vwP3X0y5jbi9aWg==", Decoded("http://\xC0\xFD\xD7\xD3.cn/")},

    {FlashGet, "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave", Decoded("abc")},
    // As the encoder writes it: the stray "=" before the tag is dropped.
    {FlashGet, "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==&tornave", Decoded("abc")},
    {FlashGet, "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==&tornave ", BadPayload()},
    {FlashGet, "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave ", BadPayload()},
    {FlashGet, "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==xtornave", BadPayload()},
    {FlashGet, "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=", Decoded("abc")},
    {FlashGet, "Flashget://", WrongScheme(FlashGet)},
    {FlashGet, "Flashget:/", WrongScheme(FlashGet)},
    {FlashGet, "flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave", WrongScheme(FlashGet)},
    {FlashGet, "FLASHGET://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave", WrongScheme(FlashGet)},
    {FlashGet, "thunder://QUFhYmNaWg==", WrongScheme(FlashGet)},
    {FlashGet, "", WrongScheme(FlashGet)},

    {QQXuanfeng, "qqdl://YWJj", Decoded("abc")},
    {QQXuanfeng, "qqdl://", Decoded("")},
    {QQXuanfeng, "qqdl://YWJ", BadPayload()},
    {QQXuanfeng, "qqdl://YW Jj", BadPayload()},
    {QQXuanfeng, "qqdl://YW J", BadPayload()},
    {QQXuanfeng, "qqdl://YQ0KYg==", Decoded("a\r\nb")},
    {QQXuanfeng, "qqdl://AA==", Decoded("\0"s)},
    {QQXuanfeng, "QQDL://YWJj", WrongScheme(QQXuanfeng)},
    {QQXuanfeng, "", WrongScheme(QQXuanfeng)},
};

// FlashGet links end in "&" and a site tag of any length, or in none; the tag
// and a stray "=" before it are dropped, then exactly the two "[FLASHGET]" cut.
constexpr std::string_view kFlashGetA =
    "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9kbC5leGFtcGxlLmNvbS9hLnJhcltGTEFTSEdFVF0=";
constexpr std::string_view kFlashGetAb =
    "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9kbC5leGFtcGxlLmNvbS9hYi5yYXJbRkxBU0hHRVRd";
constexpr std::string_view kLongAddress =
    "http://dl.example.com/a-long-name-so-that-its-middle-is-read-in-pieces.rar";
constexpr std::string_view kFlashGetLong =
    "Flashget://"
    "W0ZMQVNIR0VUXWh0dHA6Ly9kbC5leGFtcGxlLmNvbS9hLWxvbmctbmFtZS1zby10aGF0LWl0cy1taWRkbGUtaXMtcmVh"
    "ZC1pbi1waWVjZXMucmFyW0ZMQVNIR0VUXQ==";

const std::vector<std::pair<std::string, LinkDecodeResult>> kFlashGetTagCases = {
    {std::string(kFlashGetA) + "&abc", Decoded("http://dl.example.com/a.rar")},
    {std::string(kFlashGetA) + "&1926", Decoded("http://dl.example.com/a.rar")},
    {std::string(kFlashGetA) + "&tornave", Decoded("http://dl.example.com/a.rar")},
    {std::string(kFlashGetA) + "&", Decoded("http://dl.example.com/a.rar")},
    // Only what follows the last "&" is the tag.
    {std::string(kFlashGetA) + "&a&b", BadPayload()},
    {std::string(kFlashGetA), Decoded("http://dl.example.com/a.rar")},
    // The encoder's own "=" before the tag, after text already padded or not.
    {std::string(kFlashGetA) + "=&1926", Decoded("http://dl.example.com/a.rar")},
    {std::string(kFlashGetAb) + "=&tornave", Decoded("http://dl.example.com/ab.rar")},
    {std::string(kFlashGetAb) + "=", BadPayload()},
    {std::string(kFlashGetAb) + "A&abc", BadPayload()},
    {std::string(kFlashGetAb) + "&ab", Decoded("http://dl.example.com/ab.rar")},
    // A tail with a space, a line break or any other byte is no tag, and its
    // "&" no Base64.
    {std::string(kFlashGetA) + "&tornave ", BadPayload()},
    {std::string(kFlashGetA) + "&abc\r\n", BadPayload()},
    {std::string(kFlashGetA) + "&a b", BadPayload()},
    {std::string(kFlashGetA) + "&ab\x80", BadPayload()},
    // No more than the two markers: nothing is left.
    {"Flashget://W0ZMQVNIR0VUXVtGTEFTSEdFVF0=&x", Decoded("")},
    // Nothing before the tag: no markers, no FlashGet link.
    {"Flashget://&abc", WrongScheme(FlashGet)},
    // Tags longer than the ends of a link read in pieces are read whole:
    // the wrapper's last bytes stand in its middle or just before its end.
    {std::string(kFlashGetLong) + "&" + std::string(30, 't'), Decoded(std::string(kLongAddress))},
    {std::string(kFlashGetLong) + "&" + std::string(60, 't'), Decoded(std::string(kLongAddress))},
};

const std::vector<DecodeCase> kAnyCaseCases = {
    {Thunder, "THUNDER://QUFhYmNaWg==", Decoded("abc")},
    {Thunder, "Thunder://QUFhYmNaWg==", Decoded("abc")},
    {Thunder, "thunderXYZQUFhYmNaWg==", Decoded("abc")},
    {Thunder, "THUNDERXYZQUFhYmNaWg==", WrongScheme(Thunder)},
    {FlashGet, "flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave", Decoded("abc")},
    {FlashGet, "FLASHGET://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=", Decoded("abc")},
    {QQXuanfeng, "QQDL://YWJj", Decoded("abc")},
    {QQXuanfeng, "QQDL:/YWJj", WrongScheme(QQXuanfeng)},
};

const std::vector<std::pair<std::string_view, const LinkScheme*>> kFindSchemeCases = {
    {"thunder://QUFhYmNaWg==", &Thunder},
    {"thunderXYZ", &Thunder},
    {"THUNDER://QUFh", &Thunder},
    {"Flashget://x", &FlashGet},
    {"flashget://x", &FlashGet},
    {"FLASHGET://x", &FlashGet},
    {"qqdl://YWJj", &QQXuanfeng},
    {"QqDl://YWJj", &QQXuanfeng},
    {"THUNDERXYZ", nullptr},
    {"flashget:/x", nullptr},
    {"http://example.com/", nullptr},
    {"", nullptr},
};

// The decoded payload must carry the scheme's wrapper.
const std::vector<DecodeCase> kWrapperCases = {
    // Base64 of the address alone, as some generators write it.
    {Thunder, "thunder://aHR0cDovLzEyNy4wLjAuMS9hLnppcA==", WrongScheme(Thunder)},
    {FlashGet, "Flashget://aHR0cDovLzEyNy4wLjAuMS9hLnppcA==&tornave", WrongScheme(FlashGet)},
    {QQXuanfeng, "qqdl://aHR0cDovLzEyNy4wLjAuMS9hLnppcA==", Decoded("http://127.0.0.1/a.zip")},
    // "AAh": too short to hold both markers; "AAZ" likewise.
    {Thunder, "thunder://QUFo", WrongScheme(Thunder)},
    {Thunder, "thunder://QUFa", WrongScheme(Thunder)},
    // One marker without the other: "AAabc", "abcZZ".
    {Thunder, "thunder://QUFhYmM=", WrongScheme(Thunder)},
    {Thunder, "thunder://YWJjWlo=", WrongScheme(Thunder)},
    {Thunder, "thunder://QUFaWg==", Decoded("")},
    // "[FLASHGET]" at the front only, then at the end only.
    {FlashGet, "Flashget://W0ZMQVNIR0VUXWFiYw==", WrongScheme(FlashGet)},
    {FlashGet, "Flashget://YWJjW0ZMQVNIR0VUXQ==", WrongScheme(FlashGet)},
    // Twenty bytes of anything are not the markers.
    {FlashGet, "Flashget://" + std::string(24, 'A') + "YWJj", WrongScheme(FlashGet)},
    {QQXuanfeng, "qqdl://", Decoded("")},
};

// Payloads whose text is not Base64.
const std::vector<DecodeCase> kAlphabetCases = {
    {QQXuanfeng, "qqdl://!!!!", BadPayload()},
    {QQXuanfeng, "qqdl://YW J", BadPayload()},
    {QQXuanfeng, "qqdl://YWJj\r\n\r\n", BadPayload()},
    {QQXuanfeng, "qqdl://YW\0j"s, BadPayload()},
    {QQXuanfeng, "qqdl://YW\xC2\xA0J", BadPayload()},
    {QQXuanfeng, "qqdl://YW-_", BadPayload()},
    {QQXuanfeng, "qqdl://YW&J", BadPayload()},
    {Thunder, "thunder://QUFhYmNaW&==", BadPayload()},
    {Thunder, "thunder://QUFh\x80mNaWg==", BadPayload()},
    {FlashGet, std::string(kFlashGetA).insert(30, "?") + "&tornave", BadPayload()},
    // "=" as the coder reads it: a padded group in the middle yields its
    // bytes and decoding goes on; in the first place it is a value of 255.
    {QQXuanfeng, "qqdl://YQ==YWI=", Decoded("aab")},
    {QQXuanfeng, "qqdl://YQ=x", Decoded("a")},
    {QQXuanfeng, "qqdl://=AAA", Decoded("\xFC\0\0"s)},
};

// "AAabcZZ", its padding stripped.
const std::string kAbcThunder = "QUFhYmNaWg";

// Links as found in the wild, their scheme found from them.
const std::vector<std::pair<std::string, LinkDecodeResult>> kWildCases = {
    {"thunder://" + kAbcThunder + "==", Decoded("abc")},
    {"thunder://" + kAbcThunder, Decoded("abc")},
    {"thunder://" + kAbcThunder + "=", Decoded("abc")},
    {"thunder://" + kAbcThunder + "%3D%3d", Decoded("abc")},
    // 4k+1 characters: no padding makes that whole.
    {"thunder://" + kAbcThunder + "AAA", BadPayload()},
    // White space around it, and only around it.
    {" \t\r\n thunder://QUFhYmNaWg==\r\n", Decoded("abc")},
    {"\xC2\xA0\xE2\x80\x8B\xEF\xBB\xBFthunder://QUFhYmNaWg==\xE3\x80\x80", Decoded("abc")},
    {"thunder://QUFh YmNaWg==", BadPayload()},
    {"thunder://QUFh\xC2\xA0YmNaWg==", BadPayload()},
    // URL-safe Base64: "-" and "_" for "+" and "/" (">>>?" is "Pj4-Pw").
    {"qqdl://Pj4-Pw", Decoded(">>>?")},
    {"qqdl://Pz8_Pw", Decoded("????")},
    {"qqdl://Pj4%2BPw%3D%3D", Decoded(">>>?")},
    {"qqdl://Pz8%2fPw==", Decoded("????")},
    // A FlashGet site tag after "&amp;" or "%26", its padding stripped or not.
    {"Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==&amp;tornave", Decoded("abc")},
    {"Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0%3D%26tornave", Decoded("abc")},
    {"Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0&tornave", Decoded("abc")},
    {"FLASHGET://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0", Decoded("abc")},
    {"QQDL://YWJj", Decoded("abc")},
    // Percent-encoded whole, as a query string holds a link, once or twice;
    // written as a JSON string writes "/".
    {"thunder%3A%2F%2F" + kAbcThunder + "%3D%3D", Decoded("abc")},
    {"thunder%3A%2F%2F" + kAbcThunder + "%253D%253d", Decoded("abc")},
    {"FLASHGET%3a%2f%2fW0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0%3D%3D%26tornave", Decoded("abc")},
    {"thunder:\\/\\/" + kAbcThunder + "==", Decoded("abc")},
    {"qqdl://Pz8\\/Pw==", Decoded("????")},
    // Still no address without the wrapper, nor of what is no link.
    {"thunder://aHR0cDovLzEyNy4wLjAuMS9hLnppcA", WrongScheme(Thunder)},
    {"http://example.com/a.zip", {LinkDecodeStatus::WrongScheme, "", UnknownSchemeMessage}},
    {"", {LinkDecodeStatus::WrongScheme, "", UnknownSchemeMessage}},
};

// Wild forms that the exact reading refuses.
const std::vector<std::string> kExactRefusedCases = {
    "thunder://QUFhYmNaWg", " thunder://QUFhYmNaWg==", "thunder://QUFhYmNaWg%3D%3D",
    "qqdl://Pj4-Pw==", "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=%26tornave"};

// "http://dl.example.com/setup.exe" in Base64, cut where its first part
// decodes to "http://dl.example.co".
const std::string kCutHead = "aHR0cDovL2RsLmV4YW1wbGUuY29";
const std::string kCutTail = "tL3NldHVwLmV4ZQ==";

using Kind = FailureDetail::Kind;
constexpr LinkDecodeStatus kBad = LinkDecodeStatus::BadPayload;
constexpr LinkDecodeStatus kWrong = LinkDecodeStatus::WrongScheme;

// What a failed decode says after its message, and how the window shows it.
struct DetailCase {
  const LinkScheme* scheme;  // checked exactly; nullptr: read in the wild, its scheme found
  std::string link;
  LinkDecodeStatus status;
  FailureDetail detail;
  std::string shown;
};

const std::vector<DetailCase> kDetailCases = {
    {&Thunder,
     "thunder://QUFodHR!",
     kBad,
     {Kind::ForeignCharacter, 18, 0, nullptr, "!"},
     "第 18 个字符 “!” 不属于 Base64"},
    {&Thunder,
     "thunder://QUFodHRw!!!",
     kBad,
     {Kind::ForeignCharacter, 19, 0, nullptr, "!"},
     "第 19 个字符 “!” 不属于 Base64"},
    {&Thunder,
     "thunder://QUFhYmNaWg== ",
     kBad,
     {Kind::ForeignCharacter, 23, 0, nullptr, " "},
     "第 23 个字符 空格 不属于 Base64"},
    // A line break that a join would mend is no cut, but no Base64 either.
    {&Thunder,
     "thunder://QUFhYmNa\r\nWg==",
     kBad,
     {Kind::ForeignCharacter, 19, 0, nullptr, "\r"},
     "第 19 个字符 换行符 不属于 Base64"},
    {&QQXuanfeng,
     "qqdl://YW中",
     kBad,
     {Kind::ForeignCharacter, 10, 0, nullptr, "中"},
     "第 10 个字符 “中” 不属于 Base64"},
    {&QQXuanfeng,
     "qqdl://YW\xFF",
     kBad,
     {Kind::ForeignCharacter, 10, 0, nullptr, "\xFF"},
     "第 10 个字符 0xFF 不属于 Base64"},
    {&QQXuanfeng,
     "qqdl://YWJ\t",
     kBad,
     {Kind::ForeignCharacter, 11, 0, nullptr, "\t"},
     "第 11 个字符 制表符 不属于 Base64"},
    {&FlashGet,
     std::string(kFlashGetA) + "&a b",
     kBad,
     {Kind::ForeignCharacter, kFlashGetA.size() + 3, 0, nullptr, " "},
     "第 " + std::to_string(kFlashGetA.size() + 3) + " 个字符 空格 不属于 Base64"},
    {&QQXuanfeng,
     "qqdl://YWJ",
     kBad,
     {Kind::UnevenLength, 0, 3},
     "链接内容有 3 个字符，不是 4 的倍数"},
    {nullptr,
     "thunder://QUFhYmNaWgAAA",
     kBad,
     {Kind::OneOverGroups, 0, 13},
     "链接内容有 13 个字符，比 4 的倍数多一个：少了或多了字符"},
    {&Thunder,
     "thunder://aHR0cDovLzEyNy4wLjAuMS9hLnppcA==",
     kWrong,
     {Kind::MissingWrapper, 0, 0, &Thunder},
     "解码后缺少标记 AA…ZZ"},
    {nullptr,
     "flashget://aHR0cDovLzEyNy4wLjAuMS9hLnppcA==&tornave",
     kWrong,
     {Kind::MissingWrapper, 0, 0, &FlashGet},
     "解码后缺少标记 [FLASHGET]…[FLASHGET]"},
    {&Thunder, "qqdl://YWJj", kWrong, {Kind::OtherScheme, 0, 0, &QQXuanfeng}, "这是 QQ旋风 链接"},
    {&QQXuanfeng,
     "FLASHGET://QQ==",
     kWrong,
     {Kind::OtherScheme, 0, 0, &FlashGet},
     "这是 快车 链接"},
    {&FlashGet, "thunderXYZQUFh", kWrong, {Kind::OtherScheme, 0, 0, &Thunder}, "这是 迅雷 链接"},
    // The scheme's own link in another case, and no link at all: nothing more to say.
    {&Thunder, "Thunder://QUFhYmNaWg==", kWrong, {}, ""},
    {nullptr, "http://example.com/", kWrong, {}, ""},
    // Cut links, read in the wild or exactly: where, and by what.
    {nullptr,
     "qqdl://" + kCutHead + "\u200B" + kCutTail,
     kBad,
     {Kind::CutByCharacter, 35, 0, nullptr, "\u200B"},
     "链接在第 35 个字符处被 U+200B 截断"},
    {nullptr,
     " qqdl://" + kCutHead + "&shy;" + kCutTail,
     kBad,
     {Kind::CutByCharacter, 36, 0, nullptr, "&shy;"},
     "链接在第 36 个字符处被 “&shy;” 截断"},
    {&QQXuanfeng,
     "qqdl://" + kCutHead + "<wbr>" + kCutTail,
     kBad,
     {Kind::CutByCharacter, 35, 0, nullptr, "<wbr>"},
     "链接在第 35 个字符处被 “<wbr>” 截断"},
    {nullptr,
     "qqdl://" + kCutHead + "!" + kCutTail,
     kBad,
     {Kind::CutByCharacter, 35, 0, nullptr, "!"},
     "链接在第 35 个字符处被 “!” 截断"},
    {nullptr,
     "qqdl://" + kCutHead + "…",
     kBad,
     {Kind::CutByEllipsis, 35, 0, nullptr, "…"},
     "链接从第 35 个字符起被 “…” 省略"},
    {nullptr,
     "qqdl://" + kCutHead + "\n" + kCutTail,
     kBad,
     {Kind::CutByLineBreak, 35, 0, nullptr, "\n"},
     "链接在第 35 个字符处被换行截断"},
    // A space or a tab within a link: the design's own case, and where a
    // Thunder link's wrapper is not whole before it; after a whole one, a
    // word is no part of it.
    {&QQXuanfeng,
     "qqdl://YW Jj",
     kBad,
     {Kind::CutByCharacter, 10, 0, nullptr, " "},
     "链接在第 10 个字符处被 空格 截断"},
    {nullptr,
     "qqdl://YW\t Jj",
     kBad,
     {Kind::CutByCharacter, 10, 0, nullptr, "\t"},
     "链接在第 10 个字符处被 制表符 截断"},
    {nullptr,
     "thunder://QUFhYm NaWg==",
     kBad,
     {Kind::CutByCharacter, 17, 0, nullptr, " "},
     "链接在第 17 个字符处被 空格 截断"},
    {nullptr,
     "thunder://QUFhYmNaWg== abc",
     kBad,
     {Kind::ForeignCharacter, 23, 0, nullptr, " "},
     "第 23 个字符 空格 不属于 Base64"},
    // Invisible characters before what cuts: the first of them is named.
    {nullptr,
     "qqdl://YW\u200B Jj",
     kBad,
     {Kind::CutByCharacter, 10, 0, nullptr, "\u200B"},
     "链接在第 10 个字符处被 U+200B 截断"},
    // The place in the link as given, escapes and wide spaces each what they are.
    {nullptr,
     "qqdl%3A%2F%2FYW%21J",
     kBad,
     {Kind::ForeignCharacter, 16, 0, nullptr, "!"},
     "第 16 个字符 “!” 不属于 Base64"},
    {nullptr,
     "\u3000 qqdl://YW&amp;J",
     kBad,
     {Kind::ForeignCharacter, 12, 0, nullptr, "&"},
     "第 12 个字符 “&” 不属于 Base64"},
};

}  // namespace cases

namespace {

using namespace cases;

TEST(EncodeLink, JoinsPrefixBase64OfTheWrappedAddressAndTail) {
  for (const EncodeCase& c : kEncodeCases) {
    EXPECT_EQ(EncodeLink(c.scheme, c.address), c.link) << c.scheme.name << " " << c.address;
  }
}

TEST(DecodeLink, ChecksThePrefixDecodesThePayloadAndCutsTheMarkers) {
  for (const DecodeCase& c : kDecodeCases) {
    EXPECT_EQ(WithoutDetail(DecodeLink(c.scheme, c.link)), c.result)
        << c.scheme.name << " " << c.link;
  }
}

TEST(DecodeLink, FlashGetDropsASiteTagOfAnyLength) {
  for (const auto& [link, result] : kFlashGetTagCases) {
    EXPECT_EQ(WithoutDetail(DecodeLink(FlashGet, link)), result) << link;
  }
}

TEST(DecodeLink, TakesThePrefixInAnyCaseOnlyInTheWildReading) {
  for (const auto& [scheme, link, result] : kAnyCaseCases) {
    EXPECT_EQ(WithoutDetail(DecodeLink(scheme, link, LinkReading::Wild)), result) << link;
    if (!link.starts_with(scheme.checkText)) {
      EXPECT_EQ(WithoutDetail(DecodeLink(scheme, link)), WrongScheme(scheme)) << link;
    }
  }
}

// The decoded payload must carry the scheme's wrapper: what lacks it was
// never a link of the scheme, and cutting it blindly gave a wrong address.
TEST(DecodeLink, RefusesAPayloadWithoutTheSchemesWrapper) {
  for (const DecodeCase& c : kWrapperCases) {
    EXPECT_EQ(WithoutDetail(DecodeLink(c.scheme, c.link)), c.result) << c.link;
  }
}

// Every character of the payload's text must be Base64 or "=", whatever its
// length: "=" keeps the coder's own rules.
TEST(DecodeLink, RefusesAPayloadThatIsNotBase64) {
  for (const DecodeCase& c : kAlphabetCases) {
    EXPECT_EQ(WithoutDetail(DecodeLink(c.scheme, c.link)), c.result)
        << testing::PrintToString(c.link);
  }
}

// Links as pages and chats hand them on decode as the links they stand for.
TEST(DecodeLinkInto, ReadsLinksFoundInTheWild) {
  LinkRoom room;
  for (const auto& [link, result] : kWildCases) {
    const DecodedLink decoded = DecodeLinkInto(nullptr, link, LinkReading::Wild, room);
    EXPECT_EQ((LinkDecodeResult{decoded.status, std::string(decoded.address), decoded.message}),
              result)
        << testing::PrintToString(link);
  }
}

TEST(DecodeLinkInto, TheExactReadingTakesNoneOfTheWildForms) {
  LinkRoom room;
  for (const std::string& link : kExactRefusedCases) {
    EXPECT_NE(DecodeLinkInto(nullptr, link, LinkReading::Exact, room).status,
              LinkDecodeStatus::Decoded)
        << link;
  }
}

TEST(DecodeLink, FailuresCarryTheSchemesOwnMessages) {
  EXPECT_EQ(DecodeLink(Thunder, "x").message, "你输入的不是迅雷链！");
  EXPECT_EQ(DecodeLink(FlashGet, "x").message, "你输入的不是快车链！");
  EXPECT_EQ(DecodeLink(QQXuanfeng, "x").message, "你输入的不是QQ旋风链！");
  for (const LinkScheme* scheme : LinkSchemes) {
    EXPECT_EQ(DecodeLink(*scheme, std::string(scheme->linkPrefix) + "A").message,
              "请确认你输入的没有空格！");
  }
}

TEST(LinkRoundTrip, EveryLinkTheEncoderWritesDecodesToItsAddress) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> length(0, 300);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 2000; ++round) {
    std::string address(static_cast<std::size_t>(length(random)), '\0');
    for (char& c : address) c = static_cast<char>(byte(random));
    for (const LinkScheme* scheme : LinkSchemes) {
      ASSERT_EQ(DecodeLink(*scheme, EncodeLink(*scheme, address)), Decoded(address))
          << scheme->name << " " << testing::PrintToString(address);
    }
  }
}

std::string RandomBytes(std::mt19937& random, std::size_t size) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(random));
  return bytes;
}

TEST(LinkEncoder, WritesTheSameLinkHoweverTheAddressIsCut) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> length(0, 40);
  for (int round = 0; round < 500; ++round) {
    const std::string address = RandomBytes(random, length(random));
    for (const LinkScheme* scheme : LinkSchemes) {
      std::string link;
      LinkEncoder encoder(*scheme, [&link](std::string_view piece) { link.append(piece); });
      for (std::string_view rest = address; !rest.empty();) {
        const std::size_t piece = std::min(rest.size(), length(random) % 5);
        encoder.Feed(rest.substr(0, piece));
        rest.remove_prefix(piece);
      }
      encoder.Finish();
      ASSERT_EQ(link, EncodeLink(*scheme, address)) << scheme->name;
    }
  }
}

// Feeds `link` to a LinkDecoder in pieces of `piece` bytes (the last may be
// shorter) and gives the address as DecodeLink would.
LinkDecodeResult DecodeStreamed(const LinkScheme* scheme, std::string_view link, std::size_t piece,
                                PrefixCase prefixCase = PrefixCase::Exact) {
  std::string held;
  LinkDecoder decoder(scheme, prefixCase, [&held](std::string_view bytes) { held.append(bytes); });
  for (std::size_t at = 0; at < link.size(); at += piece) decoder.Feed(link.substr(at, piece));
  const LinkDecoder::Outcome outcome = decoder.Finish();
  LinkDecodeResult result = outcome.result;
  if (result.status == LinkDecodeStatus::Decoded) {
    result.bytes = held.substr(outcome.addressStart, outcome.addressSize);
  }
  return result;
}

TEST(LinkDecoder, GivesWhatDecodeLinkGivesHoweverTheLinkIsCut) {
  std::vector<DecodeCase> cases = kDecodeCases;
  for (const auto& [link, result] : kFlashGetTagCases) cases.push_back({FlashGet, link, result});
  for (const DecodeCase& c : cases) {
    for (std::size_t piece = 1; piece <= c.link.size() + 1; ++piece) {
      EXPECT_EQ(WithoutDetail(DecodeStreamed(&c.scheme, c.link, piece)), c.result)
          << c.scheme.name << " " << c.link << " in pieces of " << piece;
    }
  }
}

TEST(LinkDecoder, FindsTheSchemeWhenNoneIsGiven) {
  const std::pair<std::string, LinkDecodeResult> cases[] = {
      {"THUNDER://QUFhYmNaWg==", Decoded("abc")},
      {"flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave", Decoded("abc")},
      {"qqdl://YWJj", Decoded("abc")},
      {"qqdl:/", {LinkDecodeStatus::WrongScheme, "", UnknownSchemeMessage}},
      {"", {LinkDecodeStatus::WrongScheme, "", UnknownSchemeMessage}},
  };
  for (const auto& [link, result] : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{5}, link.size() + 1}) {
      EXPECT_EQ(DecodeStreamed(nullptr, link, piece, PrefixCase::Any), result) << link;
    }
  }
}

TEST(LinkDecoder, CarriesABigAddressAcrossPiecesOfAnySize) {
  std::mt19937 random(12);
  const std::string address = RandomBytes(random, (std::size_t{3} << 20) + 2);
  for (const LinkScheme* scheme : LinkSchemes) {
    const std::string link = EncodeLink(*scheme, address);
    for (const std::size_t piece : {std::size_t{4093}, std::size_t{1} << 16, link.size()}) {
      const LinkDecodeResult result = DecodeStreamed(scheme, link, piece);
      EXPECT_EQ(result.status, LinkDecodeStatus::Decoded) << scheme->name;
      EXPECT_TRUE(result.bytes == address) << scheme->name << " in pieces of " << piece;
    }
  }
}

TEST(DecodeLinkInto, SaysWhatWasFoundWhereAfterTheMessage) {
  LinkRoom room;
  for (const DetailCase& c : kDetailCases) {
    const LinkReading reading = c.scheme != nullptr ? LinkReading::Exact : LinkReading::Wild;
    const DecodedLink decoded = DecodeLinkInto(c.scheme, c.link, reading, room);
    EXPECT_EQ(decoded.status, c.status) << testing::PrintToString(c.link);
    EXPECT_EQ(decoded.detail, c.detail) << testing::PrintToString(c.link);
    EXPECT_EQ(DetailText(decoded.detail), c.shown) << testing::PrintToString(c.link);
  }
}

// The decoders of --raw say the same of the links whose whole text they see.
TEST(DecodeLinkInPieces, SaysWhatDecodeLinkSays) {
  for (const DetailCase& c : kDetailCases) {
    if (c.scheme == nullptr || c.detail.kind == Kind::CutByCharacter) continue;
    const LinkDecodeResult whole = DecodeLink(*c.scheme, c.link);
    const std::string& link = c.link;
    const PieceSource source{link.size(), [&link](std::uint64_t at, char* into, std::size_t count) {
                               link.copy(into, count, static_cast<std::size_t>(at));
                             }};
    OneByOne runner;
    const PiecesDecoded inPieces = DecodeLinkInPieces(c.scheme, PrefixCase::Exact, source, runner,
                                                      [](std::string_view) {}, {8, 8});
    EXPECT_EQ(inPieces.status, whole.status) << c.link;
    EXPECT_EQ(inPieces.detail, whole.detail) << c.link;
    EXPECT_EQ(DecodeStreamed(c.scheme, c.link, 3), whole) << c.link;
  }
}

TEST(DecodeLink, CarriesTheDetailToo) {
  EXPECT_EQ(DecodeLink(Thunder, "thunder://QUFodHR!").detail,
            (FailureDetail{Kind::ForeignCharacter, 18, 0, nullptr, "!"}));
  EXPECT_EQ(ConvertLink(Thunder, "qqdl://YWJ!").detail,
            (FailureDetail{Kind::ForeignCharacter, 11, 0, nullptr, "!"}));
}

TEST(FindLinkScheme, TakesTheCheckTextElseThePrefixInAnyCase) {
  for (const auto& [link, scheme] : kFindSchemeCases) {
    EXPECT_EQ(FindLinkScheme(link), scheme) << link;
  }
}

TEST(SpellLinkPrefix, GivesEachPrefixTheSchemesOwnSpellingAndLeavesTheRest) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"THUNDER://QUFhYmNaWg==", "thunder://QUFhYmNaWg=="},
      {"Thunder://QUFhYmNaWg==", "thunder://QUFhYmNaWg=="},
      {"flashget://W0ZMQVNI", "Flashget://W0ZMQVNI"},
      {"FLASHGET://W0ZMQVNI", "Flashget://W0ZMQVNI"},
      {"QqDl://YWJj", "qqdl://YWJj"},
      {"qqdl://YWJj", "qqdl://YWJj"},
      {"thunder:QUFh", "thunder:QUFh"},
      {"http://example.com/THUNDER://", "http://example.com/THUNDER://"},
      {"", ""},
  };
  for (const auto& [text, spelled] : cases) EXPECT_EQ(SpellLinkPrefix(text), spelled) << text;
}

TEST(LinkSchemeNamed, KnowsTheCommandLineNames) {
  EXPECT_EQ(LinkSchemeNamed("thunder"), &Thunder);
  EXPECT_EQ(LinkSchemeNamed("flashget"), &FlashGet);
  EXPECT_EQ(LinkSchemeNamed("qqdl"), &QQXuanfeng);
  EXPECT_EQ(LinkSchemeNamed("THUNDER"), &Thunder);
  EXPECT_EQ(LinkSchemeNamed("FlashGet"), &FlashGet);
  EXPECT_EQ(LinkSchemeNamed("thunderx"), nullptr);
  EXPECT_EQ(LinkSchemeNamed("thunde"), nullptr);
  EXPECT_EQ(LinkSchemeNamed(""), nullptr);
}

TEST(ConvertLink, GivesTheOtherSchemesLinkOfTheSameBytes) {
  const std::string address = "http://dl.example.com/\xB5\xE7\xD3\xB0.mkv\r\n\0"s;
  for (const LinkScheme* from : LinkSchemes) {
    for (const LinkScheme* to : LinkSchemes) {
      const LinkDecodeResult result = ConvertLink(*to, EncodeLink(*from, address));
      EXPECT_EQ(result, (LinkDecodeResult{LinkDecodeStatus::Decoded, EncodeLink(*to, address), {}}))
          << from->name << " to " << to->name;
    }
  }
}

TEST(ConvertLink, ReadsTheLinkAsFoundInTheWildAndFailsAsDecodingDoes) {
  const struct {
    std::string link;
    LinkDecodeResult result;
  } cases[] = {
      {"THUNDER://QUFhYmNaWg==", {LinkDecodeStatus::Decoded, "qqdl://YWJj", {}}},
      {"flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&1926",
       {LinkDecodeStatus::Decoded, "qqdl://YWJj", {}}},
      {"qqdl://YWJ", {LinkDecodeStatus::Decoded, "qqdl://YWI=", {}}},
      {"qqdl://YWJjY", {LinkDecodeStatus::BadPayload, {}, BadPayloadMessage}},
      {"http://example.com/", {LinkDecodeStatus::WrongScheme, {}, UnknownSchemeMessage}},
  };
  for (const auto& [link, result] : cases)
    EXPECT_EQ(WithoutDetail(ConvertLink(QQXuanfeng, link)), result) << link;
}

}  // namespace
}  // namespace linkcoder
