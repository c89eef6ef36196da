// The REST client's class operations: clients from URIs and servers, the
// subclass's own clients, the remembered login and the per-thread pool.
#include <gtest/gtest.h>

#include "FoundationU.h"
#include "QnTestHttpServer.h"
#include "RestTestRecords.h"
#include "ZuMormotUtils.h"
#include "ZuScriptedMsgBoxPresenterU.h"

#include <thread>

namespace {

// ClassFinalize runs on both sides of every test because the last login and the pool outlive the
// clients that filled them. Without it, a URI remembered by one test would give a client in
// another that expects nullptr.
class RestClientTest : public ::testing::Test {
protected:
  void SetUp() override { TZuSqlHttpClient::ClassFinalize(); }
  void TearDown() override { TZuSqlHttpClient::ClassFinalize(); }
};

// One URI and the parts expected of it. The port is text because the client reports it as a
// string, even where it comes from the scheme's default.
struct TUriCase {
  const char* Uri;
  bool Https;
  const char* Server;
  const char* Port;
  const char* Root;
};

TEST_F(RestClientTest, AUriGivesSchemeServerPortAndRoot) {
  const TUriCase cases[] = {
      {"HTTPS://example.org:8443/root", true, "example.org", "8443", "root"},
      {"https://example.org/root", true, "example.org", "443", "root"},
      {"http://example.org/root", false, "example.org", "80", "root"},
      {"Http://example.org:81/api/v1?token=x&y=/z", false, "example.org", "81", "api/v1"},
      {"http://127.0.0.1:8080/root?", false, "127.0.0.1", "8080", "root"},
      {"http://[::1]:8080/root", false, "[::1]", "8080", "root"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Uri);
    auto client = TZuSqlHttpClient::Class().CreateClientInstanceFromUri(QString::fromUtf8(c.Uri));
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->Https(), c.Https);
    EXPECT_EQ(client->Server(), QString::fromUtf8(c.Server));
    EXPECT_EQ(client->Port(), QString::fromUtf8(c.Port));
    EXPECT_EQ(client->Model().Root(), QString::fromUtf8(c.Root));
    EXPECT_EQ(client->GetServerFullUrl(), QStringLiteral("%1://%2:%3").arg(c.Https ? "https" : "http", c.Server, c.Port));
    EXPECT_TRUE(client->RetryOnceOnTimeout());
    EXPECT_FALSE(client->IsTransactionActive());
  }
}

TEST_F(RestClientTest, APortThatIsNoNumberRaises) {
  // "443x" shows that leading digits are not enough, and 70000 is a number but lies above 65535,
  // the highest TCP port.
  for (const char* uri : {"http://example.org:abc/root", "https://example.org:443x/root", "http://example.org:70000/root"}) {
    SCOPED_TRACE(uri);
    EXPECT_THROW(TZuSqlHttpClient::Class().CreateClientInstanceFromUri(QString::fromUtf8(uri)), EConvertError);
  }
  // The remembered login must stay empty when the call raises, or a later login from memory would
  // start from a bad address.
  EXPECT_TRUE(TZuSqlHttpClient::LastLoginUri().isEmpty());
}

TEST_F(RestClientTest, AnAddressThatDoesNotParseGivesNoClient) {
  // These lack a scheme, have a scheme other than http or https, have no host, or carry
  // credentials before the host. They give nullptr, unlike a bad port, which raises, so a caller
  // has to handle both outcomes.
  for (const char* uri : {"", "example.org/root", "ftp://example.org/root", "http:///root", "file:///etc/passwd",
                          "http://user:pw@example.org/root"}) {
    SCOPED_TRACE(uri);
    EXPECT_EQ(TZuSqlHttpClient::Class().CreateClientInstanceFromUri(QString::fromUtf8(uri)), nullptr);
  }
  EXPECT_TRUE(TZuSqlHttpClient::LastLoginUri().isEmpty());
}

TEST_F(RestClientTest, ARootThatStaysEmptyRaises) {
  try {
    // Scheme, host and port all parse here; only the path is absent. The base class has no root of
    // its own to fall back on, so the call raises instead of returning nullptr.
    TZuSqlHttpClient::Class().CreateClientInstanceFromUri("http://example.org:80");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "GetServerRootFolder must return a non-empty value!");
  }
  // The subclass gives its own root.
  auto client = TTestRestClient::Class().CreateClientForServer("example.org", 80, {}, false);
  EXPECT_EQ(client->Model().Root(), "root");
}

