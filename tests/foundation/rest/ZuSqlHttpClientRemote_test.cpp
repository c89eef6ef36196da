// The REST client against the loopback REST server over a real file: the
// login, counts, retrieves, batches, options, server methods, time-outs and
// TLS.
#include <gtest/gtest.h>

#include "QnTestRestServer.h"
#include "RestTestRecords.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"
#include "http/HttpClient.h"

#include <QJsonDocument>
#include <QJsonObject>

using qntest::THttpTestRequest;
using qntest::THttpTestResponse;
using qntest::TTestRestServer;

namespace {

const QString cUser = QStringLiteral("alice");
// The server stores this value for the user and the client gets the same one; the login test
// checks that it does not appear in the traffic.
const QString cHash = QStringLiteral("5e884898da28047151d0e56f8dc6292773603d0d6aabbdd62a11ef721d1542d8");

// Gives each test its own server with its own file. The last login and the pool belong to the
// client class and not to one client, so ClassFinalize runs before and after each test to keep one
// test's login from reaching the next.
class RestRemoteTest : public ::testing::Test {
protected:
  // The same two tables as the test client's own list. ForeignNote is in neither, which makes it
  // the table to refuse.
  RestRemoteTest() : Server({&TSQLZuOptionRecord::Class(), &TSQLRestNote::Class()}) {}
  void SetUp() override {
    TZuSqlHttpClient::ClassFinalize();
    FOld = qn::SetDefaultHttpTimeouts({2000, 300});
  }
  void TearDown() override {
    qn::SetDefaultHttpTimeouts(FOld);
    TZuSqlHttpClient::ClassFinalize();
  }
  // Creates a client without credentials. That sends no request, so the request counts in the
  // tests start at the first real call.
  std::unique_ptr<TZuSqlHttpClient> NewClient() {
    auto c = TTestRestClient::Class().CreateClientInstanceFromUri(Server.Uri());
    EXPECT_NE(c, nullptr);
    return c;
  }
  // Everything the server received, as one byte string.
  QByteArray AllReceived() const {
    QByteArray all;
    for (const auto& r : Server.Http().Requests()) all += r.Raw;
    return all;
  }
  // A value of the server's file, read with SQL through a connection of its own.
  QVariant ReadBack(const QString& sql, const TSqlValues& values = {}) {
    // SQLite shows other connections only committed data, so a value found here is in the file and
    // not just in an open transaction of the server.
    TSqlDbConnection c(Server.DbFileName());
    c.Connect(true, true);
    auto stmt = c.Prepare(sql);
    stmt->BindAll(values);
    // Gives the first column of the first row. Without a row the result is an invalid QVariant,
    // which the delete check relies on.
    return stmt->Step() ? stmt->ColumnVariant(0) : QVariant();
  }

