// A project file "Novel.qnprj" made and opened by the project operator in a
// folder of the test's own, an archive path beside it, and the outside
// tools that judge the archives (python's zipfile and sqlite3, unzip).
#pragma once

#include "OperatorTestSupport.h"
#include "QnZipBakMgrU.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace baktest {

struct TToolRun {
  int ExitCode = -1;
  QString Out;
};

// Runs a program with arguments; a missing program gives exit code -1.
TToolRun RunTool(const QString& aProgram, const QStringList& aArgs);
// python3 -c aScript with the arguments (sys.argv[1:]).
TToolRun RunPython(const QString& aScript, const QStringList& aArgs);
// Why the outside tools cannot run; empty when they can.
QString MissingTools();
// Skips without them, or fails under QN_REQUIRE_INTEROP=1 (CI).
#define REQUIRE_BACKUP_TOOLS() QN_REQUIRE_TOOLS(::baktest::MissingTools())

QByteArray ReadBytes(const QString& aFile);
void WriteBytes(const QString& aFile, const QByteArray& aBytes);

class BackupTest : public optest::OperatorTest {
protected:
  void SetUp() override;

  TQnBackupParams Params(const QString& aRevName = QString(), const QString& aRemark = QString()) const;
  // A backup of the open project into Archive.
  int Backup(const QString& aRevName = QString(), const QString& aRemark = QString());
  // Rows of the Docs table in a project file, read with python's sqlite3.
  int DocCount(const QString& aFile);
  // Entries of Archive as python's zipfile lists them.
  QStringList PyNames(const QString& aArchive);

  QString Archive;
};

}  // namespace baktest
