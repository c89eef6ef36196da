/*
 * Builds HTTP clients for a remote record server and sends their queries, batches, option access
 * and logins as JSON requests. An address is parsed into server, port and root, a client is built
 * on them, and a login, if given, must succeed before the address and credentials are remembered
 * for the process. Later allocations take a parked client or rebuild one from that memory, which a
 * mutex guards. Requests pass through send, which turns exceptions and non-2xx answers into the
 * client's last error. Callers therefore test the return value first and read the last error for
 * the reason.
 */
#include "ZuSqlHttpClientU.h"

#include "FoundationU.h"
#include "ZuMormotUtils.h"
#include "ZuMsgBoxU.h"
#include "ZuOptionRecordU.h"
#include "ZuRestWireU.h"
#include "ZuThreadSlotPoolU.h"
#include "http/HttpClient.h"

#include <QJsonDocument>
#include <QUrl>

#include <mutex>

namespace {

// The last successful CreateClientInstanceFromUri, in memory only.
struct TLastLogin {
  // Guards the fields below. It is not recursive, so no function may be called with it held that
  // takes it again, as rememberLogin and ClassFinalize do.
  std::mutex Lock;
  QString Uri;
  QString UserName;
  QString HashedPassword;
  bool ShutdownStepAdded = false;

  // The caller holds Lock. Uri stays as it is, so an anonymous client can still be rebuilt for the
  // same address; ClassFinalize clears it separately.
  void forgetCredentials() {
    HashedPassword.fill(QLatin1Char('\0'));
    HashedPassword.clear();
    UserName.clear();
  }
};

TLastLogin& lastLogin() {
  static TLastLogin l;
  return l;
}

// Remembers a client's URI and, when a login was accepted, its credentials.
// Credentials of another server are forgotten: they are offered only to the
// server that accepted them.
void rememberLogin(const QString& aUri, const QString& aUserName, const QString& aHashedPassword, bool aLoggedIn) {
  TLastLogin& l = lastLogin();
  std::lock_guard<std::mutex> g(l.Lock);
  // An anonymous client for the remembered address leaves its accepted credentials in place. For
  // example, a login to A followed by an anonymous client for A keeps the user, while an anonymous
  // client for B drops it. The comparison is on the exact text, so another spelling of the same
  // address counts as another server.
  if (aLoggedIn || l.Uri != aUri) l.forgetCredentials();
  l.Uri = aUri;
  if (aLoggedIn) {
    l.UserName = aUserName;
    l.HashedPassword = aHashedPassword;
  }
  // The flag keeps repeated logins from registering the shutdown step again. The step resets it
  // after running, so a login made afterwards registers a new one.
  if (!l.ShutdownStepAdded) {
    l.ShutdownStepAdded = true;
    Foundation::AddShutdownStep([] {
      // This call takes and releases the login lock itself, so the step may lock only after it
      // returns.
      TZuSqlHttpClient::ClassFinalize();
      std::lock_guard<std::mutex> g(lastLogin().Lock);
      lastLogin().ShutdownStepAdded = false;
    });
  }
}

TZuThreadSlotPool<TZuSqlHttpClient>& clientPool() {
  static TZuThreadSlotPool<TZuSqlHttpClient> p;
  return p;
}

// Root carries no leading slash and no query, and is empty when the address names no path;
// CreateClientForServer then supplies the default root.
struct TParsedUri {
  QString Server;
  int Port = 0;
  QString Root;
  bool Https = false;
};

// False for a URI that is no http(s) address with a host. Raises
// EConvertError for a port that is no number in 1..65535.
bool parseUri(const QString& aUri, TParsedUri& aOut) {
  const QString uri = aUri.trimmed();
  const qsizetype schemeEnd = uri.indexOf(QLatin1String("://"));
  if (schemeEnd <= 0) return false;
  const QString scheme = uri.left(schemeEnd);
  aOut.Https = scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
  if (!aOut.Https && scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) != 0) return false;
  const QString rest = uri.mid(schemeEnd + 3);
  qsizetype authorityEnd = rest.size();
  for (QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')})
    if (const qsizetype at = rest.indexOf(stop); at >= 0) authorityEnd = std::min(authorityEnd, at);
  QString authority = rest.left(authorityEnd);
  if (authority.contains(QLatin1Char('@'))) return false;  // no credentials inside addresses
  QString portText;
  // Colons inside a bracketed IPv6 address are not port separators. In "[::1]:8080" the last colon
  // (5) lies after the bracket (4) and starts the port; in "[::1]" it lies before the bracket, so
  // the whole text is the server. Without brackets lastIndexOf yields -1 and a colon at any
  // position counts.
  const qsizetype bracket = authority.lastIndexOf(QLatin1Char(']'));
  const qsizetype colon = authority.lastIndexOf(QLatin1Char(':'));
  if (colon > bracket) {
    portText = authority.mid(colon + 1);
    authority.truncate(colon);
  }
  if (authority.isEmpty()) return false;
  aOut.Server = authority;
  if (portText.isEmpty()) {
    aOut.Port = aOut.Https ? 443 : 80;
  } else {
    aOut.Port = StrToInt(portText);
    if (aOut.Port < 1 || aOut.Port > 65535)
      throw EConvertError(QStringLiteral("'%1' is not a valid port").arg(portText));
  }
  QString address = rest.mid(authorityEnd);
  if (address.startsWith(QLatin1Char('/'))) address.remove(0, 1);
  const qsizetype query = address.indexOf(QLatin1Char('?'));
  aOut.Root = query >= 0 ? address.left(query) : address;
  return true;
}

QString errorTextOf(const QByteArray& aBody) {
  // A body that is not a JSON object parses to an empty one, so plain text or an HTML error page
  // falls through to its first 500 bytes.
  const QJsonObject o = QJsonDocument::fromJson(aBody).object();
  if (o.contains(QStringLiteral("errorText"))) return o.value(QStringLiteral("errorText")).toString();
  return QString::fromUtf8(aBody.left(500)).trimmed();
}

// Malformed JSON yields an empty object instead of an exception. Callers rely on this and detect a
// bad answer by the missing value, such as an empty nonce or session.
QJsonObject jsonOf(const QByteArray& aBody) { return QJsonDocument::fromJson(aBody).object(); }

QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

}  // namespace