  TTestRestServer Server;
  qn::THttpTimeouts FOld;
};

TEST_F(RestRemoteTest, TheLoginAnswersANonceAndNeverSendsTheHash) {
  Server.AddUser(cUser, cHash);
  auto client = TTestRestClient::Class().CreateClientInstanceFromUri(Server.Uri(), cUser, cHash);
  ASSERT_NE(client, nullptr);
  // The factory must build the subclass whose Class() was asked, not the base client.
  EXPECT_NE(dynamic_cast<TTestRestClient*>(client.get()), nullptr);
  EXPECT_EQ(client->SessionUserName(), cUser);
  EXPECT_EQ(Server.SessionCount(), 1);
  EXPECT_EQ(TZuSqlHttpClient::LastLoginUri(), Server.Uri());
  EXPECT_EQ(TZuSqlHttpClient::LastLoginUserName(), cUser);
  // The session opens the data.
  EXPECT_EQ(client->QueryRowCount("RestNote"), 0);

  const QByteArray received = AllReceived();
  // Looks for the hash as given, in upper case, as Base64 of its text and as hex digits made from
  // its bytes.
  EXPECT_FALSE(received.contains(cHash.toUtf8()));
  EXPECT_FALSE(received.contains(cHash.toUpper().toUtf8()));
  EXPECT_FALSE(received.contains(cHash.toUtf8().toBase64()));
  EXPECT_FALSE(received.contains(QByteArray::fromHex(cHash.toLatin1()).toHex()));
  // Shows that the login request is in the recorded bytes; without this, the checks above would
  // also pass on an empty record.
  EXPECT_TRUE(received.contains("Proof"));
}

TEST_F(RestRemoteTest, WithoutASessionTheServerRefuses) {
  // Having a user is what makes the server ask for a session. The tests that add none work without
  // a login.
  Server.AddUser(cUser, cHash);
  auto client = NewClient();
  // A refusal comes back as -1, which no real count can be, and the HTTP status is kept as the
  // error code.
  EXPECT_EQ(client->QueryRowCount("RestNote"), -1);
  EXPECT_EQ(client->LastErrorCode(), 403);
}

TEST_F(RestRemoteTest, ARefusedLoginGivesNoClientAndKeepsTheEarlierLogin) {
  Server.AddUser(cUser, cHash);
  Server.AddUser("bob", "bobs-hash");
  // The client is a temporary and gone after this line; what stays is the login remembered by the
  // class.
  ASSERT_NE(TZuSqlHttpClient::Class().CreateClientInstanceFromUri(Server.Uri(), cUser, cHash), nullptr);
  // Two ways to fail: a known user with the wrong hash, then the right hash under an unknown name.
  // Neither may replace the remembered login.
  EXPECT_EQ(TZuSqlHttpClient::Class().CreateClientInstanceFromUri(Server.Uri(), "bob", "wrong-hash"), nullptr);
  EXPECT_EQ(TZuSqlHttpClient::Class().CreateClientInstanceFromUri(Server.Uri(), "nobody", cHash), nullptr);
  EXPECT_EQ(TZuSqlHttpClient::LastLoginUserName(), cUser);

  // The remembered login still opens a session.
  auto again = TTestRestClient::Class().TryCreateClientInstanceFromLastLogin();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->SessionUserName(), cUser);
  // One session is from the first login and one from the client just made. The first still counts
  // although its client is gone, and the refused logins added none.
  EXPECT_EQ(Server.SessionCount(), 2);
  // And so does the pool, which has nothing parked.
  auto pooled = TTestRestClient::Class().AllocFromPool();
  ASSERT_NE(pooled, nullptr);
  EXPECT_EQ(pooled->SessionUserName(), cUser);
}

// A client made without credentials does not contact its server, so the address at port 1 still
// yields one. What is checked is only what the class remembers: the user name stays while the URI
// is the same and is dropped when it changes.
TEST_F(RestRemoteTest, CredentialsAreOfferedOnlyToTheServerThatAcceptedThem) {
  Server.AddUser(cUser, cHash);
  ASSERT_NE(TZuSqlHttpClient::Class().CreateClientInstanceFromUri(Server.Uri(), cUser, cHash), nullptr);
  // Same server without credentials: the login stays.
  ASSERT_NE(TZuSqlHttpClient::Class().CreateClientInstanceFromUri(Server.Uri()), nullptr);
  EXPECT_EQ(TZuSqlHttpClient::LastLoginUserName(), cUser);
  // Another server: its URI is remembered, the credentials are not.
  ASSERT_NE(TZuSqlHttpClient::Class().CreateClientInstanceFromUri("http://127.0.0.1:1/other"), nullptr);
  EXPECT_EQ(TZuSqlHttpClient::LastLoginUri(), "http://127.0.0.1:1/other");
  EXPECT_TRUE(TZuSqlHttpClient::LastLoginUserName().isEmpty());
}

TEST_F(RestRemoteTest, QueryRowCountSendsValuesApartAndOnlyForTheClientsTables) {
  auto client = NewClient();
  // Two of the three titles are equal, so the total of 3 and the filtered count of 2 can't be
  // mistaken for each other.
  for (const char* title : {"a", "b", "b"}) {
    TSQLRestNote note;
    note.Title = QString::fromUtf8(title);
    ASSERT_GT(client->BatchAddSingleRecord(note), 0);
  }
  EXPECT_EQ(client->QueryRowCount("RestNote"), 3);
  // The table name is matched without regard to case.
  EXPECT_EQ(client->QueryRowCount("restnote", "Title = ?", {"b"}), 2);
  // The three marks take x, 1 and 2 in that order. The checks on the body show the text leaving
  // with its marks intact and the values in a separate array.
  EXPECT_EQ(client->QueryRowCount("RestNote", "Title = ? AND Count IN (?, ?)", {"x", 1, 2}), 0);
  const auto last = Server.Http().Requests().back();
  EXPECT_TRUE(last.Body.contains(R"j("where":"Title = ? AND Count IN (?, ?)")j")) << last.Body.toStdString();
  EXPECT_TRUE(last.Body.contains(R"("params":["x",1,2])")) << last.Body.toStdString();

  // Refused before anything is sent: another table, or values inside the text.
  const int sent = Server.Http().RequestCount();
  // The first two fail on the table name, even though sqlite_master exists in every SQLite file.
  // The others name an allowed table but carry a literal, a second statement, a comment or a
  // subquery.
  const struct {
    const char* Table;
    const char* Where;
  } refused[] = {{"ForeignNote", ""},
                 {"sqlite_master", ""},
                 {"RestNote", "Title = 'b'"},
                 {"RestNote", "Title = ? OR 1"},
                 {"RestNote", "Title = ?; DROP TABLE RestNote"},
                 {"RestNote", "Title = ? -- "},
                 {"RestNote", "(SELECT 1) = ?"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.Where);
    EXPECT_EQ(client->QueryRowCount(QString::fromUtf8(r.Table), QString::fromUtf8(r.Where), {"b"}), -1);
    // The client sets this code itself, so a caller sees a local refusal in the same way as one
    // from the server.
    EXPECT_EQ(client->LastErrorCode(), cZuHttpBadRequest);
  }
  EXPECT_EQ(Server.Http().RequestCount(), sent);
  // Read from the file directly: the table still exists and has its three rows.
  EXPECT_EQ(ReadBack("SELECT COUNT(*) FROM RestNote").toLongLong(), 3);
}

