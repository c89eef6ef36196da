// The REST convention of RestWireFormat.md served by the loopback test
// server over a TZuSQLRestServerDB on a file in a temporary folder, so that
// suites talking to a REST server test against real storage and can read
// the file back with SQL.
#pragma once

#include "QnTestHttpServer.h"
#include "ZuSQLRestServerDBU.h"

#include <QUrlQuery>

#include <optional>

namespace qntest {

class TTestRestServer {
public:
  // A server method: GET <root>/<name>?<query>.
  using TMethod = std::function<THttpTestResponse(const QUrlQuery&)>;
  // Asked first for every request; an answer replaces the convention's
  // (silence, a chosen status, an empty table).
  using TIntercept = std::function<std::optional<THttpTestResponse>(const THttpTestRequest&)>;

  explicit TTestRestServer(std::vector<const TZuRecordClass*> aTables, QString aRoot = QStringLiteral("root"));
  ~TTestRestServer();
  TTestRestServer(const TTestRestServer&) = delete;
  TTestRestServer& operator=(const TTestRestServer&) = delete;

  // With a user, every request but the login needs a session.
  void AddUser(const QString& aName, const QString& aHashedPassword);
  void AddMethod(const QString& aName, TMethod aMethod);
  void SetIntercept(TIntercept aIntercept);

  // "http://127.0.0.1:<port>/<root>".
  QString Uri() const;
  const TTestHttpServer& Http() const { return *FHttp; }
  TZuSQLRestServerDB& Db() { return *FDb; }
  QString DbFileName() const;
  // Sessions opened since the start.
  int SessionCount() const;

private:
  struct TState;
  THttpTestResponse answer(const THttpTestRequest& aRequest);
  THttpTestResponse auth(const THttpTestRequest& aRequest, const QUrlQuery& aQuery);
  THttpTestResponse query(const QString& aTable, const QString& aCommand, const QByteArray& aBody);
  THttpTestResponse batch(const QByteArray& aBody);

  std::unique_ptr<TState> FState;
  std::unique_ptr<TZuSQLRestServerDB> FDb;
  std::unique_ptr<TTestHttpServer> FHttp;  // last: stops first
};

}  // namespace qntest
