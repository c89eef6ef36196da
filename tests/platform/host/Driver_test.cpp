// The driver as tests and the scripted mode use it: what it makes
// process-wide it puts back, the scripted user answers dialogs and records
// what shows, a dialog nobody answered fails at once with its title, and
// the user-level calls reach the test add-in the way a user's would.
#include "HostDriver.h"

#include "FrameWindow.h"
#include "HostApp.h"
#include "HostFixture.h"
#include "ScriptedUi.h"
#include "TestAddinModule.h"
#include "Trace.h"
#include "WordApi.h"
#include "ZuNotificationWindow.h"
#include "ZuSysUtilsSystem.h"
#include "clock/TimerService.h"
#include "shell/Clipboard.h"
#include "shell/Launcher.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace hosttest {
namespace {

// The options for tests that register an add-in, which need the path of the registration program.
host::HostDriver::Options WithTestAddin() {
  host::HostDriver::Options o;
  o.regsvrProgram = QStringLiteral(QN_REGSVR32);
  return o;
}

TEST(HostDriver, PutsBackEveryHookItSetAndASecondDriverStartsClean) {
  // What is in place before the driver exists. The hooks must differ from these values while it
  // lives and equal them again afterwards.
  const QByteArray root = qgetenv("QN_PLATFORM_ROOT");
  const auto launcher = qn::Launcher();
  const auto clipboard = qn::Clipboard();
  const auto boxes = GetMsgBoxPresenter();
  const auto timers = qn::TimerService();
  const auto instance = word::Application::ProcessInstance();
  int routed = 0;
  // A route that can be recognized by its effect: a call raises routed and returns true. Function
  // objects cannot be compared, so this is how the restored one is identified.
  qn::SetDocumentOpenRoute([&](const QString&, QString*) { return ++routed > 0; });
  QString driverRoot;
  // Keeps the first application alive beyond its driver. Its address therefore cannot be used
  // again, and the comparison with the second driver's application means something.
  word::ApplicationPtr firstApp;
  {
    host::HostDriver driver;
    driverRoot = driver.Root();
    EXPECT_NE(driverRoot.toUtf8(), root);
    EXPECT_EQ(qgetenv("QN_PLATFORM_ROOT"), driverRoot.toUtf8());
    EXPECT_NE(qn::Launcher(), launcher);
    EXPECT_NE(qn::Clipboard(), clipboard);
    EXPECT_NE(GetMsgBoxPresenter(), boxes);
    EXPECT_NE(qn::TimerService(), timers);
    ASSERT_TRUE(driver.Start());
    firstApp = driver.App();
    EXPECT_EQ(word::Application::ProcessInstance(), firstApp);
    // The driver has to restore the route it found at its start, not the one that happens to be
    // set when it ends.
    qn::SetDocumentOpenRoute({});  // as a host replacing the route would
    driver.App()->Documents()->Add();  // left running: the driver shuts it down
  }
  EXPECT_EQ(qgetenv("QN_PLATFORM_ROOT"), root);
  // The driver made this folder itself, so it removes it as well; a root handed in through the
  // options is kept.
  EXPECT_FALSE(QDir(driverRoot).exists());
  EXPECT_EQ(qn::Launcher(), launcher);
  EXPECT_EQ(qn::Clipboard(), clipboard);
  EXPECT_EQ(GetMsgBoxPresenter(), boxes);
  EXPECT_EQ(qn::TimerService(), timers);
  EXPECT_EQ(word::Application::ProcessInstance(), instance);
  ASSERT_TRUE(qn::DocumentOpenRoute());
  // Calls the restored route once, so routed goes from 0 to 1.
  EXPECT_TRUE(qn::DocumentOpenRoute()("/x.docx", nullptr));
  EXPECT_EQ(routed, 1);
  // The route refers to the local counter, so it must not stay set after the test.
  qn::SetDocumentOpenRoute({});

  host::HostDriver second;
  ASSERT_TRUE(second.Start());
  EXPECT_NE(second.App(), firstApp);
  // One document named Document1 shows that neither the extra document nor the numbering of the
  // first driver carried over.
  EXPECT_EQ(second.App()->Documents()->Count(), 1);
  EXPECT_EQ(second.ActiveDocument()->Name(), "Document1");
  EXPECT_TRUE(second.Host().Addins().isEmpty());  // a fresh root: nothing registered
  EXPECT_TRUE(second.Ui().Boxes().isEmpty());
}

TEST(HostDriver, AGivenRootIsKeptAndUsed) {
  QTemporaryDir dir;
  host::HostDriver::Options o;
  o.root = dir.path();
  {
    host::HostDriver driver(o);
    EXPECT_EQ(driver.Root(), dir.path());
    EXPECT_EQ(qgetenv("QN_PLATFORM_ROOT"), dir.path().toUtf8());
  }
  // The driver is gone here but the folder is not: a root from the caller stays the caller's.
  EXPECT_TRUE(QDir(dir.path()).exists());
}

TEST(HostDriver, AnUnansweredModalDialogFailsAtOnceWithItsTitle) {
  host::HostDriver driver;
  ASSERT_TRUE(driver.Start());
  QStringList told;
  // Collects the titles instead of failing the test, since here an unanswered dialog is the
  // expected result.
  driver.Ui().OnUnanswered = [&](const QString& title) { told << title; };
  // File > Open with no path queued: the dialog is refused, nothing hangs.
  EXPECT_EQ(driver.Open(QString()), nullptr);  // an empty answer cancels
  EXPECT_TRUE(told.isEmpty());
  driver.Frame(driver.ActiveDocument())->HostAction("Open")->trigger();
  EXPECT_EQ(told, QStringList{"Open"});
  // Any other modal dialog.
  QDialog dialog;
  dialog.setWindowTitle("Confirm the import");
  // exec() would block for good with nobody to answer. The scripted user rejects the dialog, and
  // this is what lets the test go on.
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(told, (QStringList{"Open", "Confirm the import"}));
  EXPECT_EQ(driver.Ui().Unanswered(), told);
}

TEST(HostDriver, DialogsAnsweredByNameWithAButtonOrAFunction) {
  host::HostDriver driver;
  QDialog dialog;
  dialog.setObjectName("importDialog");
  auto* layout = new QVBoxLayout(&dialog);
  auto* proceed = new QPushButton("&Proceed", &dialog);
  layout->addWidget(proceed);
  QObject::connect(proceed, &QPushButton::clicked, &dialog, &QDialog::accept);
  // An answer is kept for the dialog it names. This one must neither be used up nor get in the way
  // when importDialog opens.
  driver.Ui().AnswerDialogButton("otherDialog", "Proceed");  // not this one's
  // The button is found by its text without the mnemonic, so "Proceed" matches "&Proceed".
  driver.Ui().AnswerDialogButton("importDialog", "Proceed");
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  // The function gets the dialog itself and can end it with any result, here 7, which exec() then
  // returns.
  driver.Ui().AnswerDialog("importDialog", [](QDialog* d) { d->done(7); });
  EXPECT_EQ(dialog.exec(), 7);
  EXPECT_TRUE(driver.Ui().Unanswered().isEmpty());
}

namespace {
// A file dialog that, as the project dialogs do, refuses a path and stays
// open (here: any path not ending in ".ok").
class RefusingFileDialog : public QFileDialog {
public:
  // The scripted user works on Qt widgets, so the dialog has to be Qt's own and not the
  // platform's.
  RefusingFileDialog() {
    setOption(QFileDialog::DontUseNativeDialog);
    setWindowTitle("Pick a file");
  }
  // Doing nothing leaves the dialog open, so exec() would not return by itself. With no file
  // selected, value(0) is an empty string and is refused too.
  void accept() override {
    if (selectedFiles().value(0).endsWith(".ok")) QFileDialog::accept();
  }
};
}  // namespace

TEST(HostDriver, AFileDialogThatRefusesItsAnswerIsRejectedAndUnanswered) {
  host::HostDriver driver;
  QTemporaryDir dir;
  QStringList told;
  driver.Ui().OnUnanswered = [&](const QString& title) { told << title; };
  RefusingFileDialog dialog;
  driver.Ui().AnswerFileDialog(dir.filePath("a.no"));
  // The queued path was tried and refused, so the dialog is rejected and counted as unanswered
  // even though an answer existed.
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);  // returns instead of waiting
  EXPECT_EQ(told, QStringList{"Pick a file"});
  ASSERT_EQ(driver.Ui().Unanswered().size(), 1);
  // The callback gets the bare title, while the stored entry also names the refused path.
  EXPECT_EQ(driver.Ui().Unanswered()[0], "Pick a file (refused " + dir.filePath("a.no") + ")");
  // A path it takes is no failure.
  RefusingFileDialog next;
  // The file is really written first, since a file dialog for opening may refuse a name that does
  // not exist.
  driver.Ui().AnswerFileDialog(qntest::WriteFile(dir.filePath("a.ok"), "x"));
  EXPECT_EQ(next.exec(), QDialog::Accepted);
  // Still the single entry from the first dialog.
  EXPECT_EQ(driver.Ui().Unanswered().size(), 1) << driver.Ui().Unanswered().join('\n').toStdString();
}

