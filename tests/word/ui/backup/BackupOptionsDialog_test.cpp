// The backup options frame and dialog offscreen over a real project file:
// the proposed archive, the ".zip" rule when the box loses focus and after
// browsing, the automatic-backup box and its hint, OK storing both options
// (read back with SQL), Cancel and Esc storing nothing, and a refused path.
#include "BackupOptionsFormU.h"
#include "BackupOptionsFrameU.h"
#include "ModalResults.h"
#include "OperatorTestSupport.h"
#include "UiTestHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Drives the backup options dialog and its frame through their real widgets, over the project that
// OpenProject sets up. A test gives Show a callback, which is registered before the modal call,
// works on the dialog while it is up and has to close it. Afterwards the returned bool, the
// caller's target string and the rows of ProjectOptions are compared. The two name tests need no
// project, since they call static functions only, and two others build the frame alone to check
// its edit box and browse button without the dialog.
class BackupOptionsTest : public optest::OperatorTest {
protected:
  void SetUp() override {
    OperatorTest::SetUp();
    OpenProject();
  }

  // Shows the dialog for the project; aAct works on it while it is up and
  // must end it.
  bool Show(QString& aTarget, std::function<void(TfrmBackupOptions*)> aAct) {
    // Registered first, because the next call does not return until the dialog is closed. The
    // callback may capture a test's locals by reference for the same reason.
    qntest::WhenModalOf<TfrmBackupOptions>(std::move(aAct));
    return ShowBackupOptionsDialog(nullptr, Prj.get(), aTarget);
  }
  QString Stored(const char* aKey) const {
    // Read from the project file with SQL rather than through the project's own option methods, so
    // a value has to be in the database to be found.
    return optest::QueryText(File, QStringLiteral("select OptionValue from ProjectOptions where OptionKey=?"),
                             {QString::fromLatin1(aKey)});
  }
  qint64 StoredBackupOptions() const {
    // Counts by prefix, so one query covers both bak.target and bak.auto; zero means that neither
    // was written.
    return optest::QueryInt(File, QStringLiteral("select count(*) from ProjectOptions where OptionKey like 'bak.%'"));
  }
  static void LoseFocus(QLineEdit* aEdit) {
    // The event is sent straight to the box and handled before sendEvent returns. The test can
    // read the corrected text on its next line, without moving the real focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(aEdit, &out);
  }
};

