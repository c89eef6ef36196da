// The QuillnestAddinManager program as a user starts it, and what it is
// built from.

#include "AddinMgrAppU.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <optional>

namespace {

// The path of the built program comes from the build as a macro, so the tests run the real
// executable.
const QString kExe = QStringLiteral(QN_ADDIN_MANAGER_EXE);

struct TRun {
  int ExitCode = -1;
  QString Out;
  QString Err;
};

// Runs a program to its end and collects both outputs. An empty environment means that the child
// inherits the one of the test. A crash gives -1 instead of an exit code, so it cannot pass for a
// normal end with 0 or 2.
TRun RunProgram(const QString& aProgram, const QStringList& aArgs, const QProcessEnvironment& aEnv = {}) {
  QProcess p;
  if (!aEnv.isEmpty()) p.setProcessEnvironment(aEnv);
  p.start(aProgram, aArgs);
  EXPECT_TRUE(p.waitForFinished(60000)) << qPrintable(aProgram);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
          QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(AddinMgrProgram, NeedsADisplayOrAQtPlatform) {
  struct Case {
    const char* Display;
    const char* Wayland;
    const char* Platform;
    bool Refused;
  };
  // Any one of the three variables is enough. The last row shows that a variable set to an empty
  // string counts the same as one that is not set.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, true},
      {":99", nullptr, nullptr, false},
      {nullptr, "wayland-0", nullptr, false},
      {nullptr, nullptr, "offscreen", false},
      {"", "", "", true},
  };
  for (const Case& c : cases) {
    qntest::ScopedEnv env;
    // Keeps a variable that is not set (null) apart from one that is set but empty.
    auto value = [](const char* v) { return v ? std::optional(QByteArray(v)) : std::nullopt; };
    env.Set("DISPLAY", value(c.Display));
    env.Set("WAYLAND_DISPLAY", value(c.Wayland));
    env.Set("QT_QPA_PLATFORM", value(c.Platform));
    const QString msg = AddinManagerNoDisplayMessage();
    EXPECT_EQ(!msg.isEmpty(), c.Refused) << c.Display << "/" << c.Wayland << "/" << c.Platform;
    if (c.Refused) {
      EXPECT_TRUE(msg.contains("xvfb-run -a ")) << qPrintable(msg);
    }
  }
}

TEST(AddinMgrProgram, HelpPrintsTheUsageAndEndsAndAnUnknownArgumentIsRefused) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);  // none needed
  struct Case {
    QStringList Args;
    int ExitCode;
    const char* OutStart;
    const char* ErrStart;
  };
  // Help is accepted only as the sole argument: with "extra" after it, --help itself is reported
  // as unknown. Refusals go to the error output with code 2 and leave the standard output empty,
  // while help does the reverse with code 0.
  const Case cases[] = {
      {{"--help"}, 0, "Usage: QuillnestAddinManager [--help]\n", ""},
      {{"-h"}, 0, "Usage: QuillnestAddinManager [--help]\n", ""},
      {{"--bogus"}, 2, "", "Unknown argument --bogus\nUsage: QuillnestAddinManager [--help]\n"},
      {{"--help", "extra"}, 2, "", "Unknown argument --help\nUsage: "},
      {{"project.qnprj"}, 2, "", "Unknown argument project.qnprj\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    const TRun run = RunProgram(kExe, c.Args, env);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << qPrintable(run.Err);
    // Empty: nothing at all.
    EXPECT_TRUE(*c.OutStart ? run.Out.startsWith(c.OutStart) : run.Out.isEmpty()) << qPrintable(run.Out);
    EXPECT_TRUE(*c.ErrStart ? run.Err.startsWith(c.ErrStart) : run.Err.isEmpty()) << qPrintable(run.Err);
    // The usage text also names the full command for running without a display, with the program's
    // actual path.
    if (c.ExitCode == 0) {
      EXPECT_TRUE(run.Out.contains("xvfb-run -a " + kExe)) << qPrintable(run.Out);
    }
  }
}

TEST(AddinMgrProgram, StartedWithoutADisplaySaysHowToRunItAndFails) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  const TRun run = RunProgram(kExe, {}, env);
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_TRUE(run.Err.startsWith("QuillnestAddinManager shows a window, and there is no display to show it on "
                                 "(neither DISPLAY nor WAYLAND_DISPLAY is set).\n"))
      << qPrintable(run.Err);
  EXPECT_TRUE(run.Err.contains("xvfb-run -a " + kExe)) << qPrintable(run.Err);
  // Qt writes its platform errors under this category, so its absence shows that the program ended
  // before Qt looked for a platform.
  EXPECT_FALSE(run.Err.contains("qt.qpa")) << "Qt was never asked for a platform";
  EXPECT_TRUE(run.Out.isEmpty());
}

// The manager is a program of its own: the SQLite layer, the model and the
// rest of the add-in stay out of it.
TEST(AddinMgrProgram, LinksNothingOfSqliteOrTheModel) {
  const TRun symbols = RunProgram(QStringLiteral("nm"), {QStringLiteral("-C"), kExe});
  ASSERT_EQ(symbols.ExitCode, 0) << qPrintable(symbols.Err);
  // These two names must be found first. In a program without readable symbols the checks for
  // absent names below would pass without proving anything.
  ASSERT_TRUE(symbols.Out.contains("TfrmMain::EnableAddinInteractive")) << "symbols are readable";
  ASSERT_TRUE(symbols.Out.contains("TZuMsWordUtils::EnableAddin"));
  EXPECT_FALSE(symbols.Out.contains("sqlite3_"));
  // The dynamic symbol table is read separately, because a function taken from a shared library
  // would be listed there.
  const TRun dynamic = RunProgram(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("-C"), kExe});
  ASSERT_EQ(dynamic.ExitCode, 0) << qPrintable(dynamic.Err);
  EXPECT_FALSE(dynamic.Out.contains("sqlite3_"));
  for (const char* modelName : {"TQnDoc", "TQnProject", "TDocsDb", "IDocsDb", "TAppEventBus", "TQnUserData",
                                "IHostApp", "TSqlDbConnection", "TSQLite3"}) {
    // Word boundaries keep a longer name that merely contains one of these, such as TQnDocX for
    // TQnDoc, from failing the test.
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(modelName));
    EXPECT_FALSE(symbols.Out.contains(word)) << modelName;
  }

  // Lists only the libraries the program itself names. The entry for foundation_ui shows that the
  // list was really read.
  const TRun needed = RunProgram(QStringLiteral("readelf"), {QStringLiteral("-d"), kExe});
  ASSERT_EQ(needed.ExitCode, 0) << qPrintable(needed.Err);
  EXPECT_FALSE(needed.Out.contains("sqlite", Qt::CaseInsensitive)) << qPrintable(needed.Out);
  EXPECT_TRUE(needed.Out.contains("libfoundation_ui")) << qPrintable(needed.Out);
  // Resolves the libraries of the libraries as well, so an indirect dependency on SQLite would
  // also appear.
  const TRun closure = RunProgram(QStringLiteral("ldd"), {kExe});
  EXPECT_FALSE(closure.Out.contains("sqlite", Qt::CaseInsensitive)) << qPrintable(closure.Out);
}

}  // namespace
