// TPanPrjMgr: the left pane of every Word window, where a project comes to
// life. It polls (250 ms) until its window, document and sibling panes are
// ready, shows itself only for a project's working document, makes the
// project manager form inside itself (through the installed form maker)
// and has it open the project; it also closes the project.
//
// A load that fails for good (the project file is missing, or the form could
// not open it) is reported once and stops the polling for that document
// until the next open, activate or show event; states that are merely not
// ready yet keep polling.
//
// Main thread only.
#pragma once

#include "PrjMgrFormFactoryU.h"
#include "PrjMgrPaneIntfU.h"
#include "ProjectWindowPaneU.h"
#include "QnProjectObserverU.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace addin {
class WindowTimer;
}

class TPanPrjMgr : public TProjectWindowPane, public IPrjMgrPane, public TQnIgnoringProjectObserver {
  Q_OBJECT
public:
  static constexpr int cCreateFormIntervalMs = 250;

  TPanPrjMgr();
  ~TPanPrjMgr() override;

  // ------------------------------------------------------------ IPrjMgrPane
  IPrjMgrForm* GetPrjMgrForm() override;
  bool GetIsInFrontWindow() override;
  void ShowWelcomeForm(bool aUpdateUi, bool aUpdateRecentProjects) override;
  void SetPaneTitle(const QString& aTitle) override;
  bool CloseProject(ITabStripForm* aTabsForm) override;
  bool HasOpenProject() override;

  // The Word window the pane sits in, found once while its region is normal.
  QWidget* WordMainWindow();

  // The form made by the maker, or nil.
  TPrjMgrFormHandle* FormHandle() const { return FForm.get(); }
  // The loading log's text (its steps also go to the debug log, not to the
  // pane); empty once the loading panel is gone.
  QString LoadingLog() const;
  // What the loading panel says: that the project is loading, or the step
  // that stopped it.
  QString LoadingStatus() const;
  bool HasLoadingPanel() const { return FLoadingPanel != nullptr; }
  bool TimerEnabled() const;
  // "Copy project loading logs".
  void CopyLoadingLogs();

protected:
  void OnCreate() override;
  void OnADXAfterShow() override;
  void OnClose() override;
  void OnDestroy() override;
  bool WindowMessage(uint32_t aMsg, intptr_t aWParam, const addin::MessageArg& aLParam) override;
  void WordDocumentEvent(TWordDocEvent aEvent) override;
  void HidePaneRegion() override;

private:
  enum class TLoadResult { Loaded, NotLoaded, Failed };

  void timerCreatePrjMgrFormTimer();
  bool IsReadyToLoadProject();
  TLoadResult LoadProject();
  TLoadResult EnsurePrjMgrForm();
  void log(const QString& aLine);
  void tell(const QString& aLine);
  void freeLoadingPanel();
  void freeForm();

  QVBoxLayout* FLayout = nullptr;
  QWidget* FLoadingPanel = nullptr;
  QLabel* lblPrjLoadingStatus = nullptr;
  QStringList FLoadingLog;
  addin::WindowTimer* timerCreatePrjMgrForm = nullptr;
  std::unique_ptr<TPrjMgrFormHandle> FForm;
  QPointer<QWidget> FWordMainWindow;
  int FClosingDepth = 0;
  bool FSelfShowPending = false;  // the after-show of the pane's own showing  // inside CloseProject: the form is freed later
};
