// The client of a remote REST server of the per-user record layer, over
// HTTP or HTTPS (RestWireFormat.md describes what travels). Clients are made
// from a URI or from server, port and root by the class operations of their
// client class; the last successful login is remembered in memory (never
// on disk) and forgotten at shutdown; each thread may park one client in a
// small pool.
//
// Class operations belong to a client class object, one per client class
// (T::Class(), client.ClientClass()). A subclass overrides them by deriving
// its class object from its parent's, usually through
// TZuSqlHttpClientClassOf, which also makes the class's own clients:
//
//   class TFooClient : public TZuSqlHttpClient {
//   public:
//     using TZuSqlHttpClient::TZuSqlHttpClient;
//     struct TClass : TZuSqlHttpClientClassOf<TFooClient> {
//       QString GetServerRootFolder() const override { return "foo"; }
//     };
//     static const TClass& Class() { static const TClass c; return c; }
//     const TZuSqlHttpClientClass& ClientClass() const override { return Class(); }
//   };
//
// A client is used by one thread at a time.
#pragma once

#include "ZuRestBatchU.h"
#include "ZuSQLRestServerDBU.h"

#include <QList>
#include <QPair>

#include <memory>

class TZuSqlHttpClient;

// What a client is made of: where it talks to and its model.
struct TZuSqlHttpClientSetup {
  QString Server;
  QString Port;  // decimal text
  std::shared_ptr<TZuSQLModel> Model;
  bool Https = false;
};

class TZuSqlHttpClientClass {
public:
  virtual ~TZuSqlHttpClientClass() = default;
  virtual QString ClassName() const { return QStringLiteral("TZuSqlHttpClient"); }

  // A client of this class for the server; an empty root becomes
  // GetServerRootFolder, and raises "GetServerRootFolder must return a
  // non-empty value!" when that is empty too. Nothing is sent yet.
  virtual std::unique_ptr<TZuSqlHttpClient> CreateClientForServer(const QString& aServer, int aPort,
                                                                  const QString& aServerRoot, bool aHttps) const;
  // The root of clients made without one; empty in the base.
  virtual QString GetServerRootFolder() const { return {}; }
  // The record classes of the client's model; none in the base.
  virtual std::vector<const TZuRecordClass*> GetClientRecordClassArray() const { return {}; }
  // "scheme://server[:port]/root[?...]". Scheme http or https (any case);
  // without a port 443 for https and 80 for http; a port that is no number
  // raises EConvertError; the root is the path up to "?". With a user name
  // and a hashed password the client logs in: refused, no client. nullptr
  // also for a URI that does not parse. A client made remembers the URI
  // (and an accepted login) as the last login.
  virtual std::unique_ptr<TZuSqlHttpClient> CreateClientInstanceFromUri(const QString& aUri,
                                                                        const QString& aUserName = {},
                                                                        const QString& aHashedPassword = {}) const;
  // The calling thread's pooled client of this class, else one made from
  // the last login, else nullptr.
  virtual std::unique_ptr<TZuSqlHttpClient> AllocFromPool() const;
  // Parks the client in the thread's slot (freed when the slot is taken);
  // nullptr is ignored.
  void ReturnToPool(std::unique_ptr<TZuSqlHttpClient> aClient) const;
  // nullptr when no login is remembered; else a client of this class made
  // from the remembered URI and credentials.
  std::unique_ptr<TZuSqlHttpClient> TryCreateClientInstanceFromLastLogin() const;

protected:
  // Constructs a client of this class (TZuSqlHttpClientClassOf does).
  virtual std::unique_ptr<TZuSqlHttpClient> NewInstance(TZuSqlHttpClientSetup aSetup) const;
};

// The class object of client class TClient, derived from its parent's.
template <class TClient, class TParentClass = TZuSqlHttpClientClass>
class TZuSqlHttpClientClassOf : public TParentClass {
protected:
  std::unique_ptr<TZuSqlHttpClient> NewInstance(TZuSqlHttpClientSetup aSetup) const override {
    return std::make_unique<TClient>(std::move(aSetup));
  }
};

class TZuSqlHttpClient : public IZuRest {
public:
  // No error code: the request got no HTTP answer at all.
  static constexpr int cNoAnswer = 0;

  // Retry once on time-out is on.
  explicit TZuSqlHttpClient(TZuSqlHttpClientSetup aSetup);
  ~TZuSqlHttpClient() override;
  TZuSqlHttpClient(const TZuSqlHttpClient&) = delete;
  TZuSqlHttpClient& operator=(const TZuSqlHttpClient&) = delete;

  static const TZuSqlHttpClientClass& Class();
  virtual const TZuSqlHttpClientClass& ClientClass() const { return Class(); }

  // Frees the pooled clients and forgets the last login (the foundation's
  // shutdown runs it once a login was remembered).
  static void ClassFinalize();
  // The remembered login's URI and user (the hashed password stays inside).
  static QString LastLoginUri();
  static QString LastLoginUserName();

