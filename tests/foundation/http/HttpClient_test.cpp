#include <gtest/gtest.h>

#include "QnTestHttpServer.h"
#include "ZuHclUtilsU.h"
#include "http/HttpClient.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>

using qntest::THttpTestRequest;
using qntest::THttpTestResponse;
using qntest::TTestHttpServer;

namespace {

// Short time-outs for every test of this program.
class HttpClientTest : public ::testing::Test {
protected:
  void SetUp() override { FOld = qn::SetDefaultHttpTimeouts({2000, 300}); }
  void TearDown() override { qn::SetDefaultHttpTimeouts(FOld); }
  qn::THttpTimeouts FOld;
};

TEST_F(HttpClientTest, AnErrorPageComesBackWithItsBody) {
  TTestHttpServer server([](const THttpTestRequest&) {
    return THttpTestResponse::Page(QString::fromUtf8("<p>Not here – sorry</p>").toUtf8(), 404);
  });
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
  EXPECT_TRUE(TZuHclUtils::DownloadBinAsBytes(url, true).isEmpty());
}

TEST_F(HttpClientTest, ASilentServerTimesOut) {
  TTestHttpServer server([](const THttpTestRequest&) { return THttpTestResponse::Silence(); });
  try {
    qn::HttpGet(server.BaseUrl() + "/");
    FAIL() << "no time-out";
  } catch (const EHttpTransportError& e) {
    EXPECT_TRUE(e.Message().contains("no data for 300 ms")) << e.Message().toStdString();
  }
  EXPECT_EQ(server.RequestCount(), 1);
}

TEST_F(HttpClientTest, TheAddressGoesOutAsPercentEncodedUtf8) {
  TTestHttpServer server([](const THttpTestRequest&) { return THttpTestResponse::Page("ok"); });
  EXPECT_EQ(TZuHclUtils::DownloadHtmlPageAsString(server.BaseUrl() + QString::fromUtf8("/notes/Grüße ü.html?q=é")),
            "ok");
  ASSERT_EQ(server.RequestCount(), 1);
  EXPECT_EQ(server.Requests()[0].Target, "/notes/Gr%C3%BC%C3%9Fe%20%C3%BC.html?q=%C3%A9");
}

TEST_F(HttpClientTest, AddressesThatDoNotParseGiveNothing) {
  for (const char* bad : {"", "not a url", "ftp://127.0.0.1/x", "file:///etc/passwd", "http://"})
    EXPECT_EQ(TZuHclUtils::DownloadHtmlPageAsString(QString::fromUtf8(bad)), "") << bad;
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
  EXPECT_EQ(got.Header("x-test"), "y");
  EXPECT_EQ(got.Body, "[1,2]");
}

TEST_F(HttpClientTest, BytesComeBackUnchanged) {
  QByteArray bytes;
  for (int i = 0; i < 256; ++i) bytes.append(char(i));
  TTestHttpServer server([&](const THttpTestRequest&) { return THttpTestResponse::Page(bytes); });
  EXPECT_EQ(TZuHclUtils::DownloadBinAsBytes(server.BaseUrl() + "/b", false), bytes);
}

// A TLS peer whose certificate nobody vouches for is refused. The server is
// openssl's own test server with a certificate made for this test only.
TEST_F(HttpClientTest, AnUntrustedCertificateIsRefused) {
  const QString openssl = QStandardPaths::findExecutable("openssl");
  if (openssl.isEmpty()) GTEST_SKIP() << "openssl is not installed (scripts/setup.sh installs it)";
  QTemporaryDir dir;
  QProcess make;
  make.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                       "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
  ASSERT_TRUE(make.waitForFinished(60000));
  ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

  const quint16 port = TTestHttpServer::ClosedPort();
  QProcess server;
  server.start(openssl, {"s_server", "-accept", QStringLiteral("127.0.0.1:%1").arg(port), "-cert",
                         dir.filePath("cert.pem"), "-key", dir.filePath("key.pem"), "-www", "-quiet"});
  ASSERT_TRUE(server.waitForStarted());
  const bool listening = qntest::WaitUntil([&] {
    QTcpSocket probe;
    probe.connectToHost("127.0.0.1", port);
    return probe.waitForConnected(200);
  });
  ASSERT_TRUE(listening);
  try {
    qn::HttpGet(QStringLiteral("https://127.0.0.1:%1/").arg(port));
    ADD_FAILURE() << "an untrusted certificate was accepted";
  } catch (const EHttpTransportError& e) {
    EXPECT_TRUE(e.Message().contains("certificate", Qt::CaseInsensitive)) << e.Message().toStdString();
  }
  // The same peer is accepted once its certificate is trusted: the refusal
  // above was about trust, not about the server.
  qn::THttpRequest trusted;
  trusted.Url = QStringLiteral("https://127.0.0.1:%1/").arg(port);
  trusted.ExtraCaFile = dir.filePath("cert.pem");
  EXPECT_EQ(qn::HttpRequest(trusted).Status, 200);
  server.kill();
  server.waitForFinished();
}

}  // namespace
