/*
 * Turns requests to open files, URLs, folders and mail into detached program starts and answers
 * with shell-style result codes. Open sorts its target into URL, word processor document or other
 * path. URLs and other paths go through run to the desktop opener, while documents try the
 * in-process route, then a running host, then a new host. The current launcher and the document
 * route are process-wide, each behind its own mutex. The recording launcher only notes calls and
 * returns preset answers.
 */
#include "Launcher.h"

#include "WordHostLink.h"
#include "clock/Clock.h"

#include <QDebug>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace qn {

namespace {

std::mutex gLock;
std::shared_ptr<ILauncher> gLauncher;

// The first element is the program and the rest are leading arguments, the layout run expects. An
// empty list means neither opener is in PATH.
QStringList findOpener() {
  const QString xdg = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (!xdg.isEmpty()) return {xdg};
  const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
  if (!gio.isEmpty()) return {gio, QStringLiteral("open")};
  return {};
}

}  // namespace

std::shared_ptr<ILauncher> Launcher() {
  std::lock_guard<std::mutex> g(gLock);
  // Created on first use, and again after SetLauncher(nullptr), which merely empties the slot.
  // SetLauncher can thus return null when no launcher was created before it.
  if (!gLauncher) gLauncher = std::make_shared<TDesktopLauncher>();
  return gLauncher;
}

std::shared_ptr<ILauncher> SetLauncher(std::shared_ptr<ILauncher> launcher) {
  std::lock_guard<std::mutex> g(gLock);
  std::shared_ptr<ILauncher> previous = gLauncher;
  gLauncher = std::move(launcher);
  return previous;
}

QString BuildMailtoUrl(const QString& to, const QString& subject, const QString& body) {
  auto enc = [](const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
  // "@" and "+" stay readable in the address, while the other fields encode them too: the subject
  // "A & B" becomes "subject=A%20%26%20B", so its "&" cannot start a new field.
  QString url = QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(to, "@+"));
  QStringList query;
  if (!subject.isEmpty()) query << QStringLiteral("subject=") + enc(subject);
  if (!body.isEmpty()) query << QStringLiteral("body=") + enc(body);
  if (!query.isEmpty()) url += QLatin1Char('?') + query.join(QLatin1Char('&'));
  return url;
}

bool IsLaunchableUrl(const QString& text) {
  static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                      QStringLiteral("ftp"),  QStringLiteral("ftps"),
                                      QStringLiteral("news"), QStringLiteral("mailto"),
                                      QStringLiteral("file")};
  const int colon = text.indexOf(QLatin1Char(':'));
  // A missing colon gives -1 and a drive letter such as "C:\a" gives 1, so both are refused before
  // the scheme list is consulted.
  if (colon < 2) return false;  // "C:" or no scheme: a path
  return schemes.contains(text.left(colon).toLower()) && QUrl(text).isValid();
}

// ---------------------------------------------------------------- document route

namespace {
std::mutex& routeLock() {
  static std::mutex m;
  return m;
}
TDocumentOpenRoute& routeSlot() {
  static TDocumentOpenRoute route;
  return route;
}
}  // namespace

TDocumentOpenRoute SetDocumentOpenRoute(TDocumentOpenRoute route) {
  std::lock_guard<std::mutex> g(routeLock());
  TDocumentOpenRoute previous = std::move(routeSlot());
  routeSlot() = std::move(route);
  return previous;
}

// Returns a copy, so the caller runs the route after the lock is released and the route may itself
// call SetDocumentOpenRoute.
TDocumentOpenRoute DocumentOpenRoute() {
  std::lock_guard<std::mutex> g(routeLock());
  return routeSlot();
}

bool IsWordDocumentPath(const QString& path) {
  static const char* const kExtensions[] = {".docx", ".docm", ".dotx", ".dotm",
                                            ".doc",  ".rtf",  ".odt",  ".txt"};
  for (const char* ext : kExtensions)
    if (path.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) return true;
  return false;
}

// ---------------------------------------------------------------- TDesktopLauncher

TDesktopLauncher::TDesktopLauncher(TProgramStarter starter, QStringList opener)
    : FStart(std::move(starter)), FOpener(std::move(opener)) {
  if (!FStart)
    FStart = [](const QString& program, const QStringList& args) {
      return QProcess::startDetached(program, args);
    };
}

// With the opener {gio, open} this starts gio with the arguments "open" and the target. SE_OK says
// only that the opener started, not that it could show the target.
int TDesktopLauncher::run(const QString& target) {
  const QStringList opener = FOpener.isEmpty() ? findOpener() : FOpener;
  if (opener.isEmpty()) return SE_ERR_NOASSOC;
  return FStart(opener.first(), opener.mid(1) << target) ? SE_OK : SE_ERR_NOASSOC;
}