TEST_F(RestClientTest, ASubclassMakesClientsOfItsOwnClassAndModel) {
  auto client = TTestRestClient::Class().CreateClientInstanceFromUri("https://example.org/upload");
  ASSERT_NE(client, nullptr);
  EXPECT_NE(dynamic_cast<TTestRestClient*>(client.get()), nullptr);
  EXPECT_EQ(client->ClientClass().ClassName(), "TTestRestClient");
  // A root in the URI wins over the subclass's own, which would have been "root".
  EXPECT_EQ(client->Model().Root(), "upload");
  ASSERT_EQ(client->Model().Tables().size(), 2u);
  // Compared by address: the model has to refer to the one class object, not to an equal copy.
  EXPECT_EQ(client->Model().Tables()[0], &TSQLZuOptionRecord::Class());

  // The remembered login, too, gives clients of the class it is asked of.
  auto again = TTestRestClient::Class().TryCreateClientInstanceFromLastLogin();
  EXPECT_NE(dynamic_cast<TTestRestClient*>(again.get()), nullptr);
  // The login was remembered through the subclass, yet the base class can use it too. The memory
  // is shared, and the class that is asked decides the type of the client.
  auto plain = TZuSqlHttpClient::Class().TryCreateClientInstanceFromLastLogin();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(dynamic_cast<TTestRestClient*>(plain.get()), nullptr);
}

TEST_F(RestClientTest, AUserNameWithoutHashSkipsTheLoginAndKeepsTheUri) {
  // The server refuses everything with 403, so a login attempt would show up both as a counted
  // request and as a failure.
  qntest::TTestHttpServer server([](const qntest::THttpTestRequest&) { return qntest::THttpTestResponse::Page("", 403); });
  const QString uri = server.BaseUrl() + "/root";
  auto client = TZuSqlHttpClient::Class().CreateClientInstanceFromUri(uri, "bob", "");
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(server.RequestCount(), 0);
  EXPECT_TRUE(client->SessionUserName().isEmpty());
  EXPECT_EQ(TZuSqlHttpClient::LastLoginUri(), uri);
  // The URI is kept but "bob" is not, since no session was opened for that name.
  EXPECT_TRUE(TZuSqlHttpClient::LastLoginUserName().isEmpty());
}

TEST_F(RestClientTest, NothingRememberedGivesNoClient) {
  EXPECT_EQ(TZuSqlHttpClient::Class().TryCreateClientInstanceFromLastLogin(), nullptr);
  EXPECT_EQ(TZuSqlHttpClient::Class().AllocFromPool(), nullptr);
}

TEST_F(RestClientTest, APooledClientComesBackToItsThreadOnly) {
  auto client = TTestRestClient::Class().CreateClientForServer("example.org", 80, {}, false);
  // Ownership moves into the pool below. This pointer serves only to compare identity and is never
  // dereferenced.
  TZuSqlHttpClient* raw = client.get();
  TTestRestClient::Class().ReturnToPool(std::move(client));
  TTestRestClient::Class().ReturnToPool(nullptr);  // ignored

  // Another class does not get it; it stays parked.
  EXPECT_EQ(TZuSqlHttpClient::Class().AllocFromPool(), nullptr);
  auto back = TTestRestClient::Class().AllocFromPool();
  EXPECT_EQ(back.get(), raw);
  EXPECT_EQ(TTestRestClient::Class().AllocFromPool(), nullptr);  // taken: the slot is empty
  TTestRestClient::Class().ReturnToPool(std::move(back));

  // A thread with an empty slot gets nothing of it, and without a
  // remembered login nothing at all.
  std::unique_ptr<TZuSqlHttpClient> other;
  // The lambda writes to the variable by reference, and the test reads it only after join, so the
  // two threads do not touch it at the same time. The loop stops at the first client it gets,
  // because a further call would replace that one.
  std::thread t([&] {
    for (int i = 0; i < 100 && !other; ++i) other = TTestRestClient::Class().AllocFromPool();
  });
  t.join();
  if (other) {  // the thread shared the slot: it took the one client there
    EXPECT_EQ(other.get(), raw);
    EXPECT_EQ(TTestRestClient::Class().AllocFromPool(), nullptr);
  } else {
    // The temporary owner lives until the end of the statement, so the client is freed only after
    // the comparison.
    EXPECT_EQ(TTestRestClient::Class().AllocFromPool().get(), raw);
  }
}

TEST_F(RestClientTest, AnOccupiedSlotFreesTheClientAndFinalizeFreesThePool) {
  // Counting from a baseline keeps the check independent of instances alive elsewhere.
  const int before = TTestRestClient::Alive;
  TTestRestClient::Class().ReturnToPool(TTestRestClient::Class().CreateClientForServer("a", 80, {}, false));
  // The slot is already taken by the client for "a". Two clients were made but one stays alive,
  // hence before + 1.
  TTestRestClient::Class().ReturnToPool(TTestRestClient::Class().CreateClientForServer("b", 80, {}, false));
  EXPECT_EQ(TTestRestClient::Alive, before + 1);
  TZuSqlHttpClient::ClassFinalize();
  EXPECT_EQ(TTestRestClient::Alive, before);
}

