// The revision name and remarks dialog offscreen: names come back trimmed,
// short and empty names are accepted, names with characters no file name
// may hold are refused while the dialog stays open, and Cancel leaves the
// caller's texts alone.
#include "BackupRemarksFormU.h"
#include "UiTestHelpers.h"
#include "ZuScriptedMsgBoxPresenterU.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Types names and remarks into the modal revision dialog and compares what the caller gets back.
// SetUp puts a scripted message box presenter in place and keeps the former one, which TearDown
// restores so that later tests do not inherit the script. Show registers its callback and then
// opens the dialog, so a callback has to end with OK, Cancel or Esc or the call would not return.
class BackupRemarksTest : public ::testing::Test {
protected:
  void SetUp() override { FPrevious = SetMsgBoxPresenter(Boxes); }
  void TearDown() override { SetMsgBoxPresenter(FPrevious); }

  bool Show(QString& aName, QString& aRemarks, std::function<void(TfrmBackupRemarks*)> aAct) {
    qntest::WhenModalOf<TfrmBackupRemarks>(std::move(aAct));
    return ShowBackupRemarksDialog(nullptr, aName, aRemarks);
  }

  std::shared_ptr<TScriptedMsgBoxPresenter> Boxes = std::make_shared<TScriptedMsgBoxPresenter>();

private:
  std::shared_ptr<IMsgBoxPresenter> FPrevious;
};

TEST_F(BackupRemarksTest, OkGivesBothTextsBackWithTheNameTrimmed) {
  struct Case {
    const char* typed;
    const char* taken;
  } cases[] = {
      {"  Before the edit \t", "Before the edit"},
      {"v2", "v2"},
      {"", ""},
      {"   ", ""},
      {"Chapter 3 - draft (final)", "Chapter 3 - draft (final)"},
  };
  for (const Case& c : cases) {
    // Fresh preset texts for each case, so that an empty result can only come from what was typed
    // and not from a name left over.
    QString name = QStringLiteral("default name");
    QString remarks = QStringLiteral("first line\nsecond line");
    EXPECT_TRUE(Show(name, remarks, [&](TfrmBackupRemarks* dlg) {
      EXPECT_EQ(dlg->edtName->text(), "default name");
      EXPECT_EQ(dlg->memRemarks->toPlainText(), "first line\nsecond line");
      EXPECT_EQ(dlg->focusWidget(), dlg->edtName) << "the name is focused first";
      dlg->edtName->setText(QString::fromUtf8(c.typed));
      dlg->memRemarks->setPlainText(QStringLiteral("changed"));
      dlg->btnOK->click();
    })) << c.typed;
    EXPECT_EQ(name, QString::fromUtf8(c.taken)) << c.typed;
    EXPECT_EQ(remarks, "changed");
  }
  EXPECT_EQ(Boxes->ShownCount(), 0);
}

TEST_F(BackupRemarksTest, ANameWithAnInvalidCharacterIsRefusedAndTheDialogStays) {
  // Each name holds a forbidden character inside or around other text. The tab stands in the
  // middle, where trimming cannot remove it.
  const char* bad[] = {"a:b", "a/b", "a\\b", "why?", "x*", "<x>", "a|b", "\"q\"", "tab\there"};
  for (const char* typed : bad) {
    QString name = QStringLiteral("old");
    QString remarks = QStringLiteral("old remarks");
    bool stayed = false;
    // The presenter lives through the whole loop and its count keeps growing, so each round
    // compares with the count at its start.
    const int before = Boxes->ShownCount();
    EXPECT_FALSE(Show(name, remarks, [&](TfrmBackupRemarks* dlg) {
      // The blanks around the name show that trimming comes before the check: "  a:b " is refused,
      // but the box then holds "a:b".
      dlg->edtName->setText(QStringLiteral("  ") + QString::fromUtf8(typed) + QStringLiteral(" "));
      dlg->btnOK->click();
      stayed = dlg->isVisible();
      EXPECT_EQ(dlg->edtName->text(), QString::fromUtf8(typed)) << "written back trimmed";
      EXPECT_EQ(dlg->focusWidget(), dlg->edtName);
      // A refused OK leaves the dialog open, so the callback still has to close it, and that is
      // why Show returns false.
      dlg->btnCancel->click();
    })) << typed;
    EXPECT_TRUE(stayed) << typed;
    ASSERT_EQ(Boxes->ShownCount(), before + 1) << typed;
    EXPECT_EQ(Boxes->Shown().last().Request.Message, "Revision name contains invalid characters \\/*?<>:|\"");
    EXPECT_EQ(name, "old") << "Cancel keeps the caller's texts";
    EXPECT_EQ(remarks, "old remarks");
  }
}

TEST_F(BackupRemarksTest, EscCancels) {
  QString name = QStringLiteral("kept");
  QString remarks;
  EXPECT_FALSE(Show(name, remarks, [](TfrmBackupRemarks* dlg) {
    dlg->edtName->setText(QStringLiteral("other"));
    // The name was changed just before, so "kept" below proves that Esc drops the edit.
    qntest::PressKey(dlg, Qt::Key_Escape);
  }));
  EXPECT_EQ(name, "kept");
}

}  // namespace
