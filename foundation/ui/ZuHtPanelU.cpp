/*
 * Creates HTML panels, filters the links clicked in them and fills them from background downloads.
 * A download enters the panel in the busy list on the main thread, builds the page text on a
 * worker, then queues a step back to the main thread that clears the entry and shows the page.
 * Download errors travel the same path as an error page, so they clear the entry too.
 */
#include "ZuHtPanelU.h"

#include "ZuHclUtilsU.h"
#include "ZuHtmlUtils.h"
#include "ZuNotificationWindowHelper.h"
#include "ZuShellUtilsU.h"
#include "ZuStrUtils.h"
#include "crash/CrashReporter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTextBrowser>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {

// The panels waiting for a background download (main thread only). A freed
// panel's entry turns null and is dropped on the next look.
std::vector<QPointer<QTextBrowser>>& busyPanels() {
  static std::vector<QPointer<QTextBrowser>> list;
  return list;
}

void pruneBusyPanels() {
  auto& list = busyPanels();
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& p) { return p.isNull(); }), list.end());
}

bool isOpenableScheme(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

}  // namespace

QTextBrowser* NewHtPanel(QWidget* aParent) {
  auto* panel = new QTextBrowser(aParent);
  // anchorClicked is still emitted with this off; left on, the browser would load the target
  // itself.
  panel->setOpenLinks(false);
  panel->setOpenExternalLinks(false);
  QObject::connect(panel, &QTextBrowser::anchorClicked, panel, [panel](const QUrl& url) {
    // Qt does not support exceptions leaving a slot, so launcher errors are reported here.
    try {
      HtLabelDefaultUrlClickEventHandler(url, panel->document()->baseUrl());
    } catch (const std::exception& e) {
      qn::ReportException(e, QStringLiteral("HTML panel link click"));
    }
  });
  return panel;
}

bool HtLabelDefaultUrlClickEventHandler(const QUrl& aHref, const QUrl& aBase) {
  const QUrl target = aHref.isRelative() && aBase.isValid() && !aBase.isEmpty() ? aBase.resolved(aHref) : aHref;
  // A link that stays relative has no scheme and is refused here too. A mailto address has no
  // host, so it is exempt from the host test.
  if (!isOpenableScheme(target) || (target.scheme().toLower() != QLatin1String("mailto") && target.host().isEmpty())) {
    ShowNotification(QCoreApplication::translate("ZuHtPanel", "This link was not opened: %1")
                         .arg(TZuHtmlUtils::EscapeHtmlTags(aHref.toString())),
                     ntWarning);
    return false;
  }
  return ShellOpenFile(target.toString(QUrl::FullyEncoded), true, true);
}

QString DownloadErrorPage(const QString& aUrl, const QString& aErrorText, const QString& aErrorPrefixedMsg,
                          const QString& aErrorPostfixMsg) {
  QString postfix = aErrorPostfixMsg;
  // Replaced before the parts are joined, so a "{{url}}" inside the error text stays as it is. The
  // prefix and postfix go in as HTML, unescaped.
  postfix.replace(QStringLiteral("{{url}}"), TZuHtmlUtils::EscapeHtmlTags(aUrl), Qt::CaseInsensitive);
  return aErrorPrefixedMsg + QStringLiteral("<p style=\"color: red\">%1</p>").arg(TZuHtmlUtils::EscapeHtmlTags(aErrorText)) +
         postfix;
}

bool IsHtPanelBusy(const QTextBrowser* aHtmlPanel) {
  // Dropping freed panels first also makes a null aHtmlPanel report false, as no null entry
  // remains to match it.
  pruneBusyPanels();
  const auto& list = busyPanels();
  return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.data() == aHtmlPanel; });
}

void AsyncDownloadAndShowHtml(const QString& aUrl, QTextBrowser* aHtmlPanel, const QString& aErrorPrefixedMsg,
                              const QString& aErrorPostfixMsg) {
  if (!aHtmlPanel || IsHtPanelBusy(aHtmlPanel)) return;
  // Entered before the worker starts, so a second request made meanwhile finds the panel busy.
  busyPanels().emplace_back(aHtmlPanel);
  QPointer<QTextBrowser> panel(aHtmlPanel);
  // The worker only carries the QPointer along; it is dereferenced on the main thread, where the
  // panel lives.
  QThread* worker = QThread::create([aUrl, panel, aErrorPrefixedMsg, aErrorPostfixMsg] {
    QString page;
    try {
      page = TZuHclUtils::DownloadHtmlPageAsString(aUrl);
    } catch (const std::exception& e) {
      page = DownloadErrorPage(aUrl, ExceptionToStr(e), aErrorPrefixedMsg, aErrorPostfixMsg);
    } catch (...) {
      // An exception leaving the thread function would end the program.
      page = DownloadErrorPage(aUrl, QStringLiteral("Unknown error"), aErrorPrefixedMsg, aErrorPostfixMsg);
    }
    // Shown on the main thread; a panel freed meanwhile gets nothing.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [panel, aUrl, page] {
          if (!panel || !IsHtPanelBusy(panel.data())) return;
          auto& list = busyPanels();
          list.erase(std::remove(list.begin(), list.end(), panel), list.end());
          panel->setHtml(page);
          // Relative links of the page resolve against its address.
          panel->document()->setBaseUrl(QUrl(aUrl));
        },
        Qt::QueuedConnection);
  });
  // The thread object has no parent, so it is deleted through its own finished signal.
  QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start();
}

void ScrollToBottom(QTextBrowser* aHtPanel) {
  if (!aHtPanel) return;
  QScrollBar* bar = aHtPanel->verticalScrollBar();
  bar->setValue(bar->maximum());
}
