#include "LinkHandover.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QtEndian>
#include <array>

namespace {

constexpr int kLengthBytes = 4;
constexpr char kTaken = '\x06';
// Long enough for a window busy with a big link, short enough for a browser waiting on the start.
constexpr int kPatienceMilliseconds = 3000;

// The display the window shows on, as the programs started in one session share it.
QString DisplayName() {
  const QString platform = QGuiApplication::platformName();
  const char* variable =
      platform.startsWith(QLatin1String("wayland")) ? "WAYLAND_DISPLAY" : "DISPLAY";
  return platform + u'-' + qEnvironmentVariable(variable);
}

bool SomeoneListensOn(const QString& serverName) {
  QLocalSocket probe;
  probe.connectToServer(serverName);
  return probe.waitForConnected(kPatienceMilliseconds);
}

}  // namespace

QString HandoverServerName() {
  const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (directory.isEmpty()) return {};
  return directory + QLatin1String("/linkcoder-") +
         QString::fromLatin1(QUrl::toPercentEncoding(DisplayName()));
}

Handover HandOverLink(const QString& serverName, const QString& text) {
  const QDeadlineTimer deadline(kPatienceMilliseconds);
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
    return Handover::NoWindow;
  const QByteArray bytes = text.toUtf8();
  if (bytes.size() > kMaxHandedOverBytes) return Handover::NotTaken;
  std::array<char, kLengthBytes> length{};
  qToBigEndian(static_cast<quint32>(bytes.size()), length.data());
  socket.write(length.data(), length.size());
  socket.write(bytes);
  while (socket.bytesAvailable() == 0) {
    if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
      return Handover::NotTaken;
  }
  char answer = 0;
  return socket.getChar(&answer) && answer == kTaken ? Handover::Taken : Handover::NotTaken;
}

LinkServer::LinkServer(const QString& serverName) {
  if (serverName.isEmpty() || SomeoneListensOn(serverName)) return;
  // Nobody answers on a socket left by a window that crashed.
  QLocalServer::removeServer(serverName);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  server_.listen(serverName);
  connect(&server_, &QLocalServer::newConnection, this, &LinkServer::Accept);
}

void LinkServer::Accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    socket->setReadBufferSize(kLengthBytes + kMaxHandedOverBytes);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Receive(*socket); });
    // A start that sends nothing, or too slowly, holds nothing for long.
    QTimer::singleShot(kPatienceMilliseconds, socket, &QLocalSocket::abort);
  }
}

void LinkServer::Receive(QLocalSocket& socket) {
  if (socket.bytesAvailable() < kLengthBytes) return;
  const auto length = qFromBigEndian<quint32>(socket.peek(kLengthBytes).constData());
  if (length > kMaxHandedOverBytes) {
    socket.abort();
    return;
  }
  if (socket.bytesAvailable() < kLengthBytes + qsizetype{length}) return;
  socket.skip(kLengthBytes);
  emit LinkArrived(QString::fromUtf8(socket.read(length)));
  socket.putChar(kTaken);
  socket.disconnectFromServer();
}

std::unique_ptr<LinkServer> ServeOrHandOver(const std::optional<QString>& input) {
  const QString serverName = HandoverServerName();
  // One start at a time looks for the window and, finding none, becomes it:
  // two starts at once would each find none. A lock left by a start that
  // crashed is taken over; one that cannot be had in time is done without.
  std::optional<QLockFile> lock;
  if (!serverName.isEmpty()) {
    lock.emplace(serverName + QLatin1String(".lock"));
    lock->tryLock(2 * kPatienceMilliseconds);
  }
  if (input && HandOverLink(serverName, *input) == Handover::Taken) return nullptr;
  return std::make_unique<LinkServer>(serverName);
}
