/*
 * Runs the registration tool as a child process and checks its exit code, its output and what it
 * leaves in the registry. The child writes to the same registry store that DumpRegistry reads
 * here, so the fixture empties both roots around each test. Success cases work on a copy of the
 * test server in a temporary folder; the failure table uses the built libraries directly and makes
 * the exports fail through an environment variable. The last test covers how a program recognises
 * that it is the registration tool.
 */
#include "ComTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using comtest::DumpRegistry;
using comtest::RunChild;
using qn::TRegRoot;

const QString kTool = QStringLiteral(QN_TEST_REGSVR32);

class RegSvr32 : public ::testing::Test {
protected:
  void SetUp() override { comtest::ClearRegistry(); }
  void TearDown() override { comtest::ClearRegistry(); }
};

TEST_F(RegSvr32, RegistersAndUnregistersWithItsOneLine) {
  QTemporaryDir dir;
  const QString lib = comtest::CopyTestServer(dir.path());
  auto r = RunChild(kTool, {lib});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("DllRegisterServer in %1 succeeded.\n").arg(lib));
  // The module declares registration for all users.
  const QStringList machine = DumpRegistry(TRegRoot::LocalMachine);
  EXPECT_TRUE(machine.contains(
      "Software\\Classes\\CLSID\\{6B0D2C57-1E43-4F7A-9C1B-3A5E8D9F0C21}\\InprocServer32|(default)=" + lib))
      << machine.join('\n').toStdString();
  // An empty user root shows that the registration went to the machine's root alone.
  EXPECT_TRUE(DumpRegistry(TRegRoot::CurrentUser).isEmpty());

  // Unregistering must take away all that the first run wrote, since the root is expected to be
  // empty afterwards and not merely to lack one key.
  r = RunChild(kTool, {"-u", lib});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, QStringLiteral("DllUnregisterServer in %1 succeeded.\n").arg(lib));
  EXPECT_TRUE(DumpRegistry(TRegRoot::LocalMachine).isEmpty());
}

TEST_F(RegSvr32, AnIniBesideTheLibraryRegistersForTheCurrentUserSilently) {
  QTemporaryDir dir;
  // The copy is renamed so that library and INI share the base name Inkharbor64. A folder of its
  // own keeps the INI from affecting other tests.
  const QString lib = comtest::CopyTestServer(dir.path(), "Inkharbor64.so");
  qntest::WriteFile(dir.filePath("Inkharbor64.ini"), "[CONFIG]\nPRIVILEGES=USER\n");
  auto r = RunChild(kTool, {"/s", lib});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(DumpRegistry(TRegRoot::CurrentUser).contains(
      "Software\\Microsoft\\Office\\Word\\Addins\\QnTest.TestServer|LoadBehavior=dword:3"));
  EXPECT_TRUE(DumpRegistry(TRegRoot::LocalMachine).isEmpty());
  // The INI is still in place, so unregistering is directed to the user's root too and has to
  // empty it.
  r = RunChild(kTool, {"/u", "/s", lib});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(DumpRegistry(TRegRoot::CurrentUser).isEmpty());
}

TEST_F(RegSvr32, ABareNameMeansTheFileInTheCurrentFolder) {
  QTemporaryDir dir;
  comtest::CopyTestServer(dir.path());
  // QProcess is used directly because RunChild offers no way to set the working directory, on
  // which a bare file name depends.
  QProcess p;
  p.setWorkingDirectory(dir.path());
  p.start(kTool, {"TestComServer.so"});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // The expected path is the canonical one, since the temporary folder may be reached through a
  // symbolic link while the tool prints the resolved folder.
  EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardOutput()),
            QStringLiteral("DllRegisterServer in %1/TestComServer.so succeeded.\n")
                .arg(QFileInfo(dir.path()).canonicalFilePath()));
}

