// The window with big and hostile input: no freeze, nothing lost.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTextDocument>
#include <chrono>
#include <functional>
#include <string>

#include "WindowTest.h"
#include "link_schemes.h"

using namespace std::string_literals;

// A freeze longer than this fails. Sanitizers slow every allocation and copy
// several times over, so their build allows more.
#ifdef LINKCODER_SANITIZED
constexpr double kFewSeconds = 20;
#else
constexpr double kFewSeconds = 6;
#endif

namespace {

class WindowStressTest : public WindowTest {};

// Each action a user takes on a 10 MiB address, laid out and painted.
TEST_F(WindowStressTest, TenMebibytesEncodeAndDecodeWithoutAFreeze) {
  std::string address = "http://example.com/";
  while (address.size() < (std::size_t{10} << 20)) address += "下载/文件-0123456789/";
  const auto takesSeconds = [](const std::function<void()>& action) {
    const auto started = std::chrono::steady_clock::now();
    action();
    QApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  QGuiApplication::clipboard()->setText(Utf8(address));
  EXPECT_LT(takesSeconds([&] { Find<QAction>("N2").trigger(); }), kFewSeconds);
  EXPECT_LT(takesSeconds([&] { Click("Button6"); }), kFewSeconds);
  QGuiApplication::clipboard()->setText(Memo2().toPlainText());
  EXPECT_LT(takesSeconds([&] { Find<QAction>("N2").trigger(); }), kFewSeconds);
  EXPECT_LT(takesSeconds([&] { Click("Button3"); }), kFewSeconds);
  EXPECT_TRUE(Memo2().toPlainText() == Utf8(address));
}

// Word wrapping of a run with no break in it takes Qt the square of its length.
TEST_F(WindowStressTest, AnUnbrokenRunOfTwoMebibytesShowsWithinSeconds) {
  QString run;
  while (run.size() < (2 << 20)) run += QStringLiteral("YWFhYWFh");
  QGuiApplication::clipboard()->setText(run);
  const auto started = std::chrono::steady_clock::now();
  Find<QAction>("N2").trigger();
  QApplication::processEvents();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
            kFewSeconds);
  EXPECT_EQ(Memo1().document()->characterCount(), run.size() + 1);
}

struct HostileCase {
  std::string bytes;  // what the link carries
  QString shown;      // what the output box shows
};

TEST_F(WindowStressTest, ShowsHostileBytesWithoutLosingTheRest) {
  const HostileCase cases[] = {
      {"a\rb", QStringLiteral("a\nb")},  // a lone CR breaks the line
      {"a\nb", QStringLiteral("a\nb")},
      {"a\xFF"
       "b",
       Utf8("a\uFFFD"
            "b")},                      // neither UTF-8 nor code page 936
      {"\x94\x39\xFC\x36", Utf8("😀")},  // GB18030 four-byte form
      {"\xE4\xB8\xAD", Utf8("中")},     // UTF-8
      {"ok\0hidden"s, QStringLiteral("ok")},
  };
  for (const HostileCase& c : cases) {
    Memo1().setPlainText(Utf8(linkcoder::EncodeLink(linkcoder::QQXuanfeng, c.bytes)));
    Click("Button3");
    EXPECT_EQ(Memo2().toPlainText(), c.shown) << testing::PrintToString(c.bytes);
  }
}

TEST_F(WindowStressTest, TypedControlCharactersAndNoBreakSpacesReachTheLink) {
  Memo1().setPlainText(Utf8("a\tb\u00A0c\u3000d"));
  Click("Button6");
  EXPECT_EQ(Memo2().toPlainText().toStdString(), linkcoder::EncodeLink(linkcoder::QQXuanfeng,
                                                                       "a\tb\x81\x30\x84\x32"
                                                                       "c\xA1\xA1"
                                                                       "d"));
}

}  // namespace
