// Hosts as browsers read them, and as they are shown: the rule's own cases,
// then random hosts and labels held to ICU itself (uidna for UTS #46, uspoof
// for UTS #39, unorm2 for composition), which the tables are made from.
#include <gtest/gtest.h>
#include <linkcoder/Host.h>
#include <unicode/uidna.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>
#include <unicode/uspoof.h>
#include <unicode/ustring.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "CodePoints.h"
#include "HostScripts.h"
#include "Idna.h"
#include "Normalization.h"
#include "Punycode.h"

namespace linkcoder {
namespace {

TEST(ShowHost, ShowsAHostAsTextOnlyWhereItCannotLookLikeAnother) {
  const struct {
    std::string host;
    HostForm form;
    std::string text;
  } cases[] = {
      // ASCII stays as it is, capitals too.
      {"Example.COM", HostForm::Text, "Example.COM"},
      {"xn--fsqu00a.cn", HostForm::Text, "xn--fsqu00a.cn"},
      // One script a label, or Latin with Han and kana, Bopomofo or Hangul.
      {"例子.cn", HostForm::Text, "例子.cn"},
      {"пример.рф", HostForm::Text, "пример.рф"},
      {"Bücher.DE", HostForm::Text, "bücher.de"},
      {"日本語ひらがな.jp", HostForm::Text, "日本語ひらがな.jp"},
      {"abc中文.cn", HostForm::Text, "abc中文.cn"},
      {"例子-abc2.cn", HostForm::Text, "例子-abc2.cn"},
      {"\u05D0\u05D1.com", HostForm::Text, "\u05D0\u05D1.com"},
      // Mapped as browsers map it: fullwidth forms, ideographic full stops,
      // what is ignored.
      {"ｇｏｏｇｌｅ．ｃｏｍ", HostForm::Text, "google.com"},
      {"例子。cn", HostForm::Text, "例子.cn"},
      {"exa\u200Bmple\u00AD.com", HostForm::Text, "example.com"},
      // Scripts mixed in a label, or a character outside the recommended set.
      {"g\u043Eogle.com", HostForm::Ascii, "xn--gogle-jye.com"},
      {"p\u0430ypal.com", HostForm::Ascii, "xn--pypal-4ve.com"},
      {"\u03B1b.com", HostForm::Ascii, "xn--b-ylb.com"},
      {"example.com\u2215evil.com", HostForm::Ascii, "example.xn--comevil-ef0d.com"},
      {"例子.a$b.com", HostForm::Ascii, "xn--fsqu00a.a$b.com"},
      // No host a browser goes to: a joiner out of its context, the Bidi rule
      // broken, a character no domain holds once mapped, no UTF-8.
      {"ab\u200Dc.com", HostForm::Bytes, ""},
      {"1.\u05D0", HostForm::Bytes, ""},
      {"例子\u3000.cn", HostForm::Bytes, ""},
      {"例子＠evil.cn", HostForm::Bytes, ""},
      {"例子\u0080.cn", HostForm::Bytes, ""},
      {"\xFF.cn", HostForm::Bytes, ""},
  };
  for (const auto& c : cases) {
    const ShownHost shown = ShowHost(c.host);
    EXPECT_EQ(shown.form, c.form) << c.host;
    EXPECT_EQ(shown.text, c.text) << c.host;
  }
  EXPECT_EQ(ShowHost("例子.cn").ascii, "xn--fsqu00a.cn");
}

TEST(FindAuthority, FindsTheHostWhereBrowsersFindIt) {
  const struct {
    std::string address;
    Charset charset;
    std::optional<std::string> userInfo;  // none: no authority at all
    std::string host;
    std::string rest;  // after the host
  } cases[] = {
      {"http://example.com/a.zip", Charset::Utf8, "", "example.com", "/a.zip"},
      {"https://www.example.com@evil.test/", Charset::Utf8, "www.example.com", "evil.test", "/"},
      {"ftp://dygod1:dygod1@d1.dygod.cn:3003/a.rmvb", Charset::Utf8, "dygod1:dygod1", "d1.dygod.cn",
       ":3003/a.rmvb"},
      {"http://a@b@c/d@e", Charset::Utf8, "a@b", "c", "/d@e"},
      {"http://h?x@y", Charset::Utf8, "", "h", "?x@y"},
      {"http://h#x@y", Charset::Utf8, "", "h", "#x@y"},
      {"http://[::1]:8080/", Charset::Utf8, "", "[::1]", ":8080/"},
      // The special schemes: "\" is "/", and any slashes after the scheme.
      {"HTTP:\\\\evil.com\\x", Charset::Utf8, "", "evil.com", "\\x"},
      {"https:evil.com/x", Charset::Utf8, "", "evil.com", "/x"},
      {"http:///evil.com/x", Charset::Utf8, "", "evil.com", "/x"},
      {"rtsp://h\\x/y", Charset::Utf8, "", "h\\x", "/y"},
      {"sftp://u@h/x", Charset::Utf8, "u", "h", "/x"},
      {" \thttp://h/", Charset::Utf8, "", "h", "/"},
      // Code page 936 characters whose second byte is "@" or "\".
      {"http://\x81\x40x@h/", Charset::Cp936, "\x81\x40x", "h", "/"},
      {"http://h\xB1\x5C.cn/", Charset::Cp936, "", "h\xB1\x5C.cn", "/"},
      {"http://h\xB1\x5C.cn/", Charset::Utf8, "", "h\xB1", "\\.cn/"},
      // No authority.
      {"ed2k://|file|a.avi|1|H|/", Charset::Utf8, std::nullopt, "", ""},
      {"magnet:?xt=urn:btih:abc", Charset::Utf8, std::nullopt, "", ""},
      {"mailto:a@b.c", Charset::Utf8, std::nullopt, "", ""},
      {"a.zip", Charset::Utf8, std::nullopt, "", ""},
      {"1http://h/", Charset::Utf8, std::nullopt, "", ""},
  };
  for (const auto& c : cases) {
    const std::optional<AddressAuthority> found = FindAuthority(c.address, c.charset);
    ASSERT_EQ(found.has_value(), c.userInfo.has_value()) << c.address;
    if (!found) continue;
    const std::string_view address = c.address;
    const std::string_view userInfo =
        found->host > found->userInfo
            ? address.substr(found->userInfo, found->host - 1 - found->userInfo)
            : std::string_view();
    EXPECT_EQ(userInfo, *c.userInfo) << c.address;
    EXPECT_EQ(address.substr(found->host, found->hostEnd - found->host), c.host) << c.address;
    EXPECT_EQ(address.substr(found->hostEnd), c.rest) << c.address;
  }
}

TEST(Punycode, WritesTheSamplesOfItsStandard) {
  const std::pair<std::u32string, std::string> cases[] = {
      {U"b\u00FCcher", "bcher-kva"},
      {U"\u4ED6\u4EEC\u4E3A\u4EC0\u4E48\u4E0D\u8BF4\u4E2D\u6587", "ihqwcrb4cv8a8dqg056pqjye"},
      {U"\u0644\u064A\u0647\u0645\u0627\u0628\u062A\u0643\u0644\u0645\u0648\u0634\u0639\u0631"
       U"\u0628\u064A\u061F",
       "egbpdaj6bu4bxfgehfvwxn"},
      {U"\u00FC", "tda"},
      {U"abc", "abc-"},
  };
  for (const auto& [label, encoded] : cases) {
    std::string out;
    EXPECT_TRUE(AppendPunycode(label, out));
    EXPECT_EQ(out, encoded);
  }
}

// Text made of characters drawn at random from `pool`, 1 to `longest` of them.
std::u32string RandomText(std::mt19937& random, std::u32string_view pool, std::size_t longest) {
  std::u32string text(std::uniform_int_distribution<std::size_t>(1, longest)(random), U' ');
  for (char32_t& point : text) {
    point = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
  }
  return text;
}

std::string Utf8(std::u32string_view text) {
  std::string utf8;
  for (const char32_t point : text) AppendUtf8(point, utf8);
  return utf8;
}

std::u16string Utf16(std::u32string_view text) {
  std::u16string utf16;
  for (const char32_t point : text) {
    if (point < 0x10000) {
      utf16.push_back(static_cast<char16_t>(point));
    } else {
      utf16.push_back(static_cast<char16_t>(0xD7C0 + (point >> 10)));
      utf16.push_back(static_cast<char16_t>(0xDC00 | (point & 0x3FF)));
    }
  }
  return utf16;
}

// Letters of many scripts in both cases, with and without their marks, what
// UTS #46 maps or disallows, the joiners and their contexts, and characters
// of each Bidi class the rule names; then these last ones alone, which make
// few valid hosts among the rest. No "x": no label is an "xn--" one.
constexpr std::u32string_view kHostPools[] = {
    U"abcegkmnoz019-._$AEKZ\u00DF\u03C2\u00E9\u00C9\u0301\u0308\u0323\u0345\u212A\u212B"
    U"\u0430\u043E\u0410\u03B1\u03BF\u0391\u4F8B\u5B50\u3072\u30AB\uAC00\u1100\u1161\u11A8"
    U"\u3105\u05D0\u05D1\u05B0\u0628\u064A\u0661\u06F1\u0915\u094D\u200C\u200D\u200B\u00AD"
    U"\uFE0F\u2215\u3002\uFF0E\uFF21\uFF41\u338F\uFDFA\u1E9E\U0001F4A9\u0080\uFFFD\U000E0001"
    U"\u0640\u064B\u0712\u2024",
    U"ab1-.\u05D0\u05D1\u05B0\u0628\u064A\u0661\u06F1\u0640\u064B\u0712\u200C\u200D\u0915"
    U"\u094D\u0300",
};

UIDNA* OpenUts46() {
  UErrorCode status = U_ZERO_ERROR;
  UIDNA* uidna =
      uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII |
                          UIDNA_NONTRANSITIONAL_TO_UNICODE,
                      &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  return uidna;
}

// The errors that the URL Standard keeps: not those of hyphens and lengths.
constexpr uint32_t kBrowserErrors = UIDNA_ERROR_DISALLOWED | UIDNA_ERROR_LEADING_COMBINING_MARK |
                                    UIDNA_ERROR_PUNYCODE | UIDNA_ERROR_LABEL_HAS_DOT |
                                    UIDNA_ERROR_INVALID_ACE_LABEL | UIDNA_ERROR_BIDI |
                                    UIDNA_ERROR_CONTEXTJ;

TEST(Idna, MapsAndChecksHostsAsIcuDoes) {
  const std::unique_ptr<UIDNA, decltype(&uidna_close)> uidna(OpenUts46(), uidna_close);
  std::mt19937 random(23);
  for (const std::u32string_view pool : kHostPools) {
    int valid = 0;
    for (int i = 0; i < 20000; ++i) {
      const std::u32string host = RandomText(random, pool, 12);
      const std::u16string in = Utf16(host);
      char16_t out[256];
      UIDNAInfo info = UIDNA_INFO_INITIALIZER;
      UErrorCode status = U_ZERO_ERROR;
      const int32_t written = uidna_nameToASCII(
          uidna.get(), in.data(), static_cast<int32_t>(in.size()), out, 256, &info, &status);
      ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
      const bool icuValid = (info.errors & kBrowserErrors) == 0;
      const std::optional<HostLabels> labels = MapHost(Utf8(host));
      const bool ourValid = labels && AreValidLabels(*labels);
      ASSERT_EQ(ourValid, icuValid) << Utf8(host) << " errors " << std::hex << info.errors;
      if (!ourValid) continue;
      ++valid;
      const std::optional<std::string> ascii = AsciiForm(*labels);
      ASSERT_TRUE(ascii) << Utf8(host);
      ASSERT_EQ(std::u16string(ascii->begin(), ascii->end()), std::u16string(out, out + written))
          << Utf8(host);
    }
    EXPECT_GT(valid, 1000);  // each pool makes both kinds
  }
}

TEST(Normalization, ComposesAsIcuDoes) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
  ASSERT_TRUE(U_SUCCESS(status));
  // Letters and Hangul jamo, marks of several combining classes, and what
  // composes with them or does not (the excluded U+0958).
  constexpr std::u32string_view kPool =
      U"aeouAEO\u0300\u0301\u0302\u0308\u0323\u0328\u0345\u0338\u05B0\u0915\u093C\u0958"
      U"\u1100\u1161\u11A8\uAC00\u0CC6\u0CC2\u0CD5\u03B1\u0399\u1F00=";
  std::mt19937 random(46);
  for (int i = 0; i < 20000; ++i) {
    const std::u16string text = Utf16(RandomText(random, kPool, 8));
    char16_t decomposed[64];
    char16_t composed[64];
    const int32_t decomposedLength = unorm2_normalize(
        nfd, text.data(), static_cast<int32_t>(text.size()), decomposed, 64, &status);
    const int32_t composedLength = unorm2_normalize(
        nfc, text.data(), static_cast<int32_t>(text.size()), composed, 64, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    std::u32string ours;
    for (int32_t at = 0; at < decomposedLength;) {
      UChar32 point;
      U16_NEXT(decomposed, at, decomposedLength, point);
      ours.push_back(static_cast<char32_t>(point));
    }
    ComposeDecomposed(ours);
    ASSERT_EQ(Utf16(ours), std::u16string(composed, composed + composedLength));
  }
}

TEST(HostScripts, JudgesLabelsAsIcusSpoofCheckerDoes) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<USpoofChecker, decltype(&uspoof_close)> checker(uspoof_open(&status),
                                                                        uspoof_close);
  const std::unique_ptr<USet, decltype(&uset_close)> allowed(
      uset_cloneAsThawed(uspoof_getRecommendedSet(&status)), uset_close);
  uset_add(allowed.get(), '-');
  uspoof_setAllowedChars(checker.get(), allowed.get(), &status);
  uspoof_setChecks(checker.get(), USPOOF_RESTRICTION_LEVEL, &status);
  uspoof_setRestrictionLevel(checker.get(), USPOOF_HIGHLY_RESTRICTIVE);
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  // Letters of the scripts the cover sets name and of others, characters of
  // Common and Inherited and those whose script extensions are several.
  constexpr std::u32string_view kPool =
      U"ab9-_\u00E9\u0301\u0430\u03B1\u4F8B\u3072\u30AB\u30FC\u3005\uAC00\u3105\u05D0\u0628"
      U"\u0661\u0915\u0E01\u10D0\u3001\u00B7\u2215\u02BC";
  std::mt19937 random(39);
  int restrictive = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::u32string label = RandomText(random, kPool, 5);
    const std::u16string text = Utf16(label);
    const int32_t result = uspoof_check2(checker.get(), text.data(),
                                         static_cast<int32_t>(text.size()), nullptr, &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    const bool icu = (result & USPOOF_RESTRICTION_LEVEL) == 0;
    ASSERT_EQ(IsHighlyRestrictive(label), icu) << Utf8(label);
    restrictive += icu;
  }
  EXPECT_GT(restrictive, 1000);
}

}  // namespace
}  // namespace linkcoder