TEST(HostDriver, TheNextWindowOfANameIsPicturedAndClosedAsEscClosesIt) {
  host::HostDriver driver;
  QTemporaryDir dir;
  driver.Ui().OnUnanswered = [](const QString& t) { ADD_FAILURE() << "unanswered " << t.toStdString(); };
  QDialog other;
  other.setObjectName("otherDialog");
  driver.Ui().AnswerDialog("otherDialog", [](QDialog* d) { d->done(5); });
  QDialog dialog;
  dialog.setObjectName("pictured");
  dialog.resize(200, 120);
  driver.Ui().SnapshotNext("pictured", dir.filePath("d.png"));
  // The request waits for its name: other windows pass by without using it up.
  EXPECT_EQ(other.exec(), 5);  // another name: answered as before, not pictured
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("d.png")));
  // After the picture is taken the window is closed as if by Esc, so a dialog ends as rejected,
  // and a menu's exec() returns null with no action chosen.
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(QImage(dir.filePath("d.png")).size(), dialog.size());
  // A popup menu too; and only once.
  QMenu menu;
  menu.setObjectName("pictured");
  menu.addAction("First");
  driver.Ui().SnapshotNext("pictured", dir.filePath("m.png"));
  EXPECT_EQ(menu.exec(QPoint(10, 10)), nullptr);
  EXPECT_FALSE(QImage(dir.filePath("m.png")).isNull());
  QStringList shots;
  // The list of shown items holds other kinds too, so the snapshots are picked out. Their text is
  // name, file and size, for example "pictured", the path and "200x120".
  for (const auto& s : driver.Ui().ShownItems())
    if (s.kind == "snapshot") shots << s.text;
  EXPECT_EQ(shots, (QStringList{QStringLiteral("pictured %1 200x120").arg(dir.filePath("d.png")),
                                QStringLiteral("pictured %1 %2x%3")
                                    .arg(dir.filePath("m.png"))
                                    .arg(QImage(dir.filePath("m.png")).width())
                                    .arg(QImage(dir.filePath("m.png")).height())}));
  // The picture request was good for one window, so the same dialog now takes an ordinary answer
  // again.
  driver.Ui().AnswerDialog("pictured", [](QDialog* d) { d->done(3); });
  EXPECT_EQ(dialog.exec(), 3);
}