// The path is cut at the last dot of the file name: "My.Novel.qnprj" becomes "My.Novel" and then
// "My.Novel - backup.zip". Folders that contain ".zip" must come through unchanged, and a name
// without an extension just gets the ending added.
TEST(BackupOptionsNames, TheProposalReplacesOnlyTheProjectFilesExtension) {
  struct Case {
    const char* prj;
    const char* proposal;
  } cases[] = {
      {"/books/Novel.qnprj", "/books/Novel - backup.zip"},
      {"/books/old.zip/Novel.qnprj", "/books/old.zip/Novel - backup.zip"},
      {"/books.zip files/My.Novel.qnprj", "/books.zip files/My.Novel - backup.zip"},
      {"/books/Novel", "/books/Novel - backup.zip"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TfrmBackupOptions::ProposedTarget(QString::fromUtf8(c.prj)), QString::fromUtf8(c.proposal)) << c.prj;
}

// Only the last extension is exchanged, so "novel.tar.gz" keeps its ".tar". The dot that starts
// ".novel" belongs to the name, which therefore gains ".zip" instead of being replaced by it. A
// dot in a folder name does not count as an extension, and ".ZIP" passes as it is.
TEST(BackupOptionsNames, AnArchiveNameEndsInZip) {
  struct Case {
    const char* typed;
    const char* taken;
  } cases[] = {
      {"/backups/novel.zip", "/backups/novel.zip"},
      {"/backups/novel.ZIP", "/backups/novel.ZIP"},
      {"/backups/novel.bak", "/backups/novel.zip"},
      {"/backups/novel", "/backups/novel.zip"},
      {"/backups/old.zip/novel", "/backups/old.zip/novel.zip"},
      {"/backups/novel.tar.gz", "/backups/novel.tar.zip"},
      {"/backups/.novel", "/backups/.novel.zip"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TfraBackupOptions::WithZipExt(QString::fromUtf8(c.typed)), QString::fromUtf8(c.taken)) << c.typed;
}

TEST_F(BackupOptionsTest, AProjectWithoutOptionsProposesAnArchiveBesideItWithAutomaticBackupOn) {
  // A non-empty start value, so that an untouched string can be told from one that was cleared on
  // Cancel.
  QString target = QStringLiteral("kept");
  EXPECT_FALSE(Show(target, [&](TfrmBackupOptions* dlg) {
    TfraBackupOptions* f = dlg->fraBackupOptions;
    EXPECT_EQ(dlg->windowTitle(), "Backup Options");
    EXPECT_EQ(f->edtTarget->text(), Dir.filePath(QStringLiteral("Book - backup.zip")));
    EXPECT_TRUE(f->chkAutoBackup->isChecked());
    // isVisible is true only while the parents are shown as well, so the hint has to be checked
    // inside the callback, before the dialog closes.
    EXPECT_TRUE(f->lblAutoBakHint->isVisible());
    EXPECT_TRUE(dlg->btnOK->font().bold());
    f->chkAutoBackup->setChecked(false);
    EXPECT_FALSE(f->lblAutoBakHint->isVisible());
    f->chkAutoBackup->setChecked(true);
    EXPECT_TRUE(f->lblAutoBakHint->isVisible());
    dlg->btnCancel->click();
  }));
  EXPECT_EQ(target, "kept");
  EXPECT_EQ(StoredBackupOptions(), 0) << "Cancel stores nothing";
}

TEST_F(BackupOptionsTest, AProjectInAFolderNamedZipGetsOnlyItsExtensionReplaced) {
  const QString inZipFolder = Dir.filePath(QStringLiteral("old.zip/Novel.qnprj"));
  // The test makes no "old.zip" folder; the project only carries the path, and the proposal has to
  // follow from that text.
  Prj->SetFileName(inZipFolder);
  QString target;
  EXPECT_FALSE(Show(target, [&](TfrmBackupOptions* dlg) {
    EXPECT_EQ(dlg->fraBackupOptions->edtTarget->text(), Dir.filePath(QStringLiteral("old.zip/Novel - backup.zip")));
    qntest::PressKey(dlg, Qt::Key_Escape);
  }));
  EXPECT_EQ(StoredBackupOptions(), 0) << "Esc cancels";
}

TEST_F(BackupOptionsTest, StoredOptionsAreShownAndOkStoresTheChangedOnes) {
  // Both values differ from what a project without options would show, above all the automatic
  // backup, which is otherwise on. The dialog can therefore pass only by reading them.
  ASSERT_TRUE(Db->SaveProjectStrOption(QStringLiteral("bak.target"), Dir.filePath(QStringLiteral("a.zip"))));
  ASSERT_TRUE(Db->SaveProjectBoolOption(QStringLiteral("bak.auto"), false));
  const QString wanted = Dir.filePath(QStringLiteral("b.zip"));
  QString target;
  EXPECT_TRUE(Show(target, [&](TfrmBackupOptions* dlg) {
    TfraBackupOptions* f = dlg->fraBackupOptions;
    EXPECT_EQ(f->edtTarget->text(), Dir.filePath(QStringLiteral("a.zip")));
    EXPECT_FALSE(f->chkAutoBackup->isChecked());
    EXPECT_FALSE(f->lblAutoBakHint->isVisible());
    f->edtTarget->setText(Dir.filePath(QStringLiteral("b.bak")));
    // setText does not move the focus, so the ".zip" rule is triggered by hand here: "b.bak" turns
    // into "b.zip" before OK is pressed.
    LoseFocus(f->edtTarget);
    EXPECT_EQ(f->edtTarget->text(), wanted);
    f->chkAutoBackup->setChecked(true);
    dlg->btnOK->click();
  }));
  EXPECT_EQ(target, wanted);
  EXPECT_EQ(Stored("bak.target"), wanted);
  EXPECT_EQ(Stored("bak.auto"), "1");
  EXPECT_EQ(MsgBoxes->ShownCount(), 0);
}

TEST_F(BackupOptionsTest, OkWithTheProposalStoresItAndTheCheckedBox) {
  QString target;
  // Nothing is edited, yet OK has to write the proposal and the checked box, so that both become
  // stored options instead of mere defaults.
  EXPECT_TRUE(Show(target, [](TfrmBackupOptions* dlg) { dlg->btnOK->click(); }));
  EXPECT_EQ(target, Dir.filePath(QStringLiteral("Book - backup.zip")));
  EXPECT_EQ(Stored("bak.target"), target);
  EXPECT_EQ(Stored("bak.auto"), "1");
}

TEST_F(BackupOptionsTest, AZipNameInCapitalsIsKeptWhenTheBoxLosesFocus) {
  TfraBackupOptions frame;
  const QString typed = QStringLiteral("/backups/novel.ZIP");
  frame.edtTarget->setText(typed);
  LoseFocus(frame.edtTarget);
  EXPECT_EQ(frame.edtTarget->text(), typed);
  frame.edtTarget->clear();
  // An empty box is exempt from the rule; otherwise leaving it would produce a file named just
  // ".zip".
  LoseFocus(frame.edtTarget);
  EXPECT_EQ(frame.edtTarget->text(), QString()) << "an empty box stays empty";
}

TEST_F(BackupOptionsTest, ABrowsedNameGetsZipToo) {
  TfraBackupOptions frame;
  frame.edtTarget->setText(Dir.filePath(QStringLiteral("start.zip")));
  // Has to be in place before the click below, which opens the file dialog and waits for it.
  qntest::WhenModalOf<QFileDialog>([&](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Specify backup target file");
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(d->testOption(QFileDialog::DontConfirmOverwrite)) << "asks before overwriting";
    EXPECT_EQ(d->nameFilters(), (QStringList{QStringLiteral("Zip archives (*.zip)"), QStringLiteral("All files (*.*)")}));
    // The dialog starts in the folder of the name already in the box, here that of "start.zip".
    EXPECT_EQ(QDir(d->directory()).absolutePath(), QDir(Dir.path()).absolutePath());
    d->selectFile(Dir.filePath(QStringLiteral("chosen.bak")));
    // accept is a protected slot of QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(d, "accept");
  });
  frame.btnBrowse->click();
  EXPECT_EQ(frame.edtTarget->text(), Dir.filePath(QStringLiteral("chosen.zip")));
}

TEST_F(BackupOptionsTest, AnInvalidPathIsRefusedWithTheCharactersAndTheDialogStaysOpen) {
  QString target;
  bool stayed = false;
  EXPECT_TRUE(Show(target, [&](TfrmBackupOptions* dlg) {
    TfraBackupOptions* f = dlg->fraBackupOptions;
    f->edtTarget->setText(QStringLiteral("/backups/what?.zip"));
    dlg->btnOK->click();
    // Noted between the two OK clicks: the first is refused because of the "?", and only the
    // second, with a valid path, may close the dialog.
    stayed = dlg->isVisible();
    EXPECT_EQ(dlg->focusWidget(), f->edtTarget);
    f->edtTarget->setText(Dir.filePath(QStringLiteral("fine.zip")));
    dlg->btnOK->click();
  }));
  EXPECT_TRUE(stayed);
  ASSERT_EQ(MsgBoxes->ShownCount(), 1);
  EXPECT_EQ(MsgBoxes->Shown()[0].Request.Message,
            "File path is empty, or it contains invalid characters /*?<>|\"");
  EXPECT_EQ(target, Dir.filePath(QStringLiteral("fine.zip")));
  EXPECT_EQ(Stored("bak.target"), target) << "only the valid path was stored";
}

}  // namespace
