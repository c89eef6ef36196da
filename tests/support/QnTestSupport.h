// Shared test helpers: a hermetic platform root per program, temporary
// folders, and waiting for a condition while the event loop runs. Forced
// into every test file, it also refuses QtTest's checking macros there
// (QnQtTestRefused.h).
#pragma once

#include "QnQtTestRefused.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

// Readable QString values in test failure messages.
void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const QByteArray& s, std::ostream* os);

namespace qntest {

// Creates a fresh folder and points QN_PLATFORM_ROOT at it (done by the test
// mains before anything else runs).
void InstallHermeticPlatformRoot();

// Processes Qt events until cond() is true or timeoutMs of real time passed;
// returns cond(). For waiting on other threads, never for timing behaviour.
bool WaitUntil(const std::function<bool()>& cond, int timeoutMs = 10000);

// A test that needs an outside tool (LibreOffice, pandoc, python, unzip)
// skips without it, unless QN_REQUIRE_INTEROP=1 (CI): there a missing tool
// fails the test instead.
bool InteropRequired();
// Skips (or fails under QN_REQUIRE_INTEROP=1) when reason is not empty.
#define QN_REQUIRE_TOOLS(reason)                                            \
  do {                                                                      \
    const QString qnReason = (reason);                                      \
    if (!qnReason.isEmpty()) {                                              \
      if (::qntest::InteropRequired()) FAIL() << qnReason.toStdString();    \
      GTEST_SKIP() << qnReason.toStdString();                               \
    }                                                                       \
  } while (0)

// Writes bytes to a file, creating folders; returns the path.
QString WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// Sets or unsets environment variables for the guard's life; each is put
// back as it was (set to its old value, or unset) when the guard goes.
class ScopedEnv {
public:
  ScopedEnv() = default;
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv();
  // nullopt unsets the variable.
  void Set(const char* name, const std::optional<QByteArray>& value);

private:
  std::vector<std::pair<const char*, std::optional<QByteArray>>> FSaved;
};

// Child routines: a test that needs another process starts its own program
// again with kChildRoutineVariable naming a routine registered here (at
// static initialisation); the test main then runs that routine instead of
// the tests, and its result is the exit code. Unlike disabled test cases run
// on request, they never show up in the list of tests.
inline constexpr char kChildRoutineVariable[] = "QN_TEST_CHILD_ROUTINE";
bool RegisterChildRoutine(const char* name, int (*routine)());
// Run by the test mains: the routine's exit code, or -1 when this process was
// not started as a child (and 2 for an unknown routine).
int RunChildRoutineIfAsked();

// While alive, file permission bits bind the calling thread even when it
// runs as root: the capabilities that override them are taken out of its
// effective set, and given back on destruction. A test of "the folder
// refuses a new file" then fails the same way for root as for a user.
class PermissionBitsBind {
public:
  PermissionBitsBind();
  ~PermissionBitsBind();
  PermissionBitsBind(const PermissionBitsBind&) = delete;
  PermissionBitsBind& operator=(const PermissionBitsBind&) = delete;
  // False when the capabilities could not be dropped.
  bool Active() const { return FActive; }

private:
  unsigned FSavedEffective[2] = {0, 0};
  bool FActive = false;
};

}  // namespace qntest
