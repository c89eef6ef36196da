// The Export dialog with its folder page, and the finish dialog, offscreen:
// validation and focus, the confirmation, the options saved, the result
// labels, the visible-only box, and the finish dialog's choices reaching
// the launcher.
#include "ExportFormU.h"
#include "ExportTestSupport.h"
#include "ExportToFolderFrameU.h"
#include "FinishExportDlgU.h"
#include "ModalResults.h"
#include "QnDocU.h"
#include "QnLinkLabel.h"
#include "UiTestHelpers.h"
#include "crash/CrashReporter.h"
#include "shell/Launcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace exporttest;

namespace {

// An index exporter whose template is broken.
class TThrowingExporter : public TQnExporter {
public:
  // Throws when the index is due, after the documents have been written, so a test can tell the
  // two stages apart.
  bool DoExport(TQnExportOptions&) override {
    throw Exception(QStringLiteral("The Word template document for project outlien report is not valid!"));
  }
};

class ExportDialog : public ::testing::Test {
protected:
  // The recording launcher stands in for the real one, so clicks in the dialogs are noted and no
  // program is started.
  void SetUp() override {
    Book = P.AddFolder(P.Drafts(), QStringLiteral("Book"));
    P.AddDoc(Book, QStringLiteral("One"));
    P.AddDoc(Book, QStringLiteral("Two"));
    PreviousLauncher = qn::SetLauncher(Launcher);
  }
  void TearDown() override {
    qn::SetLauncher(PreviousLauncher);
    // Dlg is null in tests that make their own dialog, and deleting null does nothing.
    delete Dlg;
  }
  // The dialog set up for the branch and shown (not modally).
  void Open(TQnDoc* aBranch, bool aVisibleOnly = true,
            std::unique_ptr<TQnExporter> aExporter = std::make_unique<TFakeIndexExporter>()) {
    Dlg = new TfrmExport(nullptr, std::move(aExporter));
    Fra = Dlg->fraExportToFolder;
    // A failed assertion leaves this helper but not the calling test, which would go on with a
    // dialog that is set up but not shown.
    ASSERT_TRUE(Dlg->InitForExport(P.Options(aBranch, QString(), aVisibleOnly)));
    Dlg->show();
  }
  void ExportTo(const QString& aTarget) {
    Fra->edtTarget->setText(aTarget);
    // Moves the focus away first. A later check that it is in edtTarget then proves that the
    // refusal put it there.
    Dlg->btnClose->setFocus();
    // The click is handled before mouseClick returns, so the labels and files can be checked right
    // after this call.
    QTest::mouseClick(Fra->btnExportNow, Qt::LeftButton);
  }
  QString SavedTarget() { return P.Db->ReadProjectStrOption(QStringLiteral("TfraExportToFolder.Target")); }
  // Asks whether the widget would be visible with the dialog shown, so the answer does not depend
  // on the dialog itself being on screen.
  bool Shown(QWidget* w) { return w->isVisibleTo(Dlg); }

