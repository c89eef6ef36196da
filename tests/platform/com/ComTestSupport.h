// Shared pieces of the server tests: the test server's identity, starting a
// child program, and a crash handler that collects reports.
#pragma once

#include "ComTypes.h"
#include "crash/CrashReporter.h"
#include "registry/RegistryStore.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <vector>

namespace comtest {

inline constexpr com::Guid kTestClsid{0x6B0D2C57, 0x1E43, 0x4F7A, {0x9C, 0x1B, 0x3A, 0x5E, 0x8D, 0x9F, 0x0C, 0x21}};
inline const char* const kTestProgId = "QnTest.TestServer";

struct ChildResult {
  int exitCode = -1;
  QString out, err;
};
// Runs a program to its end (the test's environment plus `extra`).
ChildResult RunChild(const QString& program, const QStringList& args,
                     const QProcessEnvironment& extra = QProcessEnvironment());

// The dynamic symbols a library defines, as nm -D --defined-only lists them.
QStringList DefinedDynamicSymbols(const QString& library);

// Collects crash reports while it lives.
struct ReportCollector {
  std::vector<qn::TCrashReport> reports;
  qn::TCrashHandler previous;
  ReportCollector();
  ~ReportCollector();
};

// A copy of the test server in a folder of its own (so an INI file can sit
// beside it without touching the build folder).
QString CopyTestServer(const QString& folder, const QString& name = QStringLiteral("TestComServer.so"));

}  // namespace comtest

namespace comtest {
// Every value of a registry root, one "key path|value name=data" line each,
// sorted ("(default)" for the unnamed value; DWORDs as "dword:<n>").
QStringList DumpRegistry(qn::TRegRoot root);
// What registering the add-in library at that path writes under either
// root, in DumpRegistry's form (unsorted).
QStringList InkharborRegistryValues(const QString& library);
// Empties both roots the tests use.
void ClearRegistry();
}  // namespace comtest
