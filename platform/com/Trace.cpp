#include "Trace.h"

#include <atomic>
#include <mutex>

namespace com {

namespace {
std::atomic<bool> gEnabled{false};
std::mutex gLock;
QStringList gLines;
}  // namespace

void Trace::Enable(bool on) { gEnabled = on; }
bool Trace::Enabled() { return gEnabled.load(); }

void Trace::Add(const QString& line) {
  if (!gEnabled.load()) return;
  // A deep copy: a line made from a literal of a library points into that
  // library's data, which is gone once the library is unloaded.
  QString copy(line.constData(), line.size());
  std::lock_guard<std::mutex> g(gLock);
  gLines << copy;
}

QStringList Trace::Lines() {
  std::lock_guard<std::mutex> g(gLock);
  return gLines;
}

void Trace::Clear() {
  std::lock_guard<std::mutex> g(gLock);
  gLines.clear();
}

}  // namespace com
