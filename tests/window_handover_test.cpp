// A second start of the real program hands its link to the window open here.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cstring>
#include <memory>
#include <optional>

#include "Answerer.h"
#include "LinkHandover.h"
#include "TMemo.h"
#include "WindowTest.h"

namespace {

// A runtime directory of the test's own, so that it meets no other window.
class RuntimeDirectory {
 public:
  RuntimeDirectory() { qputenv("XDG_RUNTIME_DIR", directory_.path().toLocal8Bit()); }
  ~RuntimeDirectory() {
    if (before_) {
      qputenv("XDG_RUNTIME_DIR", *before_);
    } else {
      qunsetenv("XDG_RUNTIME_DIR");
    }
  }
  RuntimeDirectory(const RuntimeDirectory&) = delete;
  RuntimeDirectory& operator=(const RuntimeDirectory&) = delete;

 private:
  std::optional<QByteArray> before_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")
                                          ? std::optional(qgetenv("XDG_RUNTIME_DIR"))
                                          : std::nullopt;
  QTemporaryDir directory_;
};

// Starts the real program with `arguments`, as a browser would, and waits for
// it to end while this process's window answers; its exit code, or nothing
// when it is still running (it opened a window of its own).
std::optional<int> StartAgain(const QStringList& arguments) {
  QProcess program;
  program.start(QStringLiteral(LINKCODER_WINDOW), arguments);
  if (!QTest::qWaitFor([&program] { return program.state() == QProcess::NotRunning; }, 20000)) {
    program.kill();
    program.waitForFinished();
    return std::nullopt;
  }
  return program.exitCode();
}

class WindowHandover : public WindowTest {
 protected:
  WindowHandover() {
    QObject::connect(&server_, &LinkServer::LinkArrived, &form_, &TForm1::TakeLink);
    EXPECT_TRUE(server_.isListening());
  }

  RuntimeDirectory runtime_;
  LinkServer server_{HandoverServerName()};
};

struct HandoverCase {
  QStringList arguments;
  const char* link;     // the line the hand-over adds to the input box
  const char* focused;  // the button Return presses
  const char* decoded;  // what Return gives; nullptr: a message
};

const HandoverCase kHandoverCases[] = {
    {{QStringLiteral("flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave")},
     "Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave",
     "Button2",
     "abc"},
    {{QStringLiteral("THUNDER://QUFhYmNaWg==")}, "thunder://QUFhYmNaWg==", "Button1", "abc"},
    // Qt's own options are no part of the link.
    {{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("qqdl://YWJj")},
     "qqdl://YWJj",
     "Button3",
     "abc"},
    {{Utf8("http://例子.cn/文件.zip")}, "http://例子.cn/文件.zip", "Button1", nullptr},
    {{QStringLiteral("QQDL://YWJj"), Utf8("下载")}, "QQDL://YWJj 下载", "Button3", "abc"},
    // A link that a shell cut at its space is no address.
    {{QStringLiteral("QQDL://YW"), QStringLiteral("Jj")}, "QQDL://YW Jj", "Button3", nullptr},
};

// What the user typed stays: the link comes as a line of its own, and Ctrl+Z takes it back.
TEST_F(WindowHandover, ASecondStartHandsItsLinkOverAndTheOpenWindowComesToTheFront) {
  for (const HandoverCase& c : kHandoverCases) {
    const std::string name = c.arguments.join(QLatin1Char(' ')).toStdString();
    Memo1().setPlainText(QStringLiteral("typed before"));
    Memo2().setPlainText(QStringLiteral("old address"));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other)) << name;

    EXPECT_EQ(StartAgain(c.arguments), 0) << name;
    EXPECT_EQ(Memo1().toPlainText(), QStringLiteral("typed before\n") + Utf8(c.link));
    EXPECT_EQ(Memo2().toPlainText(), QString()) << name;
    EXPECT_TRUE(QTest::qWaitFor([this] { return form_.isActiveWindow(); })) << name;
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focused) << name;
    SeenMessageBox seen;
    {
      const Answerer answerer([&seen] { return AnswerMessageBox(seen); });
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    if (c.decoded != nullptr) {
      EXPECT_FALSE(seen.shown) << name << ": " << seen.text.toStdString();
      EXPECT_EQ(Memo2().toPlainText().toStdString(), c.decoded);
    } else {
      EXPECT_TRUE(seen.shown) << name;
    }
    QTest::keyClick(&Memo1(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Memo1().toPlainText(), QStringLiteral("typed before")) << name;
  }
}

