// The connection object a host gets for an add-in class: it owns one module
// and maps the host's five calls onto the module's declarations and handlers
// in a fixed order. It counts as a live object of its library's server from
// construction to its final Release.
#pragma once

#include "AddinModule.h"
#include "HostSite.h"
#include "ComServer.h"

#include <atomic>
#include <functional>
#include <memory>

namespace addin {

class ModuleObject final : public com::IAddinConnection, public ISiteListener {
public:
  ModuleObject(com::ComServer& server, const std::function<AddinModule*()>& make);

  com::HRESULT QueryInterface(const com::Guid& iid, void** out) override;
  uint32_t AddRef() override;
  uint32_t Release() override;

  com::HRESULT OnConnection(const com::ConnectionArgs& args) override;
  com::HRESULT OnAddInsUpdate() override;
  com::HRESULT OnStartupComplete() override;
  com::HRESULT OnBeginShutdown() override;
  com::HRESULT OnDisconnection(com::DisconnectMode mode) override;

  void WindowCreated(const word::WindowPtr& window) override;
  void WindowClosing(const word::WindowPtr& window) override;
  void WindowActivated(const word::WindowPtr& window) override;

  AddinModule* Module() const { return FModule.get(); }

private:
  ~ModuleObject();
  // Undoes what a connection installed, newest first.
  void undoConnection();

  com::ServerObjectLife FLife;
  std::atomic<uint32_t> FRefs{1};
  std::unique_ptr<AddinModule> FModule;
  bool FEventsConnected = false, FUiInstalled = false, FListening = false;
};

// What a library hands its server for one module class: the connection
// object's factory, and registration info read from a module created for
// the purpose and freed at once (so its creation handler runs and stops).
template <class TModule>
com::ClassDecl MakeClassDecl(com::ComServer& server, com::Guid clsid, QString progId, QString automationClass) {
  com::ClassDecl decl;
  decl.clsid = clsid;
  decl.progId = std::move(progId);
  decl.automationClass = std::move(automationClass);
  decl.create = [&server]() -> com::IUnknown* {
    return static_cast<com::IAddinConnection*>(new ModuleObject(server, [] { return new TModule; }));
  };
  decl.registrationInfo = [] {
    auto module = ModuleLife::Create([] { return new TModule; });
    com::RegistrationInfo info{module->AddInName, module->Description, module->RegisterForAllUsers};
    ModuleLife::Destroy(std::move(module));
    return info;
  };
  return decl;
}

}  // namespace addin
