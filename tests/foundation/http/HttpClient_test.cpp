/*
 * Checks the HTTP download helpers and the qn::Http calls against test servers that run only as
 * long as the test that made them. Most tests build a server with a handler lambda that decides
 * the answer, make one or more calls through its BaseUrl(), and then compare the client's result
 * or the request the server recorded. The default time-outs are shared state: the fixture swaps
 * them before each test and puts the earlier ones back afterwards, so a test may set limits of its
 * own without affecting the next one.
 */
#include <gtest/gtest.h>

#include "QnTestHttpServer.h"
#include "ZuHclUtilsU.h"
#include "http/HttpClient.h"

using qntest::THttpTestRequest;
using qntest::THttpTestResponse;
using qntest::TTestHttpServer;

namespace {

// Short time-outs for every test of this program.
class HttpClientTest : public ::testing::Test {
protected:
  // The call hands back the limits it replaces, which TearDown needs. The second value is the idle
  // limit in milliseconds that the time-out message below quotes.
  void SetUp() override { FOld = qn::SetDefaultHttpTimeouts({2000, 300}); }
  void TearDown() override { qn::SetDefaultHttpTimeouts(FOld); }
  qn::THttpTimeouts FOld;
};

TEST_F(HttpClientTest, AnErrorPageComesBackWithItsBody) {
  TTestHttpServer server([](const THttpTestRequest&) {
    return THttpTestResponse::Page(QString::fromUtf8("<p>Not here – sorry</p>").toUtf8(), 404);
  });
  // The helper gives back only the text, so a 404 page looks like any other; a caller that needs
  // the status has to use HttpGet. The dash takes three bytes in UTF-8, so this also checks the
  // decoding.
  EXPECT_EQ(TZuHclUtils::DownloadHtmlPageAsString(server.BaseUrl() + "/missing"),
            QString::fromUtf8("<p>Not here – sorry</p>"));
  const qn::THttpResponse r = qn::HttpGet(server.BaseUrl() + "/missing");
  EXPECT_EQ(r.Status, 404);
  EXPECT_EQ(r.Header("Content-Type"), "text/html; charset=utf-8");
}

TEST_F(HttpClientTest, AClosedPortRaises) {
  const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(TTestHttpServer::ClosedPort());
  EXPECT_THROW(TZuHclUtils::DownloadHtmlPageAsString(url), EHttpTransportError);
  EXPECT_THROW(TZuHclUtils::DownloadBinAsBytes(url, false), EHttpTransportError);
  // With true as second argument the same failure gives an empty array, which a caller can't tell
  // from an empty download.
  EXPECT_TRUE(TZuHclUtils::DownloadBinAsBytes(url, true).isEmpty());
}

TEST_F(HttpClientTest, ASilentServerTimesOut) {
  TTestHttpServer server([](const THttpTestRequest&) { return THttpTestResponse::Silence(); });
  try {
    qn::HttpGet(server.BaseUrl() + "/");
    FAIL() << "no time-out";
  } catch (const EHttpTimeout& e) {
    EXPECT_TRUE(e.Message().contains("no data for 300 ms")) << e.Message().toStdString();
  }
  // HttpGet itself does not try again after a time-out; the one retry belongs to the REST client.
  EXPECT_EQ(server.RequestCount(), 1);
}

TEST_F(HttpClientTest, TheAddressGoesOutAsPercentEncodedUtf8) {
  TTestHttpServer server([](const THttpTestRequest&) { return THttpTestResponse::Page("ok"); });
  EXPECT_EQ(TZuHclUtils::DownloadHtmlPageAsString(server.BaseUrl() + QString::fromUtf8("/notes/Grüße ü.html?q=é")),
            "ok");
  ASSERT_EQ(server.RequestCount(), 1);
  // Each non-ASCII letter becomes its two UTF-8 bytes: ü is C3 BC, ß is C3 9F, é is C3 A9. The
  // space becomes %20, while the delimiters ? and = stay as they are.
  EXPECT_EQ(server.Requests()[0].Target, "/notes/Gr%C3%BC%C3%9Fe%20%C3%BC.html?q=%C3%A9");
}

TEST_F(HttpClientTest, AddressesThatDoNotParseGiveNothing) {
  // In turn: empty, no scheme, two schemes other than HTTP, and no host.
  for (const char* bad : {"", "not a url", "ftp://127.0.0.1/x", "file:///etc/passwd", "http://"})
    EXPECT_EQ(TZuHclUtils::DownloadHtmlPageAsString(QString::fromUtf8(bad)), "") << bad;
  // HttpGet throws for an address that the download helper answers with an empty string.
  EXPECT_THROW(qn::HttpGet("file:///etc/passwd"), EArgumentException);
}

TEST_F(HttpClientTest, PostSendsHeadersAndBody) {
  TTestHttpServer server([](const THttpTestRequest& r) { return THttpTestResponse::Json("{\"got\":" + r.Body + "}"); });
  const qn::THttpResponse r =
      qn::HttpPost(server.BaseUrl() + "/root/x", "[1,2]", {{"Content-Type", "application/json"}, {"X-Test", "y"}});
  EXPECT_EQ(r.Status, 200);
  EXPECT_EQ(r.Body, "{\"got\":[1,2]}");
  ASSERT_EQ(server.RequestCount(), 1);
  const THttpTestRequest got = server.Requests()[0];
  EXPECT_EQ(got.Method, "POST");
  // The header went out as X-Test, so the lookup by name must ignore case.
  EXPECT_EQ(got.Header("x-test"), "y");
  EXPECT_EQ(got.Body, "[1,2]");
}

TEST_F(HttpClientTest, BytesComeBackUnchanged) {
  QByteArray bytes;
  // Covers every byte value, so a stop at the zero byte or a pass through text decoding would
  // show.
  for (int i = 0; i < 256; ++i) bytes.append(char(i));
  // The handler refers to bytes, which therefore has to be declared before the server and outlive
  // it.
  TTestHttpServer server([&](const THttpTestRequest&) { return THttpTestResponse::Page(bytes); });
  EXPECT_EQ(TZuHclUtils::DownloadBinAsBytes(server.BaseUrl() + "/b", false), bytes);
}

// A TLS peer whose certificate nobody vouches for is refused. The server is
// openssl's own test server with a certificate made for this test only.
TEST_F(HttpClientTest, AnUntrustedCertificateIsRefused) {
  qntest::TTestTlsPeer peer;
  QN_REQUIRE_TOOLS(qntest::TTestTlsPeer::OpensslAvailable()
                       ? QString()
                       : QStringLiteral("openssl is not installed (scripts/setup.sh installs it)"));
  // Start() returns an empty string on success and otherwise the reason, which the assertion
  // prints.
  const QString why = peer.Start();
  ASSERT_TRUE(why.isEmpty()) << why.toStdString();
  // The handshake must decide, not the fixture's 300 ms idle limit: a slow
  // peer (a sanitizer build, a busy machine) presents its certificate later.
  qn::SetDefaultHttpTimeouts({10000, 10000});
  try {
    qn::HttpGet(peer.BaseUrl() + "/");
    ADD_FAILURE() << "an untrusted certificate was accepted";
  } catch (const EHttpTransportError& e) {
    EXPECT_TRUE(e.Message().contains("certificate", Qt::CaseInsensitive)) << e.Message().toStdString();
  }
  // The same peer is accepted once its certificate is trusted: the refusal
  // above was about trust, not about the server.
  qn::THttpRequest trusted;
  trusted.Url = peer.BaseUrl() + "/";
  trusted.ExtraCaFile = peer.CertFile();
  EXPECT_EQ(qn::HttpRequest(trusted).Status, 200);
}

}  // namespace
