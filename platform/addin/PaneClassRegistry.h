// Task-pane classes by name, once per process. A library registers its
// classes when loaded and removes them (by its tag) before it unloads, so
// no factory is left pointing into unmapped code.
#pragma once

#include <QString>

#include <functional>

namespace addin {

class TaskPane;

struct PaneClassRegistry {
  static void Register(const QString& cls, std::function<TaskPane*()> factory, const void* libraryTag);
  static void UnregisterAll(const void* libraryTag);
  // A new pane of that class; nullptr for an unknown name.
  static TaskPane* Create(const QString& cls);
  static bool Has(const QString& cls);
};

}  // namespace addin
