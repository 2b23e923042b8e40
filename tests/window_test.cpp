/*
 * Drives the form through its own widgets and checks what a user would see. The tests built on
 * WindowTest share its form_: they put text into Memo1, press a button or trigger a menu action by
 * object name, then read Memo2, the clipboard or the message box. Layout and menus are compared
 * with the tables in linkcoder::form. Where a box or popup will open, an Answerer is set up before
 * the action that opens it, because the test's own code is held up until then. The later tests use
 * no fixture: they start the program as a separate process, call FitOnScreen directly, or build a
 * TForm1 from StartingInput.
 */
#include <gtest/gtest.h>
#include <linkcoder/CodePage.h>
#include <linkcoder/FormDescription.h>
#include <linkcoder/link_schemes.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QUrl>
#include <chrono>
#include <functional>
#include <string>

#include "Answerer.h"
#include "Application.h"
#include "Dialogs.h"
#include "FormText.h"
#include "Placement.h"
#include "TLabel.h"
#include "TMemo.h"
#include "Unit1.h"
#include "UrlRecorder.h"
#include "WindowTest.h"

namespace {

using namespace std::string_literals;

using linkcoder::form::ControlKind;

// Gives the exact class name that metaObject()->className() must report, so a plain QLabel where a
// TLabel belongs fails the comparison. Memo leaves the switch and takes the return after it, which
// gives the function a value on every path. There is no default case, so a compiler that warns
// about unhandled enumerators points here when a kind is added.
const char* QtClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::GroupBox:
      return "QGroupBox";
    case ControlKind::PushButton:
      return "QPushButton";
    case ControlKind::Label:
      return "TLabel";
    case ControlKind::Memo:
      break;
  }
  return "TMemo";
}

// The form table and Qt use different names for the window itself: a control whose parent is
// kWindowName must have a parent widget called "TForm1". Other names pass through unchanged.
QString QtNameOf(std::string_view name) {
  return name == linkcoder::form::kWindowName ? QStringLiteral("TForm1") : QLatin1String(name);
}

// Qt has no common caption property, so the cast that succeeds picks the getter. The casts go to
// Qt base classes, so derived widgets match too. A widget of another kind yields a null string,
// which compares equal to an empty caption.
QString CaptionOf(const QWidget& widget) {
  if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) return box->title();
  if (const auto* button = qobject_cast<const QPushButton*>(&widget)) return button->text();
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&widget)) return memo->toPlainText();
  return {};
}

// The Qt form (Unit1.ui) lays out the controls that the form describes for every face.
TEST_F(WindowTest, EveryControlHasItsParentGeometryAndCaption) {
  // The table drives the check, so a control missing from the Qt form shows up here, while an
  // extra one in the Qt form does not.
  for (const linkcoder::form::Control& row : linkcoder::form::kControls) {
    const std::string name(row.name);
    const QWidget& control = Find<QWidget>(name.c_str());
    const QRect geometry(row.left, row.top, row.width, row.height);
    EXPECT_STREQ(control.metaObject()->className(), QtClassOf(row.kind)) << name;
    EXPECT_EQ(control.parentWidget()->objectName(), QtNameOf(row.parent)) << name;
    // Labels are held to the exact position and height but only to a minimum width, so geometry()
    // as a whole can't be compared for them.
    if (row.kind == ControlKind::Label) {
      // A label grows to fit its text where the font is wider than the form's own.
      EXPECT_EQ(control.pos(), geometry.topLeft()) << name;
      EXPECT_EQ(control.height(), geometry.height()) << name;
      EXPECT_GE(control.width(), std::max(geometry.width(), control.sizeHint().width())) << name;
    } else {
      EXPECT_EQ(control.geometry(), geometry) << name;
    }
    // The table separates caption lines with CR LF, while Qt's text box returns a bare LF, so the
    // expected text is converted before comparing.
    EXPECT_EQ(CaptionOf(control),
              ToQString(row.caption).replace(QLatin1String("\r\n"), QLatin1String("\n")))
        << name;
    // isVisible() is true only when the ancestors are shown as well, so this also relies on the
    // form being on screen.
    EXPECT_TRUE(control.isVisible()) << name;
  }
}

