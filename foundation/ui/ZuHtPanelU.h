// HTML panels: QTextBrowsers that show HTML and hand link clicks to the
// program instead of following them. Also the background download of a
// page into a panel, and the link handler for downloaded content.
#pragma once

#include <QString>
#include <QUrl>

class QTextBrowser;
class QWidget;

// A panel: links are not followed by the browser; a click goes to
// HtLabelDefaultUrlClickEventHandler with the panel's address as the base.
QTextBrowser* NewHtPanel(QWidget* aParent = nullptr);

// The link handler for HTML that came from outside (a downloaded page): a
// relative address is resolved against aBase; only http, https and mailto
// addresses are opened (through the launcher, busy cursor on, raising
// "ShellExecute error: ..." when it fails). Anything else (files, local
// paths, other schemes) could start programs on this machine: it is refused
// with a warning notification. True when the address was opened.
bool HtLabelDefaultUrlClickEventHandler(const QUrl& aHref, const QUrl& aBase = {});

// Downloads the page on a worker thread and shows it in the panel. While a
// download for the panel runs, further requests for it are dropped. A
// failure shows aErrorPrefixedMsg, a red paragraph with the error (class and
// message, escaped) and aErrorPostfixMsg with every "{{url}}" (any case)
// replaced by the escaped address. A panel freed meanwhile gets nothing.
// Main thread only.
void AsyncDownloadAndShowHtml(const QString& aUrl, QTextBrowser* aHtmlPanel, const QString& aErrorPrefixedMsg,
                              const QString& aErrorPostfixMsg);
// True while a background download for the panel runs.
bool IsHtPanelBusy(const QTextBrowser* aHtmlPanel);
// The page text a failed download shows.
QString DownloadErrorPage(const QString& aUrl, const QString& aErrorText, const QString& aErrorPrefixedMsg,
                          const QString& aErrorPostfixMsg);

// Scrolls the panel to the bottom of its content.
void ScrollToBottom(QTextBrowser* aHtPanel);
