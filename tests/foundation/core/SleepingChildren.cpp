/*
 * Copies the system's sleep program into a temporary folder under a random name and runs that copy
 * as child processes, which the destructor kills and reaps.
 */
#include "SleepingChildren.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

// Five letters and eight zero-padded digits give 13 characters, for example qnkid00000042.
TSleepingChildren::TSleepingChildren() {
  // At most 15 characters, so the kernel's short name is the whole name too.
  FExeName = QStringLiteral("qnkid%1").arg(QRandomGenerator::global()->bounded(100000000u), 8, 10, QLatin1Char('0'));
  FExePath = FDir.filePath(FExeName);
  QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), FExePath);
  QFile::setPermissions(FExePath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TSleepingChildren::~TSleepingChildren() {
  for (auto& c : FChildren) {
    if (c->state() != QProcess::NotRunning) {
      c->kill();
      c->waitForFinished(10000);
    }
  }
}

qint64 TSleepingChildren::Start() {
  auto child = std::make_unique<QProcess>();
  child->start(FExePath, {QStringLiteral("600")});
  // A child that did not start is not kept, so Child(0) is the first successful start.
  if (!child->waitForStarted(10000)) return 0;
  qint64 pid = child->processId();
  FChildren.push_back(std::move(child));
  return pid;
}
