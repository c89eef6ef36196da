// How the project manager pane makes its form; the form's unit installs the
// real maker, tests install fakes.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class IPrjMgrForm;
class IProjectMainWindow;
class IQnProjectObserver;

struct TPrjMgrFormHandle {
  virtual ~TPrjMgrFormHandle() = default;
  // The form's interface (addin/PrjMgrPaneIntfU.h).
  virtual IPrjMgrForm* Form() = 0;
  // Put into the pane and shown.
  virtual QWidget* Widget() = 0;
  // Opens the project: true when open. Errors are shown by the form itself
  // (its message boxes); the pane only learns the outcome.
  virtual bool OpenProject(const QString& aPrjFile, const QString& aPrjTempWorkingFile, bool aIsReopening) = 0;
  virtual bool CheckIfCanCloseProject() = 0;
  // The form as observer (caller and project manager of CloseProject).
  virtual IQnProjectObserver* ProjectObserver() = 0;
  virtual QString Caption() = 0;
};

using TPrjMgrFormMaker =
    std::function<std::unique_ptr<TPrjMgrFormHandle>(QWidget* aParent, IProjectMainWindow* aMainWin)>;

// Installs the maker and returns the previous one.
TPrjMgrFormMaker SetPrjMgrFormMaker(TPrjMgrFormMaker aMaker);
// The installed maker; empty while none is installed.
TPrjMgrFormMaker PrjMgrFormMaker();