TEST(HostDriver, ToastsAlertsBoxesClipboardAndLaunchesAreRecorded) {
  host::HostDriver driver;
  // Has to be queued before the box is shown, because ShowMsgBox returns only once it is answered.
  driver.Ui().AnswerBox(IDNO);
  EXPECT_EQ(ShowMsgBox("Keep the changes?", "Q", MB_YESNO), IDNO);
  auto* toast = new TZuNotificationWindow("Saved.", TNotificationType::ntSuccess, 1000);
  toast->show();
  QWidget alert;
  // The driver knows an alert by these two properties, not by its class, so a plain widget will
  // do: the first gives the recorded kind, the second the text.
  alert.setProperty("qnPopupKind", "alert-warning");
  alert.setProperty("qnPopupText", "Low on space");
  alert.show();
  qn::CopyTextToClipboard("copied");
  EXPECT_EQ(qn::Launcher()->Open("https://example.org/manual"), qn::SE_OK);
  driver.ProcessEvents();
  const auto shown = driver.Ui().ShownItems();
  // Box, toast and alert share one list in the order they appeared. Clipboard texts and launches
  // are kept apart, so they do not add to the three.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].kind, "box");
  EXPECT_EQ(shown[0].text, "Keep the changes?");
  EXPECT_EQ(shown[1].kind, "toast");
  EXPECT_EQ(shown[1].text, "Saved.");
  EXPECT_EQ(shown[2].kind, "alert-warning");
  EXPECT_EQ(shown[2].text, "Low on space");
  EXPECT_EQ(driver.Ui().ClipboardTexts(), QStringList{"copied"});
  const auto started = driver.Ui().StartedPrograms();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].args, QStringList{"https://example.org/manual"});
  toast->close();
  delete toast;
}

