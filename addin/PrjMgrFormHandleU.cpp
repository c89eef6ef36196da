/*
 * Adapts a TfrmPrjMgr to the handle the pane works with, turning exceptions from opening into an
 * error box and a false result. The form is held through a QPointer because its parent widget may
 * delete it first; from then on calls answer null, false or an empty string.
 */
#include "PrjMgrFormHandleU.h"

#include "PrjMgrForm.h"
#include "ProjectMainWindowIntfU.h"
#include "SysUtilsU.h"
#include "ZuMsgBoxU.h"

#include <QPointer>

namespace {

class TPrjMgrFormHandleImpl final : public TPrjMgrFormHandle {
public:
  TPrjMgrFormHandleImpl(QWidget* aParent, IProjectMainWindow* aMainWin)
      // The main window belongs to the window's registry entry; the form
      // only borrows it.
      : FForm(new TfrmPrjMgr(aParent, std::shared_ptr<IProjectMainWindow>(std::shared_ptr<void>(), aMainWin))) {}
  // Deleting null does nothing, so a form already destroyed with its parent is not deleted twice.
  ~TPrjMgrFormHandleImpl() override { delete FForm.data(); }

  IPrjMgrForm* Form() override { return FForm.data(); }
  QWidget* Widget() override { return FForm.data(); }
  bool OpenProject(const QString& aPrjFile, const QString& aPrjTempWorkingFile, bool aIsReopening) override {
    if (!FForm) return false;
    try {
      return FForm->OpenProject(aPrjFile, aPrjTempWorkingFile, aIsReopening);
    } catch (const Exception& e) {
      MsgBoxErr(e.Message());
    } catch (const std::exception& e) {
      // Other standard exceptions give their text as bytes, which are read here as UTF-8.
      MsgBoxErr(QString::fromUtf8(e.what()));
    }
    return false;
  }
  bool CheckIfCanCloseProject() override { return FForm && FForm->CheckIfCanCloseProject(); }
  IQnProjectObserver* ProjectObserver() override { return FForm ? FForm->GetProjectObserverInterface() : nullptr; }
  QString Caption() override { return FForm ? FForm->windowTitle() : QString(); }

private:
  QPointer<TfrmPrjMgr> FForm;
};

}  // namespace

std::unique_ptr<TPrjMgrFormHandle> MakePrjMgrFormHandle(QWidget* aParent, IProjectMainWindow* aMainWin) {
  return std::make_unique<TPrjMgrFormHandleImpl>(aParent, aMainWin);
}
