#include "AddinLoader.h"

#include "ComServer.h"
#include "Trace.h"
#include "registry/Registry.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <map>

namespace com {

namespace {

// A string value of a key in the first root that has the value.
struct Found {
  QString text;
  bool present = false;
};

Found readString(qn::TRegRoot root, const QString& key, const QString& name) {
  qn::TRegistry reg(root);
  if (!reg.OpenKeyReadOnly(QLatin1Char('\\') + key) || !reg.ValueExists(name)) return {};
  if (reg.GetDataType(name) != qn::TRegDataType::String) return {};
  return {reg.ReadString(name), true};
}

constexpr qn::TRegRoot kRoots[] = {qn::TRegRoot::CurrentUser, qn::TRegRoot::LocalMachine};

Found readFirst(const QString& key, const QString& name) {
  for (qn::TRegRoot root : kRoots)
    if (Found f = readString(root, key, name); f.present) return f;
  return {};
}

void fillLoadBehavior(AddinEntry& e, const QString& key) {
  for (qn::TRegRoot root : kRoots) {
    qn::TRegistry reg(root);
    if (!reg.OpenKeyReadOnly(QLatin1Char('\\') + key)) continue;
    const QString name = QStringLiteral("LoadBehavior");
    if (reg.GetDataType(name) != qn::TRegDataType::DWord) continue;
    e.loadBehavior = uint32_t(reg.ReadInteger(name));
    e.loadBehaviorFrom = root;
    return;
  }
}

// Where the entry's library is; sets problem at the first step that fails.
void resolveLibrary(AddinEntry& e) {
  const QString classes = QStringLiteral("Software\\Classes\\");
  const Found clsidText = readFirst(classes + e.progId + QStringLiteral("\\CLSID"), {});
  if (!clsidText.present) {
    e.problem = QStringLiteral("No CLSID is registered for %1").arg(e.progId);
    return;
  }
  e.clsid = Guid::Parse(clsidText.text);
  if (!e.clsid) {
    e.problem = QStringLiteral("The CLSID of %1 is not a class id: \"%2\"").arg(e.progId, clsidText.text);
    return;
  }
  const Found path =
      readFirst(classes + QStringLiteral("CLSID\\") + e.clsid->ToString() + QStringLiteral("\\InprocServer32"), {});
  if (!path.present || path.text.isEmpty()) {
    e.problem = QStringLiteral("No InprocServer32 is registered for %1").arg(e.clsid->ToString());
    return;
  }
  e.libraryPath = path.text;
  // A bare or relative name would go through the dynamic loader's search
  // path and load a library nobody registered.
  if (!QDir::isAbsolutePath(path.text)) {
    e.problem = QStringLiteral("The InprocServer32 path of %1 is not absolute: \"%2\"").arg(e.progId, path.text);
    return;
  }
  const QFileInfo file(path.text);
  if (!file.exists()) {
    e.problem = QStringLiteral("The library of %1 does not exist: \"%2\"").arg(e.progId, path.text);
    return;
  }
  if (!file.isFile()) {
    e.problem = QStringLiteral("The library of %1 is not a regular file: \"%2\"").arg(e.progId, path.text);
  }
}

}  // namespace

QVector<AddinEntry> ListWordAddins() {
  // Sorted without regard to case, each ProgID once (registry names compare
  // that way); the spelling first met is kept.
  std::map<QString, QString> progIds;
  for (qn::TRegRoot root : kRoots) {
    qn::TRegistry reg(root);
    if (!reg.OpenKeyReadOnly(QLatin1Char('\\') + WordAddinsKey())) continue;
    for (const QString& name : reg.GetKeyNames()) progIds.emplace(name.toLower(), name);
  }
  QVector<AddinEntry> result;
  for (const auto& [lower, progId] : progIds) {
    AddinEntry e;
    e.progId = progId;
    const QString key = WordAddinsKey() + QLatin1Char('\\') + progId;
    fillLoadBehavior(e, key);
    e.friendlyName = readFirst(key, QStringLiteral("FriendlyName")).text;
    e.description = readFirst(key, QStringLiteral("Description")).text;
    resolveLibrary(e);
    result << e;
  }
  return result;
}

std::unique_ptr<LibraryModule> LibraryModule::Open(const QString& path, QString* error, OpenFailure* why) {
  auto fail = [&](OpenFailure kind, const QString& text) -> std::unique_ptr<LibraryModule> {
    if (error) *error = text;
    if (why) *why = kind;
    return nullptr;
  };
  // A bare or relative name would be looked up on the loader's search path.
  if (!QDir::isAbsolutePath(path))
    return fail(OpenFailure::Load, QStringLiteral("\"%1\" is not an absolute path").arg(path));
  dlerror();
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* text = dlerror();
    return fail(OpenFailure::Load, text ? QString::fromLocal8Bit(text) : QStringLiteral("Cannot load \"%1\"").arg(path));
  }
  std::unique_ptr<LibraryModule> m(new LibraryModule);
  m->FPath = path;
  struct Export {
    const char* name;
    void** slot;
  };
  const Export exports[] = {{"DllGetClassObject", reinterpret_cast<void**>(&m->FGetClassObject)},
                            {"DllCanUnloadNow", reinterpret_cast<void**>(&m->FCanUnloadNow)},
                            {"DllRegisterServer", reinterpret_cast<void**>(&m->FRegister)},
                            {"DllUnregisterServer", reinterpret_cast<void**>(&m->FUnregister)}};
  for (const Export& e : exports) {
    *e.slot = dlsym(handle, e.name);
    if (!*e.slot) {
      dlclose(handle);
      return fail(OpenFailure::MissingExport,
                  QStringLiteral("%1 does not export %2").arg(path, QString::fromLatin1(e.name)));
    }
  }
  m->FHandle = handle;
  if (why) *why = OpenFailure::None;
  Trace::Add(QStringLiteral("loader:open %1").arg(QFileInfo(path).fileName()));
  return m;
}