// ---------------------------------------------------------------- class operations

std::unique_ptr<TZuSqlHttpClient> TZuSqlHttpClientClass::NewInstance(TZuSqlHttpClientSetup aSetup) const {
  return std::make_unique<TZuSqlHttpClient>(std::move(aSetup));
}

std::unique_ptr<TZuSqlHttpClient> TZuSqlHttpClientClass::CreateClientForServer(const QString& aServer, int aPort,
                                                                               const QString& aServerRoot,
                                                                               bool aHttps) const {
  // An explicit root wins over the class's default; one of the two must be non-empty. No request
  // is sent here, so an unreachable server shows up only at the first call.
  QString root = aServerRoot.isEmpty() ? GetServerRootFolder() : aServerRoot;
  if (root.isEmpty()) throw Exception(QStringLiteral("GetServerRootFolder must return a non-empty value!"));
  TZuSqlHttpClientSetup setup;
  setup.Server = aServer;
  setup.Port = QString::number(aPort);
  setup.Model = std::make_shared<TZuSQLModel>(root, GetClientRecordClassArray());
  setup.Https = aHttps;
  return NewInstance(std::move(setup));
}

std::unique_ptr<TZuSqlHttpClient> TZuSqlHttpClientClass::CreateClientInstanceFromUri(const QString& aUri,
                                                                                     const QString& aUserName,
                                                                                     const QString& aHashedPassword) const {
  TParsedUri parsed;
  if (!parseUri(aUri, parsed)) return nullptr;
  std::unique_ptr<TZuSqlHttpClient> client = CreateClientForServer(parsed.Server, parsed.Port, parsed.Root, parsed.Https);
  // Both parts are needed for a login. With either one empty the client is returned anonymous,
  // without contacting the server.
  const bool login = !aUserName.isEmpty() && !aHashedPassword.isEmpty();
  if (login && !client->SetUser(aUserName, aHashedPassword)) return nullptr;
  // Reached only after an accepted login or for an anonymous client, so a refused login leaves the
  // remembered one untouched.
  rememberLogin(aUri, aUserName, aHashedPassword, login);
  return client;
}

std::unique_ptr<TZuSqlHttpClient> TZuSqlHttpClientClass::AllocFromPool() const {
  if (std::unique_ptr<TZuSqlHttpClient> pooled = clientPool().Take()) {
    // Classes are told apart by the address of their class object, so that object must outlive the
    // clients that refer to it.
    if (&pooled->ClientClass() == this) return pooled;
    ReturnToPool(std::move(pooled));  // another class's client stays parked
  }
  // Null when no address is remembered, or when the remembered login is now refused.
  return TryCreateClientInstanceFromLastLogin();
}

