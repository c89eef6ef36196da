// The compile options frame and dialog offscreen: the options as a project
// file without the keys gives them, the radio items and the two filter
// flags, the dependent boxes, both validation messages keeping the dialog
// open, Cancel and OK, and the kept dialog letting go of the branch.
#include "CompileOptionsFormU.h"
#include "CompileOptionsFrameU.h"
#include "CompilerTestSupport.h"
#include "FoundationUiU.h"
#include "ModalResults.h"
#include "QnDocU.h"
#include "QnLinkLabel.h"
#include "UiTestHelpers.h"
#include "ZuScriptedMsgBoxPresenterU.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace compilertest;

namespace {

// Drives the options frame alone and inside its modal dialog, over a branch Book with two
// documents. Message boxes go to a scripted presenter and error alerts to the fake services, so
// the tests can count both kinds of message separately. Show hands a callback to the modal dialog
// and returns the dialog's answer, and the options passed in then tell what was written back. The
// dialog is kept between calls, so several tests check that nothing of an earlier showing stays in
// it.
class CompileOptionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The presenter is shared by the whole program. The previous one is kept here and put back in
    // TearDown, or later tests would go on using this fixture's boxes.
    FPrevBoxes = SetMsgBoxPresenter(Boxes);
    Book = P.AddFolder(P.Drafts, QStringLiteral("Book"));
    One = P.AddDocx(Book, QStringLiteral("One"), {QStringLiteral("Text one.")});
    Two = P.AddDocx(Book, QStringLiteral("Two"), {QStringLiteral("Text two.")});
  }
  void TearDown() override { SetMsgBoxPresenter(FPrevBoxes); }

  QStringList BoxTexts() const {
    QStringList out;
    for (const TScriptedMsgBox& b : Boxes->Shown()) out << b.Request.Message;
    return out;
  }
  // Shows the dialog for aOptions; aAct works on it while it is up and
  // must end it.
  bool Show(TQnCompileOptions& aOptions, std::function<void(TfrmCompileOptions*)> aAct) {
    qntest::WhenModalOf<TfrmCompileOptions>(std::move(aAct));
    return ShowCompileOptionsDialog(nullptr, aOptions);
  }
  // Only the mark is taken off, the visibility stays. Filter items 1 and 3, which ask for the
  // mark, then find nothing, while 0 and 2 still find both documents.
  void UnmarkAll() {
    One->SetIncludedInOutput(false);
    Two->SetIncludedInOutput(false);
  }

  TInstalledFakes Fakes;
  TCompileProject P;
  std::shared_ptr<TScriptedMsgBoxPresenter> Boxes = std::make_shared<TScriptedMsgBoxPresenter>();
  TQnDoc* Book = nullptr;
  TQnDoc* One = nullptr;
  TQnDoc* Two = nullptr;

private:
  std::shared_ptr<IMsgBoxPresenter> FPrevBoxes;
};

// Compares the branch by pointer and the seven flags by value. An option added to the type has to
// be added here too, or the Cancel tests would not notice a change to it.
bool SameFlags(const TQnCompileOptions& a, const TQnCompileOptions& b) {
  return a.ParentDoc == b.ParentDoc && a.VisibleDocsOnly == b.VisibleDocsOnly &&
         a.ExplicitlyIncludedOnly == b.ExplicitlyIncludedOnly && a.IncludeTitles == b.IncludeTitles &&
         a.ApplyHeadingStyles == b.ApplyHeadingStyles && a.GenerateTOC == b.GenerateTOC &&
         a.TOCAtDocEnd == b.TOCAtDocEnd && a.IncludeTexts == b.IncludeTexts;
}

TEST_F(CompileOptionsTest, AProjectFileWithoutTheKeysOpensOnItemThreeWithEveryBoxButTocAtTheEnd) {
  TQnProjectOperator op;
  TQnCompileOptions o = op.ReadCompileOptions(P.Db.get());
  o.ParentDoc = Book;
  // The expectations about the controls sit in the callback. This flag proves that it ran to its
  // last check.
  bool looked = false;
  EXPECT_FALSE(Show(o, [&](TfrmCompileOptions* dlg) {
    TfraCompileOptions* f = dlg->fraCompileOptions;
    EXPECT_EQ(dlg->windowTitle(), "Compile (Merge) Options");
    EXPECT_EQ(f->lblBranch->text(), "Book");
    EXPECT_EQ(f->FilterIndex(), 3);
    EXPECT_TRUE(f->gbFilterItems[3]->isChecked());
    EXPECT_EQ(f->gbFilterItems[2]->text(), "All visible documents in the project outline");
    // The box for the table's place is checked apart below: it starts unticked, yet enabled,
    // because the box it depends on is ticked.
    for (QCheckBox* box : {f->chkIncludeTitles, f->chkHeadingStyles, f->chkGenTOC, f->chkIncludeTexts}) {
      EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
      EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    }
    EXPECT_FALSE(f->chkTocAtDocEnd->isChecked());
    EXPECT_TRUE(f->chkTocAtDocEnd->isEnabled());
    looked = true;
    dlg->btnCancel->click();
  }));
  EXPECT_TRUE(looked);
}

