// The base of an add-in module: what the add-in declares in its constructor
// (name, ribbon tab, command-bar popup, shortcuts, pane kinds, Word events),
// what it can ask at run time (Word, the host site, the host's version) and
// the handlers the connection sequence calls. ModuleObject drives it.
#pragma once

#include "Control.h"
#include "ErrorFunnel.h"
#include "KeyboardShortcut.h"
#include "TaskPaneManager.h"
#include "WordAppEvents.h"
#include "WordFwd.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

namespace addin {

class IHostSite;
class ModuleObject;

class AddinModule : public QObject, public IErrorFunnel {
  Q_OBJECT
public:
  AddinModule();
  ~AddinModule() override;

  // Set in the derived constructor.
  QString AddInName, Description;
  bool RegisterForAllUsers = true;
  bool HandleShortcuts = true;

  // Declarations, made in the derived constructor.
  RibbonTab& AddRibbonTab(const QString& id, const QString& caption);
  CommandBarPopup& AddCommandBarPopup(const QString& barName, const QString& tag, const QString& caption,
                                      QVector<int> placeAfterOfficeIds);
  KeyboardShortcut& AddShortcut(const QString& keys, std::function<void()> handler);
  void SetImageProvider(std::function<QIcon(const QString& imageList, int index)> provider);
  WordAppEvents& WordEvents() { return FEvents; }
  TaskPaneManager& TaskPanes() { return *FPanes; }

  RibbonTab* Ribbon() const { return FRibbon; }
  CommandBarPopup* Menu() const { return FMenu; }
  const AddinUi& Ui() const { return FUi; }

  // Run time.
  word::ApplicationPtr WordApp() const { return FApp; }
  int HostMajorVersion() const { return FHostMajorVersion; }
  IHostSite* Site() const { return FSite; }
  QString ProgId() const { return FProgId; }

  // Runs f; what it throws goes to OnError and, unhandled, to the crash
  // reporter. Nothing is rethrown.
  template <class F>
  bool Guard(const char* where, F&& f) noexcept {
    return GuardWith(this, QString::fromLatin1(where), std::forward<F>(f));
  }
  void RaiseError(const std::exception& e, const QString& where) noexcept override;

protected:
  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  virtual void OnAddInInitialize() {}
  virtual void OnAddInStartupComplete() {}
  virtual void OnAddInBeginShutdown() {}
  virtual void OnAddInFinalize() {}
  virtual void OnError(const std::exception& e, bool& handled) {
    (void)e;
    (void)handled;
  }

private:
  friend class ModuleObject;
  friend struct ModuleLife;

  WordAppEvents FEvents;
  std::unique_ptr<TaskPaneManager> FPanes;
  RibbonTab* FRibbon = nullptr;
  CommandBarPopup* FMenu = nullptr;
  std::vector<std::unique_ptr<KeyboardShortcut>> FShortcuts;
  AddinUi FUi;

  word::ApplicationPtr FApp;
  IHostSite* FSite = nullptr;
  QString FProgId;
  int FHostMajorVersion = 0;
};

// Creates a module and runs its creation handler; the matching Destroy runs
// OnDestroy and frees it. Registration and ModuleObject both go through it.
struct ModuleLife {
  static std::unique_ptr<AddinModule> Create(const std::function<AddinModule*()>& make);
  static void Destroy(std::unique_ptr<AddinModule> module);
};

}  // namespace addin
