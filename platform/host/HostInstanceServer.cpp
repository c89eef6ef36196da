#include "HostInstanceServer.h"

#include "WordHostExeName.h"
#include "shell/Launcher.h"
#include "shell/NamedMutex.h"
#include "shell/WordHostLink.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {

namespace {

// The instance of this user and root: an exclusive lock on a file in the
// root's private lock folder, held by the one host that serves the socket.
// The kernel drops it when that process ends, so a host that died leaves
// nothing that blocks the next.
enum class Instance { Taken, HeldElsewhere, Unavailable };
int gInstanceFd = -1;
const HostInstanceServer* gServing = nullptr;

Instance takeInstance(QString* why) {
  if (gInstanceFd >= 0) return Instance::Taken;
  QString path;
  try {
    path = qn::TNamedMutex::LockFolder() + QLatin1Char('/') + QLatin1String(kWordHostExeName) +
           QStringLiteral(".instance");
  } catch (const std::exception& e) {
    *why = QString::fromUtf8(e.what());
    return Instance::Unavailable;
  }
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    *why = QStringLiteral("Cannot open \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return Instance::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Instance::HeldElsewhere;
    *why = QStringLiteral("Cannot lock \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(err)));
    return Instance::Unavailable;
  }
  gInstanceFd = fd;
  return Instance::Taken;
}

void giveUpInstance() {
  if (gInstanceFd < 0) return;
  ::close(gInstanceFd);
  gInstanceFd = -1;
}

// The 0600 socket in a 0700 folder already keeps others out; the peer's
// credentials say so once more.
bool fromThisUser(QLocalSocket* socket) {
  ucred cred{};
  socklen_t size = sizeof cred;
  return ::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 &&
         cred.uid == ::getuid();
}

}  // namespace

// One client's connection: what it sent so far, and the time it has left.
struct HostInstanceServer::Connection : QObject {
  explicit Connection(QObject* parent) : QObject(parent) {}
  QLocalSocket* socket = nullptr;
  QByteArray bytes;
  QTimer deadline;
  bool answered = false;
};

HostInstanceServer::HostInstanceServer(OpenFn open) : FOpen(std::move(open)) {
  QPointer<HostInstanceServer> self(this);
  FPreviousRoute = qn::SetDocumentOpenRoute([self](const QString& path, QString* error) {
    if (!self) {
      if (error) *error = QStringLiteral("The Word stand-in has quit");
      return false;
    }
    self->QueueOpen(path);
    return true;
  });
}

HostInstanceServer::~HostInstanceServer() {
  qn::SetDocumentOpenRoute(std::move(FPreviousRoute));
  if (FServer) {
    FServer->close();  // removes the socket file
    FServer.reset();
  }
  if (gServing == this) {
    gServing = nullptr;
    giveUpInstance();
  }
}

bool HostInstanceServer::Listening() const { return FServer && FServer->isListening(); }

bool HostInstanceServer::Listen(QString* error) {
  auto fail = [error](const QString& why) {
    if (error) *error = QStringLiteral("Documents from other programs will not reach this host: %1").arg(why);
    return false;
  };
  if (FServer) return true;
  if (gServing) return fail(QStringLiteral("another host in this process serves this user and root"));
  QString why;
  switch (takeInstance(&why)) {
    case Instance::HeldElsewhere:
      return fail(QStringLiteral("another Word stand-in serves this user and root"));
    case Instance::Unavailable:
      return fail(why);
    case Instance::Taken:
      break;
  }
  try {
    FPath = qn::WordHostServerPath();
  } catch (const std::exception& e) {
    giveUpInstance();
    return fail(QString::fromUtf8(e.what()));
  }
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(FPath);  // left by a host that died: the instance is ours now
  if (!server->listen(FPath)) {
    giveUpInstance();
    return fail(server->errorString());
  }
  connect(server.get(), &QLocalServer::newConnection, this, &HostInstanceServer::accept);
  FServer = std::move(server);
  gServing = this;
  return true;
}

void HostInstanceServer::QueueOpen(const QString& absolutePath) {
  QMetaObject::invokeMethod(
      this, [this, absolutePath] { if (FOpen) FOpen(absolutePath); }, Qt::QueuedConnection);
}

void HostInstanceServer::accept() {
  while (QLocalSocket* socket = FServer->nextPendingConnection()) {
    auto* c = new Connection(this);
    socket->setParent(c);
    c->socket = socket;
    connect(socket, &QLocalSocket::disconnected, c, &QObject::deleteLater);
    if (!fromThisUser(socket)) {
      answer(c, QStringLiteral("Only the user who runs the Word stand-in may use it"));
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, c, [this, c] { received(c); });
    c->deadline.setSingleShot(true);
    connect(&c->deadline, &QTimer::timeout, c, [this, c] { answer(c, QStringLiteral("No request arrived in time")); });
    c->deadline.start(qn::kWordHostAnswerTimeoutMs);
    if (socket->bytesAvailable() > 0) received(c);
  }
}

// A request is judged once its line has ended or it has grown too large;
// what came with it on the connection counts, what comes later is dropped.
void HostInstanceServer::received(Connection* c) {
  if (c->answered) {
    c->socket->readAll();
    return;
  }
  c->bytes += c->socket->read(qn::kWordHostMessageMaxBytes + 1 - c->bytes.size());
  if (!c->bytes.contains('\n') && c->bytes.size() <= qn::kWordHostMessageMaxBytes) return;
  const qn::TOpenRequest request = qn::DecodeOpenRequest(c->bytes);
  if (request.Error.isEmpty()) QueueOpen(request.Path);
  answer(c, request.Error);
}

void HostInstanceServer::answer(Connection* c, const QString& error) {
  if (c->answered) return;
  c->answered = true;
  c->deadline.stop();
  if (!error.isEmpty()) qWarning().noquote() << QStringLiteral("A document request was refused: %1").arg(error);
  // Unread bytes at the close would reset the connection before the client
  // has read the answer.
  c->socket->readAll();
  c->socket->write(qn::EncodeOpenAnswer(error));
  c->socket->disconnectFromServer();
}

std::optional<int> ForwardToRunningHost(const QStringList& files) {
  QString why;
  switch (takeInstance(&why)) {
    case Instance::Taken:
      return std::nullopt;
    case Instance::Unavailable:  // a host on its own, without a server
      std::fprintf(stderr, "%s\n", qPrintable(why));
      return std::nullopt;
    case Instance::HeldElsewhere:
      break;
  }
  if (files.isEmpty()) {
    std::printf("A Word stand-in is already running for this user and root; "
                "--new-instance starts another.\n");
    return 0;
  }
  int rc = 0;
  for (const QString& file : files) {
    const QString path = QFileInfo(file).absoluteFilePath();
    QString error;
    // The running host may still be starting: its socket comes a moment
    // after its instance.
    const QDeadlineTimer deadline(qn::kWordHostAnswerTimeoutMs);
    qn::TOpenForward result;
    while ((result = qn::SendOpenToRunningHost(path, &error, int(deadline.remainingTime()))) ==
               qn::TOpenForward::NoHost &&
           !deadline.hasExpired())
      QThread::msleep(10);
    if (result == qn::TOpenForward::Accepted) {
      std::printf("Handed over to the running Word stand-in: %s\n", qPrintable(path));
    } else {
      std::fprintf(stderr, "%s was not opened: %s\n", qPrintable(path), qPrintable(error));
      rc = 1;
    }
  }
  std::fflush(stdout);
  return rc;
}

}  // namespace host
