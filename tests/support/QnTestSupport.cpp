#include "QnTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QByteArray& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace qntest {

void InstallHermeticPlatformRoot() {
  static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/qn-test-XXXXXX"));
  qputenv("QN_PLATFORM_ROOT", root.path().toUtf8());
}

bool WaitUntil(const std::function<bool()>& cond, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!cond()) {
    if (deadline.hasExpired()) return cond();
    if (QCoreApplication::instance()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      // Objects released with deleteLater go now, as a running loop would
      // free them (processEvents alone leaves them at the outer level).
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QThread::msleep(1);
  }
  return true;
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  f.write(bytes);
  return path;
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace qntest
