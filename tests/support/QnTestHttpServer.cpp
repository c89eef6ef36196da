/*
 * Runs a loopback HTTP server on a thread of its own and, separately, an openssl child process as
 * a TLS peer. On the server's thread an accepted socket gathers bytes until parseRequest finds a
 * whole request, which is recorded under the lock, passed to the test's handler and answered. The
 * listening socket is made and destroyed on that thread through blocking calls queued to an anchor
 * object, so the port is known when the constructor returns and no handler runs after the
 * destructor. The TLS peer does nothing until Start is called.
 */
#include "QnTestHttpServer.h"

#include "QnTestSupport.h"

#include <QHostAddress>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <mutex>

namespace qntest {

// Stored names are lower-cased, so the argument is lowered too. Of repeated headers the first one
// wins; a missing header and an empty one both give an empty array.
QByteArray THttpTestRequest::Header(const QByteArray& name) const {
  const QByteArray key = name.toLower();
  for (const auto& h : Headers)
    if (h.first == key) return h.second;
  return {};
}

THttpTestResponse THttpTestResponse::Page(const QByteArray& body, int status) {
  THttpTestResponse r;
  r.Status = status;
  r.Body = body;
  return r;
}

THttpTestResponse THttpTestResponse::Json(const QByteArray& body, int status) {
  THttpTestResponse r = Page(body, status);
  r.ContentType = "application/json; charset=utf-8";
  return r;
}

THttpTestResponse THttpTestResponse::Silence() {
  THttpTestResponse r;
  r.Silent = true;
  return r;
}

namespace {

// Requests larger than this are refused: the loop reading a request ends.
constexpr qsizetype kMaxRequestBytes = 16 * 1024 * 1024;

// Parses what arrived so far; true when a whole request is there.
bool parseRequest(const QByteArray& data, THttpTestRequest& out) {
  // The blank line ends the head. In "GET /a HTTP/1.1\r\nHost: x\r\n\r\n" it is found at 24, so
  // the body starts at 28.
  const qsizetype headEnd = data.indexOf("\r\n\r\n");
  if (headEnd < 0) return false;
  // Splitting at '\n' leaves a '\r' on the lines; the trimmed() calls below remove it.
  const QList<QByteArray> lines = data.left(headEnd).split('\n');
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  out.Method = first.value(0);
  out.Target = first.value(1);
  out.Headers.clear();
  // Stays 0 without a Content-Length or with one that is not a number, and the request then ends
  // with its head.
  qsizetype length = 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) continue;
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    out.Headers.append({name, value});
    if (name == "content-length") length = value.toLongLong();
  }
  // With the head ending at 24 and a Content-Length of 5, the request is whole from 33 bytes on;
  // until then the caller keeps collecting.
  if (data.size() < headEnd + 4 + length) return false;
  out.Body = data.mid(headEnd + 4, length);
  out.Raw = data.left(headEnd + 4 + length);
  return true;
}

QByteArray reasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

// Handler is set before the thread starts and Port before the constructor returns, so both are
// read without the lock. Requests keeps growing while the test reads it, which is why Lock guards
// it.
struct TTestHttpServer::TImpl {
  THandler Handler;
  QThread Thread;
  QObject Anchor;  // lives on Thread; calls are queued to it
  QTcpServer* Server = nullptr;  // lives on Thread
  quint16 Port = 0;
  mutable std::mutex Lock;
  std::vector<THttpTestRequest> Requests;

  void serve(QTcpSocket* socket) {
    // Shared with the readyRead handler, so the bytes collected live as long as the connection
    // does.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
      buffer->append(socket->readAll());
      if (buffer->size() > kMaxRequestBytes) {
        socket->abort();
        return;
      }
      THttpTestRequest request;
      // An incomplete request stays in the buffer, and the next readyRead parses it again from the
      // start.
      if (!parseRequest(*buffer, request)) return;
      buffer->clear();
      {
        // The lock covers only the recording. Held during Handler, it would deadlock a handler
        // that calls Requests() or RequestCount().
        std::lock_guard<std::mutex> g(Lock);
        Requests.push_back(request);
      }
      const THttpTestResponse response = Handler(request);
      if (response.Silent) return;  // the connection stays open, unanswered
      QByteArray out = "HTTP/1.1 " + QByteArray::number(response.Status) + ' ' + reasonOf(response.Status) + "\r\n";
      out += "Content-Type: " + response.ContentType + "\r\n";
      out += "Content-Length: " + QByteArray::number(response.Body.size()) + "\r\n";
      for (const auto& h : response.Headers) out += h.first + ": " + h.second + "\r\n";
      out += "Connection: close\r\n\r\n";
      out += response.Body;
      socket->write(out);
      // Closes only after the pending bytes are written; the disconnected signal then deletes the
      // socket.
      socket->disconnectFromHost();
    });
  }
};

