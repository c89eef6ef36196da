// A small HTTP/1.1 server for tests, on 127.0.0.1 at a port the system
// picks. It runs on its own thread (the code under test blocks in its HTTP
// calls) and answers every request through the handler the test gives it:
// a page, bytes, a chosen status, or silence (the connection stays open and
// nothing is sent). One request per connection; the server closes it after
// answering. Every request is recorded.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace qntest {

struct THttpTestRequest {
  QByteArray Method;
  QByteArray Target;  // as on the request line: path and query, still encoded
  QList<QPair<QByteArray, QByteArray>> Headers;  // names lower-cased
  QByteArray Body;
  QByteArray Header(const QByteArray& name) const;
  QByteArray Raw;  // everything received for the request
};

struct THttpTestResponse {
  int Status = 200;
  QByteArray ContentType = "text/html; charset=utf-8";
  QByteArray Body;
  QList<QPair<QByteArray, QByteArray>> Headers;
  bool Silent = false;  // never answer

  static THttpTestResponse Page(const QByteArray& body, int status = 200);
  static THttpTestResponse Json(const QByteArray& body, int status = 200);
  static THttpTestResponse Silence();
};

class TTestHttpServer {
public:
  using THandler = std::function<THttpTestResponse(const THttpTestRequest&)>;
  // The handler runs on the server's thread.
  explicit TTestHttpServer(THandler handler);
  ~TTestHttpServer();
  TTestHttpServer(const TTestHttpServer&) = delete;
  TTestHttpServer& operator=(const TTestHttpServer&) = delete;

  quint16 Port() const;
  QString BaseUrl() const;  // "http://127.0.0.1:<port>"
  std::vector<THttpTestRequest> Requests() const;
  int RequestCount() const;

  // A port on 127.0.0.1 that nothing listens on (just released).
  static quint16 ClosedPort();

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// openssl's own TLS test server ("s_server -www") on 127.0.0.1, with a
// certificate made for the test only and trusted by nobody: what an https
// peer nobody vouches for looks like.
class TTestTlsPeer {
public:
  TTestTlsPeer();
  ~TTestTlsPeer();
  TTestTlsPeer(const TTestTlsPeer&) = delete;
  TTestTlsPeer& operator=(const TTestTlsPeer&) = delete;

  // False when openssl is not installed (scripts/setup.sh installs it).
  static bool OpensslAvailable();
  // Makes the certificate and starts the server; the reason when it could not.
  QString Start();
  quint16 Port() const;
  QString BaseUrl() const;  // "https://127.0.0.1:<port>"
  QString CertFile() const;  // the certificate, to trust it on purpose

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace qntest
