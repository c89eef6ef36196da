// Shared test helpers: a hermetic platform root per program, temporary
// folders, and waiting for a condition while the event loop runs.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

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

// Writes bytes to a file, creating folders; returns the path.
QString WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

}  // namespace qntest
