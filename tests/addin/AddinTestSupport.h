// Helpers of the add-in tests: a recording host, a fixture that makes the
// global data module (and with it the application object) with scripted
// message boxes and a recording launcher, and the answer to the next file
// dialog.
#pragma once

#include "GlobalModule.h"
#include "NullHostApp.h"
#include "ImagesModuleU.h"
#include "ZuScriptedMsgBoxPresenterU.h"
#include "shell/Launcher.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace addintest {

// A host without Word that records the calls the application object makes.
class TRecordingHost : public qntest::TNullHostApp {
public:
  QStringList Calls;
  // The project GetProjectByProjectFileName answers for OpenFile.
  QString OpenFile;
  TQnProject* OpenProject = nullptr;
  bool OpenResult = true;

  bool ActivateOpenedProjectWorkingDoc(const QString& aPrjFile) override {
    Calls << QStringLiteral("ActivateOpenedProjectWorkingDoc ") + aPrjFile;
    return false;
  }
  bool OpenProjectFile(const QString& aPrjFile) override {
    Calls << QStringLiteral("OpenProjectFile ") + aPrjFile;
    return OpenResult;
  }
  TQnProject* GetProjectByProjectFileName(const QString& aPrjFile) override {
    return aPrjFile.compare(OpenFile, Qt::CaseInsensitive) == 0 ? OpenProject : nullptr;
  }
};

// Per test: a recording host, scripted message boxes, a recording launcher
// and clipboard, the image and global data modules (the latter makes the
// application object). Everything is put back and freed afterwards.
class AddinTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  std::shared_ptr<TRecordingHost> Host = std::make_shared<TRecordingHost>();
  std::shared_ptr<TScriptedMsgBoxPresenter> Boxes = std::make_shared<TScriptedMsgBoxPresenter>();
  std::shared_ptr<qn::TRecordingLauncher> Launcher = std::make_shared<qn::TRecordingLauncher>();
  std::unique_ptr<TdmImages> Images;
  std::unique_ptr<TdmGlobal> Global;

  // The texts of the boxes shown so far.
  QStringList BoxTexts() const;

private:
  IHostAppPtr FPrevHost;
  std::shared_ptr<IMsgBoxPresenter> FPrevBoxes;
  std::shared_ptr<qn::ILauncher> FPrevLauncher;
};

// The next modal file dialog gets aPath typed in and OK pressed (Cancel for
// an empty path), as a user would. Pressing OK again is left to the test.
void AnswerNextFileDialog(const QString& aPath);

}  // namespace addintest