  TExportProject P;
  TQnDoc* Book = nullptr;
  TfrmExport* Dlg = nullptr;
  TfraExportToFolder* Fra = nullptr;
  QString Target = P.Path(QStringLiteral("out"));
  std::shared_ptr<qn::TRecordingLauncher> Launcher = std::make_shared<qn::TRecordingLauncher>();
  std::shared_ptr<qn::ILauncher> PreviousLauncher;
};

TEST_F(ExportDialog, AnInvalidTargetIsRefusedWithTheFocusBackAndTheOptionsSaved) {
  Open(Book);
  for (const QString& bad : {QStringLiteral(""), QStringLiteral("/tmp/a|b")}) {
    ExportTo(bad);
    EXPECT_EQ(P.Boxes().last(), "File path is empty, or it contains invalid characters /*?<>|\"");
    EXPECT_EQ(Dlg->focusWidget(), Fra->edtTarget);
    EXPECT_FALSE(Shown(Fra->lblOk));
    EXPECT_FALSE(Shown(Fra->lblFailed));
    EXPECT_EQ(SavedTarget(), bad) << "saved also after a failed export";
  }
  // One box for each of the two bad paths, so nothing further was reported for either.
  EXPECT_EQ(P.Boxes().size(), 2);
}

TEST_F(ExportDialog, AFolderThatHoldsFilesIsWrittenOnlyAfterAYes) {
  qntest::WriteFile(Target + "/keep.txt", "x");
  Open(Book);
  P.MsgBoxes->Answer({IDNO});
  ExportTo(Target);
  EXPECT_EQ(P.Boxes(), QStringList{"Warning!\nTarget folder \"" + Target + "\" is not empty! Confirm to overwrite it?"});
  EXPECT_EQ(ListTree(Target), QStringList{"keep.txt"}) << "a No stops the export";
  EXPECT_EQ(Dlg->focusWidget(), Fra->edtTarget);
  // A No is not a failed export: neither result label appears, and the user is back at the path.
  EXPECT_FALSE(Shown(Fra->lblOk) || Shown(Fra->lblFailed));

  P.MsgBoxes->Answer({IDYES});
  // Without the index the listing below holds the two documents and the older file alone.
  Fra->chkGenIndex->setChecked(false);
  ExportTo(Target);
  // "Overwrite" does not empty the folder: keep.txt is still there beside the new files.
  EXPECT_EQ(ListTree(Target), (QStringList{"1 - One.docx", "2 - Two.docx", "keep.txt"}));
  EXPECT_TRUE(Shown(Fra->lblOk));
  EXPECT_FALSE(Shown(Fra->lblFailed));
  EXPECT_FALSE(Shown(Fra->lblCurrentFile));
  EXPECT_EQ(SavedTarget(), Target);
  // Reads with a default of true, so a false can only come from the saved option. The index test
  // does it the other way round.
  EXPECT_FALSE(P.Db->ReadProjectBoolOption(QStringLiteral("TfraExportToFolder.GenIndex"), true));
  // No override cursor is left, so a wait cursor set during the export has been taken back.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExportDialog, AFailedExportShowsTheFailureAndStillSavesTheOptions) {
  Open(Book);
  // A folder that is not empty stands where the second document should go. It also makes the
  // target a folder with contents, which is why a Yes is needed before the export starts and then
  // fails.
  QDir().mkpath(Target + "/2 - Two.docx/in the way");
  P.MsgBoxes->Answer({IDYES});
  ExportTo(Target);
  EXPECT_TRUE(Shown(Fra->lblFailed));
  EXPECT_FALSE(Shown(Fra->lblOk));
  EXPECT_EQ(Fra->lblFailed->text(), "Export failed! Make sure the targert folder is writable!");
  EXPECT_EQ(SavedTarget(), Target);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The next try starts with the labels hidden again.
  Fra->InitControls();
  EXPECT_FALSE(Shown(Fra->lblFailed) || Shown(Fra->lblOk) || Shown(Fra->lblCurrentFile));
}

TEST_F(ExportDialog, TheIndexIsMadeWhenChecked) {
  auto index = std::make_unique<TFakeIndexExporter>();
  QString shownWhileIndexing;
  index->OnExport = [&] {
    // The text must be caught while the index is being made, since the label is hidden again once
    // the export has succeeded. The variable is captured by reference and has to outlive the
    // dialog's export.
    shownWhileIndexing = Shown(Fra->lblCurrentFile) ? Fra->lblCurrentFile->text() : QStringLiteral("(hidden)");
  };
  Open(Book, true, std::move(index));
  EXPECT_TRUE(Fra->chkGenIndex->isChecked()) << "checked when the project has no option";
  ExportTo(Target);
  EXPECT_EQ(shownWhileIndexing, "Generating Index File...");
  EXPECT_EQ(ListTree(Target), (QStringList{"1 - One.docx", "2 - Two.docx", "_Index.docx"}));
  EXPECT_TRUE(Shown(Fra->lblOk));
  EXPECT_TRUE(P.Db->ReadProjectBoolOption(QStringLiteral("TfraExportToFolder.GenIndex"), false));
}

TEST_F(ExportDialog, BrowseOffersAFolderDialogThatCanMakeFolders) {
  Open(Book);
  const QString chosen = P.Path(QStringLiteral("chosen"));
  QDir().mkpath(chosen);
  // Must be set up before the click: the click opens a modal dialog and does not return until that
  // is closed.
  qntest::WhenModalOf<QFileDialog>([&](QFileDialog* d) {
    EXPECT_EQ(d->fileMode(), QFileDialog::Directory);
    EXPECT_FALSE(d->testOption(QFileDialog::ReadOnly)) << "a new folder can be made";
    d->setDirectory(P.Path(QString()));
    d->selectFile(chosen);
    // accept is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(d, "accept");
  });
  QTest::mouseClick(Fra->btnBrowse, Qt::LeftButton);
  EXPECT_EQ(Fra->GetTargetFolder(), chosen);
}

TEST_F(ExportDialog, AnExceptionGoesToTheCrashReporterWithoutOptionsOrLabels) {
  QStringList reports;
  auto previous = qn::SetCrashHandler([&](const qn::TCrashReport& r) { reports << r.Message; });
  Open(Book, true, std::make_unique<TThrowingExporter>());
  ExportTo(Target);
  // Put back before the first assertion that can end the test. The handler refers to the local
  // list and must not outlive it.
  qn::SetCrashHandler(previous);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(reports[0], "The Word template document for project outlien report is not valid!");
  EXPECT_EQ(ListTree(Target), (QStringList{"1 - One.docx", "2 - Two.docx"})) << "the documents were exported";
  // An exception skips the saving of the options, while an export that merely fails still saves
  // them.
  EXPECT_FALSE(P.Db->ProjectOptionExists(QStringLiteral("TfraExportToFolder.Target")));
  EXPECT_FALSE(Shown(Fra->lblOk) || Shown(Fra->lblFailed));
  // The cursor is restored on the way out of an exception too.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExportDialog, TheVisibleOnlyBoxShowsOnlyWithAHiddenDescendant) {
  Open(Book);
  EXPECT_FALSE(Shown(Dlg->chkVisibleOnly));
  EXPECT_TRUE(Shown(Dlg->lblFilterHint));
  EXPECT_EQ(Dlg->lblDocName->text(), "Book");
  // Open would overwrite the pointer and lose the first dialog. It is set to null so that it does
  // not point to a deleted dialog in between.
  delete Dlg;
  Dlg = nullptr;

  TQnDoc* part = P.AddFolder(Book, QStringLiteral("Part"));
  P.AddDoc(part, QStringLiteral("Hidden"))->SetIsVisible(false);
  // The hidden document lies several levels below the project root, so the search for one has to
  // go beyond the direct children.
  Open(P.Prj->RootDoc(), true);
  EXPECT_EQ(Dlg->lblDocName->text(), "Entire Project");
  EXPECT_TRUE(Shown(Dlg->chkVisibleOnly));
  EXPECT_FALSE(Shown(Dlg->lblFilterHint));
  EXPECT_TRUE(Dlg->chkVisibleOnly->isChecked());
  QTest::mouseClick(Dlg->chkVisibleOnly, Qt::LeftButton);
  EXPECT_FALSE(Dlg->Options().VisibleDocsOnly);

  Fra->chkGenIndex->setChecked(false);
  ExportTo(Target);
  // With the box cleared the hidden document is exported too. Part is 3 because One and Two come
  // before it in Book.
  EXPECT_TRUE(ListTree(Target).contains("1 - Drafts Folder/1 - Book/3 - Part/1 - Hidden.docx"))
      << ListTree(Target).join('\n').toStdString();
}

TEST_F(ExportDialog, MyShowModalRefusesOptionsWithoutADocumentAProjectOrAnOpenFile) {
  TfrmExport dlg;
  TQnExportOptions o = P.Options(nullptr, QString());
  EXPECT_EQ(dlg.MyShowModal(o, nullptr), mrCancel);
  o = P.Options(Book, QString());
  o.Project = nullptr;
  EXPECT_EQ(dlg.MyShowModal(o, nullptr), mrCancel);
  o = P.Options(Book, QString());
  // Closed last, because the two cases before need an open file to show that their own reason is
  // enough for the refusal.
  P.Db->CloseDatabase();
  EXPECT_EQ(dlg.MyShowModal(o, nullptr), mrCancel);
  // No handler waits for the dialog here. If it did open, MyShowModal would block and the test
  // would not end.
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(ExportDialog, ClickingTheSuccessOpensTheFolderAndEndsWithOk) {
  TfrmExport dlg(nullptr, std::make_unique<TFakeIndexExporter>());
  TQnExportOptions o = P.Options(Book, QString(), true);
  // Runs inside the modal loop that MyShowModal starts below. The second click needs the success
  // label, so the export must have finished by then.
  qntest::WhenModalOf<TfrmExport>([&](TfrmExport* d) {
    EXPECT_EQ(d->windowTitle(), "Export");
    d->fraExportToFolder->edtTarget->setText(Target);
    QTest::mouseClick(d->fraExportToFolder->btnExportNow, Qt::LeftButton);
    QTest::mouseClick(d->fraExportToFolder->lblOk, Qt::LeftButton);
  });
  EXPECT_EQ(dlg.MyShowModal(o, nullptr), mrOk);
  const auto calls = Launcher->Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Kind, "open");
  // The launcher is given the folder that was exported to, and exactly one call reaches it.
  EXPECT_EQ(calls[0].Args, QStringList{Target});
}

TEST_F(ExportDialog, CloseAndEscEndTheDialogWithCancel) {
  for (bool esc : {false, true}) {
    TfrmExport dlg;
    TQnExportOptions o = P.Options(Book, QString(), true);
    // Both ways out go through the same check: Esc and the Close button must give the same result,
    // and neither may reach the launcher.
    qntest::WhenModalOf<TfrmExport>([esc](TfrmExport* d) {
      if (esc)
        qntest::PressKey(d, Qt::Key_Escape);
      else
        QTest::mouseClick(d->btnClose, Qt::LeftButton);
    });
    EXPECT_EQ(dlg.MyShowModal(o, nullptr), mrCancel) << esc;
  }
  EXPECT_TRUE(Launcher->Calls().empty());
}

class FinishDialog : public ::testing::Test {
protected:
  void SetUp() override { PreviousLauncher = qn::SetLauncher(Launcher); }
  void TearDown() override { qn::SetLauncher(PreviousLauncher); }

