// The window with big and hostile input: no freeze, nothing lost.
#include <gtest/gtest.h>
#include <linkcoder/CodePage.h>
#include <linkcoder/link_schemes.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTextDocument>
#include <chrono>
#include <functional>
#include <string>

#include "Application.h"
#include "WindowTest.h"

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
  Memo2().selectAll();
  Find<QAction>("N1").trigger();  // copied out as a user does
  EXPECT_LT(takesSeconds([&] { Find<QAction>("N2").trigger(); }), kFewSeconds);
  EXPECT_LT(takesSeconds([&] { Click("Button3"); }), kFewSeconds);
  EXPECT_TRUE(Memo2().PlainText() == Utf8(address));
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
  EXPECT_TRUE(Memo1().PlainText() == run);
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

// A line longer than a piece, as the box holds it, typed into and copied out.
TEST_F(WindowStressTest, ALineLongerThanAPieceStaysOneLine) {
  const QString line = QString(TMemo::kPieceLength * 2, QLatin1Char('x')) + Utf8("😀") +
                       QString(TMemo::kPieceLength, QLatin1Char('y'));
  Memo1().ReplaceText(line + QStringLiteral("\n") + line);
  EXPECT_TRUE(Memo1().PlainText() == line + QStringLiteral("\n") + line);
  const std::string lineBytes =
      linkcoder::AddressToBytes(line.toStdString(), linkcoder::Charset::Cp936).data;
  EXPECT_TRUE(BoxBytes(Memo1()) == lineBytes + "\r\n" + lineBytes);

  // Return typed inside a piece is a real line break; Ctrl+Z takes it back.
  QTextCursor cursor = Memo1().textCursor();
  cursor.setPosition(TMemo::kPieceLength + 1 + 10);  // past the cut of the first piece
  Memo1().setTextCursor(cursor);
  QTest::keyClick(&Memo1(), Qt::Key_Return);
  EXPECT_TRUE(Memo1().PlainText() == line.left(TMemo::kPieceLength + 10) + QStringLiteral("\n") +
                                         line.mid(TMemo::kPieceLength + 10) + QStringLiteral("\n") +
                                         line);
  QTest::keyClick(&Memo1(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Memo1().PlainText() == line + QStringLiteral("\n") + line);

  // Backspace and Delete at the cut after the first piece take a character each.
  cursor.setPosition(TMemo::kPieceLength + 1);  // the start of the second piece
  Memo1().setTextCursor(cursor);
  QTest::keyClick(&Memo1(), Qt::Key_Backspace);
  EXPECT_EQ(Memo1().PlainText().size(), 2 * line.size());
  cursor.setPosition(TMemo::kPieceLength - 1);  // the end of the first piece
  Memo1().setTextCursor(cursor);
  QTest::keyClick(&Memo1(), Qt::Key_Delete);
  EXPECT_EQ(Memo1().PlainText().size(), 2 * line.size() - 1);
  EXPECT_TRUE(Memo1().PlainText().startsWith(
      QString(TMemo::kPieceLength * 2 - 2, QLatin1Char('x')) + Utf8("😀")));
  QTest::keyClick(&Memo1(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&Memo1(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Memo1().PlainText() == line + QStringLiteral("\n") + line);

  // A selection across pieces and a line break is copied as it reads.
  cursor.setPosition(5);
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  Memo1().setTextCursor(cursor);
  Memo1().copy();
  const QString whole = line + QStringLiteral("\n") + line;
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_EQ(copied.size(), whole.size() - 5);
  EXPECT_TRUE(copied == whole.mid(5));
}

TEST_F(WindowStressTest, PastingALongTextIntoTheMiddleIsOneEdit) {
  const QString pasted = QString(TMemo::kPieceLength * 3, QLatin1Char('p')) + QStringLiteral("\nq");
  Memo1().ReplaceText(QStringLiteral("before|after"));
  QTextCursor cursor = Memo1().textCursor();
  cursor.setPosition(7);
  Memo1().setTextCursor(cursor);
  QGuiApplication::clipboard()->setText(pasted);
  QTest::keyClick(&Memo1(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(Memo1().PlainText() == QStringLiteral("before|") + pasted + QStringLiteral("after"));
  EXPECT_EQ(Memo1().textCursor().position(), 7 + pasted.size() + 3);  // after it, past 3 cuts
  QTest::keyClick(&Memo1(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Memo1().PlainText(), QStringLiteral("before|after"));
  QTest::keyClick(&Memo1(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Memo1().PlainText() == QStringLiteral("before|") + pasted + QStringLiteral("after"));
}

TEST_F(WindowStressTest, AnEditAfterUndoingAReplacementEndsItsRedo) {
  Memo1().ReplaceText(QStringLiteral("first"));
  Memo1().ReplaceText(QStringLiteral("second"));
  QTest::keyClick(&Memo1(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Memo1().PlainText(), QStringLiteral("first"));
  QTest::keyClick(&Memo1(), Qt::Key_X);
  QTest::keyClick(&Memo1(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Memo1().PlainText(), QStringLiteral("firstx"));
}

// A lone surrogate is no character: the box shows U+FFFD, and the bytes say so.
TEST_F(WindowStressTest, ALoneSurrogateShowsAsTheReplacementCharacter) {
  const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00);
  const QString shown = Utf8("a\uFFFDb\uFFFD");
  QGuiApplication::clipboard()->setText(lone);
  Find<QAction>("N2").trigger();
  EXPECT_EQ(Memo1().PlainText(), shown);
  const std::string replacement =
      linkcoder::AddressToBytes("\uFFFD", linkcoder::Charset::Cp936).data;
  EXPECT_EQ(BoxBytes(Memo1()), "a" + replacement + "b" + replacement);

  TForm1 started(StartingInput({lone}));
  EXPECT_EQ(started.findChild<TMemo*>(QStringLiteral("Memo1"))->PlainText(), shown);
}

}  // namespace
