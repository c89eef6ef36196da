// What the manager tests share: English texts from the language store, a
// scripted message-box presenter, an empty registry and no toasts at the
// start of each test; a window whose Word-running test and registry steps
// the test decides.
#pragma once

#include "AddinMgrManFormU.h"
#include "ZuScriptedMsgBoxPresenterU.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <optional>

namespace qntest {

inline const QString kProgId = QStringLiteral("Inkharbor.CoInkharbor");
inline const QString kAddinKey = QStringLiteral("Software\\Microsoft\\Office\\Word\\Addins\\Inkharbor.CoInkharbor");

// Whether "Word" runs, as the window under test sees it.
struct TFakeWord {
  bool Running = false;
  int Checks = 0;
  std::optional<QString> Error;  // the process list cannot be read
  bool BusyCursorAtLastCheck = false;
  bool IsRunning();
};

class TManagerTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // A fresh start inside one test (each row of a table): an empty registry,
  // no boxes shown, no toasts.
  void StartAfresh();

  // A window over the given steps (the real registry routines by default)
  // and FWord.
  std::unique_ptr<TfrmMain> MakeWindow(std::optional<TAddinRegistrySteps> aSteps = std::nullopt);

  // The boxes shown so far.
  QList<TScriptedMsgBox> Boxes() const { return FBoxes->Shown(); }
  // The texts of the toasts on the stack, oldest first; each must be a
  // success toast that closes itself after 5 s.
  static QStringList SuccessToasts();

  std::shared_ptr<TFakeWord> FWord = std::make_shared<TFakeWord>();

private:
  std::shared_ptr<TScriptedMsgBoxPresenter> FBoxes;
  std::shared_ptr<IMsgBoxPresenter> FPrevious;
};

}  // namespace qntest