TEST_F(WindowTest, WindowIsFixedPlacedCaptionedAndHasNoMaximizeButton) {
  EXPECT_EQ(form_.windowTitle(), ToQString(linkcoder::form::kWindowCaption));
  const QSize clientSize(linkcoder::form::kClientWidth, linkcoder::form::kClientHeight);
  // Equal minimum and maximum sizes are what make the window fixed; checking size() alone would
  // pass for a resizable window that merely starts at this size.
  EXPECT_EQ(form_.size(), clientSize);
  EXPECT_EQ(form_.minimumSize(), clientSize);
  EXPECT_EQ(form_.maximumSize(), clientSize);
  // Qt's offscreen platform draws a frame of its own around a window.
  const QRect frame = form_.frameGeometry();
  const QRect client = form_.geometry();
  // QRect's right() and bottom() are the last pixel inside, one less than left plus width or top
  // plus height. Both rectangles have that offset, so it cancels in the subtraction and the
  // margins come out exact.
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
  // For a window, pos() is the corner of the frame and geometry() excludes the frame. The
  // described position therefore goes through FitOnScreen with the measured margins, and the test
  // holds on screens too small for the drawn position.
  EXPECT_EQ(form_.pos(), FitOnScreen({linkcoder::form::kWindowLeft, linkcoder::form::kWindowTop},
                                     form_.size(), margins, form_.screen()->availableGeometry()));
  const Qt::WindowFlags flags = form_.windowFlags();
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(form_.windowIcon().isNull());
  // family() returns the requested family, not the one the system substitutes, so this passes on a
  // machine without that font.
  EXPECT_EQ(form_.font().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(form_.font().pointSize(), 8);
}

TEST_F(WindowTest, MenusAreTheOnesTheFormDescribes) {
  const QMenuBar& mainMenu = Find<QMenuBar>("MainMenu1");
  EXPECT_TRUE(mainMenu.actions().isEmpty());
  EXPECT_FALSE(mainMenu.isVisible());
  for (const linkcoder::form::PopupMenu& menu : linkcoder::form::kPopupMenus) {
    const QList<QAction*> actions = Find<QMenu>(std::string(menu.name).c_str()).actions();
    // Must be an ASSERT: the lines below index actions[0], which is out of range for an empty
    // menu.
    ASSERT_EQ(actions.size(), 1) << menu.name;
    EXPECT_EQ(actions[0]->objectName(), QLatin1String(menu.item));
    EXPECT_EQ(actions[0]->text(), ToQString(menu.caption));
    EXPECT_TRUE(actions[0]->icon().isNull());
    EXPECT_TRUE(actions[0]->shortcut().isEmpty());
  }
}

TEST_F(WindowTest, LabelHasItsOwnUnderlinedFont) {
  const QFont font = Find<TLabel>("Label1").font();
  EXPECT_TRUE(font.underline());
  EXPECT_EQ(font.pointSize(), 12);
}

// Each Tab goes to whichever widget has the focus now, so the walk continues from where the last
// step ended, and a wrong stop throws off the steps after it. Eight presses come back to Button1.
// Leaving Memo1 and Memo2 this way also shows that Tab moves the focus there instead of typing a
// tab character.
TEST_F(WindowTest, FocusStartsOnButton1AndTabWalksButtonsThenBoxes) {
  EXPECT_EQ(QApplication::focusWidget(), &Find<QWidget>("Button1"));
  for (const char* next :
       {"Button2", "Button3", "Button4", "Button5", "Button6", "Memo1", "Memo2", "Button1"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
  }
}

// Compares bytes, not characters, so it pins the encoding as well as the text: the two line breaks
// that the box holds as LF must come out as CR LF.
TEST_F(WindowTest, InputBoxStartsWithThePromptAndBothLineBreaks) {
  EXPECT_EQ(BoxBytes(Memo1()),
            "\xC7\xEB\xCA\xE4\xC8\xEB\xC4\xE3\xD2\xAA\xBC\xD3\xC3\xDC\xBB\xF2\xD5\xDF"
            "\xBD\xE2\xC3\xDC\xB5\xC4\xCF\xC2\xD4\xD8\r\n\xC1\xB4\r\n");
}

// Button4 writes to Memo2 and leaves the prompt in Memo1, so the Button1 click that follows still
// works on the prompt and must refuse it.
TEST_F(WindowTest, EncodingRightAfterStartUpEncodesThePrompt) {
  Click("Button4");
  EXPECT_EQ(Memo2().toPlainText(),
            "thunder://QUHH68rkyOvE49KqvNPD3Lvy1d+94sPctcTPwtTYDQrBtA0KWlo=");
  const SeenMessageBox seen = ClickForMessage("Button1");
  EXPECT_EQ(seen.text, Utf8("你输入的不是迅雷链！"));
}

// One press of a button: input goes into Memo1, and output is the whole text expected in Memo2
// afterwards. A row here must not raise a message box, since the loop sets up no answerer; failing
// input belongs in kFailureCases.
struct ButtonCase {
  const char* button;
  const char* input;
  const char* output;
};

const ButtonCase kButtonCases[] = {
    {"Button4", "abc", "thunder://QUFhYmNaWg=="},
    {"Button5", "abc", "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==&tornave"},
    {"Button6", "abc", "qqdl://YWJj"},
    {"Button6", "http://例子.cn/文件.zip", "qqdl://aHR0cDovL8D919MuY24vzsS8/i56aXA="},
    {"Button6", "line1\nline2", "qqdl://bGluZTENCmxpbmUy"},
    {"Button1", "thunder://QUFhYmNaWg==", "abc"},
    {"Button2", "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==&tornave", "abc"},
    {"Button2", "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave", "abc"},
    {"Button3", "qqdl://YWJj", "abc"},
    {"Button3", "qqdl://aHR0cDovL8D919MuY24vzsS8/i56aXA=", "http://例子.cn/文件.zip"},
    {"Button3", "qqdl://aHR0cDovL+S+i+WtkC5jbi/mlofku7Yuemlw", "http://例子.cn/文件.zip"},
    {"Button3", "qqdl://bGluZTENCmxpbmUy", "line1\nline2"},
    // GBK bytes that are valid UTF-8 too read as the Chinese they are.
    {"Button3", "qqdl://zbzGrA==", "图片"},
    {"Button3", "qqdl://Y2Fmw6k=", "café"},
    // A FlashGet site tag of any length, or none.
    {"Button2", "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&1926", "abc"},
    {"Button2", "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=", "abc"},
    // The box shows a result up to its first zero byte.
    {"Button3", "qqdl://YWIAY2Q=", "ab"},
    // A successful decode to nothing empties the box.
    {"Button1", "thunder://QUFaWg==", ""},
    // A bidirectional control shows as its bytes, so that the box reads as the
    // address is ("photo" U+202E "gpj.exe" would show as "photoexe.jpg"): in
    // UTF-8 and in the GB18030 form the window writes.
    {"Button1",
     "thunder://QUFodHRwOi8veC9waG90b+KArmdwai5leGVaWg==", "http://x/photo%E2%80%AEgpj.exe"},
    {"Button1",
     "thunder://QUFodHRwOi8veC9waG90b4E2pzFncGouZXhlWlo=", "http://x/photo%81%36%A7%31gpj.exe"},
    // Links as pages and chats hand them on: the prefix in any case, white
    // space and invisible characters around them, missing padding.
    {"Button1", "Thunder://QUFhYmNaWg==", "abc"},
    {"Button2", "flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&1926", "abc"},
    {"Button1", "thunder://QUFhYmNaWg== ", "abc"},
    {"Button1", "thunder://QUFhYmNaWg==\u200B", "abc"},
    {"Button3", "qqdl://YWJ", "ab"},
    // A chat line and several lines: each link of the button's scheme, one address a line.
    {"Button1", "下载地址：thunder://QUFhYmNaWg== （复制到迅雷）", "abc"},
    {"Button3", "链接：qqdl://YWJj 提取码：abcd", "abc"},
    {"Button1", "thunder://QUFodHRwOi8veC8xLnppcFpa\nthunder://QUFodHRwOi8veC8yLnppcFpa",
     "http://x/1.zip\nhttp://x/2.zip"},
};

TEST_F(WindowTest, EachButtonReplacesTheOutputWithItsResult) {
  for (const ButtonCase& c : kButtonCases) {
    Memo1().setPlainText(Utf8(c.input));
    // The old text makes an append or a button that does nothing visible. Without it, the row that
    // expects an empty box would pass even if the click had no effect.
    Memo2().setPlainText(QStringLiteral("old text"));
    Click(c.button);
    EXPECT_EQ(Memo2().toPlainText(), Utf8(c.output)) << c.button << " " << c.input;
  }
}

// Qt's push button reacts to Return only when it is a default or auto-default button, unlike
// Space, so this behaviour depends on how the form sets its buttons up and is easily lost.
TEST_F(WindowTest, ReturnPressesTheFocusedButton) {
  // The lambda limits the answerer to this one key press, so that it is gone before the encoding
  // step. Inside, shown is declared first because the answerer holds a reference to it and must be
  // destroyed before it.
  const SeenMessageBox seen = [] {
    SeenMessageBox shown;
    const Answerer answerer([&shown] { return AnswerMessageBox(shown); });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Button1 at start
    return shown;
  }();
  EXPECT_EQ(seen.text, Utf8("你输入的不是迅雷链！"));
  Memo1().setPlainText(QStringLiteral("abc"));
  Find<QPushButton>("Button6").setFocus();
  QTest::keyClick(&Find<QPushButton>("Button6"), Qt::Key_Return);
  EXPECT_EQ(Memo2().toPlainText(), QStringLiteral("qqdl://YWJj"));
}

TEST_F(WindowTest, EncodingTwiceReplacesAndDoesNotAppend) {
  Memo1().setPlainText(QStringLiteral("abc"));
  Click("Button6");
  Click("Button6");
  EXPECT_EQ(Memo2().toPlainText(), QStringLiteral("qqdl://YWJj"));
}

// Soft wrapping must not reach the decoder as line breaks, or a long link would be cut into
// pieces. The address has 19 + 600 = 619 characters and the link is longer still.
TEST_F(WindowTest, AWrappedLinkDecodesAsOneLine) {
  const std::string address = "http://example.com/" + std::string(600, 'x');
  Memo1().setPlainText(Utf8(linkcoder::EncodeLink(linkcoder::Thunder, address)));
  // The layout of a QPlainTextEdit measures its height in lines, not pixels, so more than 1 proves
  // that the link really wrapped. Without this check the test could pass on an unwrapped line.
  ASSERT_GT(Memo1().document()->documentLayout()->documentSize().height(), 1);  // laid out
  Click("Button1");
  EXPECT_EQ(Memo2().toPlainText(), Utf8(address));
}

// A decode that ends in a message. Output may still hold text, because links that did decode are
// kept; detail is empty when the message has no further explanation.
struct FailureCase {
  const char* button;
  const char* input;
  const char* output;  // the addresses that did decode
  const char* message;
  const char* detail;
};

const FailureCase kFailureCases[] = {
    {"Button3", "", "", "你输入的不是QQ旋风链！", ""},
    {"Button1", "请输入你要加密或者解密的下载\n链\n", "", "你输入的不是迅雷链！", ""},
    {"Button3", "qqdl://Y", "", "请确认你输入的没有空格！",
     "链接内容有 1 个字符，比 4 的倍数多一个：少了或多了字符"},
    {"Button3", "qqdl://YW Jj", "", "请确认你输入的没有空格！",
     "第 1 行：链接在第 10 个字符处被 空格 截断"},
    {"Button1", "qqdl://YWJj", "", "你输入的不是迅雷链！", "这是 QQ旋风 链接"},
    {"Button2", "Thunder://QUFhYmNaWg==", "", "你输入的不是快车链！", "这是 迅雷 链接"},
    {"Button1", "thunder://QUFhYmNaWg==\nqqdl://YWJj\nthunder://QUFodHRwOi8veC8xLnppcFpa",
     "abc\nhttp://x/1.zip", "你输入的不是迅雷链！", "第 2 行：这是 QQ旋风 链接"},
};

TEST_F(WindowTest, AFailedDecodeShowsWhyAndLeavesNoOldAddress) {
  for (const FailureCase& c : kFailureCases) {
    Memo1().setPlainText(Utf8(c.input));
    Memo2().setPlainText(QStringLiteral("old address"));
    QString output;
    const SeenMessageBox seen = ClickForMessage(c.button, &output);
    // Stops here when no box appeared, since the remaining fields of seen would then say nothing
    // about it.
    ASSERT_TRUE(seen.shown) << c.button << " " << c.input;
    EXPECT_EQ(seen.text, Utf8(c.message));
    EXPECT_EQ(seen.detail, Utf8(c.detail));
    EXPECT_EQ(seen.title, QStringLiteral("linkcoder"));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen.okText, Utf8("确定"));  // in the C and an English locale too
    EXPECT_TRUE(seen.applicationModal);
    EXPECT_FALSE(seen.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(seen.flags.testFlag(Qt::WindowCloseButtonHint));
    // Room for the whole title beside a window manager's title-bar buttons.
    EXPECT_GE(seen.width, QFontMetrics(form_.font()).horizontalAdvance(seen.title) + 150);
    EXPECT_EQ(output, Utf8(c.output));
  }
}

// What was found may be any character: the box never reads it as markup.
TEST_F(WindowTest, AMessageShowsItsDetailAsPlainText) {
  // Both variables are captured by reference, so they are declared before the answerer and outlive
  // it.
  SeenMessageBox seen;
  QString format;
  const Answerer answerer([&] {
    // The answerer can run before a box is open; the cast then gives null and format stays empty.
    // The label has to be inspected before AnswerMessageBox closes the box. Its name is the one Qt
    // gives the informative text inside QMessageBox; if it can't be found, format becomes "not
    // plain" and the test fails instead of passing unchecked.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
      format = label != nullptr && label->textFormat() == Qt::PlainText ? "plain" : "not plain";
    }
    return AnswerMessageBox(seen);
  });
  ShowMessage({u"你输入的不是迅雷链！", u"第 1 行：“<b>x</b>”\r\n第 2 行"});
  EXPECT_EQ(seen.detail, Utf8("第 1 行：“<b>x</b>”\n第 2 行"));
  EXPECT_EQ(format, QStringLiteral("plain"));
}

TEST_F(WindowTest, ALeftClickEmptiesTheInputAndCtrlZBringsItBack) {
  // Qt's setPlainText resets the undo history, so the Ctrl+Z below can undo nothing older than the
  // click.
  Memo1().setPlainText(QStringLiteral("thunder://typed"));
  // The click goes to the viewport because that child widget, not the text box itself, receives
  // the mouse events of a scroll area.
  QTest::mouseClick(Memo1().viewport(), Qt::LeftButton, {}, QPoint(30, 10));
  EXPECT_EQ(Memo1().toPlainText(), QString());
  QTest::keyClick(&Memo1(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Memo1().toPlainText(), QStringLiteral("thunder://typed"));
  QTest::mouseClick(Memo1().viewport(), Qt::LeftButton, {}, QPoint(30, 10));
  EXPECT_EQ(Memo1().toPlainText(), QString());  // every click, not only the first
}

TEST_F(WindowTest, TabAndARightClickLeaveTheInputAsItIs) {
  Find<QPushButton>("Button6").setFocus();
  QTest::keyClick(&Find<QPushButton>("Button6"), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), &Memo1());
  // The first two bytes of the prompt are enough to show that it is still there; a cleared box
  // would give an empty string.
  EXPECT_EQ(BoxBytes(Memo1()).substr(0, 2), "\xC7\xEB");

  QString popup;
  const Answerer answerer([&popup] { return ClosePopup(popup); });
  // Through the window, as the platform delivers it, so that Qt makes the context menu event.
  QTest::mouseClick(form_.windowHandle(), Qt::RightButton, {},
                    Memo1().viewport()->mapTo(&form_, QPoint(30, 10)));
  EXPECT_TRUE(QTest::qWaitFor([&popup] { return popup == QStringLiteral("PopupMenu2"); }))
      << popup.toStdString();
  EXPECT_EQ(BoxBytes(Memo1()).substr(0, 2), "\xC7\xEB");
}

TEST_F(WindowTest, EachBoxOpensItsOwnContextMenu) {
  // The event is sent straight to the viewport, without a mouse click, so this checks which menu
  // belongs to which box. It carries both the local and the global position, as a real one does.
  // Every round has its own popup string and answerer, so a name left from the previous box can't
  // satisfy the wait.
  for (const linkcoder::form::PopupMenu& menu : linkcoder::form::kPopupMenus) {
    QString popup;
    const Answerer answerer([&popup] { return ClosePopup(popup); });
    QWidget* viewport = Find<TMemo>(std::string(menu.box).c_str()).viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            viewport->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(viewport, &event);
    const QString expected = QLatin1String(menu.name);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup == expected; })) << popup.toStdString();
  }
}