TEST_F(CompileOptionsTest, TheRadioItemAndTheTwoFilterFlagsGoBothWays) {
  struct Case {
    int Index;
    bool Visible;
    bool Explicit;
  };
  // The index works like two bits: visible only adds 2 and marked only adds 1. Item 2 is thus
  // visible documents with or without the mark, and item 3 asks for both.
  const Case cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, true}};
  TfraCompileOptions frame;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Index);
    TQnCompileOptions in = TCompileProject::AllOn(Book);
    in.VisibleDocsOnly = c.Visible;
    in.ExplicitlyIncludedOnly = c.Explicit;
    // Starts the frame on a different item, for example 0 for case 3 since (3 + 1) % 4 is 0. The
    // check can then pass only if loading the options really moves the selection.
    frame.SetFilterIndex((c.Index + 1) % 4);
    frame.SetCompileOptions(in);
    EXPECT_EQ(frame.FilterIndex(), c.Index);

    frame.SetCompileOptions(TCompileProject::AllOn(Book));
    frame.SetFilterIndex(c.Index);
    TQnCompileOptions out;
    // Both flags start as the opposite of what is expected, so a flag the frame failed to write
    // would show.
    out.VisibleDocsOnly = !c.Visible;
    out.ExplicitlyIncludedOnly = !c.Explicit;
    frame.GetCompileOptionsFromUI(out);
    EXPECT_EQ(out.VisibleDocsOnly, c.Visible);
    EXPECT_EQ(out.ExplicitlyIncludedOnly, c.Explicit);
  }
}

TEST_F(CompileOptionsTest, ADependentBoxIsDisabledWhileTheBoxAboveIsOffAndStillCounts) {
  struct Case {
    const char* Name;
    // Pointers to members let one loop body run over both pairs of boxes and their matching option
    // flags.
    QCheckBox* TfraCompileOptions::*Above;
    QCheckBox* TfraCompileOptions::*Dependent;
    bool TQnCompileOptions::*AboveFlag;
    bool TQnCompileOptions::*DependentFlag;
  };
  const Case cases[] = {
      {"headings", &TfraCompileOptions::chkIncludeTitles, &TfraCompileOptions::chkHeadingStyles,
       &TQnCompileOptions::IncludeTitles, &TQnCompileOptions::ApplyHeadingStyles},
      {"toc at end", &TfraCompileOptions::chkGenTOC, &TfraCompileOptions::chkTocAtDocEnd,
       &TQnCompileOptions::GenerateTOC, &TQnCompileOptions::TOCAtDocEnd},
  };
  TfraCompileOptions frame;
  frame.show();
  for (const Case& c : cases) {
    for (const bool dependentValue : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.Name << " " << dependentValue);
      QCheckBox* above = frame.*c.Above;
      QCheckBox* dependent = frame.*c.Dependent;
      // Loaded with the box above off.
      TQnCompileOptions in = TCompileProject::AllOn(Book);
      in.*c.AboveFlag = false;
      in.*c.DependentFlag = dependentValue;
      frame.SetCompileOptions(in);
      EXPECT_FALSE(dependent->isEnabled());
      EXPECT_EQ(dependent->isChecked(), dependentValue);
      // Starts from the loaded options with the dependent flag reversed. It comes back right only
      // if the frame writes the value of a disabled box too.
      TQnCompileOptions out = in;
      out.*c.DependentFlag = !dependentValue;
      frame.GetCompileOptionsFromUI(out);
      EXPECT_EQ(out.*c.DependentFlag, dependentValue) << "returned unchanged";
      EXPECT_FALSE(out.*c.AboveFlag);

      // Clicked on and off again by the user.
      QTest::mouseClick(above, Qt::LeftButton, {}, QPoint(4, above->height() / 2));
      EXPECT_TRUE(above->isChecked());
      EXPECT_TRUE(dependent->isEnabled());
      // A check box reacts only on its indicator and label. The click goes near the left edge
      // because the middle of a wide box can lie beyond its text.
      QTest::mouseClick(above, Qt::LeftButton, {}, QPoint(4, above->height() / 2));
      EXPECT_FALSE(dependent->isEnabled());
      EXPECT_EQ(dependent->isChecked(), dependentValue);
    }
  }
}