void TZuSqlHttpClientClass::ReturnToPool(std::unique_ptr<TZuSqlHttpClient> aClient) const {
  clientPool().Give(std::move(aClient));
}

std::unique_ptr<TZuSqlHttpClient> TZuSqlHttpClientClass::TryCreateClientInstanceFromLastLogin() const {
  QString uri, user, hash;
  {
    // The values are copied in a scope of their own because CreateClientInstanceFromUri ends in
    // rememberLogin, which takes the same lock; holding it across that call would deadlock. It
    // also keeps other threads from waiting on the login's network requests.
    TLastLogin& l = lastLogin();
    std::lock_guard<std::mutex> g(l.Lock);
    if (l.Uri.isEmpty()) return nullptr;
    uri = l.Uri;
    user = l.UserName;
    hash = l.HashedPassword;
  }
  return CreateClientInstanceFromUri(uri, user, hash);
}

// ---------------------------------------------------------------- client

TZuSqlHttpClient::TZuSqlHttpClient(TZuSqlHttpClientSetup aSetup) : FSetup(std::move(aSetup)) {
  // A setup without a model gets an empty one, because the methods here use Model() without a null
  // check.
  if (!FSetup.Model) FSetup.Model = std::make_shared<TZuSQLModel>(QString(), std::vector<const TZuRecordClass*>{});
  FRetryOnceOnTimeout = true;
}

TZuSqlHttpClient::~TZuSqlHttpClient() = default;

const TZuSqlHttpClientClass& TZuSqlHttpClient::Class() {
  static const TZuSqlHttpClientClass c;
  return c;
}

void TZuSqlHttpClient::ClassFinalize() {
  // The pool is emptied before the login lock is taken. Once the address is cleared too,
  // AllocFromPool cannot rebuild a client until CreateClientInstanceFromUri succeeds again.
  clientPool().Clear();
  TLastLogin& l = lastLogin();
  std::lock_guard<std::mutex> g(l.Lock);
  l.forgetCredentials();
  l.Uri.clear();
}

QString TZuSqlHttpClient::LastLoginUri() {
  TLastLogin& l = lastLogin();
  std::lock_guard<std::mutex> g(l.Lock);
  return l.Uri;
}

QString TZuSqlHttpClient::LastLoginUserName() {
  TLastLogin& l = lastLogin();
  std::lock_guard<std::mutex> g(l.Lock);
  return l.UserName;
}

void TZuSqlHttpClient::SetTimeouts(int aConnectMs, int aIdleMs) {
  FConnectTimeoutMs = aConnectMs;
  FIdleTimeoutMs = aIdleMs;
}

QString TZuSqlHttpClient::GetServerFullUrl() const {
  const QString scheme = QStringLiteral("https");
  return (FSetup.Https ? scheme : scheme.chopped(1)) + QStringLiteral("://") + FSetup.Server + QLatin1Char(':') +
         FSetup.Port;
}

QString TZuSqlHttpClient::GetLastErrorCodeAndMsg() const {
  // Code 404 with message "no row" gives "Error 404: (no row)"; an exception class is appended
  // directly in brackets.
  QString text = FormatUTF8(QStringLiteral("Error %: (%)"), {FLastErrorCode, FLastErrorMessage});
  if (!FLastErrorException.isEmpty()) text += FormatUTF8(QStringLiteral("[%]"), {FLastErrorException});
  return text;
}

// Either throws or returns false, never true.
bool TZuSqlHttpClient::RaiseLastErrorIfAny() const {
  if (HasLastError()) throw EBaseMormotException(GetLastErrorCodeAndMsg());
  return false;
}

void TZuSqlHttpClient::ShowLastErrorCodeAndMessage() const { MsgBoxErr(GetLastErrorCodeAndMsg()); }

void TZuSqlHttpClient::setError(int aCode, const QString& aMessage, const QString& aExceptionClass) {
  FLastErrorCode = aCode;
  FLastErrorMessage = aMessage;
  FLastErrorException = aExceptionClass;
}