TEST_F(WindowTest, PasteReplacesTheInputWithTheClipboardAsOneEdit) {
  Memo1().setPlainText(QStringLiteral("old link"));
  QGuiApplication::clipboard()->setText(QStringLiteral("thunder://QUFhYmNaWg=="));
  Find<QAction>("N2").trigger();
  EXPECT_EQ(Memo1().toPlainText(), QStringLiteral("thunder://QUFhYmNaWg=="));
  QTest::keyClick(&Memo1(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Memo1().toPlainText(), QStringLiteral("old link"));

  // An empty clipboard still replaces the input: the action empties the box and does not leave the
  // old link in it.
  QGuiApplication::clipboard()->clear();
  Find<QAction>("N2").trigger();
  EXPECT_EQ(Memo1().toPlainText(), QString());
}

TEST_F(WindowTest, CopyAllCopiesTheSelectionOnlyAndNothingWithoutOne) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  clipboard.setText(QStringLiteral("before"));
  Memo2().setPlainText(QStringLiteral("http://example.com/a.zip"));
  // With nothing selected the action still moves the focus to Memo2 but leaves the clipboard
  // alone, so "before" survives.
  Find<QAction>("N1").trigger();
  EXPECT_EQ(QApplication::focusWidget(), &Memo2());
  EXPECT_EQ(clipboard.text(), QStringLiteral("before"));

  QTextCursor cursor = Memo2().textCursor();
  cursor.setPosition(7);
  cursor.setPosition(18, QTextCursor::KeepAnchor);
  Memo2().setTextCursor(cursor);
  Find<QAction>("N1").trigger();
  EXPECT_EQ(clipboard.text(), QStringLiteral("example.com"));
}

