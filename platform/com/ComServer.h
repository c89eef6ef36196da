// The server side of an in-process library: its classes, the class factory,
// the count of live objects and locks that decides whether the library may be
// unloaded, and registration into the registry stand-in. QN_COM_SERVER_EXPORTS
// defines the four C exports a host and the registration tool look up.
#pragma once

#include "ComTypes.h"
#include "crash/CrashReporter.h"

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace com {

enum class RegScope { PerUser /* HKCU */, AllUsers /* HKLM */ };

struct RegistrationInfo {
  QString friendlyName, description;
  bool registerForAllUsers = true;
};

struct ClassDecl {
  Guid clsid;
  QString progId;
  QString automationClass;
  // A new connection object holding one reference for the caller; the object
  // reports its own life to the server (ServerObjectLife).
  std::function<IUnknown*()> create;
  // What the registration writes; the library may create a module to learn it.
  std::function<RegistrationInfo()> registrationInfo;
};

// The registry keys one class owns in a scope (under HKCU or HKLM).
struct ClassKeys {
  QString progIdKey;   // Software\Classes\<ProgID>
  QString clsidKey;    // Software\Classes\CLSID\{...}
  QString addinKey;    // Software\Microsoft\Office\Word\Addins\<ProgID>
};
ClassKeys KeysOf(const ClassDecl& decl);

// "Software\Microsoft\Office\Word\Addins": where Word looks for add-ins.
QString WordAddinsKey();

// The absolute path of the loaded image that contains `address` (a symbol of
// the library asking), or empty.
QString LibraryPathOf(const void* address);

// True when "<library without extension>.ini" beside the library has, in its
// section CONFIG, PRIVILEGES equal to USER in any case: the library is then
// registered for the current user only.
bool IniAsksPerUserRegistration(const QString& libraryPath);

class ComServer {
public:
  explicit ComServer(QString libraryPath);
  ComServer(const ComServer&) = delete;
  ComServer& operator=(const ComServer&) = delete;

  QString LibraryPath() const { return FLibraryPath; }

  void AddClass(ClassDecl decl);
  void RemoveClasses();
  bool HasClasses() const;

  // A class factory for a registered class; CLASS_E_CLASSNOTAVAILABLE for an
  // unknown one.
  HRESULT GetClassObject(const Guid& clsid, const Guid& iid, void** out);
  // S_OK when no object lives and no lock is held, S_FALSE otherwise.
  HRESULT CanUnloadNow() const;
  void ObjectCreated();
  void ObjectDestroyed();
  void Lock(bool lock);
  int LiveObjects() const { return FLive.load(); }
  int Locks() const { return FLocks.load(); }

  // Every class (un)registers in the scope; false on any failure (logged),
  // nothing thrown.
  bool UpdateRegistryAll(bool doRegister, RegScope scope);
  // Each class in the scope its registration info asks for; SELFREG_E_CLASS
  // when one fails.
  HRESULT StandardRegistration(bool doRegister);
  // For the current user alone when the library's INI file asks for it
  // (IniAsksPerUserRegistration) and that succeeds; otherwise, or when it
  // fails, the standard registration.
  HRESULT RegisterAsConfigured(bool doRegister);

private:
  std::vector<ClassDecl> classesCopy() const;
  static RegistrationInfo readInfo(const ClassDecl& decl);
  // known: the registration info when already read (nullptr: read it).
  bool updateClass(const ClassDecl& decl, bool doRegister, RegScope scope, const RegistrationInfo* known) const;

  QString FLibraryPath;
  mutable std::mutex FLock;
  std::vector<ClassDecl> FClasses;
  std::atomic<int> FLive{0};
  std::atomic<int> FLocks{0};
};

// Counts an object as live from its construction to its destruction: a
// member of each connection object a library hands out.
class ServerObjectLife {
public:
  explicit ServerObjectLife(ComServer& server) : FServer(server) { FServer.ObjectCreated(); }
  ~ServerObjectLife() { FServer.ObjectDestroyed(); }
  ServerObjectLife(const ServerObjectLife&) = delete;
  ServerObjectLife& operator=(const ServerObjectLife&) = delete;

private:
  ComServer& FServer;
};

// The body of one export: nothing unwinds into the caller; whatever is thrown
// is reported once and answered with E_FAIL.
HRESULT GuardedExport(const char* name, const std::function<HRESULT()>& body) noexcept;

}  // namespace com

// Defines the four extern "C" exports of one library, each noexcept:
// DllGetClassObject(const Guid*, const Guid*, void**), DllCanUnloadNow(),
// DllRegisterServer(), DllUnregisterServer(). serverAccessor() returns the
// library's ComServer&; registerFn() and unregisterFn() return an HRESULT.
#define QN_COM_SERVER_EXPORTS(serverAccessor, registerFn, unregisterFn)                           \
  extern "C" __attribute__((visibility("default"))) com::HRESULT DllGetClassObject(              \
      const com::Guid* clsid, const com::Guid* iid, void** out) noexcept {                        \
    return com::GuardedExport("DllGetClassObject", [&]() -> com::HRESULT {                       \
      if (!clsid || !iid || !out) return com::E_POINTER;                                          \
      return (serverAccessor)().GetClassObject(*clsid, *iid, out);                                \
    });                                                                                           \
  }                                                                                               \
  extern "C" __attribute__((visibility("default"))) com::HRESULT DllCanUnloadNow() noexcept {    \
    return com::GuardedExport("DllCanUnloadNow", [] { return (serverAccessor)().CanUnloadNow(); }); \
  }                                                                                               \
  extern "C" __attribute__((visibility("default"))) com::HRESULT DllRegisterServer() noexcept {  \
    return com::GuardedExport("DllRegisterServer", [] { return com::HRESULT(registerFn()); });     \
  }                                                                                               \
  extern "C" __attribute__((visibility("default"))) com::HRESULT DllUnregisterServer() noexcept { \
    return com::GuardedExport("DllUnregisterServer", [] { return com::HRESULT(unregisterFn()); }); \
  }