TZuSqlHttpClient::TAnswer TZuSqlHttpClient::sendOnce(const QByteArray& aMethod, const QString& aUrl,
                                                     const QByteArray& aJsonBody) {
  qn::THttpRequest request;
  request.Method = aMethod;
  request.Url = aUrl;
  request.Body = aJsonBody;
  request.ConnectTimeoutMs = FConnectTimeoutMs;
  request.IdleTimeoutMs = FIdleTimeoutMs;
  request.ExtraCaFile = FExtraCaFile;
  if (!aJsonBody.isEmpty()) request.Headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
  // An empty session means not logged in, and the request then goes out without the session
  // header. SetUser relies on this when it clears the session before asking for a challenge.
  if (!FSession.isEmpty()) request.Headers.append(qMakePair(ZuRestWire::cSessionHeader, ZuRestWire::cSessionScheme + ' ' + FSession));
  const qn::THttpResponse response = qn::HttpRequest(request);
  return {response.Status, response.Body};
}

TZuSqlHttpClient::TAnswer TZuSqlHttpClient::send(const QByteArray& aMethod, const QStringList& aSegments,
                                                 const QByteArray& aQuery, const QByteArray& aJsonBody,
                                                 bool aMayRetry) {
  QString url = GetServerFullUrl() + ZuRestWire::PathUnderRoot(Model().Root(), aSegments);
  if (!aQuery.isEmpty()) url += QLatin1Char('?') + QString::fromLatin1(aQuery);
  TAnswer answer;
  try {
    // The inner try exists for the single repeat after a timeout. An exception thrown inside its
    // handler, whether the original or one from the second attempt, reaches the outer catch and
    // becomes the last error. Both attempts use the same timeouts, so a retried request can take
    // about twice as long to fail. Other exceptions are not retried.
    try {
      answer = sendOnce(aMethod, url, aJsonBody);
    } catch (const EHttpTimeout&) {
      if (!aMayRetry || !FRetryOnceOnTimeout) throw;
      answer = sendOnce(aMethod, url, aJsonBody);
    }
  } catch (const std::exception& e) {
    setError(cNoAnswer, ExceptionMessage(e), ExceptionClassName(e));
    return {};
  }
  // A success clears the error of an earlier request, so callers can tell an empty result from a
  // failure.
  if (answer.Status < 200 || answer.Status > 299) setError(answer.Status, errorTextOf(answer.Body));
  else setError(cNoAnswer, {});
  return answer;
}

const TZuRecordClass* TZuSqlHttpClient::clientTable(const QString& aTableName) {
  // On null the last error is already set, so callers only need to return their own failure value.
  const TZuRecordClass* cls = ZuRestWire::FindTable(Model(), aTableName);
  if (!cls) setError(cZuHttpBadRequest, FormatUTF8(QStringLiteral("% is no table of this client"), {aTableName}));
  return cls;
}

std::shared_ptr<TZuSQLTable> TZuSqlHttpClient::select(const QString& aCommand, const TZuRecordClass& aClass,
                                                      const QString& aWhere, const TSqlValues& aValues, int aLimit) {
  // The condition is checked before anything is sent. Values must travel in aValues through ?
  // placeholders, as in "OptionId = ?" with one value, and not inside the text.
  if (!ZuRestWire::IsBoundCondition(aWhere, aClass)) {
    setError(cZuHttpBadRequest,
             FormatUTF8(QStringLiteral("The condition % must be made of columns, operators and ? placeholders"), {aWhere}));
    return nullptr;
  }
  QJsonObject request{{QStringLiteral("where"), aWhere}, {QStringLiteral("params"), ZuRestWire::ParamsToJson(aValues)}};
  // A limit of 0 means none and is left out of the request; QueryRowCount passes 0 and Retrieve
  // passes 1.
  if (aLimit > 0) request.insert(QStringLiteral("limit"), aLimit);
  const TAnswer answer = send("POST", {aClass.TableName, aCommand}, {}, compact(request), true);
  if (answer.Status != cZuHttpSuccess) return nullptr;
  try {
    return std::make_shared<TZuSQLTable>(ZuRestWire::TableFromJson(jsonOf(answer.Body)));
  } catch (const std::exception& e) {
    // The server answered with success but the body could not be read as a table, so the error
    // pairs the success status with the exception.
    setError(answer.Status, ExceptionMessage(e), ExceptionClassName(e));
    return nullptr;
  }
}