TEST_F(RestRemoteTest, QueryRowCountIsMinusOneWhenTheServerReturnsNoRow) {
  auto client = NewClient();
  // An intercept that returns a response replaces the server's own answer; one that returns
  // nullopt lets the request through. This answer has a column but no row, which must not be read
  // as a count of 0.
  Server.SetIntercept([](const THttpTestRequest&) -> std::optional<THttpTestResponse> {
    return THttpTestResponse::Json(R"j({"columns":["COUNT(ID)"],"rows":[]})j");
  });
  EXPECT_EQ(client->QueryRowCount("RestNote"), -1);
  // A success status whose body is no table at all.
  Server.SetIntercept([](const THttpTestRequest&) -> std::optional<THttpTestResponse> {
    return THttpTestResponse::Json("{}");
  });
  EXPECT_EQ(client->QueryRowCount("RestNote"), -1);
  Server.SetIntercept([](const THttpTestRequest&) -> std::optional<THttpTestResponse> {
    return THttpTestResponse::Json(R"({"errorCode":500,"errorText":"broken"})", 500);
  });
  EXPECT_EQ(client->QueryRowCount("RestNote"), -1);
  // Code and text are taken from the JSON body of the error answer.
  EXPECT_EQ(client->GetLastErrorCodeAndMsg(), "Error 500: (broken)");
}

TEST_F(RestRemoteTest, ABatchLandsInTheServersFile) {
  auto client = NewClient();
  TSQLRestNote note;
  note.Title = QStringLiteral("Grüße & 'quotes'");
  note.Count = 42;
  note.Data = QByteArray("\x00\x01\xff", 3);
  // By default the client generates the id, sends it with the record and also writes it into note,
  // so the later update and delete find the same row.
  const qint64 id = client->BatchAddSingleRecord(note);
  ASSERT_GT(id, (qint64(1) << 53));  // generated ids need every bit of 64
  EXPECT_EQ(note.ID, id);
  EXPECT_EQ(ReadBack("SELECT Title FROM RestNote WHERE ID = ?", {id}).toString(), note.Title);
  EXPECT_EQ(ReadBack("SELECT Count FROM RestNote WHERE ID = ?", {id}).toLongLong(), 42);
  EXPECT_EQ(ReadBack("SELECT Data FROM RestNote WHERE ID = ?", {id}).toByteArray(), note.Data);

  // A record without id gets the server's.
  TSQLRestNote second;
  second.Title = "second";
  // With false the record goes out without an id, and the return value is the one the server
  // assigned.
  const qint64 serverId = client->BatchAddSingleRecord(second, false);
  EXPECT_GT(serverId, 0);
  EXPECT_EQ(ReadBack("SELECT Title FROM RestNote WHERE ID = ?", {serverId}).toString(), "second");

  note.Title = "changed";
  // Count changes only in memory. The update names Title alone, so the stored 42 must survive, as
  // the check below shows.
  note.Count = 7;
  EXPECT_TRUE(client->BatchUpdateSingleRecord(note, "Title"));
  EXPECT_EQ(ReadBack("SELECT Title FROM RestNote WHERE ID = ?", {id}).toString(), "changed");
  EXPECT_EQ(ReadBack("SELECT Count FROM RestNote WHERE ID = ?", {id}).toLongLong(), 42);

  TSQLRestNote back;
  // The id is bound to the mark and not written into the text, the same rule as for counts.
  ASSERT_TRUE(client->Retrieve("ID = ?", {id}, back));
  EXPECT_EQ(back.ID, id);
  EXPECT_EQ(back.Title, "changed");
  EXPECT_EQ(back.Data, note.Data);

  EXPECT_TRUE(client->BatchDeleteSingleRecord(note));
  EXPECT_FALSE(ReadBack("SELECT ID FROM RestNote WHERE ID = ?", {id}).isValid());
  EXPECT_TRUE(client->BatchDeleteMultipleRecords(TSQLRestNote::Class(), {serverId}));
  EXPECT_EQ(ReadBack("SELECT COUNT(*) FROM RestNote").toLongLong(), 0);
  // An empty list is reported as false, so a caller with nothing to delete must not take that for
  // a server error.
  EXPECT_FALSE(client->BatchDeleteMultipleRecords(TSQLRestNote::Class(), {}));

  // A success that does not account for the entry is no success.
  Server.SetIntercept([](const THttpTestRequest&) -> std::optional<THttpTestResponse> {
    return THttpTestResponse::Json(R"({"results":[]})");
  });
  TSQLRestNote unanswered;
  EXPECT_EQ(client->BatchAddSingleRecord(unanswered), 0);
  EXPECT_FALSE(client->BatchUpdateSingleRecord(note));
  EXPECT_EQ(client->GetLastErrorCodeAndMsg(), "Error 200: (The server answered 0 results for 1 entries)");
  // Takes the intercept away, so the server answers by itself again.
  Server.SetIntercept(nullptr);

  // A table the client does not know is refused before sending.
  const int sent = Server.Http().RequestCount();
  TSQLForeignNote foreign;
  EXPECT_EQ(client->BatchAddSingleRecord(foreign), 0);
  EXPECT_EQ(Server.Http().RequestCount(), sent);
}

