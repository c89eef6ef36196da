// A widget-free server library for the tests: one class whose connection
// object writes each call to the lifecycle trace. The environment variable
// QN_TEST_SERVER_FAIL makes an export misbehave: "register" returns a
// failure from DllRegisterServer, "throw" throws inside it.
#include "ComServer.h"
#include "SysUtilsU.h"
#include "Trace.h"

#include <atomic>

namespace {

// The tests ask for this class by comtest::kTestClsid, so the two values have to stay equal.
constexpr com::Guid kClsid{0x6B0D2C57, 0x1E43, 0x4F7A, {0x9C, 0x1B, 0x3A, 0x5E, 0x8D, 0x9F, 0x0C, 0x21}};

// Built on first use, which is the load step below, so it does not depend on the order of static
// initialization. The address of this very function lets the path lookup find this library and not
// the program that loaded it.
com::ComServer& Server() {
  static com::ComServer server(com::LibraryPathOf(reinterpret_cast<const void*>(&Server)));
  return server;
}

class Connection final : public com::IAddinConnection {
public:
  com::HRESULT QueryInterface(const com::Guid& iid, void** out) override {
    if (!out) return com::E_POINTER;
    *out = nullptr;
    if (!(iid == com::IID_IUnknown || iid == com::IID_IAddinConnection)) return com::E_NOINTERFACE;
    *out = static_cast<com::IAddinConnection*>(this);
    AddRef();
    return com::S_OK;
  }
  uint32_t AddRef() override { return ++FRefs; }
  // Keeps the count in a local, since the member may not be read once the object is deleted.
  uint32_t Release() override {
    const uint32_t left = --FRefs;
    if (left == 0) delete this;
    return left;
  }
  com::HRESULT OnConnection(const com::ConnectionArgs& args) override {
    return step(QStringLiteral("OnConnection %1 %2").arg(args.progId).arg(int(args.mode)));
  }
  com::HRESULT OnAddInsUpdate() override { return step(QStringLiteral("OnAddInsUpdate")); }
  com::HRESULT OnStartupComplete() override { return step(QStringLiteral("OnStartupComplete")); }
  com::HRESULT OnBeginShutdown() override { return step(QStringLiteral("OnBeginShutdown")); }
  com::HRESULT OnDisconnection(com::DisconnectMode mode) override {
    return step(QStringLiteral("OnDisconnection %1").arg(int(mode)));
  }

private:
  // Private, so the object can end only through Release.
  ~Connection() { com::Trace::Add(QStringLiteral("test:destroy")); }
  static com::HRESULT step(const QString& line) {
    com::Trace::Add(QStringLiteral("test:") + line);
    return com::S_OK;
  }

  // Ties the connection to the server's live count, which is why the library refuses to unload
  // while a connection is held.
  com::ServerObjectLife FLife{Server()};
  std::atomic<uint32_t> FRefs{1};
};

// Reads the variable at each call, so a test can set it after the library was loaded. The
// exception is not caught here: it passes on to the exported function, which turns it into E_FAIL
// and one report.
com::HRESULT Register(bool doRegister) {
  const QByteArray fail = qgetenv("QN_TEST_SERVER_FAIL");
  if (fail == "throw") throw EInvalidOperation(QStringLiteral("registration blew up"));
  if (fail == "register") return com::SELFREG_E_CLASS;
  return Server().RegisterAsConfigured(doRegister);
}
com::HRESULT RegisterServer() { return Register(true); }
com::HRESULT UnregisterServer() { return Register(false); }

// Runs inside dlopen, so the class is there before the loader can ask for a factory.
__attribute__((constructor)) void LoadLibrarySteps() {
  Server().AddClass({kClsid, QStringLiteral("QnTest.TestServer"), QStringLiteral("TTestServer"),
                     [] { return static_cast<com::IUnknown*>(static_cast<com::IAddinConnection*>(new Connection)); },
                     [] { return com::RegistrationInfo{QStringLiteral("TestServer"),
                                                       QStringLiteral("A server for the tests"), true}; }});
  com::Trace::Add(QStringLiteral("testlib:load"));
}

// Runs when the library is unloaded. The class entries hold functions from this library, so they
// are dropped while its code is still mapped.
__attribute__((destructor)) void UnloadLibrarySteps() {
  com::Trace::Add(QStringLiteral("testlib:unload"));
  Server().RemoveClasses();
}

}  // namespace

// The exports go through RegisterServer and UnregisterServer instead of straight to the server,
// which is how the failure switch takes effect.
QN_COM_SERVER_EXPORTS(Server, RegisterServer, UnregisterServer)
