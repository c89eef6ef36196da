// The test add-in as a library a host loads: its server, its load and
// unload steps (which register and remove its pane classes) and the four
// exports.
#include "ComServer.h"
#include "ModuleObject.h"
#include "PaneClassRegistry.h"
#include "TestAddinModule.h"
#include "Trace.h"

namespace {

constexpr com::Guid kClsid{0x3F1C7A52, 0x9D4E, 0x4B61, {0xA8, 0x07, 0x5C, 0x2E, 0x91, 0x6B, 0x3D, 0x74}};

com::ComServer& Server() {
  static com::ComServer server(com::LibraryPathOf(reinterpret_cast<const void*>(&Server)));
  return server;
}

const void* LibraryTag() { return reinterpret_cast<const void*>(&Server); }

com::HRESULT RegisterServer() { return Server().RegisterAsConfigured(true); }
com::HRESULT UnregisterServer() { return Server().RegisterAsConfigured(false); }

__attribute__((constructor)) void LoadLibrarySteps() {
  Server().AddClass(addin::MakeClassDecl<testaddin::TestAddinModule>(Server(), kClsid, QStringLiteral("QnTest.TestAddin"),
                                                                     QStringLiteral("TTestAddin")));
  testaddin::RegisterPaneClasses(LibraryTag());
  com::Trace::Add(QStringLiteral("testaddin:load"));
}

__attribute__((destructor)) void UnloadLibrarySteps() {
  com::Trace::Add(QStringLiteral("testaddin:unload"));
  addin::PaneClassRegistry::UnregisterAll(LibraryTag());
  Server().RemoveClasses();
}

}  // namespace

QN_COM_SERVER_EXPORTS(Server, RegisterServer, UnregisterServer)