TEST_F(RestRemoteTest, OptionsAreRowsOnTheServer) {
  auto client = NewClient();
  // Starts with a text to show that a failed read empties the variable and does not leave an old
  // value in it.
  QString value = "stale";
  EXPECT_FALSE(client->ReadStringOption("Colour", value));
  EXPECT_TRUE(value.isEmpty());
  EXPECT_FALSE(client->ContainsOption("Colour"));

  EXPECT_TRUE(client->SaveStringOption("Colour", "blue"));
  EXPECT_TRUE(client->ReadStringOption("colour", value));  // the key compares without case
  EXPECT_EQ(value, "blue");
  EXPECT_TRUE(client->ContainsOption("Colour"));

  // A key stored already: refused, the stored value stays.
  EXPECT_FALSE(client->SaveStringOption("Colour", "red"));
  // Reads again because the refused save must leave blue in place; the row count below shows that
  // no second row was added either.
  EXPECT_TRUE(client->ReadStringOption("Colour", value));
  EXPECT_EQ(value, "blue");
  EXPECT_EQ(ReadBack("SELECT COUNT(*) FROM ZuOptionRecord").toLongLong(), 1);

  EXPECT_TRUE(client->SaveBoolOption("On", true));
  EXPECT_TRUE(client->SaveBoolOption("Off", false));
  EXPECT_TRUE(client->SaveIntegerOption("Size", -12));
  EXPECT_TRUE(client->SaveStringOption("Word", "true"));
  // Before each read b holds the opposite of the expected value, so a call that leaves it
  // untouched would fail. A missing option returns false and also sets b to false.
  bool b = false;
  EXPECT_TRUE(client->ReadBoolOption("On", b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(client->ReadBoolOption("Off", b));
  EXPECT_FALSE(b);
  b = true;
  EXPECT_TRUE(client->ReadBoolOption("Word", b));  // only "1" is true
  EXPECT_FALSE(b);
  b = true;
  EXPECT_FALSE(client->ReadBoolOption("Missing", b));
  EXPECT_FALSE(b);
  // Integers are stored as their decimal text.
  EXPECT_EQ(ReadBack("SELECT OptionValue FROM ZuOptionRecord WHERE OptionId = ?", {"Size"}).toString(), "-12");
}

TEST_F(RestRemoteTest, AServerMethodGetsItsParameters) {
  QUrlQuery got;
  Server.AddMethod("HasNewVersion", [&](const QUrlQuery& q) {
    // Keeps a copy of the query, because the reference is the handler's while the checks run after
    // the call has returned.
    got = q;
    return THttpTestResponse::Json(R"({"latestVer":"2.0.0.1"})");
  });
  auto client = TZuSqlHttpClient::Class().CreateClientInstanceFromUri(Server.Uri());
  QByteArray body;
  // The product name contains &, = and ?, which have a meaning in a query. Unless they are
  // percent-encoded, the value would be cut at the & and the rest read as another parameter.
  EXPECT_EQ(client->CallBackGet("HasNewVersion", {{"ver", "1.2.3.4"}, {"prod", "Quill & nest/é=?"}}, body), 200);
  EXPECT_EQ(QJsonDocument::fromJson(body).object().value("latestVer").toString(), "2.0.0.1");
  EXPECT_EQ(got.queryItemValue("ver", QUrl::FullyDecoded), "1.2.3.4");
  EXPECT_EQ(got.queryItemValue("prod", QUrl::FullyDecoded), "Quill & nest/é=?");
  // A name that was never added gives the plain HTTP status as the return value.
  EXPECT_EQ(client->CallBackGet("NoSuchMethod", {}, body), 404);
}

TEST_F(RestRemoteTest, ATimedOutRequestIsRetriedOnce) {
  auto client = NewClient();
  // The number of requests to leave unanswered. fetch_sub returns the value before the
  // subtraction: starting at 1, the first request sees 1 and gets silence, the second sees 0 and
  // is served. The value then goes on below zero, so each step sets it again.
  std::atomic<int> silences{1};
  Server.SetIntercept([&](const THttpTestRequest&) -> std::optional<THttpTestResponse> {
    if (silences.fetch_sub(1) > 0) return THttpTestResponse::Silence();
    return std::nullopt;
  });
  EXPECT_EQ(client->QueryRowCount("RestNote"), 0);
  // The counts in this test are running totals: 2 after the first call, 4 after a call silent
  // twice, then 5 and 6 for calls that send one request each.
  EXPECT_EQ(Server.Http().RequestCount(), 2);
  // A retry that succeeds leaves no trace of the first time-out in the error state.
  EXPECT_FALSE(client->HasLastError());

  // Silent twice: the call fails after the one retry.
  silences = 2;
  EXPECT_EQ(client->QueryRowCount("RestNote"), -1);
  EXPECT_EQ(Server.Http().RequestCount(), 4);
  EXPECT_EQ(client->LastErrorException(), "EHttpTimeout");

  // A batch that timed out may have landed: it is not sent again.
  silences = 1;
  TSQLRestNote note;
  // Sending an add twice could store the record twice, so the client gives up after one request; 0
  // means unconfirmed, not that nothing was stored.
  EXPECT_EQ(client->BatchAddSingleRecord(note), 0);
  EXPECT_EQ(Server.Http().RequestCount(), 5);

  // Without the retry, one request.
  client->SetRetryOnceOnTimeout(false);
  silences = 1;
  // The same single silence that the retry covered at the start now makes the call fail.
  EXPECT_EQ(client->QueryRowCount("RestNote"), -1);
  EXPECT_EQ(Server.Http().RequestCount(), 6);
}

TEST_F(RestRemoteTest, AnUntrustedHttpsPeerIsRefused) {
  qntest::TTestTlsPeer peer;
  QN_REQUIRE_TOOLS(qntest::TTestTlsPeer::OpensslAvailable()
                       ? QString()
                       : QStringLiteral("openssl is not installed (scripts/setup.sh installs it)"));
  const QString why = peer.Start();
  ASSERT_TRUE(why.isEmpty()) << why.toStdString();
  // The refusal must come from the handshake, not from the suite's short
  // idle limit: a slow peer (a sanitizer build, a busy machine) takes longer
  // than 300 ms to present its certificate.
  qn::SetDefaultHttpTimeouts({10000, 10000});
  // Without credentials nothing is sent yet, so the client exists even though the peer will be
  // refused; the failure shows at the first call.
  auto client = TZuSqlHttpClient::Class().CreateClientInstanceFromUri(peer.BaseUrl() + "/root");
  ASSERT_TRUE(client->Https());
  QByteArray body;
  // The handshake fails before any HTTP answer, so there is no status to return and cNoAnswer
  // takes its place.
  EXPECT_EQ(client->CallBackGet("HasNewVersion", {}, body), TZuSqlHttpClient::cNoAnswer);
  EXPECT_EQ(client->LastErrorException(), "EHttpTransportError");
  EXPECT_TRUE(client->LastErrorMessage().contains("certificate", Qt::CaseInsensitive))
      << client->LastErrorMessage().toStdString();
  // No login against it either.
  EXPECT_EQ(TZuSqlHttpClient::Class().CreateClientInstanceFromUri(peer.BaseUrl() + "/root", cUser, cHash), nullptr);
  // Trusted on purpose, the same peer answers (openssl's page, not ours).
  client->SetExtraCaFile(peer.CertFile());
  EXPECT_EQ(client->CallBackGet("HasNewVersion", {}, body), 200);
}

}  // namespace
