/*
 * Hands a library's classes to a host and writes or deletes their registry entries. A host asks
 * for a factory by class id, and the factory calls the create function in its own copy of the
 * declaration. Factories and objects carrying a ServerObjectLife share one live counter, which
 * together with the lock counter decides the unload answer. Registration goes from the INI check
 * to the per-user or standard pass and then class by class, over a copy of the list taken under
 * the mutex. Failures while creating an object or registering a class come back as result values,
 * not as exceptions.
 */
#include "ComServer.h"

#include "Trace.h"
#include "registry/Registry.h"

#include <QDebug>
#include <QFileInfo>
#include <QSettings>

#include <dlfcn.h>

namespace com {

namespace {

const QString kClasses = QStringLiteral("Software\\Classes\\");

// A class factory of one class. While referenced it counts as a live object
// of the server, so the library stays loaded as long as a host holds it.
class ClassFactory final : public IClassFactory {
public:
  ClassFactory(ComServer& server, ClassDecl decl) : FServer(server), FDecl(std::move(decl)) {
    FServer.ObjectCreated();
  }

  HRESULT QueryInterface(const Guid& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++FRefs; }
  uint32_t Release() override {
    const uint32_t left = --FRefs;
    // The server reference is copied out first because FServer is a member and is gone after the
    // delete. The live count drops last, when the factory's declaration is already destroyed,
    // since a count of zero lets the host unload the library.
    if (left == 0) {
      ComServer& server = FServer;
      delete this;
      server.ObjectDestroyed();
    }
    return left;
  }

  // The create function returns an object with one reference. A successful QueryInterface adds the
  // caller's, making two, and Release goes back to one. If the interface is refused, that same
  // Release takes the count from one to zero, so no object is left behind.
  HRESULT CreateInstance(IUnknown* outer, const Guid& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    try {
      IUnknown* object = FDecl.create ? FDecl.create() : nullptr;
      // A declaration without a create function ends here too, with the same result as a null
      // object.
      if (!object) return E_OUTOFMEMORY;
      const HRESULT hr = object->QueryInterface(iid, out);
      object->Release();
      return hr;
    } catch (...) {
      qn::ReportCurrentException(QStringLiteral("IClassFactory::CreateInstance"));
      return E_FAIL;
    }
  }
  HRESULT LockServer(bool lock) override {
    FServer.Lock(lock);
    return S_OK;
  }

private:
  // Private, so a factory can end only through Release.
  ~ClassFactory() = default;