TEST_F(CompileOptionsTest, NeitherTitlesNorTextsGivesTheErrorAlertWithoutLookingAtTheDocuments) {
  // Unmarked documents under item 3: a document test would show a box.
  UnmarkAll();
  TQnCompileOptions o = TCompileProject::AllOn(Book);
  // Both flags together select item 3, the strictest filter, which no unmarked document passes.
  o.VisibleDocsOnly = o.ExplicitlyIncludedOnly = true;
  const TQnCompileOptions before = o;
  EXPECT_FALSE(Show(o, [&](TfrmCompileOptions* dlg) {
    // Both boxes were loaded ticked, so one click on each turns them off.
    dlg->fraCompileOptions->chkIncludeTitles->click();
    dlg->fraCompileOptions->chkIncludeTexts->click();
    dlg->btnGo->click();
    EXPECT_EQ(Fakes.Services->ErrorAlerts,
              QStringList{"Either document titles or document texts should be included,\nor you'll get an empty "
                          "compilation output!"});
    EXPECT_EQ(Boxes->ShownCount(), 0);
    EXPECT_TRUE(dlg->isVisible()) << "the dialog stays open";
    dlg->btnCancel->click();
  }));
  EXPECT_TRUE(SameFlags(o, before)) << "Cancel leaves the options as they were";

  // Without the hint nothing is shown, and the answer is the same.
  TfraCompileOptions frame;
  frame.SetCompileOptions(o);
  frame.chkIncludeTitles->setChecked(false);
  frame.chkIncludeTexts->setChecked(false);
  // With false the frame refuses silently: the alert count stays at the 1 left by the dialog
  // above.
  EXPECT_FALSE(frame.ValidateOptions(false));
  EXPECT_EQ(Fakes.Services->ErrorAlerts.size(), 1);
  EXPECT_EQ(Boxes->ShownCount(), 0);
}

TEST_F(CompileOptionsTest, ABranchWithOnlyUnmarkedDocumentsIsNamedAndTheDialogStaysOpen) {
  UnmarkAll();
  const QString message = "No documents under branch [Book] meet the compilation options you choose!";
  for (const int item : {1, 3}) {
    SCOPED_TRACE(item);
    TQnCompileOptions o = TCompileProject::AllOn(Book);
    // The presenter keeps its boxes across both rounds of the loop, so the counts are taken
    // relative to this one.
    const int boxesBefore = Boxes->ShownCount();
    EXPECT_TRUE(Show(o, [&](TfrmCompileOptions* dlg) {
      TfraCompileOptions* f = dlg->fraCompileOptions;
      f->SetFilterIndex(item);
      dlg->btnGo->click();
      EXPECT_EQ(Boxes->ShownCount(), boxesBefore + 1);
      EXPECT_EQ(BoxTexts().last(), message);
      // Options holds other bits beside the icon, and the mask leaves just the icon to compare.
      EXPECT_EQ(Boxes->Shown().last().Request.Options & MB_ICONMASK, MB_ICONINFORMATION);
      EXPECT_TRUE(dlg->isVisible());
      // Items that do not ask for the mark find the documents.
      f->SetFilterIndex(item == 1 ? 0 : 2);
      // The second press works in the same open dialog. Going from item 1 to 0, or from 3 to 2,
      // drops only the demand for the mark, so validation passes, the dialog ends with True and no
      // further box appears.
      dlg->btnGo->click();
    }));
    EXPECT_EQ(Boxes->ShownCount(), boxesBefore + 1);
  }
  EXPECT_TRUE(Fakes.Services->ErrorAlerts.isEmpty());

  // The message comes whatever the hint flag says.
  TfraCompileOptions frame;
  frame.SetCompileOptions(TCompileProject::AllOn(Book));
  frame.SetFilterIndex(1);
  EXPECT_FALSE(frame.ValidateOptions(false));
  EXPECT_EQ(BoxTexts().last(), message);
}