  QTemporaryDir Dir;
  // The file is made inside Dir, so Dir has to be declared first. The launcher actions need it to
  // exist, as NothingIsDoneForAFileThatIsGone shows.
  QString File = qntest::WriteFile(Dir.filePath(QStringLiteral("Chapter 1.docx")), "content");
  std::shared_ptr<qn::TRecordingLauncher> Launcher = std::make_shared<qn::TRecordingLauncher>();
  std::shared_ptr<qn::ILauncher> PreviousLauncher;
};

TEST_F(FinishDialog, EachChoiceReachesTheLauncher) {
  struct Case {
    const char* Button;
    TFinishExportActoin Action;
    QString Kind;  // empty: nothing reaches the launcher
  };
  const Case cases[] = {
      {"btnOpenFile", feaOpenFile, "open"},
      {"btnOpenFolder", feaOpenFolder, "show"},
      {"btnEmail", feaEmail, "mail"},
      {"btnClose", feaNone, ""},
  };
  for (const Case& c : cases) {
    // The recorder keeps its calls over all rows, so each row is judged by what it adds.
    const size_t before = Launcher->Calls().size();
    TFinishExportActoin seen = feaNone;
    qntest::WhenModalOf<TfrmFinishExportDlg>([&](TfrmFinishExportDlg* d) {
      EXPECT_EQ(d->windowTitle(), "Export/Save Finished");
      EXPECT_EQ(d->lblFileName->text(), File);
      EXPECT_EQ(d->focusWidget(), d->btnOpenFolder) << "Open Folder has the focus first";
      QTest::mouseClick(d->findChild<QPushButton*>(QString::fromLatin1(c.Button)), Qt::LeftButton);
      // Read here because the dialog is out of reach once ShowFinishExportDialog has returned. The
      // click has already set the choice.
      seen = d->FurtherAction();
    });
    // The result tells whether an action was carried out, so Close gives false like Esc in the
    // test below.
    EXPECT_EQ(ShowFinishExportDialog(File, nullptr), c.Action != feaNone) << c.Button;
    EXPECT_EQ(seen, c.Action) << c.Button;
    const auto calls = Launcher->Calls();
    if (c.Kind.isEmpty()) {
      EXPECT_EQ(calls.size(), before) << c.Button;
      continue;
    }
    ASSERT_EQ(calls.size(), before + 1) << c.Button;
    EXPECT_EQ(calls.back().Kind, c.Kind);
    if (c.Action == feaEmail) {
      // value gives an empty string for a missing argument, so a call with too few fails the check
      // instead of crashing.
      EXPECT_EQ(calls.back().Args.value(1), "Chapter 1.docx") << "the subject";
      EXPECT_TRUE(calls.back().Args.value(2).contains(File)) << "the body names the file";
    } else {
      // Both actions receive the path of the file. For "show" too it is the file and not its
      // folder.
      EXPECT_EQ(calls.back().Args, QStringList{File});
    }
  }
}

TEST_F(FinishDialog, EscChoosesNothing) {
  qntest::WhenModalOf<TfrmFinishExportDlg>([](TfrmFinishExportDlg* d) { qntest::PressKey(d, Qt::Key_Escape); });
  EXPECT_FALSE(ShowFinishExportDialog(File, nullptr));
  EXPECT_TRUE(Launcher->Calls().empty());
}

TEST_F(FinishDialog, NothingIsDoneForAFileThatIsGone) {
  EXPECT_FALSE(CarryOutFinishExportAction(feaOpenFile, File + ".gone"));
  EXPECT_FALSE(CarryOutFinishExportAction(feaNone, File));
  EXPECT_TRUE(CarryOutFinishExportAction(feaOpenFolder, File));
  // One entry for three calls: the missing file and the empty choice were turned down before the
  // launcher was reached.
  ASSERT_EQ(Launcher->Calls().size(), 1u);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is back";
}

}  // namespace
