// Backing a generated project up into the zip archive (the 1st, 2nd and 5th
// backup into one archive, each rewriting it) and restoring a revision,
// against the outside pair in the same run: `sqlite3 <project> ".backup
// <snapshot>"` then `zip -1 -j <archive> <snapshot>` (adding to one archive
// too), and `unzip -p` for the restore. The project is 16 MB; set
// QN_BENCH_BACKUP_MB (e.g. 1024) for the full size. Peak memory is this
// process's own (the outside tools run in theirs).
#include "DocsDbU.h"
#include "QnProjectOperatorU.h"
#include "QnZipBakMgrU.h"
#include "SQLite3DbU.h"
#include "SQLite3StatementU.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

namespace {

double Seconds(const std::function<void()>& aWork) {
  const auto t0 = std::chrono::steady_clock::now();
  aWork();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Run(const QString& aProgram, const QStringList& aArgs, const QString& aStdout = QString()) {
  QProcess p;
  if (!aStdout.isEmpty()) p.setStandardOutputFile(aStdout);
  p.start(aProgram, aArgs);
  if (!p.waitForFinished(-1) || p.exitCode() != 0)
    throw Exception(QStringLiteral("%1 failed: %2").arg(aProgram, QString::fromUtf8(p.readAllStandardError())));
}

// A project of about aMegabytes: scene-like text (words drawn from a small
// vocabulary, so deflate has prose-like work) in a table of its own.
void MakeProject(const QString& aFile, int aMegabytes) {
  if (!TQnProjectOperator().CreateAndSaveNewProject(aFile)) throw Exception(QStringLiteral("no project"));
  static const char* const words[] = {"the", "night", "river", "said", "she", "across", "window", "letter",
                                      "quietly", "garden", "never", "before", "morning", "and", "him", "light"};
  TSqlDbConnection c(aFile);
  c.Connect(true);
  c.ExecuteScript(QStringLiteral("CREATE TABLE IF NOT EXISTS BenchText(x BLOB); BEGIN;"));
  auto stmt = c.Prepare(QStringLiteral("INSERT INTO BenchText(x) VALUES(?)"));
  QRandomGenerator rnd(42);
  const qint64 target = qint64(aMegabytes) << 20;
  for (qint64 written = 0; written < target;) {
    QByteArray text;
    while (text.size() < 64 * 1024) {
      text += words[rnd.bounded(16)];
      text += rnd.bounded(12) == 0 ? ". " : " ";
    }
    stmt->BindBlob(1, text);
    stmt->Step();
    stmt->Reset();
    written += text.size();
  }
  stmt.reset();
  c.ExecuteScript(QStringLiteral("COMMIT;"));
}

void BM_BackupArchive(benchmark::State& state) {
  const int megabytes = qEnvironmentVariableIsSet("QN_BENCH_BACKUP_MB") ? qEnvironmentVariableIntValue("QN_BENCH_BACKUP_MB") : 16;
  QTemporaryDir dir;
  const QString prj = dir.filePath(QStringLiteral("Novel.qnprj"));
  MakeProject(prj, megabytes);
  const QString archive = dir.filePath(QStringLiteral("ours.zip"));
  const QString outside = dir.filePath(QStringLiteral("outside.zip"));
  auto db = std::make_shared<TDocsDb>();
  db->OpenDatabase(prj, false, true);
  TQnBackupParams params;
  params.PrjFile = prj;
  params.PrjDb = db;

  for (auto _ : state) {
    double ours[6] = {}, floor[6] = {};
    for (int i = 1; i <= 5; ++i) {
      const QString snap = dir.filePath(QStringLiteral("snap%1.qnprj").arg(i));
      floor[i] = Seconds([&] {
        Run(QStringLiteral("sqlite3"), {prj, QStringLiteral(".backup '%1'").arg(snap)});
        Run(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-1"), QStringLiteral("-j"), outside, snap});
      });
      QFile::remove(snap);
      params.RevName = QStringLiteral("rev %1").arg(i);
      ours[i] = Seconds([&] {
        if (TQnZipBakMgr(archive).BackupProject(params, true) != i) throw Exception(QStringLiteral("backup failed"));
      });
    }
    for (int i : {1, 2, 5}) {
      state.counters["floor_" + std::to_string(i)] = floor[i];
      state.counters["ours_" + std::to_string(i)] = ours[i];
      state.counters["ratio_" + std::to_string(i)] = ours[i] / floor[i];
    }
    const QString restoredFloor = dir.filePath(QStringLiteral("restored-floor.qnprj"));
    const double restoreFloor =
        Seconds([&] { Run(QStringLiteral("unzip"), {QStringLiteral("-p"), outside, QStringLiteral("snap1.qnprj")}, restoredFloor); });
    const QString target = dir.filePath(QStringLiteral("Restored.qnprj"));
    QFile::copy(prj, target);
    const double restoreOurs = Seconds([&] {
      if (!TQnZipBakMgr(archive).RestoreProject(1, target)) throw Exception(QStringLiteral("restore failed"));
    });
    state.counters["restore_floor"] = restoreFloor;
    state.counters["restore_ours"] = restoreOurs;
    state.counters["restore_ratio"] = restoreOurs / restoreFloor;
  }
  db->CloseDatabase();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["project_MB"] = double(QFileInfo(prj).size()) / (1 << 20);
  state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024;
}

}  // namespace

BENCHMARK(BM_BackupArchive)->Iterations(1)->Unit(benchmark::kSecond);