TEST_F(WindowTest, ClickingTheLabelOpensTheAuthorsPage) {
  UrlRecorder recorder;
  // Qt calls the recorder's slot by its name for https addresses, so no browser starts. The
  // handler is removed before the ASSERT, which may leave the function early: otherwise Qt would
  // keep a pointer to a destroyed recorder.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "Open");
  QTest::mouseClick(&Find<TLabel>("Label1"), Qt::LeftButton);
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  ASSERT_EQ(recorder.opened.size(), 1);
  EXPECT_EQ(recorder.opened[0], QUrl(QStringLiteral("https://quorvin.example/")));
}

}  // namespace

namespace {

// One run of the program in its own process. display says whether it is given the offscreen
// platform; without it the run has no display at all, and status and printed show whether it
// needed one.
struct CommandLineCase {
  QStringList arguments;
  bool display;
  int status;
  const char* printed;  // the start of what it prints
};

TEST(WindowCommandLine, AnswersHelpAndVersionAndSaysWhenThereIsNoDisplay) {
  const CommandLineCase cases[] = {
      {{QStringLiteral("--version")}, true, 0, "linkcoder 1."},
      {{QStringLiteral("-v")}, true, 0, "linkcoder 1."},
      {{QStringLiteral("--help")}, false, 0, "Usage: "},
      {{QStringLiteral("--help-all")}, false, 0, "Usage: "},
      // Qt's own options are the window's: they stop neither, and need no display.
      {{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("--version")},
       false,
       0,
       "linkcoder 1."},
      {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--help")},
       false,
       0,
       "Usage: "},
      {{QStringLiteral("--help"), QStringLiteral("-reverse")}, false, 0, "Usage: "},
      // One word after one dash, not -r -e -v (--version) run together.
      {{QStringLiteral("-reverse")}, false, 1, "linkcoder: no display"},
      {{QStringLiteral("thunder://QUFhYmNaWg==")}, false, 1, "linkcoder: no display"},
  };
  for (const CommandLineCase& c : cases) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child would otherwise inherit the display or platform of the test run, and the rows
    // without a display would open a window and not exit.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (c.display)
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    // Joins standard error to standard output, so that one read covers both the help text and the
    // error message.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(LINKCODER_WINDOW), c.arguments);
    ASSERT_TRUE(program.waitForFinished(20000)) << c.arguments.join(' ').toStdString();
    const QString printed = QString::fromLocal8Bit(program.readAll());
    EXPECT_EQ(program.exitCode(), c.status) << printed.toStdString();
    EXPECT_TRUE(printed.startsWith(QString::fromLatin1(c.printed))) << printed.toStdString();
    // One line break means one line of output: messages from Qt about a missing platform would add
    // more and fail here.
    if (c.status == 1) {
      EXPECT_EQ(printed.count(u'\n'), 1) << printed.toStdString();
    }
  }
}