// URLs are tested first, since they would otherwise fail the file existence check. An embedded
// null character is refused because it would cut the name short in system calls.
int TDesktopLauncher::Open(const QString& fileOrUrl) {
  if (IsLaunchableUrl(fileOrUrl)) return run(fileOrUrl);
  if (fileOrUrl.isEmpty() || fileOrUrl.contains(QChar(0))) return SE_ERR_FNF;
  const QFileInfo fi(fileOrUrl);
  if (!fi.exists()) {
    // Something with a scheme of its own is not a file name.
    return fileOrUrl.indexOf(QLatin1Char(':')) > 1 ? SE_ERR_ACCESSDENIED : SE_ERR_FNF;
  }
  // isFile keeps a folder named like "old.docx" away from the Word route; it is opened as a folder
  // instead.
  if (fi.isFile() && IsWordDocumentPath(fileOrUrl)) return openWordDocument(fi.absoluteFilePath());
  return run(fi.absoluteFilePath());
}

// The word processor's documents go to the Word stand-in: the route of the
// host in this process, else the running host of this user and root, else
// a new host started with the document.
int TDesktopLauncher::openWordDocument(const QString& path) {
  QString error;
  // A registered route has the final say: when it refuses, neither a running host nor a new one is
  // tried.
  if (const TDocumentOpenRoute route = DocumentOpenRoute()) {
    if (route(path, &error)) return SE_OK;
    qWarning().noquote() << QStringLiteral("The document was not opened: %1").arg(error);
    return SE_ERR_NOASSOC;
  }
  switch (SendOpenToRunningHost(path, &error)) {
    case TOpenForward::Accepted:
      return SE_OK;
    case TOpenForward::Refused:
      qWarning().noquote() << QStringLiteral("The Word stand-in refused %1: %2").arg(path, error);
      return SE_ERR_ACCESSDENIED;
    case TOpenForward::Failed:  // another host would hand it to the same one
      qWarning().noquote() << error;
      return SE_ERR_NOASSOC;
    case TOpenForward::NoHost:
      break;
  }
  // Reached only when no host is running. The absolute path is passed as the sole argument.
  const QString host = WordHostProgram();
  if (host.isEmpty()) return SE_ERR_NOASSOC;
  return FStart(host, {path}) ? SE_OK : SE_ERR_NOASSOC;
}

int TDesktopLauncher::ShowInFolder(const QString& path) {
  // The file manager is opened on the folder that holds the file (selecting
  // it is up to the file manager).
  const QFileInfo fi(path);
  if (path.isEmpty() || !fi.exists()) return SE_ERR_FNF;
  // A folder is opened itself, not its parent.
  return run(fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath());
}

int TDesktopLauncher::Mail(const QString& to, const QString& subject, const QString& body) {
  return run(BuildMailtoUrl(to, subject, body));
}

// Asks xdg-mime for the desktop entry of the document's MIME type, then takes the program from
// that entry's Exec line. Each step that finds nothing gives an empty string.
QString TDesktopLauncher::AssociatedProgram(const QString& document) {
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (xdgMime.isEmpty() || !QFileInfo::exists(document)) return {};
  const QString mime = QMimeDatabase().mimeTypeForFile(document).name();
  QProcess p;
  p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime});
  const qint64 start = Clock().MonotonicMs();
  // Waits in slices of 20 ms so the 5000 ms limit can be checked between them. A false result also
  // comes from a process that failed to start or has already ended, which the state check tells
  // apart from a timeout.
  while (!p.waitForFinished(20)) {
    if (p.state() == QProcess::NotRunning) break;
    if (Clock().MonotonicMs() - start > 5000) {
      p.kill();
      p.waitForFinished(1000);
      return {};
    }
  }
  const QString desktopId = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  if (desktopId.isEmpty()) return {};
  const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
  if (file.isEmpty()) return {};
  QSettings entry(file, QSettings::IniFormat);
  const QString exec = entry.value(QStringLiteral("Desktop Entry/Exec")).toString();
  // Exec may carry arguments and field codes, so "viewer %U" is reduced to "viewer". The bare name
  // is kept if PATH does not contain it.
  const QString program = exec.section(QLatin1Char(' '), 0, 0);
  if (program.isEmpty()) return {};
  const QString full = QStandardPaths::findExecutable(program);
  return full.isEmpty() ? program : full;
}

// ---------------------------------------------------------------- TRecordingLauncher

int TRecordingLauncher::record(const QString& kind, const QStringList& args) {
  std::lock_guard<std::mutex> g(FLock);
  FCalls.push_back({kind, args});
  return FResult;
}

int TRecordingLauncher::Open(const QString& fileOrUrl) { return record(QStringLiteral("open"), {fileOrUrl}); }

int TRecordingLauncher::ShowInFolder(const QString& path) {
  return record(QStringLiteral("show"), {path});
}

int TRecordingLauncher::Mail(const QString& to, const QString& subject, const QString& body) {
  return record(QStringLiteral("mail"), {to, subject, body});
}

QString TRecordingLauncher::AssociatedProgram(const QString& document) {
  // record takes and releases FLock itself, so it has to come before the guard below: locking this
  // non-recursive mutex twice in one thread would hang.
  record(QStringLiteral("assoc"), {document});
  std::lock_guard<std::mutex> g(FLock);
  return FProgram;
}

std::vector<TRecordingLauncher::TCall> TRecordingLauncher::Calls() const {
  std::lock_guard<std::mutex> g(FLock);
  return FCalls;
}

}  // namespace qn