// Links clicked one after another in a browser wait in the input box, and
// Return decodes them all.
TEST_F(WindowHandover, LinksHandedOverOneAfterAnotherAreAllTakenAndDecoded) {
  const QStringList links = {QStringLiteral("thunder://QUFodHRwOi8veC8xLnppcFpa"),
                             QStringLiteral("thunder://QUFodHRwOi8veC8yLnppcFpa"),
                             QStringLiteral("thunder://QUFodHRwOi8veC8zLnppcFpa")};
  Memo1().ReplaceText(QString());  // as a click leaves it
  for (const QString& link : links) EXPECT_EQ(StartAgain({link}), 0) << link.toStdString();
  EXPECT_EQ(Memo1().toPlainText(), links.join(u'\n'));
  EXPECT_EQ(QApplication::focusWidget(), &Find<QPushButton>("Button1"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Memo2().toPlainText(),
            QStringLiteral("http://x/1.zip\nhttp://x/2.zip\nhttp://x/3.zip"));
  // Decoded, they give way to the next link.
  EXPECT_EQ(StartAgain({QStringLiteral("qqdl://YWJj")}), 0);
  EXPECT_EQ(Memo1().toPlainText(), QStringLiteral("qqdl://YWJj"));
}

// The message box stays in front of the window it blocks, and once it is
// closed the focus is on the link's decode button.
TEST_F(WindowHandover, ALinkArrivingWhileAMessageBoxIsOpenWaitsInTheInputBox) {
  const QString link = QStringLiteral("qqdl://YWJj");
  QProcess program;
  bool started = false;
  bool boxInFront = false;
  SeenMessageBox seen;
  const Answerer answerer([&] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) return false;
    if (!started) {
      program.start(QStringLiteral(LINKCODER_WINDOW), {link});
      started = true;
    }
    if (program.state() != QProcess::NotRunning) return false;
    boxInFront = box->isActiveWindow();
    return AnswerMessageBox(seen);
  });
  Click("Button1");  // the prompt is no Thunder link
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(Memo1().toPlainText(), link);
  EXPECT_TRUE(boxInFront);
  form_.activateWindow();  // as a window manager does once the box is gone
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  EXPECT_EQ(QApplication::focusWidget(), &Find<QPushButton>("Button3"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Memo2().toPlainText(), QStringLiteral("abc"));
}

// A Unix socket bound and closed, as a window that crashed leaves it.
void LeaveDeadSocket(const QString& path) {
  const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(descriptor, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray bytes = path.toLocal8Bit();
  ASSERT_LT(static_cast<std::size_t>(bytes.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  const int bound = bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(descriptor);
  ASSERT_EQ(bound, 0) << std::strerror(errno);
}

TEST(WindowHandoverServer, TakesOverASocketLeftByACrashAndLeavesALiveOneAlone) {
  const RuntimeDirectory runtime;
  const QString name = HandoverServerName();
  LeaveDeadSocket(name);
  LinkServer first(name);
  ASSERT_TRUE(first.isListening());
  const LinkServer second(name);
  EXPECT_FALSE(second.isListening());

  QSignalSpy arrived(&first, &LinkServer::LinkArrived);
  EXPECT_EQ(StartAgain({QStringLiteral("thunder://QUFhYmNaWg==")}), 0);
  ASSERT_EQ(arrived.count(), 1);
  EXPECT_EQ(arrived[0][0].toString(), QStringLiteral("thunder://QUFhYmNaWg=="));
}

QByteArray Message(quint32 length, const QByteArray& text) {
  QByteArray message(4, '\0');
  qToBigEndian(length, message.data());
  return message + text;
}

// Sends `bytes` to the window as a start would, closing its end after them
// when `closes`, and waits for the connection to end; what the window answered.
QByteArray Send(const QByteArray& bytes, bool closes) {
  QLocalSocket sender;
  sender.connectToServer(HandoverServerName());
  if (!sender.waitForConnected(5000)) return "not connected";
  sender.write(bytes);
  if (closes) sender.disconnectFromServer();
  QByteArray answer;
  const bool ended = QTest::qWaitFor(
      [&] {
        answer += sender.readAll();
        return sender.state() == QLocalSocket::UnconnectedState;
      },
      10000);
  if (!ended) return "still connected";
  return answer + sender.readAll();
}

struct MessageCase {
  const char* what;
  QByteArray sent;
  bool closes;          // the sender closes its end after sending
  const char* arrived;  // nullptr: nothing arrives and nothing is answered
};

TEST(WindowHandoverServer, TakesOnlyAWholeTextOfBoundedLength) {
  const RuntimeDirectory runtime;
  const LinkServer server(HandoverServerName());
  const MessageCase cases[] = {
      {"whole", Message(11, "qqdl://YWJj"), false, "qqdl://YWJj"},
      {"not UTF-8",
       Message(3,
               "a\xFF"
               "b"),
       false, "a\uFFFDb"},
      {"too long", Message(kMaxHandedOverBytes + 1, "qqdl://YWJj"), false, nullptr},
      {"cut short", Message(20, "qqdl://YWJj"), true, nullptr},
      {"no length", QByteArray("qq"), true, nullptr},
  };
  for (const MessageCase& c : cases) {
    QSignalSpy arrived(&server, &LinkServer::LinkArrived);
    const QByteArray answer = Send(c.sent, c.closes);
    // Answered only once the window has dealt with all that came before.
    ASSERT_EQ(Send(Message(4, "next"), false).size(), 1) << c.what;
    ASSERT_FALSE(arrived.isEmpty()) << c.what;
    EXPECT_EQ(arrived.takeLast()[0].toString(), QStringLiteral("next")) << c.what;
    if (c.arrived == nullptr) {
      EXPECT_EQ(arrived.count(), 0) << c.what;
      EXPECT_TRUE(answer.isEmpty()) << c.what;
    } else {
      ASSERT_EQ(arrived.count(), 1) << c.what;
      EXPECT_EQ(arrived[0][0].toString(), QString::fromUtf8(c.arrived)) << c.what;
      EXPECT_EQ(answer.size(), 1) << c.what;
    }
  }
  EXPECT_EQ(HandOverLink(HandoverServerName(), QString(kMaxHandedOverBytes + 1, u'a')),
            Handover::NotTaken);
  EXPECT_EQ(HandOverLink(HandoverServerName() + QStringLiteral("-none"), QStringLiteral("a")),
            Handover::NoWindow);
}

}  // namespace
