// The window's form without a toolkit: what the buttons give and how
// handed-over links are taken, as every face shows it.
#include <gtest/gtest.h>
#include <linkcoder/Form.h>

#include <optional>
#include <string>
#include <vector>

namespace linkcoder::form {
namespace {

constexpr auto Thunder = LinkButton::ThunderDecode;
constexpr auto FlashGet = LinkButton::FlashGetDecode;
constexpr auto QQ = LinkButton::QQXuanfengDecode;

const std::u16string kLink1 = u"thunder://QUFodHRwOi8veC8xLnppcFpa";  // http://x/1.zip
const std::u16string kLink2 = u"thunder://QUFodHRwOi8veC8yLnppcFpa";  // http://x/2.zip
const std::u16string kLink3 = u"thunder://QUFodHRwOi8veC8zLnppcFpa";  // http://x/3.zip
const std::u16string kQQLink1 = u"qqdl://aHR0cDovL3gvMS56aXA=";       // http://x/1.zip

struct PressCase {
  LinkButton button;
  std::u16string input;
  std::u16string output;
  std::optional<Message> message;
};

Message Says(std::u16string text, std::u16string detail = {}) {
  return {std::move(text), std::move(detail)};
}

const PressCase kPressCases[] = {
    // The encode buttons encode the whole input, line breaks as CR LF whichever the box writes.
    {LinkButton::ThunderEncode, u"abc", u"thunder://QUFhYmNaWg==", {}},
    {LinkButton::FlashGetEncode,
     u"abc",
     u"Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==&tornave",
     {}},
    {LinkButton::QQXuanfengEncode, u"abc", u"qqdl://YWJj", {}},
    {LinkButton::QQXuanfengEncode, u"line1\nline2", u"qqdl://bGluZTENCmxpbmUy", {}},
    {LinkButton::QQXuanfengEncode, u"line1\r\nline2", u"qqdl://bGluZTENCmxpbmUy", {}},
    {LinkButton::QQXuanfengEncode, u"line1\rline2", u"qqdl://bGluZTENCmxpbmUy", {}},
    {LinkButton::QQXuanfengEncode, u"http://例子.cn/", u"qqdl://aHR0cDovL8D919MuY24v", {}},
    {LinkButton::ThunderEncode,
     u"请输入你要加密或者解密的下载\r\n链\r\n",
     u"thunder://QUHH68rkyOvE49KqvNPD3Lvy1d+94sPctcTPwtTYDQrBtA0KWlo=",
     {}},
    // What the design's exact reading decodes keeps its address.
    {Thunder, u"thunder://QUFhYmNaWg==", u"abc", {}},
    {Thunder, u"thunderXYZQUFhYmNaWg==", u"abc", {}},
    {FlashGet, u"Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave", u"abc", {}},
    {QQ, u"qqdl://aHR0cDovL8D919MuY24v", u"http://例子.cn/", {}},
    {Thunder, u"thunder://QUFaWg==", u"", {}},
    {QQ, u"qqdl://YWIAY2Q=", u"ab", {}},  // up to the first zero byte
    // Links as pages and chats hand them on.
    {FlashGet, u"flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&1926", u"abc", {}},
    {Thunder, u"THUNDER://QUFhYmNaWg==", u"abc", {}},
    {Thunder, u"  thunder://QUFhYmNaWg==\r\n", u"abc", {}},
    {Thunder, u"thunder://QUFhYmNaWg==\u200B", u"abc", {}},
    {Thunder, u"thunder://QUFhYmNaWg%3D%3D", u"abc", {}},
    {Thunder, u"thunder://QUFhYmNaWg", u"abc", {}},
    {QQ, u"qqdl://YWJ", u"ab", {}},
    // A chat line, a page's text, several lines: each link of the button's scheme.
    {Thunder, u"下载地址：thunder://QUFhYmNaWg== （复制到迅雷）", u"abc", {}},
    {QQ, u"链接：qqdl://YWJj 提取码：abcd", u"abc", {}},
    {Thunder, kLink1 + u"\n" + kLink2, u"http://x/1.zip\r\nhttp://x/2.zip", {}},
    {Thunder,
     u"<a href=\"" + kLink1 + u"\">1</a> <a href=\"" + kLink2 + u"\">2</a>",
     u"http://x/1.zip\r\nhttp://x/2.zip",
     {}},
    {QQ, u"qqdl://YQ0KYg== qqdl://YWJj", u"a%0D%0Ab\r\nabc", {}},  // one address a line
    {Thunder, u"thunder://QUFaWg== thunder://QUFhYmNaWg==", u"\r\nabc", {}},
    // A link of another scheme fails, and says which it is.
    {Thunder, kLink1 + u"\n" + kQQLink1, u"http://x/1.zip",
     Says(u"你输入的不是迅雷链！", u"第 2 行：这是 QQ旋风 链接")},
    {Thunder, u"qqdl://YWJj", u"", Says(u"你输入的不是迅雷链！", u"这是 QQ旋风 链接")},
    {QQ, u"看这个 Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&1926", u"",
     Says(u"你输入的不是QQ旋风链！", u"第 1 行：这是 快车 链接")},
    {FlashGet, u"Thunder://QUFhYmNaWg==", u"", Says(u"你输入的不是快车链！", u"这是 迅雷 链接")},
    // No link at all: the wrong-scheme message as the design has it.
    {Thunder, u"请输入你要加密或者解密的下载\r\n链\r\n", u"", Says(u"你输入的不是迅雷链！")},
    {QQ, u"", u"", Says(u"你输入的不是QQ旋风链！")},
    {QQ, u"qqdl://Y", u"",
     Says(u"请确认你输入的没有空格！", u"链接内容有 1 个字符，比 4 的倍数多一个：少了或多了字符")},
    // A failed link among others names its line, and what was found.
    {Thunder, kLink1 + u"\n\nthunder://QUFhYmNa", u"http://x/1.zip",
     Says(u"你输入的不是迅雷链！", u"第 3 行：解码后缺少标记 AA…ZZ")},
    // A link cut short is no address, and the message says where it is cut.
    {QQ, u"下载：qqdl://aHR0cDovL2RsLmV4YW1wbGUuY29\u200BtL3NldHVwLmV4ZQ== 试试", u"",
     Says(u"请确认你输入的没有空格！", u"第 1 行：链接在第 35 个字符处被 U+200B 截断")},
    // A space within a link is what the message asks about: the design's own
    // case, and a QQ Xuanfeng link whose first part alone would decode.
    {QQ, u"qqdl://YW Jj", u"",
     Says(u"请确认你输入的没有空格！", u"第 1 行：链接在第 10 个字符处被 空格 截断")},
    {QQ, u"qqdl://aHR0cDovL2RsLmV4YW1wbGUuY29tL2EuemlwIGJ hbmQ=", u"",
     Says(u"请确认你输入的没有空格！", u"第 1 行：链接在第 47 个字符处被 空格 截断")},
    {Thunder, u"thunder://QUFhYm\tNaWg==", u"",
     Says(u"请确认你输入的没有空格！", u"第 1 行：链接在第 17 个字符处被 制表符 截断")},
    // A whole Thunder link before a word is whole.
    {Thunder, u"thunder://QUFhYmNaWg== abc", u"abc", {}},
};

TEST(FormPress, GivesTheOutputAndTheMessageOfEachButton) {
  for (const PressCase& c : kPressCases) {
    Form form;
    const Pressed pressed = form.Press(c.button, c.input);
    EXPECT_EQ(pressed.output, c.output)
        << ControlNameOf(c.button) << " " << testing::PrintToString(c.input);
    EXPECT_EQ(pressed.message, c.message)
        << ControlNameOf(c.button) << " " << testing::PrintToString(c.input);
  }
}

TEST(FormPress, ListsTenFailedLinksAndCountsTheRest) {
  std::u16string input = kLink1;
  for (int i = 0; i < 12; ++i) input += u"\nqqdl://YWJj";
  const Pressed pressed = Form().Press(Thunder, input);
  EXPECT_EQ(pressed.output, u"http://x/1.zip");
  std::u16string detail;
  for (const std::u16string_view line :
       {u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11"}) {
    detail += u"第 " + std::u16string(line) + u" 行：这是 QQ旋风 链接\r\n";
  }
  EXPECT_EQ(pressed.message, Says(u"你输入的不是迅雷链！", detail + u"另有 2 个链接未能解密"));
}

TEST(FormStart, OpensWithThePromptOrTheHandedOverTextAndFocusesItsDecodeButton) {
  const struct {
    std::optional<std::u16string> handedOver;
    std::u16string input;
    LinkButton focus;
  } cases[] = {
      {std::nullopt, u"请输入你要加密或者解密的下载\r\n链\r\n", Thunder},
      {u"Flashget://W0ZMQVNI", u"Flashget://W0ZMQVNI", FlashGet},
      {u"qqdl://YWJj", u"qqdl://YWJj", QQ},
      {u"看 qqdl://YWJj", u"看 qqdl://YWJj", QQ},
      {u"http://example.com/a.zip", u"http://example.com/a.zip", Thunder},
  };
  for (const auto& c : cases) {
    const Form form(c.handedOver);
    EXPECT_EQ(form.Opening(), (Taken{c.input, c.focus})) << testing::PrintToString(c.input);
  }
}

TEST(FormStart, HandsOverOneArgumentWithItsPrefixSpelledAndSeveralJoined) {
  using Arguments = std::vector<std::u16string>;
  EXPECT_EQ(HandedOverText(Arguments{}), std::nullopt);
  EXPECT_EQ(HandedOverText(Arguments{u"THUNDER://QUFh"}), u"thunder://QUFh");
  EXPECT_EQ(HandedOverText(Arguments{u"flashget://W0ZM"}), u"Flashget://W0ZM");
  EXPECT_EQ(HandedOverText(Arguments{u"$(touch /tmp/x) `id`"}), u"$(touch /tmp/x) `id`");
  EXPECT_EQ(HandedOverText(Arguments{u""}), u"");
  EXPECT_EQ(HandedOverText(Arguments{u"QQDL://YW", u"Jj", u"x"}), u"QQDL://YW Jj x");
}

class FormHandover : public testing::Test {
 protected:
  Taken Take(const std::u16string& link, const std::optional<std::u16string>& typed = {}) {
    const Taken taken = form_.Take(typed.value_or(input_), link);
    input_ = taken.input;
    return taken;
  }
  Pressed Press(LinkButton button) { return form_.Press(button, input_); }

  Form form_;
  std::u16string input_ = form_.Opening().input;
};

TEST_F(FormHandover, ALinkReplacesThePrompt) { EXPECT_EQ(Take(kQQLink1), (Taken{kQQLink1, QQ})); }

TEST_F(FormHandover, LinksClickedOneAfterAnotherAreAllThereAndReturnDecodesThemAll) {
  Take(kLink1);
  Take(kLink2);
  EXPECT_EQ(Take(kLink3), (Taken{kLink1 + u"\r\n" + kLink2 + u"\r\n" + kLink3, Thunder}));
  EXPECT_EQ(Press(Thunder), (Pressed{u"http://x/1.zip\r\nhttp://x/2.zip\r\nhttp://x/3.zip", {}}));
  // Decoded: the next link takes their place.
  EXPECT_EQ(Take(kLink2), (Taken{kLink2, Thunder}));
}

TEST_F(FormHandover, TheFocusGoesToTheSchemeOfTheFirstLinkWaiting) {
  Take(kQQLink1);
  EXPECT_EQ(Take(kLink1), (Taken{kQQLink1 + u"\r\n" + kLink1, QQ}));
}

// As Qt's box gives its text back: each line break LF.
TEST_F(FormHandover, ABoxThatWritesLineBreaksAsLFHoldsTheSameLinks) {
  Take(kQQLink1);
  Take(kLink1);
  EXPECT_EQ(Take(kLink2, kQQLink1 + u"\n" + kLink1),
            (Taken{kQQLink1 + u"\n" + kLink1 + u"\r\n" + kLink2, QQ}));
  EXPECT_EQ(Press(QQ).message,
            Says(u"你输入的不是QQ旋风链！", u"第 2 行：这是 迅雷 链接\r\n第 3 行：这是 迅雷 链接"));
}

TEST_F(FormHandover, LinksThatFailedStillWait) {
  Take(kQQLink1);
  EXPECT_TRUE(Press(Thunder).message);
  EXPECT_EQ(Take(kLink1).input, kQQLink1 + u"\r\n" + kLink1);
}

TEST_F(FormHandover, WhatTheUserTypedOrPastedIsKeptAndALinkAddedAsALine) {
  EXPECT_EQ(Take(kLink1, u"my notes"), (Taken{u"my notes\r\n" + kLink1, Thunder}));
  EXPECT_EQ(Press(Thunder).output, u"http://x/1.zip");
  // Decoded or not, the typed text stays.
  EXPECT_EQ(Take(kLink2).input, u"my notes\r\n" + kLink1 + u"\r\n" + kLink2);
  EXPECT_EQ(Take(kQQLink1, u"line\n"), (Taken{u"line\n" + kQQLink1, QQ}));
  // A box the user emptied holds nothing to keep.
  EXPECT_EQ(Take(kLink1, u""), (Taken{kLink1, Thunder}));
}

TEST_F(FormHandover, ALinkTheProgramStartedWithWaitsToo) {
  Form form(kQQLink1);
  EXPECT_EQ(form.Take(kQQLink1, kLink1), (Taken{kQQLink1 + u"\r\n" + kLink1, QQ}));
}

}  // namespace
}  // namespace linkcoder::form
