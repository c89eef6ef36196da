// The add-in module connected over RecordingSite: recording fakes under the
// three pane class names (a project manager pane whose form a test fills),
// recorded crash reports, keep-awake requests, launcher calls and message
// boxes, and a fresh registry.
#pragma once

#include "AdxPaneInstanceMgrU.h"
#include "ComServer.h"
#include "Inkharbor_IMPL.h"
#include "ModuleObject.h"
#include "PrjMgrPaneIntfU.h"
#include "ProjectMainWindowIntfU.h"
#include "QnProjectU.h"
#include "RecordingSite.h"
#include "TaskPane.h"
#include "WordApi.h"
#include "ZuScriptedMsgBoxPresenterU.h"
#include "crash/CrashReporter.h"
#include "process/ExecutionState.h"
#include "shell/Launcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace addintest {

class TFakePrjMgrForm : public IPrjMgrForm {
public:
  TQnProject* Project = nullptr;
  int TreeFocused = 0, Saved = 0;
  QWidget* Widget = nullptr;
  TQnProject* GetProject() override { return Project; }
  QWidget* AsWidget() override { return Widget; }
  void ShowProjectBackupForm(QWidget*, bool, const QString&) override {}
  void SetSearchBoxText(const QString&, bool, bool) override {}
  void FocusSearchBox() override {}
  QString GetSearchString() override { return {}; }
  void FocusPrjMgrTreeView() override { ++TreeFocused; }
  void SaveProject() override { ++Saved; }
  void HandlePaneEnter() override {}
  void HandlePaneExit() override {}
};

class TFakePrjMgrPane : public addin::TaskPane, public IPrjMgrPane {
  Q_OBJECT
public:
  IPrjMgrForm* Form = nullptr;
  IPrjMgrForm* GetPrjMgrForm() override { return Form; }
  bool GetIsInFrontWindow() override { return false; }
  void ShowWelcomeForm(bool, bool) override {}
  void SetPaneTitle(const QString& aTitle) override { SetCaption(aTitle); }
  int Closes = 0;
  bool CloseProject(ITabStripForm*) override {
    ++Closes;
    return false;
  }
  bool HasOpenProject() override { return Form && Form->GetProject(); }
};

class TFakeTabsPane : public addin::TaskPane, public ITabsPane {
  Q_OBJECT
public:
  ITabStripForm* GetTabsForm() override { return nullptr; }
  QObject* GetTabsFormObject() override { return nullptr; }
};

class InkharborTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A new connection object: the module is made and its creation handler ran.
  void Create();
  com::HRESULT Connect(const QString& version = QStringLiteral("16.0"));
  void Disconnect();
  // Releases the connection object: the module is destroyed.
  void Release();
  TAddInModule& Module() const { return *static_cast<TAddInModule*>(connection->Module()); }
  // The project manager pane the framework made for the document's window.
  TFakePrjMgrPane* PrjMgrPaneOf(const word::DocumentPtr& aDoc) const;
  // The document's project manager pane gets a form showing a project of
  // that file; the project.
  TQnProject* ShowProjectIn(const word::DocumentPtr& aDoc, const QString& aPrjFile);
  // A blank document written to the path (Word's default template).
  void WriteBlankDocument(const QString& aPath);
  // A Word document file in the folder, written by a Word of its own so
  // that the connected one hears nothing of it; its path.
  static QString WriteDocFileIn(const QString& aFolder, const QString& aName);

  word::ApplicationPtr app;
  std::unique_ptr<addin::RecordingSite> site;
  com::ComServer server{QStringLiteral("/nonexistent/Inkharbor64.so")};
  addin::ModuleObject* connection = nullptr;
  std::vector<qn::TCrashReport> reports;
  std::shared_ptr<qn::TRecordedExecutionState> execState = std::make_shared<qn::TRecordedExecutionState>();
  std::shared_ptr<qn::TRecordingLauncher> launcher = std::make_shared<qn::TRecordingLauncher>();
  std::shared_ptr<TScriptedMsgBoxPresenter> boxes = std::make_shared<TScriptedMsgBoxPresenter>();

private:
  qn::TCrashHandler FPrevHandler;
  std::shared_ptr<qn::IExecutionStateService> FPrevExec;
  std::shared_ptr<qn::ILauncher> FPrevLauncher;
  std::shared_ptr<IMsgBoxPresenter> FPrevBoxes;
  int FTag = 0;
  std::vector<std::unique_ptr<TFakePrjMgrForm>> FForms;
  std::vector<std::unique_ptr<TQnProject>> FProjects;
};

}  // namespace addintest
