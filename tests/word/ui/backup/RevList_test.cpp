// The revision list and the revert confirmation offscreen, with the clock
// fixed so that "Today" and "Yesterday" are known: newest first, the
// friendly times, the search (queued, without regard to case, on names,
// remarks and times), Esc clearing the search before it closes, the clear
// button, and the Revert cell through the confirmation and its question.
#include "clock/Clock.h"
#include "ConfirmRestorePrjFormU.h"
#include "ModalResults.h"
#include "QnStringTree.h"
#include "RevListFormU.h"
#include "SysUtilsU.h"
#include "UiTestHelpers.h"
#include "ZuButtonedEdit.h"
#include "ZuScriptedMsgBoxPresenterU.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Shows the revision list over four revisions dated relative to a fake clock, and reads its rows,
// search box and Revert cells back. Show opens the list modally and passes the fixture's
// BackupFirst and RevNum as the caller's variables, which only a confirmed revert may change. A
// click on a Revert cell opens a second modal dialog from within the first, so its callback is
// registered inside the outer one. The search filter is queued, so rows are polled after typing
// instead of being read at once.
class RevListTest : public ::testing::Test {
protected:
  void SetUp() override {
    FPrevious = SetMsgBoxPresenter(Boxes);
    // A TDateTime counts days, so hours are added as fractions: today - 1 + 10.5 / 24 is 10:30
    // yesterday, which is 16 December under the fake clock. The revisions go in oldest first, the
    // reverse of the order the list has to show.
    const TDateTime today = Date();
    Add(1, "First draft", "the very start", today - 30 + 9.0 / 24);
    Add(2, "v2", "after the review", today - 1 + 10.5 / 24);
    Add(3, "Before the edit", "Yesterday's notes kept", today - 1 + 20.0 / 24);
    Add(4, "Latest", "", today + 11.0 / 24);
  }
  void TearDown() override { SetMsgBoxPresenter(FPrevious); }

