// The host's side: which Word add-ins the registry lists and where their
// libraries are, and one loaded library with its four exports.
#pragma once

#include "ComTypes.h"
#include "registry/RegistryStore.h"

#include <QString>
#include <QVector>

#include <memory>
#include <optional>

namespace com {

struct AddinEntry {
  QString progId, friendlyName, description;
  uint32_t loadBehavior = 0;
  qn::TRegRoot loadBehaviorFrom = qn::TRegRoot::CurrentUser;
  std::optional<Guid> clsid;
  QString libraryPath;
  QString problem;  // empty when the entry can be loaded
};

// The ProgIDs under "Software\Microsoft\Office\Word\Addins" of HKCU and
// HKLM, sorted, each once. A value of the current user wins over the
// machine's, so a user can switch off an add-in registered for all users.
QVector<AddinEntry> ListWordAddins();

// One library opened with dlopen. Only unloaded when the library says it
// may be: unmapping it with a live object or a pending callback would leave
// the process running code that is gone.
class LibraryModule {
public:
  using GetClassObjectFn = HRESULT (*)(const Guid*, const Guid*, void**);
  using NoArgFn = HRESULT (*)();

  // dlopen(RTLD_NOW|RTLD_LOCAL) and the four exports; null with *error set
  // (the loader's text, or the export that is missing). Only an absolute
  // path is opened.
  enum class OpenFailure { None, Load, MissingExport };
  static std::unique_ptr<LibraryModule> Open(const QString& path, QString* error,
                                             OpenFailure* why = nullptr);
  // Unloads when the library allows it; otherwise the library stays mapped.
  ~LibraryModule();

  QString Path() const { return FPath; }
  bool Loaded() const { return FHandle != nullptr; }

  HRESULT GetClassObject(const Guid& clsid, ComPtr<IClassFactory>* out);
  HRESULT CanUnloadNow();
  HRESULT RegisterServer();
  HRESULT UnregisterServer();
  // dlclose when CanUnloadNow() answers S_OK; otherwise logs the refusal,
  // keeps the library and returns false.
  bool Unload();

private:
  LibraryModule() = default;

  QString FPath;
  void* FHandle = nullptr;
  GetClassObjectFn FGetClassObject = nullptr;
  NoArgFn FCanUnloadNow = nullptr, FRegister = nullptr, FUnregister = nullptr;
};

}  // namespace com
