// Ending a Word that hangs without windows: a sleeping program under the
// host program's name stands for Word, a fake window query says what it
// shows, a scripted box answers.
#include "ZuMsWordUtils.h"

#include "ZuMsgBoxU.h"
#include "ZuNotificationWindow.h"
#include "ZuNotificationWindowHelper.h"
#include "ZuScriptedMsgBoxPresenterU.h"
#include "host/WordHostExeName.h"
#include "process/ProcessWindowQuery.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Sees only the processes it was told about; any other process (another
// developer's running host, say) is one it cannot see.
class TFakeWindows : public qn::IProcessWindowQuery {
public:
  std::map<qint64, int> Counts;
  int VisibleWindowCount(qint64 aPid) override {
    const auto it = Counts.find(aPid);
    return it == Counts.end() ? qn::kUnknownWindowCount : it->second;
  }
  int PostCloseToTopLevelWindows(qint64) override { return 0; }
};

struct HungWordTest : testing::Test {
  QTemporaryDir dir;
  QProcess word;
  std::shared_ptr<TFakeWindows> windows = std::make_shared<TFakeWindows>();
  std::shared_ptr<qn::IProcessWindowQuery> prevQuery;
  std::shared_ptr<TScriptedMsgBoxPresenter> boxes = std::make_shared<TScriptedMsgBoxPresenter>();
  std::shared_ptr<IMsgBoxPresenter> prevBoxes;

  void SetUp() override {
    const QString exe = dir.filePath(QLatin1String(host::kWordHostExeName));
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), exe));
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    word.start(exe, {QStringLiteral("600")});
    ASSERT_TRUE(word.waitForStarted(10000));
    prevQuery = qn::SetProcessWindowQuery(windows);
    prevBoxes = SetMsgBoxPresenter(boxes);
    TNotificationWindowHelper::Inst().CloseAllWindows(false);
  }
  void TearDown() override {
    qn::SetProcessWindowQuery(prevQuery);
    SetMsgBoxPresenter(prevBoxes);
    TNotificationWindowHelper::Inst().CloseAllWindows(false);
    if (word.state() != QProcess::NotRunning) {
      word.kill();
      word.waitForFinished(10000);
    }
  }
  QStringList Notices() {
    QStringList texts;
    for (TNotificationWindow* w : TNotificationWindowHelper::Inst().WindowStack().Windows())
      if (auto* toast = qobject_cast<TZuNotificationWindow*>(w); toast && !w->Closed()) {
        EXPECT_EQ(toast->CloseTimeout(), 5000);
        texts << toast->MsgLabel()->text();
      }
    return texts;
  }
};

TEST_F(HungWordTest, AWindowlessWordIsEndedAfterOk) {
  windows->Counts[word.processId()] = 0;
  boxes->Answer({IDOK});
  EXPECT_TRUE(TZuMsWordUtils::TryKillHangMsWordInstancesIfNeeded(true, true));
  ASSERT_TRUE(word.waitForFinished(10000));
  ASSERT_EQ(boxes->ShownCount(), 1);
  const TMsgBoxRequest box = boxes->Shown().front().Request;
  EXPECT_EQ(box.Options & MB_TYPEMASK, MB_OKCANCEL);
  EXPECT_EQ(box.Options & MB_ICONMASK, MB_ICONWARNING);
  EXPECT_TRUE(Notices().isEmpty());
}

TEST_F(HungWordTest, CancelKeepsIt) {
  windows->Counts[word.processId()] = 0;
  boxes->Answer({IDCANCEL});
  EXPECT_FALSE(TZuMsWordUtils::TryKillHangMsWordInstancesIfNeeded(true, true));
  EXPECT_EQ(word.state(), QProcess::Running);
}

TEST_F(HungWordTest, AWordWithAWindowStays) {
  windows->Counts[word.processId()] = 1;
  EXPECT_FALSE(TZuMsWordUtils::TryKillHangMsWordInstancesIfNeeded(false, true));
  EXPECT_EQ(word.state(), QProcess::Running);
  EXPECT_EQ(boxes->ShownCount(), 0);
  EXPECT_EQ(Notices(), QStringList({QStringLiteral("No hung Word instance was detected.")}));
}

// Nobody answers for the process: it may be a working Word with unsaved
// documents, so it is not taken for a hung one.
TEST_F(HungWordTest, AWordTheQueryCannotSeeStaysAndTheNoticeShows) {
  EXPECT_FALSE(TZuMsWordUtils::TryKillHangMsWordInstancesIfNeeded(true, true));
  EXPECT_EQ(word.state(), QProcess::Running);
  EXPECT_EQ(boxes->ShownCount(), 0);
  EXPECT_EQ(Notices().size(), 1);
  // Asked to stay quiet, it does.
  TNotificationWindowHelper::Inst().CloseAllWindows(false);
  EXPECT_FALSE(TZuMsWordUtils::TryKillHangMsWordInstancesIfNeeded(true, false));
  EXPECT_TRUE(Notices().isEmpty());
}

}  // namespace