TEST_F(CompileOptionsTest, CancelLeavesTheOptionsAndOkReturnsTheControlsButNotTheBranch) {
  TQnCompileOptions o = TCompileProject::AllOn(Book);
  o.VisibleDocsOnly = o.ExplicitlyIncludedOnly = true;
  const TQnCompileOptions before = o;
  // The clicks toggle, so the outcome depends on freshly loaded controls: titles go from on to off
  // and the table's place from off to on. If a cancelled change were still in the kept dialog, the
  // same clicks would undo it.
  auto change = [](TfraCompileOptions* f) {
    f->SetFilterIndex(0);
    f->chkIncludeTitles->click();
    f->chkTocAtDocEnd->click();
  };
  EXPECT_FALSE(Show(o, [&](TfrmCompileOptions* dlg) {
    change(dlg->fraCompileOptions);
    dlg->btnCancel->click();
  }));
  EXPECT_TRUE(SameFlags(o, before));
  EXPECT_FALSE(Show(o, [&](TfrmCompileOptions* dlg) {
    change(dlg->fraCompileOptions);
    qntest::PressKey(dlg, Qt::Key_Escape);
  }));
  EXPECT_TRUE(SameFlags(o, before)) << "Esc is Cancel";

  TfrmCompileOptions* kept = CompileOptionsDialog();
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(Show(o, [&](TfrmCompileOptions* dlg) {
    EXPECT_EQ(dlg, kept) << "one dialog, kept";
    EXPECT_EQ(dlg->fraCompileOptions->FilterIndex(), 3) << "loaded again";
    EXPECT_TRUE(dlg->fraCompileOptions->chkIncludeTitles->isChecked());
    change(dlg->fraCompileOptions);
    dlg->btnGo->click();
  }));
  // Built from the untouched copy plus the three changes. Item 0 clears both filter flags.
  // ApplyHeadingStyles stays as it was, although turning the titles off disables its box.
  TQnCompileOptions expected = before;
  expected.VisibleDocsOnly = expected.ExplicitlyIncludedOnly = false;
  expected.IncludeTitles = false;
  expected.TOCAtDocEnd = true;
  EXPECT_TRUE(SameFlags(o, expected));
  EXPECT_EQ(o.ParentDoc, Book);
  // The dialog lives on after the call while documents can be deleted, so a branch pointer left in
  // it could dangle.
  EXPECT_EQ(kept->fraCompileOptions->ParentDoc(), nullptr) << "the closed dialog holds no document";
  EXPECT_TRUE(kept->fraCompileOptions->lblBranch->text().isEmpty());
}

TEST_F(CompileOptionsTest, WithoutAParentTheDialogStaysOnTopAndOverOneItDoesNot) {
  TQnCompileOptions o = TCompileProject::AllOn(Book);
  QMainWindow parent;
  parent.show();
  // The parent comes between two rounds without one. The third round shows that the kept dialog
  // gets its stay-on-top flag back after it was shown over a window.
  const QList<QWidget*> parents = {nullptr, &parent, nullptr};
  for (QWidget* over : parents) {
    SCOPED_TRACE(over ? "parent" : "none");
    bool onTop = false;
    qntest::WhenModalOf<TfrmCompileOptions>([&](TfrmCompileOptions* dlg) {
      onTop = dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      dlg->btnCancel->click();
    });
    EXPECT_FALSE(ShowCompileOptionsDialog(over, o));
    EXPECT_EQ(onTop, over == nullptr);
  }
}

TEST_F(CompileOptionsTest, TheKeptDialogIsDeletedWhenTheUiToolkitStops) {
  TQnCompileOptions o = TCompileProject::AllOn(Book);
  EXPECT_FALSE(Show(o, [](TfrmCompileOptions* dlg) { dlg->btnCancel->click(); }));
  // A QPointer turns null when its object is deleted, so the test can ask after the dialog without
  // touching freed memory.
  const QPointer<TfrmCompileOptions> kept = CompileOptionsDialog();
  ASSERT_FALSE(kept.isNull());
  FoundationUi::Shutdown();
  EXPECT_TRUE(kept.isNull());
  EXPECT_EQ(CompileOptionsDialog(), nullptr);
  // The toolkit has to be started again for the new dialog below and for the tests that follow in
  // the same process.
  FoundationUi::Init();
  SetMsgBoxPresenter(Boxes);  // Init put the Qt presenter back

  // The next call makes a new one.
  EXPECT_TRUE(Show(o, [](TfrmCompileOptions* dlg) { dlg->btnGo->click(); }));
  EXPECT_NE(CompileOptionsDialog(), nullptr);
}

}  // namespace