  void Add(int aRev, const char* aName, const char* aRemarks, TDateTime aTime) {
    TQnRev rev;
    rev.Rev = aRev;
    rev.RevName = QString::fromUtf8(aName);
    rev.Remarks = QString::fromUtf8(aRemarks);
    rev.RevTime = aTime;
    Revs.Add(rev);
  }
  bool Show(std::function<void(TfrmRevList*)> aAct) {
    qntest::WhenModalOf<TfrmRevList>(std::move(aAct));
    return TfrmRevList::ShowRevList(nullptr, nullptr, BackupFirst, RevNum, Revs);
  }
  // The shown rows' texts of a column, top down.
  static QStringList Column(TfrmRevList* aDlg, TColumnIndex aColumn) {
    QStringList out;
    // Walks the visible rows only, so rows hidden by the search are left out. RowOfRev below goes
    // over all siblings instead and finds a row whether it is filtered or not.
    for (PVirtualNode n = aDlg->treeList->GetFirstVisible(); n; n = aDlg->treeList->GetNextVisible(n))
      out << aDlg->treeList->Text(n, aColumn);
    return out;
  }
  // Types into the search box and waits for the queued filter.
  static void Search(TfrmRevList* aDlg, const QString& aText, const QStringList& aExpectedRevs) {
    // keyClicks adds to the text already there, so the former search has to go first.
    aDlg->edtSearch->clear();
    QTest::keyClicks(aDlg->edtSearch, aText);
    // Waits up to two seconds for the expected rows. If they are already showing, the wait ends at
    // once, so a search should expect other rows than the one before it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Column(aDlg, TfrmRevList::colRev) == aExpectedRevs; }, 2000))
        << aText.toStdString() << ": " << Column(aDlg, TfrmRevList::colRev).join(u',').toStdString();
  }
  static PVirtualNode RowOfRev(TfrmRevList* aDlg, int aRev) {
    for (PVirtualNode n = aDlg->treeList->GetFirst(); n; n = aDlg->treeList->GetNextSibling(n))
      if (aDlg->treeList->Text(n, TfrmRevList::colRev) == QString::number(aRev)) return n;
    return nullptr;
  }
  static void ClickCell(TfrmRevList* aDlg, PVirtualNode aNode, TColumnIndex aColumn) {
    const QRect cell = aDlg->treeList->GetDisplayRect(aNode, aColumn, false);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(aDlg->treeList->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  }

  // A member, so the fake time is in force before SetUp asks for today's date. At 14:00 the latest
  // revision, made at 11:00, lies in the past but still counts as today.
  qn::TScopedClock Clock{std::make_shared<qn::TFakeClock>(QDateTime(QDate(2026, 12, 17), QTime(14, 0)))};
  std::shared_ptr<TScriptedMsgBoxPresenter> Boxes = std::make_shared<TScriptedMsgBoxPresenter>();
  TQnRevList Revs;
  bool BackupFirst = true;
  // No revision has this number, so finding 77 afterwards shows that the variable was not written.
  int RevNum = 77;

private:
  std::shared_ptr<IMsgBoxPresenter> FPrevious;
};

TEST_F(RevListTest, TheListShowsTheNewestFirstWithFriendlyTimes) {
  EXPECT_FALSE(Show([](TfrmRevList* dlg) {
    EXPECT_EQ(dlg->windowTitle(), "Project Revisons");
    EXPECT_EQ(Column(dlg, TfrmRevList::colRev), (QStringList{"4", "3", "2", "1"}));
    EXPECT_EQ(Column(dlg, TfrmRevList::colName), (QStringList{"Latest", "Before the edit", "v2", "First draft"}));
    const QStringList times = Column(dlg, TfrmRevList::colTime);
    EXPECT_TRUE(times[0].startsWith("Today ")) << times[0].toStdString();
    EXPECT_TRUE(times[1].startsWith("Yesterday ")) << times[1].toStdString();
    EXPECT_TRUE(times[2].startsWith("Yesterday ")) << times[2].toStdString();
    EXPECT_FALSE(times[3].startsWith("Yesterday") || times[3].startsWith("Today")) << times[3].toStdString();
    EXPECT_EQ(Column(dlg, TfrmRevList::colRevert), (QStringList{"Revert", "Revert", "Revert", "Revert"}));
    // Whatever the font, the times and the Revert cells are not cut short.
    auto fits = [dlg](TColumnIndex aColumn) {
      for (PVirtualNode n = dlg->treeList->GetFirst(); n; n = dlg->treeList->GetNextSibling(n)) {
        const TVTCellLayout cell = dlg->treeList->CellLayout(n, aColumn);
        // The text is wider than the room its cell gives it, so it would be cut short.
        if (cell.TextWidth > cell.Text.width()) return false;
      }
      return true;
    };
    // Polled, so that column widths which settle only after the dialog is shown still count.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fits(TfrmRevList::colTime) && fits(TfrmRevList::colRevert); }, 2000));

    TVirtualStringTree* tree = dlg->treeList;
    const QStringList headers = {"Rev.", "Rev. Name", "Rev. Time", "Remarks", "Revert"};
    ASSERT_EQ(tree->Header().Count(), 5);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(tree->Header()[c].Text, headers[c]);
    PVirtualNode first = tree->GetFirst();
    TVTCellFont font{tree->font(), Qt::black};
    // The handlers are called directly with values they may change, which shows their effect
    // without painting or moving the mouse. The Revert column has to turn the font bold.
    tree->OnPaintText(tree, font, first, TfrmRevList::colRevert, TVSTTextType::ttNormal);
    EXPECT_TRUE(font.Font.bold());
    Qt::CursorShape cursor = Qt::ArrowCursor;
    // The cursor goes in as an arrow and has to come out unchanged for a plain column. The same
    // variable is then passed for the Revert column, where it becomes a hand.
    tree->OnGetCursor(tree, first, TfrmRevList::colRemarks, cursor);
    EXPECT_EQ(cursor, Qt::ArrowCursor);
    tree->OnGetCursor(tree, first, TfrmRevList::colRevert, cursor);
    EXPECT_EQ(cursor, Qt::PointingHandCursor);
    EXPECT_EQ(tree->CellLayout(first, TfrmRevList::colRevert).ImageIndex, 0);
    EXPECT_EQ(tree->CellLayout(first, TfrmRevList::colName).ImageIndex, -1);
    dlg->btnOK->click();
  }));
  EXPECT_EQ(Revs.Count(), 4) << "the list stays the caller's";
}

TEST_F(RevListTest, TheSearchKeepsMatchingRowsWithoutRegardToCase) {
  EXPECT_FALSE(Show([](TfrmRevList* dlg) {
    // Revision 2 matches only through its displayed time, "Yesterday ...", while revision 3 has
    // the word in its remarks too. The searches are ordered so that none expects the rows of the
    // one before, which keeps each wait from ending on old rows.
    Search(dlg, QStringLiteral("yester"), {"3", "2"});
    Search(dlg, QStringLiteral("TODAY"), {"4"});
    Search(dlg, QStringLiteral("REVIEW"), {"2"});        // remarks
    // Trimmed to "the e", this fits "Before the edit" but neither "the very start" nor "after the
    // review".
    Search(dlg, QStringLiteral("  the e "), {"3"});      // name, trimmed
    Search(dlg, QStringLiteral("nothing like it"), {});
    // Blanks alone are trimmed to nothing, and an empty search shows all rows again.
    Search(dlg, QStringLiteral("   "), {"4", "3", "2", "1"});
    dlg->btnOK->click();
  }));
}

TEST_F(RevListTest, EscClearsTheSearchAndASecondEscCloses) {
  bool stayed = false;
  bool clearShownWhileText = false, clearHiddenWhenEmpty = false;
  EXPECT_FALSE(Show([&](TfrmRevList* dlg) {
    EXPECT_FALSE(dlg->edtSearch->RightButton()->isVisible());
    Search(dlg, QStringLiteral("v2"), {"2"});
    clearShownWhileText = dlg->edtSearch->RightButton()->isVisible();
    // With text in the box, Esc is used up by clearing it, and the list stays open.
    qntest::PressKey(dlg->edtSearch, Qt::Key_Escape);
    stayed = dlg->isVisible();
    EXPECT_EQ(dlg->edtSearch->text(), QString());
    clearHiddenWhenEmpty = !dlg->edtSearch->RightButton()->isVisible();
    // The rows come back through the queued filter too, so they are waited for before the second
    // Esc closes the list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Column(dlg, TfrmRevList::colRev).size() == 4; }, 2000));
    qntest::PressKey(dlg->edtSearch, Qt::Key_Escape);
  }));
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(clearShownWhileText);
  EXPECT_TRUE(clearHiddenWhenEmpty);
  EXPECT_EQ(RevNum, 77);
  EXPECT_TRUE(BackupFirst);
}

TEST_F(RevListTest, TheClearButtonEmptiesTheSearch) {
  EXPECT_FALSE(Show([](TfrmRevList* dlg) {
    Search(dlg, QStringLiteral("draft"), {"1"});
    dlg->edtSearch->RightButton()->click();
    EXPECT_EQ(dlg->edtSearch->text(), QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Column(dlg, TfrmRevList::colRev).size() == 4; }, 2000));
    dlg->btnOK->click();
  }));
}