TEST_F(RestClientTest, FinalizeForgetsTheLastLogin) {
  // The returned client is destroyed at the end of this statement; the login remembered by the
  // class stays.
  ASSERT_NE(TZuSqlHttpClient::Class().CreateClientInstanceFromUri("http://example.org/root"), nullptr);
  EXPECT_EQ(TZuSqlHttpClient::LastLoginUri(), "http://example.org/root");
  TZuSqlHttpClient::ClassFinalize();
  EXPECT_TRUE(TZuSqlHttpClient::LastLoginUri().isEmpty());
  EXPECT_EQ(TZuSqlHttpClient::Class().TryCreateClientInstanceFromLastLogin(), nullptr);
}

TEST_F(RestClientTest, TheFoundationsShutdownForgetsTheLoginAndFreesThePool) {
  const int before = TTestRestClient::Alive;
  ASSERT_NE(TZuSqlHttpClient::Class().CreateClientInstanceFromUri("http://example.org/root"), nullptr);
  TTestRestClient::Class().ReturnToPool(TTestRestClient::Class().CreateClientForServer("a", 80, {}, false));
  EXPECT_EQ(TTestRestClient::Alive, before + 1);
  // ClassFinalize is not called directly here: the shutdown itself has to clear both the login and
  // the pool.
  Foundation::Shutdown();
  EXPECT_TRUE(TZuSqlHttpClient::LastLoginUri().isEmpty());
  EXPECT_EQ(TTestRestClient::Alive, before);
  Foundation::Init();
  // A later login registers its step again.
  ASSERT_NE(TZuSqlHttpClient::Class().CreateClientInstanceFromUri("http://example.org/again"), nullptr);
  Foundation::Shutdown();
  EXPECT_TRUE(TZuSqlHttpClient::LastLoginUri().isEmpty());
  // Leaves the foundation running again for TearDown and the tests that follow.
  Foundation::Init();
}

TEST_F(RestClientTest, TheErrorTextWithAndWithoutExceptionClass) {
  qntest::TTestHttpServer server([](const qntest::THttpTestRequest& r) {
    // Targets beginning with "/root/Fine" succeed. The rest get a 404 whose errorText is what
    // later appears between the parentheses of the message.
    if (r.Target.startsWith("/root/Fine")) return qntest::THttpTestResponse::Json("{}");
    return qntest::THttpTestResponse::Json(R"({"errorCode":404,"errorText":"No such method"})", 404);
  });
  auto client = TZuSqlHttpClient::Class().CreateClientInstanceFromUri(server.BaseUrl() + "/root");
  EXPECT_FALSE(client->HasLastError());
  // With no error stored the call returns false; with one stored it throws, as checked below.
  EXPECT_FALSE(client->RaiseLastErrorIfAny());

  QByteArray body;
  EXPECT_EQ(client->CallBackGet("Nope", {}, body), 404);
  EXPECT_TRUE(client->HasLastError());
  EXPECT_EQ(client->GetLastErrorCodeAndMsg(), "Error 404: (No such method)");
  try {
    client->RaiseLastErrorIfAny();
    FAIL() << "no exception";
  } catch (const EBaseMormotException& e) {
    EXPECT_EQ(e.Message(), "Error 404: (No such method)");
  }
  // The scripted presenter records the message box instead of showing it. The old one goes back
  // before the assertions, since a failing ASSERT leaves the function at once and would leave the
  // replacement installed.
  auto presenter = std::make_shared<TScriptedMsgBoxPresenter>();
  auto old = SetMsgBoxPresenter(presenter);
  client->ShowLastErrorCodeAndMessage();
  SetMsgBoxPresenter(old);
  ASSERT_EQ(presenter->ShownCount(), 1);
  EXPECT_EQ(presenter->Shown()[0].Request.Message, "Error 404: (No such method)");
  // The mask cuts out the icon bits, so the buttons chosen do not matter to the comparison.
  EXPECT_EQ(presenter->Shown()[0].Request.Options & MB_ICONMASK, MB_ICONERROR);

  // No answer at all: code 0 and the exception's class after the text.
  auto closed = TZuSqlHttpClient::Class().CreateClientForServer("127.0.0.1", qntest::TTestHttpServer::ClosedPort(), "root", false);
  EXPECT_EQ(closed->CallBackGet("Any", {}, body), TZuSqlHttpClient::cNoAnswer);
  const QString text = closed->GetLastErrorCodeAndMsg();
  EXPECT_TRUE(text.startsWith("Error 0: (HTTP request to ")) << text.toStdString();
  EXPECT_TRUE(text.endsWith(")[EHttpTransportError]")) << text.toStdString();

  // A call that goes through clears the error.
  EXPECT_EQ(client->CallBackGet("Fine", {}, body), 200);
  EXPECT_FALSE(client->HasLastError());
  // The text is formatted even without an error, so HasLastError tells whether there is one, not
  // an empty string.
  EXPECT_EQ(client->GetLastErrorCodeAndMsg(), "Error 0: ()");
}

TEST_F(RestClientTest, GenUidGivesNewIds) {
  const qint64 a = TZuSqlHttpClient::GenUID();
  const qint64 b = TZuSqlHttpClient::GenUID();
  EXPECT_GT(a, 0);
  EXPECT_NE(a, b);
}

}  // namespace
