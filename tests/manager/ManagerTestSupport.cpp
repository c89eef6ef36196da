/*
 * Prepares the surroundings the manager tests share and puts them back afterwards. SetUp remembers
 * the current message-box presenter and StartAfresh installs a scripted one, clears toasts and
 * registry, and resets the fake Word. Because a table test may call StartAfresh many times, the
 * old presenter is saved only once, in SetUp.
 */
#include "ManagerTestSupport.h"

#include "RegistryFile.h"
#include "SysUtilsU.h"
#include "ZuLangUtilsDkLangProviderU.h"
#include "ZuNotificationWindow.h"
#include "ZuNotificationWindowHelper.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>

namespace qntest {

bool TFakeWord::IsRunning() {
  ++Checks;
  const QCursor* cursor = QGuiApplication::overrideCursor();
  BusyCursorAtLastCheck = cursor && cursor->shape() == Qt::WaitCursor;
  // Thrown after the counter and the cursor are recorded, so a failed check can be inspected too.
  if (Error) throw EOSError(*Error);
  return Running;
}

void TManagerTest::SetUp() {
  InstallDkLangLocalizedTextProvider();
  FPrevious = GetMsgBoxPresenter();
  StartAfresh();
}

void TManagerTest::StartAfresh() {
  FBoxes = std::make_shared<TScriptedMsgBoxPresenter>();
  SetMsgBoxPresenter(FBoxes);
  TNotificationWindowHelper::Inst().CloseAllWindows(false);
  ClearRegistry();
  *FWord = TFakeWord{};
}

void TManagerTest::TearDown() {
  TNotificationWindowHelper::Inst().CloseAllWindows(false);
  SetMsgBoxPresenter(FPrevious);
  ClearRegistry();
}

std::unique_ptr<TfrmMain> TManagerTest::MakeWindow(std::optional<TAddinRegistrySteps> aSteps) {
  // The window's callback shares ownership of the fake, so it sees changes a test makes after the
  // window exists.
  auto word = FWord;
  auto sw = std::make_unique<TAddinSwitch>(kProgId, aSteps ? *aSteps : WordAddinRegistrySteps(),
                                           [word] { return word->IsRunning(); });
  return std::make_unique<TfrmMain>(std::move(sw));
}

QStringList TManagerTest::SuccessToasts() {
  QStringList texts;
  for (TNotificationWindow* w : TNotificationWindowHelper::Inst().WindowStack().Windows()) {
    auto* toast = qobject_cast<TZuNotificationWindow*>(w);
    if (!toast) {
      ADD_FAILURE() << "a notification of another kind";
      continue;
    }
    EXPECT_EQ(toast->MsgLabel()->palette().color(QPalette::Window),
              TZuNotificationWindow::NotificationColor(ntSuccess));
    EXPECT_EQ(toast->CloseTimeout(), 5000);
    texts << toast->MsgLabel()->text();
  }
  return texts;
}

}  // namespace qntest