  ComServer& FServer;
  // A copy, so the factory still works after RemoveClasses has emptied the server's list.
  ClassDecl FDecl;
  // Starts at one, the reference of the code that constructs the factory; GetClassObject gives it
  // up after its query.
  std::atomic<uint32_t> FRefs{1};
};

qn::TRegRoot rootOf(RegScope scope) {
  return scope == RegScope::PerUser ? qn::TRegRoot::CurrentUser : qn::TRegRoot::LocalMachine;
}

// Leaves the key open: registerClass relies on that for the values it adds with plain WriteString
// and WriteInteger calls. A key that cannot be opened throws, which updateClass turns into a
// failure of that one class.
void writeString(qn::TRegistry& reg, const QString& key, const QString& name, const QString& value) {
  if (!reg.OpenKey(QLatin1Char('\\') + key, true))
    throw qn::ERegistryException(QStringLiteral("Cannot create the key \"%1\"").arg(key));
  reg.WriteString(name, value);
}

void registerClass(const ClassDecl& decl, const RegistrationInfo& info, const QString& libraryPath,
                   RegScope scope) {
  const ClassKeys keys = KeysOf(decl);
  const QString clsid = decl.clsid.ToString();
  qn::TRegistry reg(rootOf(scope));
  writeString(reg, keys.progIdKey, {}, info.friendlyName);
  writeString(reg, keys.progIdKey + QStringLiteral("\\CLSID"), {}, clsid);
  writeString(reg, keys.clsidKey, {}, decl.automationClass);
  writeString(reg, keys.clsidKey + QStringLiteral("\\InprocServer32"), {}, libraryPath);
  // Goes into InprocServer32, the key opened just above, so it must stay ahead of the next
  // writeString.
  reg.WriteString(QStringLiteral("ThreadingModel"), QStringLiteral("Apartment"));
  writeString(reg, keys.clsidKey + QStringLiteral("\\ProgID"), {}, decl.progId);
  writeString(reg, keys.addinKey, QStringLiteral("FriendlyName"), info.friendlyName);
  reg.WriteString(QStringLiteral("Description"), info.description);
  reg.WriteInteger(QStringLiteral("LoadBehavior"), 3);
  reg.WriteInteger(QStringLiteral("CommandLineSafe"), 0);
}

// Works on one root only; entries of the same class in the other scope stay.
void unregisterClass(const ClassDecl& decl, RegScope scope) {
  const ClassKeys keys = KeysOf(decl);
  qn::TRegistry reg(rootOf(scope));
  for (const QString& key : {keys.progIdKey, keys.clsidKey, keys.addinKey})
    reg.DeleteKey(QLatin1Char('\\') + key);
}

}  // namespace

QString WordAddinsKey() { return QStringLiteral("Software\\Microsoft\\Office\\Word\\Addins"); }

ClassKeys KeysOf(const ClassDecl& decl) {
  return {kClasses + decl.progId, kClasses + QStringLiteral("CLSID\\") + decl.clsid.ToString(),
          WordAddinsKey() + QLatin1Char('\\') + decl.progId};
}

QString LibraryPathOf(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return {};
  return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

bool IniAsksPerUserRegistration(const QString& libraryPath) {
  // Only the last suffix is dropped: /opt/x/sample.tools.so is paired with
  // /opt/x/sample.tools.ini.
  const QFileInfo lib(libraryPath);
  const QString ini = lib.absolutePath() + QLatin1Char('/') + lib.completeBaseName() + QStringLiteral(".ini");
  if (!QFileInfo(ini).isFile()) return false;
  QSettings settings(ini, QSettings::IniFormat);
  // Sections and names of an INI file compare without regard to case.
  for (const QString& group : settings.childGroups()) {
    if (group.compare(QLatin1String("CONFIG"), Qt::CaseInsensitive) != 0) continue;
    settings.beginGroup(group);
    for (const QString& key : settings.childKeys())
      if (key.compare(QLatin1String("PRIVILEGES"), Qt::CaseInsensitive) == 0 &&
          settings.value(key).toString().trimmed().toUpper() == QLatin1String("USER"))
        return true;
    // Back to the top level, or the next beginGroup would nest inside this group.
    settings.endGroup();
  }
  return false;
}

HRESULT GuardedExport(const char* name, const std::function<HRESULT()>& body) noexcept {
  try {
    return body();
  } catch (...) {
    qn::ReportCurrentException(QString::fromLatin1(name));
    return E_FAIL;
  }
}

ComServer::ComServer(QString libraryPath) : FLibraryPath(std::move(libraryPath)) {}

void ComServer::AddClass(ClassDecl decl) {
  std::lock_guard<std::mutex> g(FLock);
  FClasses.push_back(std::move(decl));
}

void ComServer::RemoveClasses() {
  std::lock_guard<std::mutex> g(FLock);
  FClasses.clear();
}

bool ComServer::HasClasses() const {
  std::lock_guard<std::mutex> g(FLock);
  return !FClasses.empty();
}

// Callers loop over the copy with the mutex free. The create and registrationInfo callbacks may
// therefore call back into the server, which would deadlock on this non-recursive mutex if it were
// still held.
std::vector<ClassDecl> ComServer::classesCopy() const {
  std::lock_guard<std::mutex> g(FLock);
  return FClasses;
}

HRESULT ComServer::GetClassObject(const Guid& clsid, const Guid& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  for (const ClassDecl& decl : classesCopy()) {
    if (!(decl.clsid == clsid)) continue;
    auto* factory = new ClassFactory(*this, decl);
    // The factory goes from one reference to two on success, and Release leaves the caller's one.
    // With an unsupported iid the Release deletes it and the live count falls back.
    const HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ComServer::CanUnloadNow() const {
  return FLive.load() == 0 && FLocks.load() == 0 ? S_OK : S_FALSE;
}

void ComServer::ObjectCreated() { ++FLive; }
void ComServer::ObjectDestroyed() { --FLive; }

void ComServer::Lock(bool lock) {
  if (lock) ++FLocks;
  else if (FLocks.load() > 0) --FLocks;
}

bool ComServer::updateClass(const ClassDecl& decl, bool doRegister, RegScope scope,
                            const RegistrationInfo* known) const {
  try {
    if (doRegister) {
      // Reusing known info avoids a second registrationInfo call, which may create a module.
      const RegistrationInfo info = known ? *known : readInfo(decl);
      registerClass(decl, info, FLibraryPath, scope);
    } else {
      unregisterClass(decl, scope);
    }
    Trace::Add(QStringLiteral("%1 %2 %3")
                   .arg(doRegister ? QStringLiteral("regsvr") : QStringLiteral("unregsvr"), decl.progId,
                        scope == RegScope::PerUser ? QStringLiteral("HKCU") : QStringLiteral("HKLM")));
    return true;
  } catch (const std::exception& e) {
    qWarning().noquote() << QStringLiteral("%1 of %2 failed: %3")
                                .arg(doRegister ? QStringLiteral("Registration") : QStringLiteral("Unregistration"),
                                     decl.progId, QString::fromUtf8(e.what()));
  } catch (...) {
    qWarning().noquote() << "Registration of" << decl.progId << "failed";
  }
  return false;
}

RegistrationInfo ComServer::readInfo(const ClassDecl& decl) {
  // Without a callback the defaults apply: empty texts and registration for all users.
  return decl.registrationInfo ? decl.registrationInfo() : RegistrationInfo{};
}

bool ComServer::UpdateRegistryAll(bool doRegister, RegScope scope) {
  bool ok = true;
  // updateClass stands left of && so that it runs even when ok is already false; one failing class
  // does not keep the others from being processed.
  for (const ClassDecl& decl : classesCopy()) ok = updateClass(decl, doRegister, scope, nullptr) && ok;
  return ok;
}

HRESULT ComServer::StandardRegistration(bool doRegister) {
  bool ok = true;
  for (const ClassDecl& decl : classesCopy()) {
    std::optional<RegistrationInfo> info;
    try {
      info = readInfo(decl);
    } catch (...) {
      qn::ReportCurrentException(QStringLiteral("StandardRegistration"));
      ok = false;
      continue;
    }
    // Unregistering needs the info as well, because it names the root to delete from. A class
    // whose info cannot be read is therefore skipped and counted as failed.
    const RegScope scope = info->registerForAllUsers ? RegScope::AllUsers : RegScope::PerUser;
    ok = updateClass(decl, doRegister, scope, &*info) && ok;
  }
  return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT ComServer::RegisterAsConfigured(bool doRegister) {
  if (IniAsksPerUserRegistration(FLibraryPath)) {
    if (UpdateRegistryAll(doRegister, RegScope::PerUser)) return S_OK;
    // The fallback registers for all users: say so, an administrator may
    // not expect it.
    qWarning().noquote() << QStringLiteral("Per-user %1 of %2 failed; falling back to the standard %1")
                                .arg(doRegister ? QStringLiteral("registration") : QStringLiteral("unregistration"),
                                     FLibraryPath);
  }
  // Reached without an INI request or after at least one class failed per user. In both cases the
  // pass covers all classes again, each in its own scope.
  return StandardRegistration(doRegister);
}

}  // namespace com