// frame holds the widths of the window frame's sides and available the usable part of a screen,
// which need not start at 0, 0.
struct PlacementCase {
  QRect available;
  QMargins frame;  // left, top, right, bottom
  QPoint placed;   // the frame's top-left corner
};

// The window is 505 x 269 and wants its corner at 372, 342. On a screen 853 wide, 853 - 505 = 348,
// so it moves left to 348; a frame of 4 on both sides makes it 513 wide and gives 340. With a
// panel, the area ends at 30 + 560 = 590, so the top is 590 - 269 = 321. An area 400 wide starting
// at 100 would give 100 + 400 - 505 = -5, and there the area's own left edge, 100, wins.
TEST(WindowPlacement, MovesJustAsFarAsItTakesForTheWholeFrameToFitTheScreen) {
  const PlacementCase cases[] = {
      {{0, 0, 1280, 1024}, {}, {372, 342}},  // fits where it was drawn
      {{0, 0, 1280, 1024}, {1, 22, 1, 1}, {372, 342}},
      {{0, 0, 853, 682}, {}, {348, 342}},  // 1280 x 1024 at a scale of 1.5
      {{0, 0, 853, 682}, {4, 24, 4, 4}, {340, 342}},
      {{0, 0, 800, 600}, {}, {295, 331}},
      {{0, 0, 640, 450}, {}, {135, 181}},  // 1280 x 900 at a scale of 2
      {{0, 0, 640, 450}, {1, 12, 1, 1}, {133, 168}},
      {{0, 30, 1280, 560}, {}, {372, 321}},  // a panel along the top
      {{0, 30, 1280, 560}, {2, 20, 2, 2}, {372, 299}},
      {{1280, 0, 1024, 768}, {1, 12, 1, 1}, {1280, 342}},  // a second screen on the right
      // Smaller than the window: the frame's corner on the screen.
      {{100, 100, 400, 200}, {}, {100, 100}},
      {{100, 100, 400, 200}, {1, 12, 1, 1}, {100, 100}},
  };
  for (const PlacementCase& c : cases) {
    EXPECT_EQ(FitOnScreen({372, 342}, {505, 269}, c.frame, c.available), c.placed)
        << c.available.width() << " " << c.frame.top();
  }
}