LibraryModule::~LibraryModule() {
  if (FHandle) Unload();
}

HRESULT LibraryModule::GetClassObject(const Guid& clsid, ComPtr<IClassFactory>* out) {
  if (!out) return E_POINTER;
  if (!FHandle) return E_UNEXPECTED;
  void* raw = nullptr;
  const HRESULT hr = FGetClassObject(&clsid, &IID_IClassFactory, &raw);
  *out = Succeeded(hr) ? ComPtr<IClassFactory>::Attach(static_cast<IClassFactory*>(raw)) : nullptr;
  return hr;
}

HRESULT LibraryModule::CanUnloadNow() { return FHandle ? FCanUnloadNow() : S_OK; }
HRESULT LibraryModule::RegisterServer() { return FHandle ? FRegister() : E_UNEXPECTED; }
HRESULT LibraryModule::UnregisterServer() { return FHandle ? FUnregister() : E_UNEXPECTED; }

bool LibraryModule::Unload() {
  if (!FHandle) return true;
  const HRESULT hr = FCanUnloadNow();
  Trace::Add(hr == S_OK ? QStringLiteral("CanUnloadNow=S_OK") : QStringLiteral("CanUnloadNow=%1").arg(hr == S_FALSE ? QStringLiteral("S_FALSE") : HResultText(hr)));
  if (hr != S_OK) {
    qWarning().noquote() << QStringLiteral("%1 refuses to unload (DllCanUnloadNow returned %2); it stays loaded")
                                .arg(FPath, HResultText(hr));
    return false;
  }
  dlclose(FHandle);
  FHandle = nullptr;
  FGetClassObject = nullptr;
  FCanUnloadNow = FRegister = FUnregister = nullptr;
  return true;
}

}  // namespace com
