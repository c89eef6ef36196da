// The import dialogs, offscreen: the options form lists the files and asks,
// the progress form runs the import by itself once shown.
#include "ImportFilesForm.h"
#include "ImportOptionsForm.h"
#include "ImporterTestSupport.h"
#include "ModalResults.h"
#include "QnDocImporterClassListU.h"
#include "QnDocImportersU.h"
#include "QnDocU.h"
#include "QnFlipPanelU.h"
#include "QnStringTree.h"
#include "ZuScriptedMsgBoxPresenterU.h"

#include "DocFixture.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace importtest;

namespace {

// Takes ".probe" files and calls the hook while it imports one.
class TProbeImporter : public TQnDocImporter {
public:
  // Static because the registry's factory creates the importer and a test has no instance to set a
  // hook on. It is shared by the tests, so TearDown clears it.
  static inline std::function<void(const QString&)> Hook;
  bool ImportDoc(TQnProject* aPrj, TQnDoc* aDoc, QBuffer* aContent, const QString& aFile,
                 const TQnImportOptions& aOptions) override {
    // The hook runs before the base class imports the file, so it sees the form as it stands at
    // the start of that file.
    if (Hook) Hook(aFile);
    return TQnDocImporter::ImportDoc(aPrj, aDoc, aContent, aFile, aOptions);
  }
};

// The function-local static is built once and lives to the end of the program, so the reference
// stays valid across tests. The suffix match is case-sensitive.
const TQnDocImporterClass& ProbeClass() {
  static const TQnDocImporterClass cls{
      QStringLiteral("TProbeImporter"), [](const QString& f) { return f.endsWith(QStringLiteral(".probe")); },
      [] { return std::unique_ptr<TQnDocImporter>(std::make_unique<TProbeImporter>()); }};
  return cls;
}

// Runs aAction on the modal dialog once the modal loop shows it.
template <typename Form>
void WhenShownModal(std::function<void(Form*)> aAction) {
  // The zero timer fires only when an event loop runs, so this has to be called before the call
  // that opens the dialog. The action is captured by copy because this function has returned by
  // then.
  QTimer::singleShot(0, [aAction] {
    // The cast gives null both when no modal widget is active and when it is of another form type.
    auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    aAction(form);
  });
}

// Gives each test a project file, a host with Word and a message box presenter that records
// instead of showing. The member order matters: boxes must exist before it is installed, and the
// presenter it replaces is kept for TearDown.
struct ImportForms : testing::Test {
  TProjectFixture fx;
  THostScope host{wordtest::NewApplication()};
  std::shared_ptr<TScriptedMsgBoxPresenter> boxes = std::make_shared<TScriptedMsgBoxPresenter>();
  std::shared_ptr<IMsgBoxPresenter> previousBoxes = SetMsgBoxPresenter(boxes);

