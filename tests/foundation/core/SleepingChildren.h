// Child processes for the process tests: copies of sleep under a name no
// other process on the machine has, so that looking processes up by name
// can only find (and end) our own children.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class TSleepingChildren {
public:
  TSleepingChildren();
  ~TSleepingChildren();  // kills and reaps whatever still runs
  // Starts one more child; returns its pid.
  qint64 Start();
  QProcess& Child(int i) { return *FChildren[size_t(i)]; }
  const QString& ExeName() const { return FExeName; }
  const QString& ExePath() const { return FExePath; }

private:
  QTemporaryDir FDir;
  QString FExeName;
  QString FExePath;
  std::vector<std::unique_ptr<QProcess>> FChildren;
};