TTestHttpServer::TTestHttpServer(THandler handler) : FImpl(std::make_unique<TImpl>()) {
  FImpl->Handler = std::move(handler);
  FImpl->Thread.start();
  TImpl* impl = FImpl.get();
  // An object can be moved only from the thread it lives on, so this happens here and not in the
  // queued call.
  impl->Anchor.moveToThread(&impl->Thread);
  // The listening socket is made on the server's thread.
  QMetaObject::invokeMethod(
      &impl->Anchor,
      [impl] {
        impl->Server = new QTcpServer();
        // Port 0 lets the system choose, so the real number can be read only after listen().
        impl->Server->listen(QHostAddress::LocalHost, 0);
        impl->Port = impl->Server->serverPort();
        QObject::connect(impl->Server, &QTcpServer::newConnection, impl->Server, [impl] {
          while (QTcpSocket* s = impl->Server->nextPendingConnection()) impl->serve(s);
        });
      },
      Qt::BlockingQueuedConnection);
}

// Must not run on the server's thread, for instance from the handler: the blocking call would wait
// for itself.
TTestHttpServer::~TTestHttpServer() {
  TImpl* impl = FImpl.get();
  QMetaObject::invokeMethod(
      &impl->Anchor,
      [impl] {
        // Open (silent) connections are children of the server: closed here.
        const auto sockets = impl->Server->findChildren<QTcpSocket*>();
        for (QTcpSocket* s : sockets) s->abort();
        delete impl->Server;
        impl->Server = nullptr;
      },
      Qt::BlockingQueuedConnection);
  // Destroying a QThread that still runs ends the program, so its event loop is stopped and waited
  // for first.
  impl->Thread.quit();
  impl->Thread.wait();
}

quint16 TTestHttpServer::Port() const { return FImpl->Port; }

QString TTestHttpServer::BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(FImpl->Port); }

// Returns a copy made under the lock, so a test can walk through it while further requests arrive.
std::vector<THttpTestRequest> TTestHttpServer::Requests() const {
  std::lock_guard<std::mutex> g(FImpl->Lock);
  return FImpl->Requests;
}

int TTestHttpServer::RequestCount() const {
  std::lock_guard<std::mutex> g(FImpl->Lock);
  return int(FImpl->Requests.size());
}

quint16 TTestHttpServer::ClosedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

struct TTestTlsPeer::TImpl {
  QTemporaryDir Dir;
  QProcess Server;
  quint16 Port = 0;
};

TTestTlsPeer::TTestTlsPeer() : FImpl(std::make_unique<TImpl>()) {}

// The server does not end by itself. It is stopped here, before the members go and the folder with
// its key and certificate is removed.
TTestTlsPeer::~TTestTlsPeer() {
  if (FImpl->Server.state() != QProcess::NotRunning) {
    FImpl->Server.kill();
    FImpl->Server.waitForFinished();
  }
}

bool TTestTlsPeer::OpensslAvailable() { return !QStandardPaths::findExecutable("openssl").isEmpty(); }

// An empty string means success. The steps depend on each other: the certificate files, then a
// port, then the server that uses both.
QString TTestTlsPeer::Start() {
  const QString openssl = QStandardPaths::findExecutable("openssl");
  if (openssl.isEmpty()) return QStringLiteral("openssl is not installed (scripts/setup.sh installs it)");
  QProcess make;
  // The key is written without a passphrase (-nodes), so that s_server can load it unattended. The
  // address is also put in subjectAltName, where TLS clients look for it when they check the peer.
  make.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                       "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", FImpl->Dir.filePath("key.pem"), "-out",
                       CertFile()});
  if (!make.waitForFinished(60000) || make.exitCode() != 0)
    return QStringLiteral("no certificate: ") + QString::fromLocal8Bit(make.readAllStandardError());
  FImpl->Port = TTestHttpServer::ClosedPort();
  FImpl->Server.start(openssl, {"s_server", "-accept", QStringLiteral("127.0.0.1:%1").arg(FImpl->Port), "-cert",
                                CertFile(), "-key", FImpl->Dir.filePath("key.pem"), "-www", "-quiet"});
  if (!FImpl->Server.waitForStarted()) return QStringLiteral("openssl s_server did not start");
  const quint16 port = FImpl->Port;
  // waitForStarted only tells that the process runs, not that it accepts connections yet, so
  // connecting is tried until it succeeds or WaitUntil gives up.
  const bool listening = WaitUntil([port] {
    QTcpSocket probe;
    probe.connectToHost("127.0.0.1", port);
    return probe.waitForConnected(200);
  });
  return listening ? QString() : QStringLiteral("openssl s_server does not listen");
}

quint16 TTestTlsPeer::Port() const { return FImpl->Port; }

QString TTestTlsPeer::BaseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(FImpl->Port); }

QString TTestTlsPeer::CertFile() const { return FImpl->Dir.filePath("cert.pem"); }

}  // namespace qntest
