/*
 * Runs the HTML panel against a local test server and checks what the user would see: the page,
 * the error page, or nothing when the panel has been deleted. Where a download must still be
 * running at a certain moment, the server's handler waits on an atomic flag that the test sets
 * once it has made its checks. Opened links go to a recording launcher instead of a real program,
 * and refused ones are counted by the toasts on screen. The fixture swaps in the launcher and the
 * timeouts before a test and puts the old ones back afterwards.
 */
#include <gtest/gtest.h>

#include "QnTestHttpServer.h"
#include "ZuHtPanelU.h"
#include "ZuNotificationWindow.h"
#include "ZuNotificationWindowHelper.h"
#include "http/HttpClient.h"
#include "shell/Launcher.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTextBrowser>
#include <QThread>

#include <atomic>
#include <memory>

using qntest::THttpTestRequest;
using qntest::THttpTestResponse;
using qntest::TTestHttpServer;

namespace {

class HtPanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Both setters return the value they replace. TearDown needs these, because the settings are
    // global and would otherwise carry over into later tests.
    FOldTimeouts = qn::SetDefaultHttpTimeouts({2000, 300});
    FOldLauncher = qn::SetLauncher(FLauncher);
  }
  void TearDown() override {
    // Toasts are top-level widgets that can outlive the test body; one left open would be counted
    // by Toasts() in a later test.
    TNotificationWindowHelper::Inst().CloseAllWindows(false);
    qn::SetLauncher(FOldLauncher);
    qn::SetDefaultHttpTimeouts(FOldTimeouts);
  }
  static QStringList Toasts() {
    QStringList texts;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = qobject_cast<TZuNotificationWindow*>(w); t && t->isVisible()) texts << t->MsgLabel()->text();
    return texts;
  }

  // GoogleTest builds a new fixture object for each test, so the list of recorded calls starts
  // empty each time.
  std::shared_ptr<qn::TRecordingLauncher> FLauncher = std::make_shared<qn::TRecordingLauncher>();
  std::shared_ptr<qn::ILauncher> FOldLauncher;
  qn::THttpTimeouts FOldTimeouts;
};

TEST_F(HtPanelTest, ADownloadFillsThePanelOnce) {
  // Declared before the server, so it is destroyed after it; the handler reads the flag by
  // reference. The handler gives up after 500 waits of 10 ms, about 5 s, so a failed assertion
  // cannot hold it forever.
  std::atomic<bool> release{false};
  TTestHttpServer server([&](const THttpTestRequest&) {
    // Holds the answer until the test has asked a second time.
    for (int i = 0; i < 500 && !release; ++i) QThread::msleep(10);
    return THttpTestResponse::Page("<p>Release notes</p><a href=\"next.html\">next</a>");
  });
  std::unique_ptr<QTextBrowser> panel(NewHtPanel());
  const QString url = server.BaseUrl() + "/notes/index.html";
  AsyncDownloadAndShowHtml(url, panel.get(), "pre", "post");
  EXPECT_TRUE(IsHtPanelBusy(panel.get()));
  // The first request must have reached the server before the second call, or the test would not
  // show that a running download blocks another.
  ASSERT_TRUE(qntest::WaitUntil([&] { return server.RequestCount() == 1; }));
  AsyncDownloadAndShowHtml(url, panel.get(), "pre", "post");  // dropped: one is running
  release = true;
  ASSERT_TRUE(qntest::WaitUntil([&] { return !IsHtPanelBusy(panel.get()); }));
  EXPECT_TRUE(panel->toPlainText().contains("Release notes"));
  // Still 1 with the panel idle again: the second call sent no request of its own.
  EXPECT_EQ(server.RequestCount(), 1);

  // A relative link of the page resolves against the page's address.
  emit panel->anchorClicked(QUrl("next.html"));
  ASSERT_EQ(FLauncher->Calls().size(), 1u);
  EXPECT_EQ(FLauncher->Calls()[0].Args.value(0), server.BaseUrl() + "/notes/next.html");
}

TEST_F(HtPanelTest, APanelFreedFirstGetsNothing) {
  std::atomic<bool> release{false};
  TTestHttpServer server([&](const THttpTestRequest&) {
    for (int i = 0; i < 500 && !release; ++i) QThread::msleep(10);
    return THttpTestResponse::Page("late");
  });
  auto* panel = NewHtPanel();
  QPointer<QTextBrowser> guard(panel);
  AsyncDownloadAndShowHtml(server.BaseUrl() + "/", panel, "", "");
  ASSERT_TRUE(qntest::WaitUntil([&] { return server.RequestCount() == 1; }));
  delete panel;
  // The pointer dangles here and serves only as an address: the deleted panel must no longer be
  // registered as busy.
  EXPECT_FALSE(IsHtPanelBusy(panel));
  // A new panel (possibly at the same address) is not the freed one.
  std::unique_ptr<QTextBrowser> other(NewHtPanel());
  other->setHtml("mine");
  release = true;
  ASSERT_TRUE(qntest::WaitUntil([&] { return server.RequestCount() == 1 && !IsHtPanelBusy(other.get()); }));
  // The wait above can be satisfied at once, so these extra rounds of event processing give the
  // late answer a chance to arrive and, if the panels were confused, to overwrite "mine".
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(other->toPlainText(), "mine");
}

