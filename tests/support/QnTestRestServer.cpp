/*
 * Serves a REST convention over the HTTP test server from a database file in a temporary folder. A
 * request is offered to the intercept first; answer() then checks the path and, once a user
 * exists, the session, and passes it on to the login, a batch, a table query or a registered
 * method. The test's thread sets up users, methods and the intercept while the server's thread
 * reads them, so one lock guards them together with the challenges and sessions. It is released
 * before callbacks run.
 */
#include "QnTestRestServer.h"

#include "ZuMormotUtils.h"
#include "ZuRestWireU.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>

#include <map>
#include <mutex>

namespace qntest {

// Lock guards the maps and Intercept. Root and Model are set before the HTTP server starts, so
// requests read them without it.
struct TTestRestServer::TState {
  QTemporaryDir Dir;
  QString Root;
  std::shared_ptr<TZuSQLModel> Model;
  mutable std::mutex Lock;
  std::map<QString, QString> Users;          // name -> hashed password
  std::map<QByteArray, QString> Nonces;      // open challenges -> user
  std::map<QByteArray, QString> Sessions;    // token -> user
  std::map<QString, TMethod> Methods;
  TIntercept Intercept;
};

namespace {

THttpTestResponse jsonAnswer(const QJsonObject& o, int status = 200) {
  return THttpTestResponse::Json(QJsonDocument(o).toJson(QJsonDocument::Compact), status);
}

THttpTestResponse errorAnswer(int status, const QString& text) {
  return THttpTestResponse::Json(ZuRestWire::ErrorBody(status, text), status);
}

// A body that is not a JSON object gives an empty one, so the lookups that follow yield empty
// strings and zeros instead of failing.
QJsonObject jsonOf(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // A difference stays in diff once found: 'a' (0x61) against 'c' (0x63) leaves 0x02, and no later
  // pair can clear that bit.
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

TTestRestServer::TTestRestServer(std::vector<const TZuRecordClass*> aTables, QString aRoot)
    : FState(std::make_unique<TState>()) {
  FState->Root = std::move(aRoot);
  FState->Model = std::make_shared<TZuSQLModel>(FState->Root, std::move(aTables));
  FDb = TZuSQLRestServerDB::Create<TZuSQLRestServerDB>(FState->Model, FState->Dir.filePath("rest-server.db"));
  // Created last, because a request may arrive at once and answer() needs both the state and the
  // database.
  FHttp = std::make_unique<TTestHttpServer>([this](const THttpTestRequest& r) { return answer(r); });
}

TTestRestServer::~TTestRestServer() {
  // Stops the server's thread first, so that no request is using the database while it shuts down.
  FHttp.reset();
  FDb->Shutdown();
}

// The first user turns the session check on. Adding a name again replaces its password but leaves
// its open sessions valid.
void TTestRestServer::AddUser(const QString& aName, const QString& aHashedPassword) {
  std::lock_guard<std::mutex> g(FState->Lock);
  FState->Users[aName] = aHashedPassword;
}

void TTestRestServer::AddMethod(const QString& aName, TMethod aMethod) {
  std::lock_guard<std::mutex> g(FState->Lock);
  FState->Methods[aName] = std::move(aMethod);
}

void TTestRestServer::SetIntercept(TIntercept aIntercept) {
  std::lock_guard<std::mutex> g(FState->Lock);
  FState->Intercept = std::move(aIntercept);
}

QString TTestRestServer::Uri() const { return FHttp->BaseUrl() + QLatin1Char('/') + FState->Root; }

QString TTestRestServer::DbFileName() const { return FDb->DbFileName(); }

int TTestRestServer::SessionCount() const {
  std::lock_guard<std::mutex> g(FState->Lock);
  return int(FState->Sessions.size());
}

THttpTestResponse TTestRestServer::answer(const THttpTestRequest& aRequest) {
  TIntercept intercept;
  {
    std::lock_guard<std::mutex> g(FState->Lock);
    // Copied under the lock and called without it, so an intercept may itself call AddUser,
    // SessionCount and the like.
    intercept = FState->Intercept;
  }
  if (intercept)
    if (auto replaced = intercept(aRequest)) return *replaced;
  const QUrl url(QString::fromLatin1(aRequest.Target));
  const QString prefix = ZuRestWire::PathUnderRoot(FState->Root, {});
  const QString path = url.path();
  // The slash after the prefix matters: with a prefix of "/root", "/rootless/x" is refused, while
  // "/root/T/x" gives the segments "T" and "x".
  if (!path.startsWith(prefix + QLatin1Char('/'))) return errorAnswer(404, QStringLiteral("Not under the root"));
  const QStringList segments = path.mid(prefix.size() + 1).split(QLatin1Char('/'));
  const QUrlQuery query(url);
  try {
    // Comes before the session check, since a client has no session until it has logged in here.
    // auth() takes the lock itself, so it must not be held at this point.
    if (segments.value(0) == ZuRestWire::cAuthPath) return auth(aRequest, query);
    {
      std::lock_guard<std::mutex> g(FState->Lock);
      if (!FState->Users.empty()) {
        const QList<QByteArray> auth = aRequest.Header(ZuRestWire::cSessionHeader).split(' ');
        // The header must be exactly the scheme, one space and a token that is in Sessions; a
        // missing header does not split into two parts and is refused too.
        if (auth.size() != 2 || auth[0] != ZuRestWire::cSessionScheme || !FState->Sessions.count(auth[1]))
          return errorAnswer(403, QStringLiteral("Log in first"));
      }
    }
    if (aRequest.Method == "POST" && segments.size() == 1 && segments[0] == ZuRestWire::cBatchPath)
      return batch(aRequest.Body);
    // The local variable query hides the member function, hence this->.
    if (aRequest.Method == "POST" && segments.size() == 2) return this->query(segments[0], segments[1], aRequest.Body);
    if (aRequest.Method == "GET" && segments.size() == 1) {
      TMethod method;
      {
        std::lock_guard<std::mutex> g(FState->Lock);
        auto it = FState->Methods.find(segments[0]);
        if (it != FState->Methods.end()) method = it->second;
      }
      // Called without the lock, like the intercept. An unknown name leaves method empty and falls
      // through to the 404.
      if (method) return method(query);
    }
    return errorAnswer(404, QStringLiteral("Nothing at ") + path);
  } catch (const std::exception& e) {
    return errorAnswer(500, ExceptionMessage(e));
  }
}

// Login takes two requests: a GET hands out a nonce, and a request with another method brings the
// proof computed with it. The lock is held throughout, so two answers to one challenge cannot both
// find it.
THttpTestResponse TTestRestServer::auth(const THttpTestRequest& aRequest, const QUrlQuery& aQuery) {
  std::lock_guard<std::mutex> g(FState->Lock);
  if (aRequest.Method == "GET") {
    // A challenge for anyone: whether the user exists shows only in the
    // answer to the proof.
    const QByteArray nonce = ZuRestWire::NewNonce();
    // Remembers who asked, so the challenge can be answered only under the same user name.
    FState->Nonces[nonce] = aQuery.queryItemValue(QStringLiteral("UserName"), QUrl::FullyDecoded);
    return jsonAnswer({{QStringLiteral("nonce"), QString::fromLatin1(nonce)}});
  }
  const QJsonObject o = jsonOf(aRequest.Body);
  const QString user = o.value(QStringLiteral("UserName")).toString();
  const QByteArray serverNonce = o.value(QStringLiteral("ServerNonce")).toString().toLatin1();
  const auto challenge = FState->Nonces.find(serverNonce);
  if (challenge == FState->Nonces.end() || challenge->second != user)
    return errorAnswer(403, QStringLiteral("Authentication failed"));
  // Removed before the proof is checked, so a wrong proof uses the challenge up as well and the
  // client has to ask for a new one.
  FState->Nonces.erase(challenge);  // one answer per challenge
  const auto known = FState->Users.find(user);
  if (known == FState->Users.end()) return errorAnswer(403, QStringLiteral("Authentication failed"));
  // Recomputed from the stored hash, both nonces and the name; the client has to arrive at the
  // same bytes without sending the hash.
  const QByteArray expected = ZuRestWire::LoginProof(
      known->second, serverNonce, o.value(QStringLiteral("ClientNonce")).toString().toLatin1(), user);
  if (!sameBytes(expected, o.value(QStringLiteral("Proof")).toString().toLatin1()))
    return errorAnswer(403, QStringLiteral("Authentication failed"));
  const QByteArray session = ZuRestWire::NewNonce();
  // Each login adds an entry, so one user can hold several sessions at a time.
  FState->Sessions[session] = user;
  return jsonAnswer({{QStringLiteral("session"), QString::fromLatin1(session)}});
}

THttpTestResponse TTestRestServer::query(const QString& aTable, const QString& aCommand, const QByteArray& aBody) {
  const TZuRecordClass* cls = ZuRestWire::FindTable(*FState->Model, aTable);
  if (!cls) return errorAnswer(404, QStringLiteral("No table ") + aTable);
  const QJsonObject o = jsonOf(aBody);
  const QString where = o.value(QStringLiteral("where")).toString();
  // Checked ahead of both commands, because the condition text goes into the SQL; its values
  // travel separately in params.
  if (!ZuRestWire::IsBoundCondition(where, *cls)) return errorAnswer(400, QStringLiteral("Values must be bound"));
  const TSqlValues params = ZuRestWire::ParamsFromJson(o.value(QStringLiteral("params")).toArray());
  if (aCommand == ZuRestWire::cCountPath) {
    // The count is sent as a table of one row and one column, so both commands answer in the same
    // form.
    TZuSQLTable t;
    t.Columns << QStringLiteral("COUNT(ID)");
    t.Rows.push_back({QVariant(GetRecordCountFromDb(FDb->ConnectionProperties(), cls->TableName, where, params))});
    return jsonAnswer(ZuRestWire::TableToJson(t));
  }
  if (aCommand != ZuRestWire::cSelectPath) return errorAnswer(404, QStringLiteral("No command ") + aCommand);
  std::unique_ptr<TZuBaseRecord> record = cls->Create();
  FDb->FillPrepare(*record, where, params);
  TZuSQLTable t = *record->GetInternalTable();
  const int limit = o.value(QStringLiteral("limit")).toInt();
  // The limit is applied after the query has run: of 10 rows, a limit of 3 keeps the first 3. A
  // missing, zero or negative limit keeps them all.
  if (limit > 0 && t.RowCount() > limit) t.Rows.resize(size_t(limit));
  return jsonAnswer(ZuRestWire::TableToJson(t));
}

THttpTestResponse TTestRestServer::batch(const QByteArray& aBody) {
  TZuRestBatch batch = ZuRestWire::BatchFromJson(jsonOf(aBody), *FState->Model);
  std::vector<qint64> results;
  // The status of the batch also becomes the HTTP status. On failure the results are still sent,
  // with the error code and text beside them.
  const int status = FDb->BatchSend(batch, results);
  QJsonArray values;
  for (qint64 v : results) values.append(QJsonValue(v));
  QJsonObject o{{QStringLiteral("results"), values}};
  if (status != cZuHttpSuccess) {
    o.insert(QStringLiteral("errorCode"), status);
    o.insert(QStringLiteral("errorText"), FDb->LastErrorMessage());
  }
  return jsonAnswer(o, status);
}

}  // namespace qntest
