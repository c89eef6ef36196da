// The qn-wordhost program as a new user starts it: without a display it
// says so and how to run it instead (never Qt's abort), --help prints its
// usage, and a screenshot run ends once its pictures are written. The check
// for a display is the one the add-in manager makes too.
#include "shell/gui/DisplayCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kHost = QStringLiteral(QN_WORDHOST);

struct HostRun {
  int code = -1;  // -1: it did not end normally (a crash, an abort)
  QString out, err;
};

// The host as a child with exactly the environment given (nothing of the
// test's own display or platform leaks in).
HostRun RunHost(const QStringList& args, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(kHost, args);
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
  }
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
          QString::fromLocal8Bit(p.readAllStandardError())};
}

// The test's environment without any display or Qt platform.
QProcessEnvironment WithoutDisplay(const QString& root) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"}) env.remove(name);
  env.insert("QN_PLATFORM_ROOT", root);
  return env;
}

TEST(HostProgram, WithoutADisplayItSaysSoNamesXvfbAndTheScriptedModeAndExitsWith2) {
  QTemporaryDir root;
  const HostRun run = RunHost({}, WithoutDisplay(root.path()));
  EXPECT_EQ(run.code, 2) << run.err.toStdString();
  const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines[0],
            "qn-wordhost shows a window, and there is no display to show it on "
            "(neither DISPLAY nor WAYLAND_DISPLAY is set).");
  EXPECT_TRUE(run.err.contains("  xvfb-run -a -s \"-screen 0 1280x800x24\" " + kHost)) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("  QT_QPA_PLATFORM=offscreen " + kHost + " --script FILE")) << run.err.toStdString();
  EXPECT_FALSE(run.err.contains("qt.qpa")) << "Qt was never asked for a platform";
  EXPECT_TRUE(run.out.isEmpty());
}

TEST(HostProgram, HelpPrintsTheUsageAndAWrongOptionIsRefused) {
  QTemporaryDir root;
  struct Row {
    QStringList args;
    bool display;
    int code;
    const char* stdoutStart;
    const char* stderrHas;
  };
  const Row rows[] = {
      {{"--help"}, false, 0, "Usage: qn-wordhost ", ""},
      {{"-h"}, true, 0, "Usage: qn-wordhost ", ""},
      {{"--bogus"}, true, 2, "", "Unknown option --bogus\nUsage: qn-wordhost "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.args.join(' ').toStdString());
    QProcessEnvironment env = WithoutDisplay(root.path());
    if (r.display) env.insert("QT_QPA_PLATFORM", "offscreen");
    const HostRun run = RunHost(r.args, env);
    EXPECT_EQ(run.code, r.code) << run.err.toStdString();
    // Empty: nothing at all; Qt's own warnings may come before our text.
    EXPECT_TRUE(*r.stdoutStart ? run.out.startsWith(r.stdoutStart) : run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(*r.stderrHas ? run.err.contains(r.stderrHas) : run.err.isEmpty()) << run.err.toStdString();
  }
}

TEST(HostProgram, AScreenshotRunWritesItsPicturesAndEnds) {
  QTemporaryDir root;
  const QString shots = QDir(root.path()).filePath("shots");
  QProcessEnvironment env = WithoutDisplay(root.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  const HostRun run = RunHost({"--screenshot-dir", shots}, env);
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  const QString frame = QDir(shots).filePath("Document1.png");
  EXPECT_TRUE(run.out.contains("screenshot " + frame)) << run.out.toStdString();
  const QImage picture(frame);
  ASSERT_FALSE(picture.isNull());
  EXPECT_GE(picture.width(), 800);
  EXPECT_GE(picture.height(), 500);
}

TEST(DisplayCheck, QtsPlatformFromTheCommandLineOrTheEnvironmentDecides) {
  QTemporaryDir runtime;  // no compositor's socket in it
  struct Row {
    const char* display;
    const char* wayland;
    const char* platform;
    QStringList args;
    const char* missing;  // empty: windows can be shown
  };
  const Row rows[] = {
      {nullptr, nullptr, nullptr, {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"", "", "", {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {":99", nullptr, nullptr, {}, ""},
      {nullptr, "wayland-0", nullptr, {}, ""},
      {nullptr, nullptr, "offscreen", {}, ""},
      {nullptr, nullptr, "minimal:enable_fonts", {}, ""},
      {nullptr, nullptr, "xcb", {}, "the platform is xcb and DISPLAY is not set"},
      {":99", nullptr, "xcb", {}, ""},
      {nullptr, nullptr, "wayland", {}, "the platform is wayland and WAYLAND_DISPLAY is not set"},
      {nullptr, nullptr, "wayland;offscreen", {}, ""},
      {nullptr, nullptr, "xcb;wayland", {}, "the platform is xcb and DISPLAY is not set"},
      {nullptr, nullptr, nullptr, {"-platform", "offscreen"}, ""},
      {nullptr, nullptr, nullptr, {"--platform", "offscreen"}, ""},
      {nullptr, nullptr, "offscreen", {"-platform", "xcb"}, "the platform is xcb and DISPLAY is not set"},
      {nullptr, nullptr, "xcb", {"-display", ":5"}, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.display ? r.display : "-") + " " + (r.wayland ? r.wayland : "-") + " " +
                 (r.platform ? r.platform : "-") + " " + r.args.join(' ').toStdString());
    qntest::ScopedEnv env;
    auto value = [](const char* v) { return v ? std::optional(QByteArray(v)) : std::nullopt; };
    env.Set("DISPLAY", value(r.display));
    env.Set("WAYLAND_DISPLAY", value(r.wayland));
    env.Set("QT_QPA_PLATFORM", value(r.platform));
    env.Set("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_EQ(qn::MissingDisplay(r.args), r.missing);
  }
  // Wayland's plugin finds the compositor's default socket without the variable.
  qntest::ScopedEnv env;
  env.Set("WAYLAND_DISPLAY", std::nullopt);
  env.Set("QT_QPA_PLATFORM", QByteArray("wayland"));
  env.Set("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  QFile socket(QDir(runtime.path()).filePath("wayland-0"));
  ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
  EXPECT_EQ(qn::MissingDisplay(), "");
}

TEST(DisplayCheck, TheTextSaysItInOneSentenceThenEachWay) {
  EXPECT_EQ(qn::NoDisplayText("prog", "no reason", {{"Run it so:", "cmd a"}, {"Or so:", "cmd b"}}),
            "prog shows a window, and there is no display to show it on (no reason).\n"
            "Run it so:\n  cmd a\nOr so:\n  cmd b\n");
}

}  // namespace