TEST(HostDriver, WaitUntilMovesTheManualClockInSteps) {
  host::HostDriver driver;
  bool fired = false;
  // Started on the driver's clock, which moves only when it is told to, so the test takes no real
  // three seconds.
  qn::TimerService()->Start(nullptr, 3000, true, [&] { fired = true; });
  // Gives up after 2000 ms of clock time, short of the timer's 3000. The second wait may go on for
  // another 5000, which takes it past that point.
  EXPECT_FALSE(driver.WaitUntil([&] { return fired; }, 2000));
  EXPECT_TRUE(driver.WaitUntil([&] { return fired; }, 5000));
}

// ---------------------------------------------------------------- with the test add-in

class DriverWithAddin : public ::testing::Test {
protected:
  void SetUp() override {
    // The order matters. The driver sets up its own root first, the add-in is then registered into
    // it, and the host finds the registration when it starts.
    driver = std::make_unique<host::HostDriver>(WithTestAddin());
    // In these tests a dialog that nobody expected is a failure, reported with its title.
    driver->Ui().OnUnanswered = [](const QString& t) { ADD_FAILURE() << "unanswered " << t.toStdString(); };
    ASSERT_EQ(driver->RunRegsvr(QStringLiteral(QN_TEST_ADDIN)), 0);
    ASSERT_TRUE(driver->Start());
    doc = driver->ActiveDocument();
    ASSERT_NE(doc, nullptr);
  }
  static QStringList AddinTrace() { return testaddin::TraceLines(); }

  // Declared before doc, so doc is released first and the driver is still there at that moment.
  std::unique_ptr<host::HostDriver> driver;
  word::DocumentPtr doc;
};

TEST_F(DriverWithAddin, ControlsAreClickedThroughTheirDrawnWidgetsAndKeysArePressed) {
  // A control can be named by its captions from the tab downwards, as here, or by its id, as in
  // the click below.
  host::ControlState s = driver->Control("Test/Panes/Say");
  EXPECT_TRUE(s.exists && s.drawn && s.enabled && s.visible && s.offered);
  EXPECT_FALSE(driver->Control("Test/Panes/Nothing").exists);
  com::Trace::Clear();
  EXPECT_TRUE(driver->Click("btnSay"));
  EXPECT_EQ(AddinTrace(), QStringList{"click btnSay"});
  // Hidden: not drawn, nothing to click.
  driver->Host().Site().InstalledUis().at(0)->ribbon->Find(u"btnSay")->SetVisible(false);
  EXPECT_FALSE(driver->Control("btnSay").drawn);
  // A click needs a drawn widget, so it reports false for a hidden control instead of calling the
  // add-in directly.
  EXPECT_FALSE(driver->Click("btnSay"));
  com::Trace::Clear();
  // The keys work although the button was hidden just before: the shortcut is not bound to a drawn
  // control.
  EXPECT_TRUE(driver->PressShortcut("Ctrl+Shift+PgDn"));
  EXPECT_EQ(AddinTrace(), QStringList{"shortcut Ctrl+Shift+PgDn"});
}

