/*
 * Runs outside programs for the backup tests and prepares a saved project to back up. Python
 * scripts go through RunPython to RunTool, which collects exit code and output; DocCount and
 * PyNames use them to read databases and archives with Python's own modules, independently of the
 * code under test. SetUp has to succeed first, as it sets the File and Archive that Params and
 * Backup use.
 */
#include "BackupTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace baktest {

// A program that is missing or times out gives back the run with its default ExitCode and no
// output. Error text is merged into Out, so failure messages can show it.
TToolRun RunTool(const QString& aProgram, const QStringList& aArgs) {
  TToolRun run;
  const QString exe = QStandardPaths::findExecutable(aProgram);
  if (exe.isEmpty()) return run;
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Makes Python write UTF-8 into the pipe whatever the locale, matching the decoding of Out
  // below.
  env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
  p.setProcessEnvironment(env);
  p.start(exe, aArgs);
  if (!p.waitForFinished(120000)) {
    p.kill();
    // Waits for the killed process to end before p is destroyed.
    p.waitForFinished();
    return run;
  }
  // After a crash exitCode() means nothing, so -1 stands for it.
  run.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  run.Out = QString::fromUtf8(p.readAll());
  return run;
}

TToolRun RunPython(const QString& aScript, const QStringList& aArgs) {
  return RunTool(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), aScript} + aArgs);
}

QString MissingTools() {
  for (const char* tool : {"python3", "unzip"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
      return QStringLiteral("%1 is not installed (scripts/setup.sh)").arg(QLatin1String(tool));
  return {};
}

// A file that cannot be opened looks the same as an empty one.
QByteArray ReadBytes(const QString& aFile) {
  QFile f(aFile);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& aFile, const QByteArray& aBytes) {
  QFile f(aFile);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(aBytes), aBytes.size());
}

void BackupTest::SetUp() {
  OperatorTest::SetUp();
  // A fatal failure in the base SetUp only returns from that function, so it must be asked for
  // here.
  if (HasFatalFailure()) return;
  File = Dir.filePath(QStringLiteral("Novel.qnprj"));
  ASSERT_TRUE(Op.CreateAndSaveNewProject(File));
  OpenProject();
  Archive = Dir.filePath(QStringLiteral("Novel - backup.zip"));
}

TQnBackupParams BackupTest::Params(const QString& aRevName, const QString& aRemark) const {
  TQnBackupParams p;
  p.PrjFile = File;
  p.PrjDb = Db;
  p.RevName = aRevName;
  p.Remark = aRemark;
  return p;
}

int BackupTest::Backup(const QString& aRevName, const QString& aRemark) {
  return TQnZipBakMgr(Archive).BackupProject(Params(aRevName, aRemark), true);
}

int BackupTest::DocCount(const QString& aFile) {
  // mode=ro keeps SQLite from creating a missing database, so a wrong path fails instead of
  // counting nothing.
  const TToolRun run = RunPython(QStringLiteral("import sqlite3,sys\n"
                                                "c=sqlite3.connect('file:'+sys.argv[1]+'?mode=ro',uri=True)\n"
                                                "print(c.execute('select count(*) from Docs').fetchone()[0])\n"),
                                 {aFile});
  EXPECT_EQ(run.ExitCode, 0) << run.Out.toStdString();
  return run.Out.trimmed().toInt();
}

QStringList BackupTest::PyNames(const QString& aArchive) {
  const TToolRun run = RunPython(QStringLiteral("import zipfile,sys\n"
                                                "for n in zipfile.ZipFile(sys.argv[1]).namelist(): print(n)\n"),
                                 {aArchive});
  EXPECT_EQ(run.ExitCode, 0) << run.Out.toStdString();
  return run.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace baktest