TEST_F(RevListTest, RevertAnsweringNoStaysAndYesGivesTheRevisionWithoutABackupFirst) {
  bool stayedAfterNo = false;
  QString warning;
  EXPECT_TRUE(Show([&](TfrmRevList* dlg) {
    // Registered before the click on the cell, which does not return until the confirmation is
    // closed.
    qntest::WhenModalOf<TfrmConfirmRestorePrj>([&](TfrmConfirmRestorePrj* confirm) {
      EXPECT_EQ(confirm->windowTitle(), "Revert Project");
      EXPECT_TRUE(confirm->chkMakeABakFirst->isChecked());
      warning = confirm->lblWarning->text();
      confirm->chkMakeABakFirst->setChecked(false);
      // The answer is laid down before the click that raises the question. With the box unchecked,
      // No returns to the open confirmation, and a second click with Yes completes it.
      Boxes->Answer({IDNO});
      confirm->btnConfirm->click();
      stayedAfterNo = confirm->isVisible();
      Boxes->Answer({IDYES});
      confirm->btnConfirm->click();
    });
    // No button of the list is pressed after this: a confirmed revert closes the list as well and
    // makes Show return true.
    ClickCell(dlg, RowOfRev(dlg, 2), TfrmRevList::colRevert);
  }));
  EXPECT_TRUE(stayedAfterNo);
  EXPECT_EQ(warning, "You are going to revert current project to revision 2");
  ASSERT_EQ(Boxes->ShownCount(), 2);
  EXPECT_EQ(Boxes->Shown()[0].Request.Message,
            "You choose not to save the current project as a new revision before restoring, are you sure?!");
  EXPECT_EQ(RevNum, 2);
  EXPECT_FALSE(BackupFirst);
}

