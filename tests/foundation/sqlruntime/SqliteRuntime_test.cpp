/*
 * Checks that the SQL layer reaches SQLite by binding it at run time, not by linking it. Two tests
 * read symbol and dependency tables with readelf and nm; the other three start the probe host,
 * give it pairs of command and argument, and compare the lines it prints. Each host call is a new
 * process, so no binding carries over from one test to another.
 */
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kModule = QStringLiteral(QN_SQLITE_PROBE_MODULE);

QString run(const QString& program, const QStringList& args, bool bindNow = false) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The loader then resolves function symbols while loading, so a leftover sqlite3 reference would
  // stop the module from loading instead of failing at its first call.
  if (bindNow) env.insert("LD_BIND_NOW", "1");
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForFinished(60000)) return QStringLiteral("(did not finish)");
  return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
}

QString host(const QStringList& commands) {
  return run(QStringLiteral(QN_SQLITE_PROBE_HOST), QStringList{kModule} + commands, true);
}

TEST(SqliteRuntime, TheModuleNamesNoSqliteLibrary) {
  const QString dynamic = run("readelf", {"-d", kModule});
  // Shows that readelf really printed a dynamic section; the absence check below would also pass
  // on an error text.
  ASSERT_TRUE(dynamic.contains("NEEDED")) << dynamic.toStdString();
  EXPECT_FALSE(dynamic.contains("libsqlite3")) << dynamic.toStdString();
  // Nor does it offer sqlite3 entry points to others in the process.
  EXPECT_FALSE(run("nm", {"-D", "--defined-only", kModule}).contains("sqlite3_"));
}

TEST(SqliteRuntime, BindsUnderImmediateBindingAndOpensADefensiveDatabase) {
  QTemporaryDir dir;
  // The host reads its arguments in pairs, so commands that need no argument get "-" as a filler.
  const QString out = host({"errstr", "-", "bind", "libsqlite3.so.0", "errstr", "-", "open", dir.filePath("p.db")});
  EXPECT_EQ(out, "errstr: error SQLite library is not bound\n"
                 "bind: ok \n"
                 "errstr: ok database is locked\n"
                 "open: ok defensive=1 rows=1\n");
}

TEST(SqliteRuntime, BindingIsAllOrNothing) {
  // The second library exists but has no SQLite functions, so that bind fails at symbol lookup,
  // after loading.
  const QString out = host({"bind", "libqn-no-such-sqlite.so.0", "errstr", "-", "bind", "libz.so.1", "errstr", "-"});
  const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4) << out.toStdString();
  EXPECT_TRUE(lines[0].startsWith("bind: error Cannot load the SQLite library \"libqn-no-such-sqlite.so.0\": "))
      << lines[0].toStdString();
  EXPECT_EQ(lines[1], "errstr: error SQLite library is not bound");
  EXPECT_EQ(lines[2], "bind: error The SQLite library \"libz.so.1\" lacks sqlite3_open_v2");
  EXPECT_EQ(lines[3], "errstr: error SQLite library is not bound");
}

TEST(SqliteRuntime, UnbindingForgetsTheLibrary) {
  EXPECT_EQ(host({"bind", "libsqlite3.so.0", "unbind", "-", "errstr", "-"}),
            "bind: ok \nunbind: ok \nerrstr: error SQLite library is not bound\n");
}

TEST(SqliteRuntime, NoSharedRuntimeLibraryWantsSqlite) {
  for (const char* lib : {QN_SHARED_RUNTIME_LIBRARIES}) {
    const QString undefined = run("nm", {"-D", "--undefined-only", QString::fromLocal8Bit(lib)});
    EXPECT_FALSE(undefined.isEmpty()) << lib;
    EXPECT_FALSE(undefined.contains("sqlite3_")) << lib;
  }
}

}  // namespace
