/*
 * Gives tests their surroundings: a temporary platform root, waiting that keeps Qt events flowing,
 * file helpers, environment variables that are put back, routines run in a child process, and a
 * guard that drops file-permission capabilities. The two guards save the old state and restore it
 * in their destructors. Child routines are registered by name in one map, and a test main looks up
 * the name found in the environment before it runs tests.
 */
#include "QnTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <map>
#include <string>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QByteArray& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace qntest {

void InstallHermeticPlatformRoot() {
  // Static, so the folder lasts until the program exits and is then removed; a second call sets
  // the same path again.
  static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/qn-test-XXXXXX"));
  qputenv("QN_PLATFORM_ROOT", root.path().toUtf8());
}

bool WaitUntil(const std::function<bool()>& cond, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!cond()) {
    // Asked once more after the deadline, so a condition that came true during the last sleep
    // still counts.
    if (deadline.hasExpired()) return cond();
    if (QCoreApplication::instance()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      // Objects released with deleteLater go now, as a running loop would
      // free them (processEvents alone leaves them at the outer level).
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QThread::msleep(1);
  }
  return true;
}

bool InteropRequired() { return qEnvironmentVariable("QN_REQUIRE_INTEROP") == QLatin1String("1"); }

// Creates missing parent folders and replaces an existing file. An empty result means the file
// could not be opened.
QString WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  f.write(bytes);
  return path;
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {
void ApplyEnv(const char* name, const std::optional<QByteArray>& value) {
  if (value) qputenv(name, *value);
  else qunsetenv(name);
}
}  // namespace

void ScopedEnv::Set(const char* name, const std::optional<QByteArray>& value) {
  // Keeps "not set" (nullopt) apart from "set but empty", so that the destructor can unset the
  // variable again.
  FSaved.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
  ApplyEnv(name, value);
}

ScopedEnv::~ScopedEnv() {
  // Runs backwards so that the oldest value wins: if X was "a" and was set to "b" and then "c", it
  // goes back to "b" and then "a".
  for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) ApplyEnv(it->first, it->second);
}

namespace {

std::map<std::string, int (*)()>& childRoutines() {
  // Made on first use, so routines can register during static initialisation whatever the order of
  // the source files.
  static std::map<std::string, int (*)()> routines;
  return routines;
}

}  // namespace

bool RegisterChildRoutine(const char* name, int (*routine)()) {
  childRoutines()[name] = routine;
  return true;
}

int RunChildRoutineIfAsked() {
  const QByteArray name = qgetenv(kChildRoutineVariable);
  // A negative result tells main to run the tests; other results become the exit code.
  if (name.isEmpty()) return -1;
  const auto it = childRoutines().find(name.toStdString());
  if (it == childRoutines().end()) {
    std::fprintf(stderr, "no child routine named %s\n", name.constData());
    return 2;
  }
  return it->second();
}

namespace {

// The raw system calls act on the calling thread only, which is what the
// guard wants: the rest of the test program keeps its rights.
bool capGet(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(SYS_capget, &header, data) == 0;
}

bool capSet(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

// Lowers only the effective set. The permitted set is kept, which is what lets the destructor
// raise the rights again, on the same thread.
PermissionBitsBind::PermissionBitsBind() {
  __user_cap_data_struct data[2] = {};
  if (!capGet(data)) return;
  FSavedEffective[0] = data[0].effective;
  FSavedEffective[1] = data[1].effective;
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
    data[cap / 32].effective &= ~(1u << (cap % 32));
  FActive = capSet(data);
}

PermissionBitsBind::~PermissionBitsBind() {
  if (!FActive) return;
  __user_cap_data_struct data[2] = {};
  // Read afresh so that capset gets the current permitted and inheritable sets, with only the
  // effective words put back.
  if (!capGet(data)) return;
  data[0].effective = FSavedEffective[0];
  data[1].effective = FSavedEffective[1];
  capSet(data);
}

}  // namespace qntest
