/*
 * Maps pane class names to factories in one table behind one mutex. Each entry carries the tag of
 * the library that registered it, and that tag is how a library's entries are removed together.
 */
#include "PaneClassRegistry.h"

#include "PaneTypes.h"

#include <QHash>

#include <mutex>

namespace addin {

QString PositionName(PanePosition position) {
  switch (position) {
    case PanePosition::Left: return QStringLiteral("Left");
    case PanePosition::Right: return QStringLiteral("Right");
    case PanePosition::Top: return QStringLiteral("Top");
    case PanePosition::Bottom: return QStringLiteral("Bottom");
  }
  return {};
}

namespace {
struct Entry {
  std::function<TaskPane*()> factory;
  const void* tag = nullptr;
};
std::mutex& Lock() {
  // Created on first use, so registration works however early in static initialization it happens.
  static std::mutex m;
  return m;
}
QHash<QString, Entry>& Classes() {
  static QHash<QString, Entry> classes;
  return classes;
}
}  // namespace

void PaneClassRegistry::Register(const QString& cls, std::function<TaskPane*()> factory, const void* libraryTag) {
  std::lock_guard g(Lock());
  // A name registered again replaces the earlier factory and its tag, so UnregisterAll with the
  // earlier tag no longer removes that name.
  Classes().insert(cls, {std::move(factory), libraryTag});
}

void PaneClassRegistry::UnregisterAll(const void* libraryTag) {
  std::lock_guard g(Lock());
  Classes().removeIf([&](const auto& it) { return it.value().tag == libraryTag; });
}

TaskPane* PaneClassRegistry::Create(const QString& cls) {
  // The factory is copied out and called after the lock is released. The mutex is not recursive,
  // so a pane constructor that used the registry under the lock would block itself.
  std::function<TaskPane*()> factory;
  {
    std::lock_guard g(Lock());
    auto it = Classes().constFind(cls);
    if (it == Classes().constEnd()) return nullptr;
    factory = it->factory;
  }
  return factory ? factory() : nullptr;
}

bool PaneClassRegistry::Has(const QString& cls) {
  std::lock_guard g(Lock());
  return Classes().contains(cls);
}

}  // namespace addin