TEST_F(DriverWithAddin, ATabIsClickedOnItsNameAndItsPageComesUp) {
  host::FrameWindow* f = driver->Frame(doc);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->Ribbon()->currentIndex(), 0);  // Home
  com::Trace::Clear();
  // A path with only the tab's name brings that page up and goes no further.
  EXPECT_TRUE(driver->Click("Test"));
  EXPECT_EQ(f->Ribbon()->currentWidget()->objectName(), "QnTestTab");
  EXPECT_TRUE(AddinTrace().isEmpty());  // no button of the page was pressed
}

TEST_F(DriverWithAddin, PanesAreReadAndTheirRegionsClicked) {
  host::PaneState left = driver->Pane(doc, "TTestLeft");
  EXPECT_TRUE(left.exists);
  EXPECT_FALSE(left.visible);  // minimized: its region shows a bar, not the pane
  EXPECT_EQ(left.region, addin::RegionState::Minimized);
  // A pane can be named by its index as well as by its name.
  EXPECT_EQ(driver->PaneWidget(doc, "0"), driver->PaneWidget(doc, "TTestLeft"));
  EXPECT_TRUE(driver->ClickPaneRestore(doc, "TTestLeft"));
  left = driver->Pane(doc, "TTestLeft");
  EXPECT_EQ(left.region, addin::RegionState::Normal);
  EXPECT_TRUE(left.visible);
  const host::PaneState right = driver->Pane(doc, "TTestRight");
  // Both rectangles are in the same coordinates, so this shows the left pane lying fully to the
  // left of the right one.
  EXPECT_LT(left.geometry.right(), right.geometry.left());
  EXPECT_TRUE(driver->ClickPaneClose(doc, "TTestRight"));
  EXPECT_FALSE(driver->Pane(doc, "TTestRight").visible);
  EXPECT_FALSE(driver->ClickPaneClose(doc, "TTestRight"));  // nothing drawn to click
  EXPECT_FALSE(driver->Pane(doc, "TNoSuchPane").exists);
  EXPECT_EQ(driver->FindWidget(doc, "TTestTop"), driver->PaneWidget(doc, "TTestTop"));
}

TEST_F(DriverWithAddin, ReachesAPanesWidgetsByPathAndSaysHowFarItGot) {
  struct Row {
    const char* path;
    host::Reach reach;
  };
  // One row per outcome. A path may begin at the form or at the pane that holds it, and an empty
  // path finds nothing.
  const Row rows[] = {{"frmTest/btnSay", host::Reach::Done},       {"TTestRight/frmTest", host::Reach::Done},
                      {"frmTest/btnHidden", host::Reach::Hidden},  {"frmTest/btnOff", host::Reach::Disabled},
                      {"frmTest/btnNope", host::Reach::Missing},   {"", host::Reach::Missing}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    QWidget* w = nullptr;
    EXPECT_EQ(driver->Locate(r.path, &w), r.reach);
    // A hidden or disabled widget is still handed out, so a caller can look at it; the pointer
    // stays null only for Missing.
    EXPECT_EQ(w != nullptr, r.reach != host::Reach::Missing);
  }
  // A closed pane shows none of its widgets.
  EXPECT_TRUE(driver->ClickPaneClose(doc, "TTestRight"));
  // The button's own state has not changed. It counts as hidden because the pane around it is
  // closed, and ClickPath gives the same reason instead of clicking.
  EXPECT_EQ(driver->Locate("frmTest/btnSay"), host::Reach::Hidden);
  EXPECT_EQ(driver->ClickPath("frmTest/btnSay"), host::Reach::Hidden);
}