struct ExitCase {
  const char* name;
  QStringList args;  // "<server>", "<noexports>" stand for the libraries
  // A null pointer leaves the variable unset, so the exports behave normally.
  const char* failEnv;
  int exitCode;
  const char* outputContains;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class RegSvr32Exit : public RegSvr32, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(RegSvr32Exit, ExitCodes) {
  const ExitCase& c = GetParam();
  QStringList args;
  // The placeholders are swapped for the built libraries' paths; other arguments pass through
  // unchanged.
  for (const QString& a : c.args)
    args << (a == "<server>" ? QStringLiteral(QN_TEST_COM_SERVER)
             : a == "<noexports>" ? QStringLiteral(QN_TEST_NO_EXPORTS_SERVER)
                                  : a);
  QProcessEnvironment env;
  if (c.failEnv) env.insert("QN_TEST_SERVER_FAIL", c.failEnv);
  const auto r = RunChild(kTool, args, env);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.out.toStdString() << r.err.toStdString();
  // Both streams are joined, so a row does not say which of them carries the message.
  EXPECT_TRUE((r.out + r.err).contains(QString::fromUtf8(c.outputContains)))
      << (r.out + r.err).toStdString();
}

// Exit code 1 stands for wrong usage, 3 for a library that cannot be loaded, 4 for a missing
// export and 5 for an export that failed. With "register" the export returns 0x80040201, which is
// SELFREG_E_CLASS; with "throw" the tool still gets a result code, 0x80004005, or E_FAIL, so the
// exception does not end it.
INSTANTIATE_TEST_SUITE_P(
    Table, RegSvr32Exit,
    ::testing::Values(
        ExitCase{"NoArguments", {}, nullptr, 1, "Usage: qn-regsvr32"},
        ExitCase{"TwoLibraries", {"<server>", "<server>"}, nullptr, 1, "Usage"},
        ExitCase{"UnknownOption", {"/x", "<server>"}, nullptr, 1, "Usage"},
        ExitCase{"OnlyOptions", {"/u", "/s"}, nullptr, 1, ""},
        ExitCase{"MissingFile", {"/nonexistent/Nothing.so"}, nullptr, 3, "Nothing.so"},
        ExitCase{"NotALibrary", {"/etc/hostname"}, nullptr, 3, "hostname"},
        ExitCase{"NoExports", {"<noexports>"}, nullptr, 4, "does not export DllGetClassObject"},
        ExitCase{"ExportFails", {"<server>"}, "register", 5, "failed; return code was: 0x80040201."},
        ExitCase{"ExportThrows", {"<server>"}, "throw", 5, "failed; return code was: 0x80004005."},
        ExitCase{"UnregisterFails", {"/u", "<server>"}, "register", 5,
                 "DllUnregisterServer in " QN_TEST_COM_SERVER " failed; return code was: 0x80040201."},
        ExitCase{"SilentFailure", {"/s", "<server>"}, "register", 5, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegistrationTool, DetectedByTheProgramNameInAnyCase) {
  // Not the default folder name: it would contain this program's name.
  QTemporaryDir dir(QDir::tempPath() + "/probe-XXXXXX");
  const QString probe = QStringLiteral(QN_TEST_REGISTRATION_PROBE);
  // Both links lead to the same program, so only the name it is started under can explain the
  // different answers. The capitals here test that letter case is ignored.
  const QString link = dir.filePath("REGSVR32-PROBE");
  ASSERT_TRUE(QFile::link(probe, link));
  EXPECT_EQ(RunChild(link, {}).out.trimmed(), "registration tool");
  const QString other = dir.filePath("wordhost-probe");
  ASSERT_TRUE(QFile::link(probe, other));
  EXPECT_EQ(RunChild(other, {}).out.trimmed(), "no registration tool");
  // Only the program name counts, not its arguments.
  EXPECT_EQ(RunChild(other, {"regsvr32"}).out.trimmed(), "no registration tool");
}

}  // namespace