TEST_F(HtPanelTest, AFailedDownloadShowsTheErrorPage) {
  // Nothing listens on the closed port, so the download fails. The angle brackets in the query are
  // there to show whether the address is escaped in the page.
  const QString url = QStringLiteral("http://127.0.0.1:%1/a?x=<b>").arg(TTestHttpServer::ClosedPort());
  std::unique_ptr<QTextBrowser> panel(NewHtPanel());
  const QString prefix = "<p>Could not load {{url}}</p>";
  const QString postfix = "<p>Try {{URL}} later</p>";
  // The page as it is built, checked as text (the panel rewrites markup).
  const QString page = DownloadErrorPage(url, "EHttpTransportError: <refused>", prefix, postfix);
  // The lowercase placeholder in the prefix stays as it is, while the uppercase one in the postfix
  // becomes the address. Both the error text and the address are HTML-escaped.
  EXPECT_EQ(page, prefix + "<p style=\"color: red\">EHttpTransportError: &lt;refused&gt;</p>" +
                      "<p>Try http://127.0.0.1:" + QString::number(QUrl(url).port()) + "/a?x=&lt;b&gt; later</p>");

  AsyncDownloadAndShowHtml(url, panel.get(), prefix, postfix);
  ASSERT_TRUE(qntest::WaitUntil([&] { return !IsHtPanelBusy(panel.get()); }));
  const QString shown = panel->toPlainText();
  EXPECT_TRUE(shown.startsWith("Could not load {{url}}")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("EHttpTransportError: HTTP request to")) << shown.toStdString();
  // Plain text has the entities decoded again, so the unescaped address is what must appear.
  EXPECT_TRUE(shown.contains("Try " + url + " later")) << shown.toStdString();
  EXPECT_TRUE(panel->toHtml().contains("#ff0000"));  // the red paragraph
}

struct TLinkCase {
  const char* Href;
  const char* Opened;  // empty: refused
};

TEST_F(HtPanelTest, DownloadedLinksOpenOnlyWebAndMail) {
  const QUrl base("https://example.test/docs/page.html");
  const TLinkCase cases[] = {
      {"http://example.test/a", "http://example.test/a"},
      {"https://example.test/b?q=1", "https://example.test/b?q=1"},
      {"mailto:someone@example.test", "mailto:someone@example.test"},
      {"other.html", "https://example.test/docs/other.html"},
      {"../up.html", "https://example.test/up.html"},
      {"file:///etc/passwd", ""},
      {"/usr/bin/xterm", "https://example.test/usr/bin/xterm"},  // relative to the page: a web address
      {"javascript:alert(1)", ""},
      {"smb://server/share", ""},
      {"ftp://example.test/x", ""},
  };
  // A link is resolved against the page address first and judged by its scheme afterwards. That is
  // why /usr/bin/xterm turns into an https address and opens, while file: keeps its own scheme and
  // is refused.
  for (const auto& c : cases) {
    const size_t before = FLauncher->Calls().size();
    const bool opened = HtLabelDefaultUrlClickEventHandler(QUrl(QString::fromUtf8(c.Href)), base);
    EXPECT_EQ(opened, *c.Opened != 0) << c.Href;
    if (*c.Opened) {
      ASSERT_EQ(FLauncher->Calls().size(), before + 1) << c.Href;
      EXPECT_EQ(FLauncher->Calls().back().Args.value(0), QString::fromUtf8(c.Opened));
    } else {
      EXPECT_EQ(FLauncher->Calls().size(), before) << c.Href;
    }
  }
  // Without a page address a local path is refused as well.
  EXPECT_FALSE(HtLabelDefaultUrlClickEventHandler(QUrl("/usr/bin/xterm")));
  EXPECT_FALSE(HtLabelDefaultUrlClickEventHandler(QUrl("C:\\Windows\\calc.exe")));
  // Each refusal shows one toast: file, javascript, smb and ftp from the table, plus the two calls
  // without a page address, make 6.
  EXPECT_EQ(Toasts().size(), 6) << Toasts().join(" | ").toStdString();
}

}  // namespace

namespace {

TEST(HtPanel, ScrollToBottom) {
  std::unique_ptr<QTextBrowser> panel(NewHtPanel());
  panel->resize(200, 100);
  QString html;
  for (int i = 0; i < 100; ++i) html += QStringLiteral("<p>line %1</p>").arg(i);
  panel->setHtml(html);
  panel->show();
  // Until the text is laid out the maximum may be 0, and then value and maximum would be equal
  // without any scrolling.
  ASSERT_TRUE(qntest::WaitUntil([&] { return panel->verticalScrollBar()->maximum() > 0; }));
  ScrollToBottom(panel.get());
  EXPECT_EQ(panel->verticalScrollBar()->value(), panel->verticalScrollBar()->maximum());
  // With openLinks off, QTextBrowser does not navigate by itself but still emits anchorClicked,
  // which leaves the decision to the click handler.
  EXPECT_FALSE(panel->openLinks());
}

}  // namespace
