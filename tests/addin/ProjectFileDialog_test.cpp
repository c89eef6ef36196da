/*
 * Checks the project file dialog from its path rule up to the calls that show it. RefusalOf is
 * tested alone as a static function that returns an empty string for an acceptable path and a
 * message otherwise. The fixture tests then call accept() on a visible dialog, where a refusal or
 * a No answer must leave it open. The last tests go through the global entry points, so the answer
 * of the next dialog has to be queued before the call that shows it.
 */
#include "AddinTestSupport.h"
#include "ProjectFileDialogU.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using addintest::AddinTest;
using TMode = TQnProjectFileDialog::TMode;

TEST(ProjectFileDialogTest, RefusesAFolderThatDoesNotExistAndForOpeningAMissingFile) {
  QTemporaryDir dir;
  const QString existing = qntest::WriteFile(dir.filePath("Saga.qnprj"), "x");
  struct Row {
    TMode Mode;
    QString Path;
    bool Refused;
  };
  // Saving needs only the folder to exist, so New.qnprj passes, while opening needs the file as
  // well. dir.path() exists but is a folder, so Open refuses it.
  const Row rows[] = {
      {TMode::Save, dir.filePath("New.qnprj"), false},
      {TMode::Save, existing, false},
      {TMode::Save, dir.filePath("missing/New.qnprj"), true},
      {TMode::Save, "", true},
      {TMode::Open, existing, false},
      {TMode::Open, dir.filePath("Other.qnprj"), true},
      {TMode::Open, dir.filePath("missing/Saga.qnprj"), true},
      {TMode::Open, dir.path(), true},
  };
  for (const Row& r : rows)
    EXPECT_EQ(!TQnProjectFileDialog::RefusalOf(r.Mode, r.Path).isEmpty(), r.Refused)
        << int(r.Mode) << " " << r.Path.toStdString();
  EXPECT_EQ(TQnProjectFileDialog::RefusalOf(TMode::Save, dir.filePath("missing/New.qnprj")),
            "The folder does not exist:\n" + dir.filePath("missing"));
}

TEST(ProjectFileDialogTest, IsQtsOwnDialogWithTheProjectFilter) {
  TQnProjectFileDialog save(TMode::Save);
  EXPECT_TRUE(save.testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(save.windowTitle(), "Choose a file name for the project");
  EXPECT_EQ(save.defaultSuffix(), "qnprj");
  EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(save.nameFilters(), QStringList({"Quillnest Project (*.qnprj)", "All Files (*.*)"}));
  TQnProjectFileDialog open(TMode::Open);
  EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
  EXPECT_EQ(open.objectName(), "dlgOpenPrj");
}

TEST_F(AddinTest, SaveDialogKeepsOpenForAMissingFolder) {
  QTemporaryDir dir;
  TQnProjectFileDialog dlg(TMode::Save);
  dlg.setDirectory(dir.path());
  dlg.show();
  // The subfolder "nowhere" is never created, so accept() must refuse the name although the
  // dialog's own directory exists.
  dlg.selectFile("nowhere/Book.qnprj");
  dlg.accept();
  EXPECT_TRUE(dlg.isVisible()) << "not accepted";
  EXPECT_EQ(dlg.FileName(), "");
  // Ends the test when no box was shown, because first() below needs a list that is not empty.
  ASSERT_EQ(Boxes->ShownCount(), 1);
  EXPECT_TRUE(BoxTexts().first().startsWith("The folder does not exist:")) << BoxTexts().first().toStdString();
}

TEST_F(AddinTest, SaveDialogAsksBeforeReplacingAndAddsTheExtension) {
  QTemporaryDir dir;
  qntest::WriteFile(dir.filePath("Book.qnprj"), "x");
  TQnProjectFileDialog dlg(TMode::Save);
  dlg.setDirectory(dir.path());
  dlg.show();
  // Queued before accept(), which asks during the call. "Book" gets the default suffix and becomes
  // Book.qnprj, the file written above, and so the question comes up.
  Boxes->Answer({IDNO});
  dlg.selectFile("Book");
  dlg.accept();
  EXPECT_TRUE(dlg.isVisible()) << "No keeps the dialog open";
  Boxes->Answer({IDYES});
  dlg.accept();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.FileName(), QDir(dir.path()).filePath("Book.qnprj"));
}

TEST_F(AddinTest, NewProjectDialogGivesTheNameWithItsExtensionOrEmpty) {
  QTemporaryDir dir;
  addintest::AnswerNextFileDialog(dir.filePath("Novel"));
  EXPECT_EQ(Global->ShowCreateNewProjectDialog(), dir.filePath("Novel.qnprj"));
  // An empty answer stands for a dialog without a choice; the result must stay empty and not
  // become a bare ".qnprj".
  addintest::AnswerNextFileDialog("");
  EXPECT_EQ(Global->ShowCreateNewProjectDialog(), "");
}

TEST_F(AddinTest, OpenDialogGivesAnExistingProject) {
  QTemporaryDir dir;
  const QString file = qntest::WriteFile(dir.filePath("Saga.qnprj"), "x");
  addintest::AnswerNextFileDialog(file);
  EXPECT_EQ(ShowOpenProjectDialog(), file);
}