TEST_F(RevListTest, RevertWithTheBoxCheckedConfirmsAtOnce) {
  EXPECT_TRUE(Show([&](TfrmRevList* dlg) {
    // The box is left checked, so no question comes up and no answer has to be scripted.
    qntest::WhenModalOf<TfrmConfirmRestorePrj>([](TfrmConfirmRestorePrj* confirm) { confirm->btnConfirm->click(); });
    ClickCell(dlg, RowOfRev(dlg, 4), TfrmRevList::colRevert);
  }));
  EXPECT_EQ(Boxes->ShownCount(), 0);
  EXPECT_EQ(RevNum, 4);
  EXPECT_TRUE(BackupFirst);
}

TEST_F(RevListTest, CancellingTheConfirmationAndClosingKeepsTheCallersValues) {
  bool listStayed = false;
  EXPECT_FALSE(Show([&](TfrmRevList* dlg) {
    qntest::WhenModalOf<TfrmConfirmRestorePrj>([](TfrmConfirmRestorePrj* confirm) {
      // Unchecked and then cancelled, to tell apart two values: the list's own flag takes over the
      // box's state, while the caller's variable stays true because no revert was confirmed.
      confirm->chkMakeABakFirst->setChecked(false);
      qntest::PressKey(confirm, Qt::Key_Escape);
    });
    ClickCell(dlg, RowOfRev(dlg, 3), TfrmRevList::colRevert);
    listStayed = dlg->isVisible();
    EXPECT_FALSE(dlg->BackupFirst()) << "the box's state comes back even on Cancel";
    // A click elsewhere in a row does nothing.
    ClickCell(dlg, RowOfRev(dlg, 3), TfrmRevList::colName);
    dlg->btnOK->click();
  }));
  EXPECT_TRUE(listStayed);
  EXPECT_EQ(RevNum, 77);
  EXPECT_TRUE(BackupFirst) << "the caller's value, not the list's";
}

TEST_F(RevListTest, TheConfirmationIsCheckedAgainAtEveryShowing) {
  // The list is never shown here; ConfirmRevert is called directly, twice on the same object.
  // Unchecking the box in the first round must not carry over to the second.
  TfrmRevList list;
  for (int round = 0; round < 2; ++round) {
    qntest::WhenModalOf<TfrmConfirmRestorePrj>([](TfrmConfirmRestorePrj* confirm) {
      EXPECT_TRUE(confirm->chkMakeABakFirst->isChecked());
      confirm->chkMakeABakFirst->setChecked(false);
      confirm->btnCancel->click();
    });
    bool makeBakFirst = true;
    EXPECT_FALSE(list.ConfirmRevert(5, makeBakFirst));
    // The box's state is handed back through the parameter even though the call returns false.
    EXPECT_FALSE(makeBakFirst);
  }
}

}  // namespace
