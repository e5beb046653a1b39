#include "ui/WindowHandover.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalSocket>

namespace tavrix {
namespace {

// How long a later start waits for the running window to take its paths.
constexpr int kHandoverMilliseconds = 5000;

// One name per user and folder; the socket lies in the temporary folder, open to its user only.
QString HandoverName(const std::string& folder) {
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray::fromStdString(folder), QCryptographicHash::Sha256)
          .toHex()
          .left(32);
  return QString("tavrix-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

// Each path ends with a NUL byte, which no path holds; the paths end where the stream does.
std::vector<std::string> SplitPaths(const QByteArray& data) {
  std::vector<std::string> paths;
  qsizetype start = 0;
  for (qsizetype end; (end = data.indexOf('\0', start)) >= 0; start = end + 1)
    paths.emplace_back(data.constData() + start, static_cast<std::size_t>(end - start));
  return paths;
}

}  // namespace

HandoverServer::HandoverServer(Receive receive) : receive_(std::move(receive)) {}

HandoverServer::~HandoverServer() = default;

bool HandoverServer::Listen(const std::string& folder) {
  const QString name = HandoverName(folder);
  QLocalServer::removeServer(name);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      // Read as it comes; taken once the sender has closed its end.
      auto data = std::make_shared<QByteArray>();
      QObject::connect(socket, &QLocalSocket::readyRead, socket,
                       [socket, data] { *data += socket->readAll(); });
      QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket, data] {
        *data += socket->readAll();
        socket->deleteLater();
        receive_(SplitPaths(*data));
      });
    }
  });
  return server_->listen(name);
}

bool HandOverToWindow(const std::string& folder, const std::vector<std::string>& paths) {
  QLocalSocket socket;
  socket.connectToServer(HandoverName(folder));
  if (!socket.waitForConnected(kHandoverMilliseconds)) return false;
  QByteArray data;
  for (const std::string& path : paths) data += QByteArray::fromStdString(path) + '\0';
  if (socket.write(data) != data.size()) return false;
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(kHandoverMilliseconds)) return false;
  socket.disconnectFromServer();
  return socket.state() == QLocalSocket::UnconnectedState ||
         socket.waitForDisconnected(kHandoverMilliseconds);
}

}  // namespace tavrix