  const TZuSQLModel& Model() const { return *FSetup.Model; }
  const QString& Server() const { return FSetup.Server; }
  const QString& Port() const { return FSetup.Port; }
  bool Https() const { return FSetup.Https; }
  bool RetryOnceOnTimeout() const { return FRetryOnceOnTimeout; }
  void SetRetryOnceOnTimeout(bool aRetry) { FRetryOnceOnTimeout = aRetry; }
  // Time-outs of this client's requests; -1 keeps the process defaults.
  void SetTimeouts(int aConnectMs, int aIdleMs);
  // Certificate authorities (PEM file) trusted instead of the system's, for
  // a server with a private authority. Verification always stays on.
  void SetExtraCaFile(const QString& aFile) { FExtraCaFile = aFile; }

  // The last remote call's error: the HTTP status (cNoAnswer when none
  // came), the message, and the class of the exception that ended it.
  int LastErrorCode() const { return FLastErrorCode; }
  const QString& LastErrorMessage() const { return FLastErrorMessage; }
  const QString& LastErrorException() const { return FLastErrorException; }

  // "http(s)://server:port".
  QString GetServerFullUrl() const;
  // "Error <code>: (<message>)", then "[<exception class>]" when one ended it.
  QString GetLastErrorCodeAndMsg() const;
  bool HasLastError() const { return !FLastErrorMessage.isEmpty(); }
  // Raises EBaseMormotException with GetLastErrorCodeAndMsg when there is an
  // error; else false.
  bool RaiseLastErrorIfAny() const;
  // GetLastErrorCodeAndMsg in a modal error box with an OK button.
  void ShowLastErrorCodeAndMessage() const;
  // The wire format has no remote transactions: always false.
  bool IsTransactionActive() const { return false; }

  // Rows of one of the client's tables that the condition selects; its '?'
  // take aWhereValues. -1 when the server answers no row (or fails, or
  // refuses). A table outside the client's record classes, or a condition
  // holding anything but columns, operators and placeholders, is refused
  // without sending anything: -1 and an error.
  qint64 QueryRowCount(const QString& aTableName, const QString& aWhereClause = {},
                       const TSqlValues& aWhereValues = {});
  // Fills the record from the first row of its table that the condition
  // selects; false when none (or on failure).
  bool Retrieve(const QString& aWhereClause, const TSqlValues& aWhereValues, TZuBaseRecord& aRecord);

  // A new id from the foundation's id generator (base year 2000).
  static qint64 GenUID();
  qint64 BatchAddSingleRecord(TZuBaseRecord& aRecord, bool aGenIdBeforeSend = true);
  bool BatchUpdateSingleRecord(const TZuBaseRecord& aRecord, const QString& aCustomFieldsCsv = {},
                               bool aDoNotUpdateAutoComputedFields = false);
  bool BatchDeleteSingleRecord(const TZuBaseRecord& aRecord);
  bool BatchDeleteMultipleRecords(const TZuRecordClass& aRecordClass, const TZuIdList& aIds);
  int BatchSend(TZuRestBatch& aBatch, std::vector<qint64>& aResults) override;

  // Options: TSQLZuOptionRecord rows on the server. Reads clear the output
  // and return whether the option exists.
  bool ReadStringOption(const QString& aOptionId, QString& aValue);
  bool ContainsOption(const QString& aOptionId);
  // True only for the stored text "1".
  bool ReadBoolOption(const QString& aOptionId, bool& aBoolValue);
  // Always adds: a key stored already is refused by the server's unique
  // index, and the call returns false, leaving the stored value.
  bool SaveStringOption(const QString& aOptionKey, const QString& aValue);
  bool SaveIntegerOption(const QString& aOptionKey, int aValue);
  bool SaveBoolOption(const QString& aOptionKey, bool aValue);

  // Logs in: asks the server for a nonce and answers it with the login
  // proof; the hashed password itself is never sent. True when accepted;
  // later requests then carry the session.
  bool SetUser(const QString& aUserName, const QString& aHashedPassword);
  const QString& SessionUserName() const { return FSessionUser; }

  // GET of a server method under the root with name=value parameters; the
  // HTTP status (cNoAnswer when none came) and the body.
  int CallBackGet(const QString& aMethodName, const QList<QPair<QString, QString>>& aParameters,
                  QByteArray& aResponse);

private:
  struct TAnswer {
    int Status = cNoAnswer;
    QByteArray Body;
  };
  // Sends to a path under the root; the session goes along. A time-out is
  // retried once when aMayRetry and RetryOnceOnTimeout (requests that
  // change nothing on the server). Non-2xx answers and transport failures
  // become the last error; other answers clear it.
  TAnswer send(const QByteArray& aMethod, const QStringList& aSegments, const QByteArray& aQuery,
               const QByteArray& aJsonBody, bool aMayRetry);
  TAnswer sendOnce(const QByteArray& aMethod, const QString& aUrl, const QByteArray& aJsonBody);
  void setError(int aCode, const QString& aMessage, const QString& aExceptionClass = {});
  // Rows of a table; nullptr after failure.
  std::shared_ptr<TZuSQLTable> select(const QString& aCommand, const TZuRecordClass& aClass, const QString& aWhere,
                                      const TSqlValues& aValues, int aLimit);
  const TZuRecordClass* clientTable(const QString& aTableName);

  TZuSqlHttpClientSetup FSetup;
  bool FRetryOnceOnTimeout = false;
  int FConnectTimeoutMs = -1;
  int FIdleTimeoutMs = -1;
  QString FExtraCaFile;
  QByteArray FSession;
  QString FSessionUser;
  int FLastErrorCode = cNoAnswer;
  QString FLastErrorMessage;
  QString FLastErrorException;
};