  void SetUp() override {
    TQnDocImporterClassList::FreeInstance();
    // The probe class is registered ahead of the standard ones because the first class that takes
    // a file wins, and the last standard one also takes unknown extensions such as ".probe".
    TQnDocImporterClassList::Instance().RegisterImporterClass(ProbeClass());
    RegisterQnDocImporterClasses();
  }
  void TearDown() override {
    // Hooks capture locals of the test body by reference, and those are gone by now.
    TProbeImporter::Hook = nullptr;
    TQnDocImporterClassList::FreeInstance();
    SetMsgBoxPresenter(previousBoxes);
  }
  // Writes f1.probe, f2.probe and so on, so the expected titles are "f1", "f2" in list order.
  QStringList Probes(int aCount) {
    QStringList files;
    for (int i = 1; i <= aCount; ++i) files << fx.Write(QStringLiteral("f%1.probe").arg(i), "probe");
    return files;
  }
  QStringList Titles() {
    QStringList t;
    for (TQnDoc* d = fx.Project()->RootDoc()->FirstChild(); d; d = d->NextSibling()) t << d->Title();
    return t;
  }
};

TEST_F(ImportForms, TheOptionsFormListsTheFilesAndFoldsTheList) {
  QStringList files = {"/in/a.txt", "/in/b.pdf", "/in/c.docx"};
  TfrmImportOptions form;
  form.SetFiles(&files);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Import Documents"));
  EXPECT_EQ(form.hdrOptions->text(), QStringLiteral("Import Options"));
  EXPECT_EQ(form.pnlFiles->Caption(), QStringLiteral("About to import 3 files."));
  EXPECT_EQ(form.btnGo->text(), QStringLiteral("&Go!"));
  EXPECT_TRUE(form.btnGo->isDefault());
  EXPECT_EQ(form.btnCancel->text(), QStringLiteral("&Cancel"));
  ASSERT_EQ(form.treeFiles->RootNodeCount(), 3);
  EXPECT_EQ(form.treeFiles->Text(form.treeFiles->GetFirst(), 0), QStringLiteral("/in/a.txt"));
  EXPECT_EQ(form.treeFiles->Text(form.treeFiles->GetFirst(), 0, TVSTTextType::ttStatic), QString());
  form.show();
  const int height = form.height();
  // The expected change goes through the form's own scaling, so the check holds on a screen whose
  // scale is not 100 percent. Folding takes this height off the form, and unfolding gives it back
  // exactly.
  const int fold = TfrmBase::ScaleControlSize(100);
  form.pnlFiles->Header()->click();
  EXPECT_FALSE(form.pnlFiles->Expanded());
  EXPECT_EQ(form.height(), height - fold);
  form.pnlFiles->Header()->click();
  EXPECT_EQ(form.height(), height);
}

TEST_F(ImportForms, GoAnswersTrueAndCancelFalse) {
  QStringList files = {"/in/a.txt"};
  // The click is scheduled first because GetImportOptions blocks until the dialog is answered.
  WhenShownModal<TfrmImportOptions>([](TfrmImportOptions* f) { f->btnGo->click(); });
  EXPECT_TRUE(TfrmImportOptions::GetImportOptions(files, {}));
  WhenShownModal<TfrmImportOptions>([](TfrmImportOptions* f) { f->btnCancel->click(); });
  EXPECT_FALSE(TfrmImportOptions::GetImportOptions(files, {}));
  EXPECT_EQ(files, QStringList({"/in/a.txt"}));
}

TEST_F(ImportForms, TheProgressFormRunsByItselfAndShowsWhereItIs) {
  TfrmImportFiles form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Importing and Indexing Documents..."));
  EXPECT_EQ(form.lblProgress->text(), QStringLiteral("Total Progress: Not Started"));
  const QStringList files = Probes(3);
  // Prepare comes before show, since showing the form is what starts the run.
  form.Prepare(fx.Project(), fx.Project()->RootDoc(), nullptr, files, {});
  QStringList seen;
  // Records the labels and the bar from inside each import, the moment when the form has to be up
  // to date for that file.
  TProbeImporter::Hook = [&](const QString& aFile) {
    seen << form.lblProgress->text() + " | " + form.lblFileName->text() + " | " +
                QString::number(form.ProgressBar->value()) + "/" + QString::number(form.ProgressBar->maximum());
    EXPECT_TRUE(form.Importing());
    (void)aFile;
  };
  form.show();
  // The form hides itself when the run ends, so waiting for that is waiting for the import.
  ASSERT_TRUE(qntest::WaitUntil([&] { return !form.isVisible(); }));
  EXPECT_EQ(form.result(), mrOk);
  ASSERT_EQ(seen.size(), 3);
  // The second file has index 1 and shows as 2, in the label and in the bar alike. The label
  // already names the file that is about to be imported.
  EXPECT_EQ(seen[1], "Total Progress: 2 of 3 documents. | " + files[1] + " | 2/3");
  EXPECT_EQ(Titles(), QStringList({"f1", "f2", "f3"}));
  EXPECT_EQ(boxes->ShownCount(), 0);
}

TEST_F(ImportForms, ACancelClickTakesEffectBeforeTheNextFile) {
  TfrmImportFiles form;
  const QStringList files = Probes(3);
  form.Prepare(fx.Project(), fx.Project()->RootDoc(), nullptr, files, {});
  // The click arrives while the first file imports: the run sees it before
  // the second file, which still finishes; the third does not start.
  TProbeImporter::Hook = [&](const QString& aFile) {
    // Queued, so the click is delivered when events are next processed and not in the middle of
    // the first file's import.
    if (aFile == files[0]) QMetaObject::invokeMethod(form.btnCancel, "click", Qt::QueuedConnection);
  };
  form.show();
  ASSERT_TRUE(qntest::WaitUntil([&] { return !form.isVisible(); }));
  // A cancelled run that imported something still ends with mrOk.
  EXPECT_EQ(form.result(), mrOk);
  EXPECT_EQ(Titles(), QStringList({"f1", "f2"}));
  // A file that was not started because of the cancel counts as failed, so the message reports 2
  // imported and 1 failed.
  EXPECT_EQ(form.Run()->FailedFiles(), QStringList({files[2]}));
  ASSERT_EQ(boxes->ShownCount(), 1);
  EXPECT_EQ(boxes->Shown().front().Request.Message, "2 files imported, but 1 files were failed:\r\n" + files[2]);
}

// Three outcomes are kept apart: true when a file was imported, false when the missing file fails
// quietly, and an exception when the importer itself raises.
TEST_F(ImportForms, ImportFilesAnswersWhetherAFileWasImportedAndPassesAnErrorOn) {
  QStringList files = Probes(2);
  EXPECT_TRUE(TfrmImportFiles::ImportFiles(fx.Project(), fx.Project()->RootDoc(), nullptr, files, {}));
  QStringList none = {fx.File("missing.txt")};
  EXPECT_FALSE(TfrmImportFiles::ImportFiles(fx.Project(), fx.Project()->RootDoc(), nullptr, none, {}));
  QStringList broken = {fx.Write("broken.pdf", "%PDF")};
  EXPECT_THROW(TfrmImportFiles::ImportFiles(fx.Project(), fx.Project()->RootDoc(), nullptr, broken, {}),
               Exception);
  // The two probes from the first call remain, and neither the missing nor the broken file added a
  // document.
  EXPECT_EQ(Titles(), QStringList({"f1", "f2"}));
  // Screen updating must be on again even though the last call left by an exception.
  EXPECT_TRUE(host.Host().ScreenUpdating);
}

TEST_F(ImportForms, CancelOutsideARunClosesWithOk) {
  TfrmImportFiles form;
  // Prepare was not called, so there is no run to stop and the click closes the form at once.
  form.show();
  form.btnCancel->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), mrOk);
}

}  // namespace