// No value and an empty string differ: without arguments the prompt stays, while one empty
// argument empties the box.
struct StartCase {
  QStringList arguments;
  std::optional<QString> input;  // none: the prompt
  const char* focused;           // the button Return presses
};

TEST(WindowStart, PutsTheArgumentsIntoTheInputBoxAndFocusesTheirSchemesDecodeButton) {
  const StartCase cases[] = {
      {{}, std::nullopt, "Button1"},
      {{QStringLiteral("thunder://QUFhYmNaWg==")},
       QStringLiteral("thunder://QUFhYmNaWg=="),
       "Button1"},
      {{QStringLiteral("THUNDER://QUFhYmNaWg==")},
       QStringLiteral("thunder://QUFhYmNaWg=="),
       "Button1"},
      {{QStringLiteral("flashget://W0ZMQVNI")}, QStringLiteral("Flashget://W0ZMQVNI"), "Button2"},
      {{QStringLiteral("QQDL://YWJj")}, QStringLiteral("qqdl://YWJj"), "Button3"},
      {{QStringLiteral("http://example.com/a.zip")},
       QStringLiteral("http://example.com/a.zip"),
       "Button1"},
      {{QStringLiteral("$(touch /tmp/x) `id`")}, QStringLiteral("$(touch /tmp/x) `id`"), "Button1"},
      {{QString()}, QString(), "Button1"},
      {{QStringLiteral("QQDL://YW"), QStringLiteral("Jj")},
       QStringLiteral("QQDL://YW Jj"),
       "Button3"},
  };
  for (const StartCase& c : cases) {
    TForm1 form(StartingInput(c.arguments));
    auto* memo1 = form.findChild<TMemo*>(QStringLiteral("Memo1"));
    const auto* memo2 = form.findChild<TMemo*>(QStringLiteral("Memo2"));
    const QString input = c.input.value_or(Utf8("请输入你要加密或者解密的下载\n链\n"));
    EXPECT_EQ(memo1->toPlainText(), input) << c.arguments.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(memo2->toPlainText(), QString());
    // The form is not shown here, so the question goes to the form, which remembers its focus
    // child; QApplication::focusWidget() knows just the active window's.
    EXPECT_EQ(form.focusWidget()->objectName().toStdString(), c.focused);
    // The starting text is no edit: Ctrl+Z does not bring the prompt back.
    QTest::keyClick(memo1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo1->toPlainText(), input);
  }
}

// As a browser starts it: Return decodes the link, whatever its scheme.
TEST(WindowStart, ReturnDecodesTheLinkItStartsWith) {
  for (const char* link :
       {"thunder://QUFhYmNaWg==", "flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=", "QQDL://YWJj"}) {
    TForm1 form(StartingInput({QString::fromLatin1(link)}));
    form.show();
    form.activateWindow();
    // Until the window is active, QApplication::focusWidget() may be null, and the key press below
    // would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    SeenMessageBox seen;
    // A successful decode shows no box. The answerer is there so that a failing one is closed and
    // its text reported, instead of the test waiting on it.
    const Answerer answerer([&seen] { return AnswerMessageBox(seen); });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(seen.shown) << link << ": " << seen.text.toStdString();
    EXPECT_EQ(form.findChild<TMemo*>(QStringLiteral("Memo2"))->toPlainText().toStdString(), "abc")
        << link;
  }
}

}  // namespace