TEST_F(DriverWithAddin, OneQuitEndsTheHostWhenTheAddinClosesADocumentItself) {
  // Makes the add-in close a document by itself at a later moment, which falls into the quit that
  // follows.
  testaddin::SetSwitch("CloseLater", 1);
  ASSERT_NE(driver->NewDocument(), nullptr);
  EXPECT_TRUE(driver->Quit());
  EXPECT_FALSE(driver->Running());
  // Ending the host must not run twice because a document went away in between: one Quit event in
  // all.
  EXPECT_EQ(AddinTrace().count("Quit"), 1);
  EXPECT_TRUE(AddinTrace().contains("close later Document2"));
}

TEST_F(DriverWithAddin, ASaveAsRefusedBeforeItsDialogLeavesNoAnswerForTheNextDialog) {
  QTemporaryDir dir;
  const QString other = dir.filePath("other.docx");
  {
    // A separate application writes the file, so neither the driver's dialogs nor the add-in's
    // switch has a part in it. The block ends it before the driver opens the file.
    const word::ApplicationPtr ownWord = word::Application::Create();
    word::SaveAsArgs target;
    target.FileName = other;
    ASSERT_TRUE(ownWord->Documents()->Add()->SaveAs(target));
  }
  // The add-in now cancels the save before the Save As dialog appears, so the path given below is
  // never asked for.
  testaddin::SetSwitch("CancelSave", 1);
  const int dialogs = driver->Ui().DialogsShown();
  EXPECT_FALSE(driver->UserSaveAs(doc, dir.filePath("refused.docx")));
  // No dialog was shown, so the path for refused.docx must be withdrawn. If it stayed queued, the
  // next dialog would get it in place of other.docx.
  EXPECT_EQ(driver->Ui().DialogsShown(), dialogs);
  // The next dialog is Open's, answered with its own path.
  const word::DocumentPtr opened = driver->Open(other);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(QFileInfo(opened->FullName()).fileName(), "other.docx");
  EXPECT_TRUE(driver->Ui().Unanswered().isEmpty());
}

TEST_F(DriverWithAddin, EditingSavingAndClosingAsAUser) {
  driver->TypeText(doc, "Title line\nbody");
  EXPECT_EQ(driver->EditorText(doc), "Title line\nbody");
  // Five characters inside the first paragraph are enough, because the style applies to the whole
  // paragraph.
  driver->Select(doc, 0, 5);
  EXPECT_TRUE(driver->SetStyle(doc, "Heading 1"));
  EXPECT_EQ(doc->Paragraphs()->Item(1)->StyleName(), "Heading 1");
  // "Title line" takes positions 0 to 9 and the paragraph break position 10, so "body" runs from
  // 11 up to, but not including, 15.
  driver->Select(doc, 11, 15);  // "body"
  driver->ToggleBold(doc);
  // Word's object model gives true as -1, not 1.
  EXPECT_EQ(doc->Range(11, 15)->Font()->Bold(), -1);
  QTemporaryDir dir;
  com::Trace::Clear();
  EXPECT_TRUE(driver->UserSaveAs(doc, dir.filePath("saved.docx")));
  EXPECT_TRUE(QFile::exists(dir.filePath("saved.docx")));
  EXPECT_TRUE(AddinTrace().join('\n').contains("DocumentBeforeSave")) << AddinTrace().join('\n').toStdString();
  EXPECT_TRUE(driver->UserClose(doc));
  // Reads the text back from the saved file: the document it came from was closed in the step
  // before.
  auto reopened = driver->Open(dir.filePath("saved.docx"));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(driver->EditorText(reopened), "Title line\nbody");
  EXPECT_TRUE(driver->Quit());
  EXPECT_FALSE(driver->Running());
}

}  // namespace
}  // namespace hosttest
