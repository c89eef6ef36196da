// Enable and Disable as the user clicks them: what reaches the registry file
// and what the user is shown, for Word running or not and any step failing.

#include "ManagerTestSupport.h"
#include "RegistryFile.h"
#include "ZuMsWordUtils.h"
#include "registry/RegistryStore.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

namespace {

using namespace qntest;

// The texts are compared in full, so a changed wording in the program has to be changed here as
// well.
const QString kEnabled = QStringLiteral("Quillnest add-in has been enabled and will be auto-loaded by Word!");
const QString kDisabled =
    QStringLiteral("Quillnest add-in is disabled, Word won't load it until you re-enable it again.");
const QString kRunningBox = QStringLiteral(
    "Word is running, you must close it first!\r\n\r\n"
    "Tips: If Word is hanging in the background, you can use Windows' Task Manager to terminate it.");
const QString kFailedEnable = QStringLiteral("Failed enabling Quillnest Word add-in!");
const QString kFailedDisable = QStringLiteral("Failed disabling the add-in!");
// The form in which RegistryFileValues lists a key: name, type and value. Enable leaves 3 and
// Disable leaves 0.
const QStringList kLoad3{QStringLiteral("LoadBehavior=REG_DWORD:3")};
const QStringList kLoad0{QStringLiteral("LoadBehavior=REG_DWORD:0")};

enum TButton { Enable, Disable };

// Names the one step that goes wrong in a table row. A step can fail by answering False or by
// raising, and the two lead to different boxes: only a raised error adds its reason to the text.
enum TFault {
  NoFault,
  AddinKeyFalse,         // the add-in key can be neither opened nor created
  NeverDisableFalse,     // the never-disable list's write answers False
  DisabledItemsFalse,    // the removal answers False
  DisabledItemsStuck,    // the registry refuses to delete "DisabledItems"
  DisableFalse,
  DisableRaises,         // the registry refuses the write on an existing key
};

// Starts from the real registry routines and replaces at most one of them. The other steps still
// write to the test registry, so a row also shows what a half-finished Enable leaves behind.
TAddinRegistrySteps StepsWith(TFault aFault) {
  TAddinRegistrySteps steps = WordAddinRegistrySteps();
  // Fails without touching the registry, so what a row finds afterwards comes from the other steps
  // alone.
  auto no = [](const QString&) { return false; };
  switch (aFault) {
    case NoFault: break;
    case AddinKeyFalse: steps.EnableAddin = no; break;
    case NeverDisableFalse: steps.AddToDoNotDisableList = no; break;
    case DisabledItemsFalse: steps.RemoveDisabledItems = [] { return false; }; break;
    case DisabledItemsStuck:
      steps.RemoveDisabledItems = [] {
        // Blocks writing only while the removal runs. The add-in key and the never-disable list
        // have been written by then and stay.
        TRegistryWriteBlocker blocked;
        return TZuMsWordUtils::RemoveWordDisabledItemsRegistryEntry();
      };
      break;
    case DisableFalse: steps.DisableAddin = no; break;
    case DisableRaises:
      // The return type is spelled out because the body only throws; it would otherwise be deduced
      // as void and not fit a step that answers bool.
      steps.DisableAddin = [](const QString&) -> bool {
        throw qn::ERegistryException(QStringLiteral("Failed to set data for 'LoadBehavior'"));
      };
      break;
  }
  return steps;
}

// One row of the table: the state of Word, the button, the fault, and then what must be in the
// registry and on the screen.
struct Case {
  const char* Name;
  bool WordRunning;
  TButton Button;
  TFault Fault;
  // The registry file afterwards.
  QStringList AddinValues;
  bool NeverDisableListed;
  // True when the keys written before the click must survive it, which is the case in each row
  // where the removal did not run or did not succeed.
  bool DisabledItemsStay;
  // What the user is shown: a box of this icon (0: none) with this text (the
  // start of it when a registry error follows), or a success toast.
  int BoxIcon;
  QString BoxText;
  bool BoxTextIsStart;
  QString Toast;
};

class AddinMgrSequence : public TManagerTest {};

TEST_F(AddinMgrSequence, WhatIsWrittenAndShownForEachClick) {
  // Enable does not roll back. When the never-disable list fails, LoadBehavior=3 stays, the list
  // is empty and DisabledItems are untouched, since the removal comes last. When the removal
  // fails, the list entry stays too.
  const Case cases[] = {
      {"running, enable", true, Enable, NoFault, {}, false, true, MB_ICONWARNING, kRunningBox, false, {}},
      {"running, disable", true, Disable, NoFault, {}, false, true, MB_ICONWARNING, kRunningBox, false, {}},
      {"enable", false, Enable, NoFault, kLoad3, true, false, 0, {}, false, kEnabled},
      {"enable, add-in key fails", false, Enable, AddinKeyFalse, {}, false, true, MB_ICONERROR, kFailedEnable, false, {}},
      {"enable, never-disable list fails", false, Enable, NeverDisableFalse, kLoad3, false, true, MB_ICONERROR,
       kFailedEnable, false, {}},
      {"enable, removal answers False", false, Enable, DisabledItemsFalse, kLoad3, true, true, MB_ICONERROR,
       kFailedEnable, false, {}},
      {"enable, DisabledItems cannot be deleted", false, Enable, DisabledItemsStuck, kLoad3, true, true,
       MB_ICONERROR, kFailedEnable + QStringLiteral("\n\n"), true, {}},
      {"disable", false, Disable, NoFault, kLoad0, false, true, 0, {}, false, kDisabled},
      {"disable fails", false, Disable, DisableFalse, {}, false, true, MB_ICONERROR, kFailedDisable, false, {}},
      {"disable raises", false, Disable, DisableRaises, {}, false, true, MB_ICONERROR,
       kFailedDisable + QStringLiteral("\n\nFailed to set data for 'LoadBehavior'"), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    StartAfresh();
    // Enable has to clear the disabled items of more than one Word version, so two of them are
    // prepared.
    WriteDisabledItems(QStringLiteral("13.0"));
    WriteDisabledItems(QStringLiteral("16.0"));
    // Taken after the preparation, so that a refused click can be compared with exactly this
    // state.
    const QByteArray before = RegistryFileBytes();
    // Must come after StartAfresh, which resets the fake to not running.
    FWord->Running = c.WordRunning;
    auto frm = MakeWindow(StepsWith(c.Fault));
    // The first show only sets the status label, even when Word runs, so the box expected below
    // comes from the click.
    frm->show();

    auto* button = frm->findChild<QPushButton*>(c.Button == Enable ? "btnEnable" : "btnDisable");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_EQ(RegistryFileValues(kAddinKey), c.AddinValues);
    // 13.0 is left out here although it has disabled items: the never-disable list is checked for
    // 14.0 and later only.
    for (const char* v : {"14.0", "15.0", "16.0"})
      EXPECT_EQ(RegistryFileValues(DoNotDisableKey(v)),
                c.NeverDisableListed ? QStringList{"Inkharbor.CoInkharbor=REG_DWORD:1"} : QStringList{})
          << v;
    for (const char* v : {"13.0", "16.0"}) EXPECT_EQ(RegistryFileHasKey(DisabledItemsKey(v)), c.DisabledItemsStay) << v;
    // A refused click must leave the file byte for byte as it was, beyond the keys looked at
    // above.
    if (c.WordRunning) {
      EXPECT_EQ(RegistryFileBytes(), before);
    }

    const QList<TScriptedMsgBox> boxes = Boxes();
    if (c.BoxIcon) {
      ASSERT_EQ(boxes.size(), 1);
      EXPECT_EQ(boxes[0].Request.Options & MB_ICONMASK, c.BoxIcon);
      // The mask isolates the button bits: the box offers OK and no choice.
      EXPECT_EQ(boxes[0].Request.Options & MB_TYPEMASK, MB_OK);
      EXPECT_EQ(boxes[0].Request.Caption, QCoreApplication::applicationName());
      if (c.BoxTextIsStart) {
        EXPECT_TRUE(boxes[0].Request.Message.startsWith(c.BoxText)) << qPrintable(boxes[0].Request.Message);
        // The start matches, and the message must be longer than it, or the reason would be
        // missing.
        EXPECT_GT(boxes[0].Request.Message.size(), c.BoxText.size()) << "the registry's reason follows";
      } else {
        EXPECT_EQ(boxes[0].Request.Message, c.BoxText);
      }
    } else {
      EXPECT_TRUE(boxes.isEmpty());
    }
    // A failure shows a box and no toast, a success a toast and no box.
    EXPECT_EQ(SuccessToasts(), c.Toast.isEmpty() ? QStringList{} : QStringList{c.Toast});
  }
}

TEST_F(AddinMgrSequence, EnableAnswersTrueOnlyWhenAllThreeStepsDid) {
  // The registry is not cleared between the rounds, as only the answer is looked at and it does
  // not depend on earlier values.
  for (TFault fault : {NoFault, AddinKeyFalse, NeverDisableFalse, DisabledItemsFalse}) {
    auto frm = MakeWindow(StepsWith(fault));
    EXPECT_EQ(frm->EnableAddinInteractive(), fault == NoFault) << int(fault);
  }
  FWord->Running = true;
  EXPECT_FALSE(MakeWindow()->EnableAddinInteractive());
}

TEST_F(AddinMgrSequence, EachStepRunsOnlyAfterThePreviousOneSucceeded) {
  QStringList ran;
  TAddinRegistrySteps steps;
  // The steps capture this array by reference, so changing an entry later alters the answers of
  // the window already made.
  bool answer[3] = {true, true, true};
  steps.EnableAddin = [&](const QString& id) { ran << "addin " + id; return answer[0]; };
  steps.AddToDoNotDisableList = [&](const QString& id) { ran << "list " + id; return answer[1]; };
  steps.RemoveDisabledItems = [&] { ran << "disabled items"; return answer[2]; };
  steps.DisableAddin = [&](const QString& id) { ran << "disable " + id; return true; };
  auto frm = MakeWindow(steps);

  frm->EnableAddinInteractive();
  EXPECT_EQ(ran, (QStringList{"addin Inkharbor.CoInkharbor", "list Inkharbor.CoInkharbor", "disabled items"}));
  ran.clear();
  // The second step now fails, so the removal must be missing from the list.
  answer[1] = false;
  frm->EnableAddinInteractive();
  EXPECT_EQ(ran, (QStringList{"addin Inkharbor.CoInkharbor", "list Inkharbor.CoInkharbor"}));
  ran.clear();
  // The second answer is still False, but it no longer matters: the sequence ends at the first
  // step.
  answer[0] = false;
  frm->EnableAddinInteractive();
  EXPECT_EQ(ran, QStringList{"addin Inkharbor.CoInkharbor"});
  ran.clear();
  frm->DisableAddinInteractive();
  EXPECT_EQ(ran, QStringList{"disable Inkharbor.CoInkharbor"});
  ran.clear();
  // The check for Word comes before the first step of either button, so nothing is recorded.
  FWord->Running = true;
  frm->EnableAddinInteractive();
  frm->DisableAddinInteractive();
  EXPECT_TRUE(ran.isEmpty());
}

TEST_F(AddinMgrSequence, EnableTwiceSucceedsTwiceAndLeavesOneValue) {
  auto frm = MakeWindow();
  EXPECT_TRUE(frm->EnableAddinInteractive());
  EXPECT_TRUE(frm->EnableAddinInteractive());
  EXPECT_EQ(RegistryFileValues(kAddinKey), kLoad3);
  // The second Enable finds its values already there and still counts as a success with a toast of
  // its own.
  EXPECT_EQ(SuccessToasts(), (QStringList{kEnabled, kEnabled}));
  EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(AddinMgrSequence, DisableAfterEnableTurnsTheAddinOffAndKeepsTheNeverDisableList) {
  auto frm = MakeWindow();
  frm->EnableAddinInteractive();
  frm->DisableAddinInteractive();
  EXPECT_EQ(RegistryFileValues(kAddinKey), kLoad0);
  // Disable changes only the load value; the entry Enable made in the never-disable list remains.
  EXPECT_EQ(RegistryFileValues(DoNotDisableKey("16.0")), QStringList{"Inkharbor.CoInkharbor=REG_DWORD:1"});
  EXPECT_FALSE(TZuMsWordUtils::IsAddinSetAsAutoLoad(kProgId));
  EXPECT_EQ(SuccessToasts(), (QStringList{kEnabled, kDisabled}));
}

// The registry itself cannot be written: the add-in key cannot be created,
// Enable answers False and shows its failure, and nothing was written.
TEST_F(AddinMgrSequence, ARegistryThatCannotBeWrittenEndsInTheFailureBox) {
  auto frm = MakeWindow();
  {
    // Covers both clicks and ends before the file is read and before TearDown clears the registry.
    TRegistryWriteBlocker blocked;
    QTest::mouseClick(frm->findChild<QPushButton*>("btnEnable"), Qt::LeftButton);
    QTest::mouseClick(frm->findChild<QPushButton*>("btnDisable"), Qt::LeftButton);
  }
  ASSERT_EQ(Boxes().size(), 2);
  // The text must match exactly, with no reason after it: here the steps answer False and do not
  // raise.
  EXPECT_EQ(Boxes()[0].Request.Message, kFailedEnable);
  EXPECT_EQ(Boxes()[1].Request.Message, kFailedDisable);
  EXPECT_TRUE(RegistryFileBytes().isEmpty());
  EXPECT_TRUE(SuccessToasts().isEmpty());
}

}  // namespace