qint64 TZuSqlHttpClient::QueryRowCount(const QString& aTableName, const QString& aWhereClause,
                                       const TSqlValues& aWhereValues) {
  const TZuRecordClass* cls = clientTable(aTableName);
  if (!cls) return -1;
  const auto table = select(ZuRestWire::cCountPath, *cls, aWhereClause, aWhereValues, 0);
  // -1 marks a failure or an answer without a cell, which keeps it apart from a true count of 0.
  if (!table || table->RowCount() == 0 || table->Rows.front().empty()) return -1;
  return table->Rows.front().front().toLongLong();
}

bool TZuSqlHttpClient::Retrieve(const QString& aWhereClause, const TSqlValues& aWhereValues, TZuBaseRecord& aRecord) {
  const TZuRecordClass& cls = aRecord.RecordClass();
  if (!clientTable(cls.TableName)) return false;
  const auto table = select(ZuRestWire::cSelectPath, cls, aWhereClause, aWhereValues, 1);
  // False covers both a failed request and no matching row; after the latter no last error remains
  // from the request. The record is left unfilled in both cases.
  if (!table || table->RowCount() == 0) return false;
  aRecord.FillFromRow(table->Columns, table->Rows.front());
  return true;
}

qint64 TZuSqlHttpClient::GenUID() { return TZuBaseRecord::GenerateUID(); }

qint64 TZuSqlHttpClient::BatchAddSingleRecord(TZuBaseRecord& aRecord, bool aGenIdBeforeSend) {
  return TZuMormotUtils::BatchAddSingleRecord(*this, aRecord, aGenIdBeforeSend);
}

bool TZuSqlHttpClient::BatchUpdateSingleRecord(const TZuBaseRecord& aRecord, const QString& aCustomFieldsCsv,
                                               bool aDoNotUpdateAutoComputedFields) {
  // The helper takes the flag before the field list, the reverse of this method's own order.
  return TZuMormotUtils::BatchUpdateSingleRecord(*this, aRecord, aDoNotUpdateAutoComputedFields, aCustomFieldsCsv);
}

bool TZuSqlHttpClient::BatchDeleteSingleRecord(const TZuBaseRecord& aRecord) {
  return TZuMormotUtils::BatchDeleteSingleRecord(*this, aRecord);
}

bool TZuSqlHttpClient::BatchDeleteMultipleRecords(const TZuRecordClass& aRecordClass, const TZuIdList& aIds) {
  return TZuMormotUtils::BatchDeleteMultipleRecords(*this, aRecordClass, aIds);
}

int TZuSqlHttpClient::BatchSend(TZuRestBatch& aBatch, std::vector<qint64>& aResults) {
  aResults.clear();
  // One unknown table refuses the whole batch before anything is sent, and aResults stays empty.
  for (const auto& e : aBatch.Entries())
    if (!clientTable(e.Class->TableName)) return cZuHttpBadRequest;
  // A batch that timed out may have landed: it is never sent twice.
  const TAnswer answer = send("POST", {ZuRestWire::cBatchPath}, {}, compact(ZuRestWire::BatchToJson(aBatch)), false);
  // No status came back, so the outcome on the server is unknown; the caller gets a server error
  // while the last error keeps the exception's text.
  if (answer.Status == cNoAnswer) return cZuHttpServerError;
  // Results are read for failing statuses too, so aResults can hold values even when the returned
  // status is not success.
  for (const auto& v : jsonOf(answer.Body).value(QStringLiteral("results")).toArray())
    aResults.push_back(ZuRestWire::StoredFromJson(v).toLongLong());
  // Results match entries by position, so 2 results for 3 entries cannot be assigned; they are
  // discarded and the call fails despite the success status.
  if (answer.Status == cZuHttpSuccess && int(aResults.size()) != aBatch.Count()) {
    // An answer that does not account for every entry proves nothing.
    setError(answer.Status, FormatUTF8(QStringLiteral("The server answered % results for % entries"),
                                       {qint64(aResults.size()), aBatch.Count()}));
    aResults.clear();
    return cZuHttpServerError;
  }
  return answer.Status;
}

bool TZuSqlHttpClient::ReadStringOption(const QString& aOptionId, QString& aValue) {
  aValue.clear();
  TSQLZuOptionRecord record;
  if (!Retrieve(QStringLiteral("OptionId = ?"), {aOptionId}, record)) return false;
  aValue = record.OptionValue;
  return true;
}

bool TZuSqlHttpClient::ContainsOption(const QString& aOptionId) {
  QString value;
  return ReadStringOption(aOptionId, value);
}

