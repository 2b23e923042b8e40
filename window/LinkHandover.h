// One window per user and display: a later start hands its link to the window
// that is open instead of opening a second one.
//
// On the wire, over a local socket in the user's runtime directory: the text's
// length in UTF-8 bytes (four bytes, big-endian), the bytes, and one byte back
// from the window once the text is in its input box.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QLocalSocket;

// Far more than a command line can carry; a longer text is never taken.
inline constexpr qsizetype kMaxHandedOverBytes = qsizetype{8} << 20;

// The socket of the window for this user and display: in the user's runtime
// directory ($XDG_RUNTIME_DIR, which tests set to their own), named after the
// display; empty without a runtime directory.
QString HandoverServerName();

enum class Handover {
  Taken,     // the window has the text in its input box
  NoWindow,  // nobody listens
  NotTaken,  // a window listens but did not answer in time, or the text is too long
};

// Hands `text` to the window listening on `serverName`. Gives up after a few
// seconds when the window does not answer.
Handover HandOverLink(const QString& serverName, const QString& text);

// Receives the texts of later starts, for the input box only: each is bounded
// in size and never run or opened.
class LinkServer : public QObject {
  Q_OBJECT

 public:
  // Listens on `serverName`, open to this user alone, unless a window
  // already does; a socket left by a window that crashed is taken over.
  explicit LinkServer(const QString& serverName);

  bool isListening() const { return server_.isListening(); }

 signals:
  void LinkArrived(const QString& text);

 private:
  void Accept();
  void Receive(QLocalSocket& socket);

  QLocalServer server_;
};

// What a start does with its input: hands it to the window already open on
// this display, if there is one that takes it (nullptr: this start is done);
// else the server for the window this start opens, listening unless another
// window does.
std::unique_ptr<LinkServer> ServeOrHandOver(const std::optional<QString>& input);