bool TZuSqlHttpClient::ReadBoolOption(const QString& aOptionId, bool& aBoolValue) {
  aBoolValue = false;
  QString value;
  if (!ReadStringOption(aOptionId, value)) return false;
  // Any stored text other than "1" reads as false, yet the method still returns true because the
  // option exists.
  aBoolValue = value == QLatin1String("1");
  return true;
}

bool TZuSqlHttpClient::SaveStringOption(const QString& aOptionKey, const QString& aValue) {
  TSQLZuOptionRecord record;
  // The option goes out as an add under a fresh ID, without first looking for an existing row of
  // that key.
  record.ID = TZuBaseRecord::GenerateUID();
  record.OptionId = aOptionKey;
  record.OptionValue = aValue;
  return BatchAddSingleRecord(record) > 0;
}

bool TZuSqlHttpClient::SaveIntegerOption(const QString& aOptionKey, int aValue) {
  return SaveStringOption(aOptionKey, QString::number(aValue));
}

bool TZuSqlHttpClient::SaveBoolOption(const QString& aOptionKey, bool aValue) {
  return SaveStringOption(aOptionKey, aValue ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TZuSqlHttpClient::SetUser(const QString& aUserName, const QString& aHashedPassword) {
  // The old session is dropped first, so after a failed login the client is anonymous and does not
  // continue as the previous user.
  FSession.clear();
  FSessionUser.clear();
  // Encoding keeps a name such as "a&b" in one parameter, as "a%26b".
  const QByteArray userQuery = "UserName=" + QUrl::toPercentEncoding(aUserName);
  const TAnswer challenge = send("GET", {ZuRestWire::cAuthPath}, userQuery, {}, true);
  const QByteArray serverNonce = jsonOf(challenge.Body).value(QStringLiteral("nonce")).toString().toLatin1();
  if (challenge.Status != cZuHttpSuccess) return false;
  // The request itself succeeded and cleared the last error, so the missing nonce needs an error
  // of its own. The same holds for a missing session below.
  if (serverNonce.isEmpty()) {
    setError(challenge.Status, QStringLiteral("The server sent no login challenge"));
    return false;
  }
  // The proof is computed from the password hash, both nonces and the user name. The request
  // carries the nonces, the name and the proof, but not the hash.
  const QByteArray clientNonce = ZuRestWire::NewNonce();
  const QJsonObject answer{
      {QStringLiteral("UserName"), aUserName},
      {QStringLiteral("ServerNonce"), QString::fromLatin1(serverNonce)},
      {QStringLiteral("ClientNonce"), QString::fromLatin1(clientNonce)},
      {QStringLiteral("Proof"),
       QString::fromLatin1(ZuRestWire::LoginProof(aHashedPassword, serverNonce, clientNonce, aUserName))}};
  // The server nonce is good for one answer: the login is not retried.
  const TAnswer accepted = send("POST", {ZuRestWire::cAuthPath}, {}, compact(answer), false);
  if (accepted.Status != cZuHttpSuccess) return false;
  const QByteArray session = jsonOf(accepted.Body).value(QStringLiteral("session")).toString().toLatin1();
  if (session.isEmpty()) {
    setError(accepted.Status, QStringLiteral("The server opened no session"));
    return false;
  }
  // The session is stored only once all checks have passed; later requests then send it in their
  // header.
  FSession = session;
  FSessionUser = aUserName;
  return true;
}

int TZuSqlHttpClient::CallBackGet(const QString& aMethodName, const QList<QPair<QString, QString>>& aParameters,
                                  QByteArray& aResponse) {
  // Names and values are encoded separately, so the separators stay unambiguous: ("id", "7") and
  // ("q", "a b") give "id=7&q=a%20b".
  QByteArray query;
  for (const auto& p : aParameters) {
    if (!query.isEmpty()) query += '&';
    query += QUrl::toPercentEncoding(p.first) + '=' + QUrl::toPercentEncoding(p.second);
  }
  // The call may be repeated after a timeout, so a method reached this way must tolerate running
  // twice.
  const TAnswer answer = send("GET", {QString::fromLatin1(QUrl::toPercentEncoding(aMethodName))}, query, {}, true);
  // The body is handed over for error statuses too; when no answer came, the default answer's body
  // and status are returned.
  aResponse = answer.Body;
  return answer.Status;
}
