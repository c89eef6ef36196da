// The workflow a user goes through, end to end: the real add-in library,
// registered for the current user through the real qn-regsvr32, loaded by
// the Word stand-in host from the registry, driven through HostDriver as a
// user would drive it. One test, grown checkpoint by checkpoint: each
// checkpoint is one function of the fixture, called in order from the
// test, and checks what the user and the files would show at that point.
#include "E2eProject.h"
#include "FrameWindow.h"
#include "HostApp.h"
#include "HostDriver.h"
#include "HostStyle.h"
#include "QnDocTypesU.h"
#include "QnGlobalU.h"
#include "RegionWidget.h"
#include "SQLite3DbU.h"
#include "SQLite3StatementU.h"
#include "ScriptedUi.h"
#include "TaskPane.h"
#include "UiTestHelpers.h"
#include "Trace.h"
#include "WordApi.h"
#include "ZuLogger.h"
#include "process/ExecutionState.h"
#include "registry/Registry.h"
#include "shell/SpecialFolders.h"
#include "shell/NamedMutex.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString kProgId = QStringLiteral("Inkharbor.CoInkharbor");
const QString kMutex = QStringLiteral("QuillnestAddinMutex_dhuDx6wb438");
const QString kAddinKey = QStringLiteral("\\Software\\Microsoft\\Office\\Word\\Addins\\") + kProgId;
const QString kToggleLeft = QStringLiteral("Quillnest/Panes/Toggle Left Pane");
const QString kToggleRight = QStringLiteral("Quillnest/Panes/Toggle Right Pane");

const QString kPrjMgrPane = QStringLiteral("TPanPrjMgr");
const QString kMetaDataPane = QStringLiteral("TPanDocMetaData");
const QString kTabsPane = QStringLiteral("TPanTabs");
const QString kOutline = QStringLiteral("frmPrjMgr/treePrj");
const QString kConnected =
    QStringLiteral("Add-in connected: Quillnest for Word- Turn Word into an all-in-one writing software");

// The first column of the first row of a query on an SQLite file, through a
// read-only connection of its own.
QString QueryText(const QString& file, const QString& sql, const QStringList& texts = {}) {
  TSqlDbConnection c(file);
  c.Connect(true, true);
  auto stmt = c.Prepare(sql);
  for (int i = 0; i < texts.size(); ++i) stmt->BindText(i + 1, texts[i]);
  return stmt->Step() ? stmt->ColumnText(0) : QString();
}

// QN_PLATFORM_ROOT pointed elsewhere for the guard's life.
class RootSwitch {
public:
  explicit RootSwitch(const QString& root) : FPrevious(qgetenv("QN_PLATFORM_ROOT")) {
    qputenv("QN_PLATFORM_ROOT", root.toUtf8());
  }
  ~RootSwitch() { qputenv("QN_PLATFORM_ROOT", FPrevious); }

private:
  QByteArray FPrevious;
};

class Workflow : public ::testing::Test {
protected:
  // ---------------------------------------------------------------- fixture
  // A fresh root, a copy of the built library with the INI that asks for
  // the current user's registration, qn-regsvr32 on it, the host started.
  void SetUp() override {
    host::HostDriver::Options o;
    o.regsvrProgram = QStringLiteral(QN_REGSVR32);
    driver = std::make_unique<host::HostDriver>(o);
    driver->Ui().OnUnanswered = [](const QString& title) { ADD_FAILURE() << "a dialog nobody answered: " << title.toStdString(); };
    previousAwake = qn::SetExecutionStateService(awake);
    library = e2etest::CopyAddinLibraryInto(driver->Root(), QStringLiteral(QN_INKHARBOR64));
    ASSERT_FALSE(library.isEmpty());
    ASSERT_EQ(driver->RunRegsvr(library, false, true), 0);
    ASSERT_EQ(qntest::ReadFile(QFileInfo(library).absolutePath() + "/Inkharbor64.ini"), "[CONFIG]\nPRIVILEGES=USER\n");
    com::Trace::Clear();
    ASSERT_TRUE(driver->Start());
  }

  void TearDown() override {
    driver.reset();
    qn::SetExecutionStateService(previousAwake);
  }

  static bool Mapped(const QString& path) { return qntest::ReadFile("/proc/self/maps").contains(path.toUtf8()); }

  // ---------------------------------------------------------------- start
  void StartCheckpoint() {
    // Registered for the user only.
    qn::TRegistry user(qn::TRegRoot::CurrentUser);
    ASSERT_TRUE(user.OpenKeyReadOnly(kAddinKey));
    EXPECT_EQ(user.ReadInteger("LoadBehavior"), 3);
    qn::TRegistry machine(qn::TRegRoot::LocalMachine);
    EXPECT_FALSE(machine.KeyExists(kAddinKey));
    // Loaded from the registry and connected.
    const auto addins = driver->Host().Addins();
    ASSERT_EQ(addins.size(), 1);
    EXPECT_EQ(addins[0].progId, kProgId);
    EXPECT_TRUE(addins[0].connected) << addins[0].problem.toStdString();
    ASSERT_EQ(driver->App()->COMAddIns()->Count(), 1);
    EXPECT_TRUE(driver->App()->COMAddIns()->Item(1)->Connect());
    EXPECT_TRUE(Mapped(library));
    // The mutex outside programs probe, and the keep-awake request.
    EXPECT_TRUE(qn::TNamedMutex::Exists(kMutex));
    using F = qn::TExecutionStateFlag;
    const auto requests = awake->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), F::esContinuous | F::esSystemRequired | F::esAwayModeRequired);
    EXPECT_EQ(awake->Current(), F::esContinuous | F::esSystemRequired | F::esAwayModeRequired);
    // The tab is drawn in the start-up document's frame; without a project
    // both pane toggles are disabled.
    ASSERT_NE(driver->ActiveDocument(), nullptr);
    EXPECT_EQ(driver->ActiveDocument()->Name(), "Document1");
    document1 = driver->ActiveDocument();
    const host::ControlState tab = driver->Control("Quillnest");
    EXPECT_TRUE(tab.exists && tab.drawn && tab.enabled);
    for (const QString& toggle : {kToggleLeft, kToggleRight}) {
      SCOPED_TRACE(toggle.toStdString());
      const host::ControlState s = driver->Control(toggle);
      EXPECT_TRUE(s.exists);
      EXPECT_TRUE(s.drawn);
      EXPECT_FALSE(s.enabled);
    }
    // The status bar names the add-in by the text it registered about itself.
    EXPECT_EQ(driver->Frame(driver->ActiveDocument())->Message(), kConnected);
    EXPECT_TRUE(driver->Ui().Boxes().isEmpty());
  }

  // ---------------------------------------------------------------- a project that cannot be opened
  // A working document whose project file is gone: the pane says why (no
  // debug lines: those go to the debug log), the outline never shows, and
  // once the user closes the pane it is no longer visible.
  void FailedOpenCheckpoint() {
    const QString folder = QDir(driver->Root()).filePath("projects/Lost");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString lostDoc = folder + "/Lost_QNTempWorking.docx";
    {
      const word::ApplicationPtr ownWord = word::Application::Create();
      const word::DocumentPtr d = ownWord->Documents()->Add();
      word::SaveAsArgs target;
      target.FileName = lostDoc;
      ASSERT_TRUE(d->SaveAs(target));
      d->Close(0);
    }
    const word::DocumentPtr lost = driver->Open(lostDoc);
    ASSERT_NE(lost, nullptr);
    const QString why = "Quillnest project file not found: " + folder + "/Lost.qnprj";
    ASSERT_TRUE(driver->WaitUntil([&] { return driver->Ui().Boxes().size() == 1; }));
    EXPECT_EQ(driver->Ui().Boxes()[0].Request.Message, why);
    driver->Advance(2000);
    EXPECT_EQ(driver->Ui().Boxes().size(), 1);  // said once
    EXPECT_EQ(driver->Locate(kOutline), host::Reach::Missing);
    // The pane shows itself with the reason, and only the reason.
    EXPECT_TRUE(driver->Pane(lost, kPrjMgrPane).visible);
    QWidget* pane = driver->PaneWidget(lost, kPrjMgrPane);
    ASSERT_NE(pane, nullptr);
    auto* status = pane->findChild<QLabel*>("lblPrjLoadingStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), why);
    QStringList shownTexts;
    for (auto* label : pane->findChildren<QLabel*>()) shownTexts << label->text();
    for (auto* edit : pane->findChildren<QPlainTextEdit*>()) shownTexts << edit->toPlainText();
    for (const char* debugLine : {"===", "Ready to create PrjMgr form", "Checking if it's ready"})
      EXPECT_FALSE(shownTexts.join('\n').contains(debugLine)) << debugLine;
    // They are in the debug log.
    ASSERT_TRUE(TZuLogger::GlobalLogger());
    TZuLogger::GlobalLogger()->Flush(true);
    const QByteArray log = qntest::ReadFile(TZuLogger::GlobalLogger()->LogFilePath());
    EXPECT_TRUE(log.contains("TPanPrjMgr: Ready to create PrjMgr form"));
    EXPECT_TRUE(log.contains("TPanPrjMgr: " + why.toUtf8()));

    // Closed by its close button: the region shrinks to its restore strip,
    // and the pane is not visible although it did not hide itself.
    ASSERT_TRUE(driver->ClickPaneClose(lost, kPrjMgrPane));
    ASSERT_TRUE(driver->WaitUntil([&] { return driver->Pane(lost, kPrjMgrPane).region == addin::RegionState::Hidden; }));
    EXPECT_FALSE(driver->Pane(lost, kPrjMgrPane).visible);
    ASSERT_TRUE(driver->ClickPaneRestore(lost, kPrjMgrPane));
    EXPECT_TRUE(driver->Pane(lost, kPrjMgrPane).visible);
    EXPECT_TRUE(driver->UserClose(lost));
  }

  // ---------------------------------------------------------------- a project is made and opens
  // The user clicks Create New Project on the ribbon and answers its save
  // dialog: the project file is made with its built-in folders, its
  // working document opens in Word and the project manager pane loads it.
  void OpenProjectCheckpoint() {
    const QString folder = QDir(driver->Root()).filePath("projects/Novel");
    ASSERT_TRUE(QDir().mkpath(folder));
    projectFile = folder + "/Novel.qnprj";
    workingDocFile = folder + "/Novel_QNTempWorking.docx";

    const auto boxesBefore = driver->Ui().Boxes().size();
    driver->Ui().AnswerFileDialog(projectFile);
    ASSERT_TRUE(driver->Click("Quillnest/Projects/Create New Project"));
    ASSERT_TRUE(driver->WaitUntil([&] { return (working = driver->FindDocument(workingDocFile)) != nullptr; }))
        << PaneReport();
    ASSERT_TRUE(driver->WaitUntil([&] {
      const auto* outline = qobject_cast<QAbstractItemView*>(driver->FindWidget(working, kOutline));
      return driver->Pane(working, kPrjMgrPane).visible && outline && outline->model()->rowCount() > 0;
    })) << PaneReport();
    EXPECT_TRUE(driver->Ui().Unanswered().isEmpty()) << driver->Ui().Unanswered().join('\n').toStdString();
    EXPECT_EQ(QueryText(projectFile, QStringLiteral("SELECT group_concat(DocType) FROM (SELECT DocType FROM Docs "
                                                    "WHERE ParentId = -1 ORDER BY Idx)")),
              QStringLiteral("%1,%2,%3,%4,%5")
                  .arg(int(TQnDocType::dtInbox))
                  .arg(int(TQnDocType::dtDraftsFolder))
                  .arg(int(TQnDocType::dtResearchFolder))
                  .arg(int(TQnDocType::dtNotesFolder))
                  .arg(int(TQnDocType::dtTrashFolder)));
    EXPECT_EQ(driver->ActiveDocument(), working);
    const host::PaneState prjMgr = driver->Pane(working, kPrjMgrPane);
    EXPECT_EQ(prjMgr.caption, "Novel.qnprj");
    EXPECT_EQ(prjMgr.region, addin::RegionState::Normal);
    EXPECT_GT(prjMgr.geometry.width(), 0);
    // The outline's rows: the built-in folders in their order; a new
    // project's Inbox is empty and hidden.
    EXPECT_EQ(OutlineRows(), (QStringList{"Drafts Folder", "Research Folder", "Notes Folder", "Trash"}));
    // The two other panes registered for the working document and show:
    // the metadata pane, and the tabs pane in the top region, 28 pixels
    // high, holding the tab strip above the editing area.
    for (const QString& kind : {kMetaDataPane, kTabsPane}) {
      SCOPED_TRACE(kind.toStdString());
      const host::PaneState s = driver->Pane(working, kind);
      EXPECT_TRUE(s.exists);
      EXPECT_TRUE(s.visible);
    }
    host::FrameWindow* frame = driver->Frame(working);
    ASSERT_NE(frame, nullptr);
    const auto bottomOf = [frame](QWidget* w) { return w->mapTo(frame, QPoint(0, w->height())).y(); };
    host::RegionWidget* top = frame->Region(addin::PanePosition::Top);
    ASSERT_NE(top->Pane(), nullptr);
    EXPECT_EQ(top->Pane(), driver->PaneWidget(working, kTabsPane));
    EXPECT_EQ(driver->Pane(working, kTabsPane).geometry.height(), 28);
    EXPECT_GE(top->mapTo(frame, QPoint(0, 0)).y(), bottomOf(frame->Ribbon()));
    EXPECT_LE(bottomOf(top), frame->DocumentFrame()->mapTo(frame, QPoint(0, 0)).y());
    EXPECT_NE(driver->FindWidget(working, "frmTabs/PageCtrl"), nullptr);
    // The start-up document is no project's: no strip.
    EXPECT_EQ(driver->FindWidget(document1, "frmTabs"), nullptr);
    // The project manager's "Menu" button draws its arrow beside its
    // caption, never over it.
    auto* menuButton = qobject_cast<QToolButton*>(driver->FindWidget(working, "frmPrjMgr/btnMenu"));
    ASSERT_NE(menuButton, nullptr);
    const QRect caption = host::HostStyle::CaptionRect(menuButton->rect(), menuButton);
    EXPECT_FALSE(caption.intersects(host::HostStyle::ArrowRect(menuButton->rect(), menuButton)));
    EXPECT_LE(menuButton->fontMetrics().horizontalAdvance(menuButton->text()), caption.width());
    EXPECT_GE(qntest::TrailingInk(*menuButton).gapBefore, 4) << "the arrow touches the caption";
    // With a project current, the pane toggles can be used.
    EXPECT_TRUE(driver->WaitUntil([&] { return driver->Control(kToggleLeft).enabled; }));
    EXPECT_TRUE(driver->Control(kToggleRight).enabled);
    EXPECT_EQ(driver->Ui().Boxes().size(), boxesBefore);
  }

  // The outline's rows (what a user sees at the top level and below
  // expanded rows), in order.
  QStringList OutlineRows() const {
    const auto* outline = qobject_cast<QAbstractItemView*>(driver->FindWidget(working, kOutline));
    QStringList rows;
    if (!outline) return rows;
    for (int r = 0; r < outline->model()->rowCount(); ++r) rows << outline->model()->index(r, 0).data().toString();
    return rows;
  }

  // What the panes of the working document show, for a failure's message.
  std::string PaneReport() const {
    QString out;
    for (const QString& kind : {kPrjMgrPane, kMetaDataPane, kTabsPane}) {
      const host::PaneState s = driver->Pane(working, kind);
      out += QStringLiteral("%1: exists %2 visible %3 caption \"%4\"\n").arg(kind).arg(s.exists).arg(s.visible).arg(s.caption);
    }
    if (QWidget* pane = driver->PaneWidget(working, kPrjMgrPane))
      for (auto* label : pane->findChildren<QLabel*>()) out += label->text().right(600) + "\n";
    for (const auto& box : driver->Ui().Boxes()) out += "box: " + box.Request.Message + "\n";
    return out.toStdString();
  }

  // ---------------------------------------------------------------- select, notes, save
  void SelectAndSaveCheckpoint() {
    ASSERT_TRUE(driver->SelectItem(working, kOutline, {"Drafts Folder"}));
    ASSERT_TRUE(driver->SelectItem(working, kOutline, {"Research Folder"}));
    ASSERT_TRUE(driver->ClickWidget(working, "frmPrjMgr/btnNotesHeader"));  // the notes panel opens
    ASSERT_TRUE(driver->TypeInto(working, "frmPrjMgr/memNotes", notes));
    ASSERT_TRUE(driver->ChooseMenuItem(working, "frmPrjMgr/btnMenu", {"&Save Project"}));

    const QString researchId =
        QueryText(projectFile, QStringLiteral("SELECT DocId FROM Docs WHERE DocType = %1")
                                   .arg(int(TQnDocType::dtResearchFolder)));
    ASSERT_FALSE(researchId.isEmpty());
    EXPECT_EQ(QueryText(projectFile, "SELECT LastSelectedDoc FROM Project"), researchId);
    EXPECT_EQ(QueryText(projectFile, "SELECT ProjectNotes FROM Project"), notes);
    bool said = false;
    for (const auto& shown : driver->Ui().ShownItems())
      if (shown.kind == "alert-info" && shown.text.contains("project has been saved to disk.")) said = true;
    EXPECT_TRUE(said);
  }

  // ---------------------------------------------------------------- panes, keys and the other commands
  // The panes hidden and brought back by their keys and the ribbon, the
  // outline moved and the project saved by keys, and the commands of the
  // ribbon's help group and "More" menu.
  void PanesKeysAndCommandsCheckpoint() {
    const auto region = [&](const QString& kind) { return driver->Pane(working, kind).region; };
    const auto outlineFocused = [&] {
      QWidget* outline = driver->FindWidget(working, kOutline);
      QWidget* focus = QApplication::focusWidget();
      return outline && focus && (focus == outline || outline->isAncestorOf(focus));
    };
    // The outline focused by a click on a row: the project manager pane is
    // the active pane, and Ctrl+Alt+F12 hides it; pressed again it shows it
    // with the outline focused.
    ASSERT_TRUE(driver->SelectItem(working, kOutline, {"Research Folder"}));
    ASSERT_TRUE(driver->WaitUntil(outlineFocused));
    ASSERT_TRUE(driver->PressShortcut("Ctrl+Alt+F12"));
    ASSERT_TRUE(driver->WaitUntil([&] { return region(kPrjMgrPane) == addin::RegionState::Hidden; })) << PaneReport();
    EXPECT_FALSE(driver->Pane(working, kPrjMgrPane).visible);
    ASSERT_TRUE(driver->PressShortcut("Ctrl+Alt+F12"));
    ASSERT_TRUE(driver->WaitUntil([&] { return driver->Pane(working, kPrjMgrPane).visible && outlineFocused(); }))
        << PaneReport();
    EXPECT_EQ(region(kPrjMgrPane), addin::RegionState::Normal);
    // With the outline focused, Ctrl+Shift+PgDn selects its next row and
    // Ctrl+Shift+Alt+S saves the project with it (the key pressed inside the
    // project manager form is the module's alone); Ctrl+Shift+PgUp and a
    // save go back.
    const auto* outline = qobject_cast<QAbstractItemView*>(driver->FindWidget(working, kOutline));
    ASSERT_NE(outline, nullptr);
    const auto saidSaved = [&] {
      int n = 0;
      for (const auto& shown : driver->Ui().ShownItems())
        if (shown.kind == "alert-info" && shown.text.contains("project has been saved to disk.")) ++n;
      return n;
    };
    struct TStep {
      const char* keys;
      QString row;
      TQnDocType type;
    };
    for (const TStep& step : {TStep{"Ctrl+Shift+PgDn", "Notes Folder", TQnDocType::dtNotesFolder},
                              TStep{"Ctrl+Shift+PgUp", "Research Folder", TQnDocType::dtResearchFolder}}) {
      SCOPED_TRACE(step.keys);
      ASSERT_TRUE(driver->PressShortcut(step.keys));
      ASSERT_TRUE(driver->WaitUntil([&] { return outline->currentIndex().data().toString() == step.row; }))
          << outline->currentIndex().data().toString().toStdString();
      EXPECT_TRUE(outlineFocused());
      const int said = saidSaved();
      ASSERT_TRUE(driver->PressShortcut("Ctrl+Shift+Alt+S"));
      ASSERT_TRUE(driver->WaitUntil([&] { return saidSaved() == said + 1; }));
      EXPECT_EQ(QueryText(projectFile, "SELECT LastSelectedDoc FROM Project"),
                QueryText(projectFile, QStringLiteral("SELECT DocId FROM Docs WHERE DocType = %1").arg(int(step.type))));
    }
    // Ctrl+Alt+F11 brings the metadata pane forward; "Toggle Right Pane" on
    // the ribbon hides it then.
    ASSERT_TRUE(driver->PressShortcut("Ctrl+Alt+F11"));
    ASSERT_TRUE(driver->WaitUntil([&] { return driver->Pane(working, kMetaDataPane).active; })) << PaneReport();
    ASSERT_TRUE(driver->Click(kToggleRight));
    ASSERT_TRUE(driver->WaitUntil([&] { return region(kMetaDataPane) == addin::RegionState::Hidden; })) << PaneReport();
    EXPECT_FALSE(driver->Pane(working, kMetaDataPane).visible);
    // Ctrl+Shift+Alt+F12 with the project manager pane showing hides all
    // three; pressed again it shows all three.
    ASSERT_TRUE(driver->PressShortcut("Ctrl+Shift+Alt+F12"));
    for (const QString& kind : {kPrjMgrPane, kMetaDataPane, kTabsPane})
      EXPECT_TRUE(driver->WaitUntil([&] { return region(kind) == addin::RegionState::Hidden; })) << kind.toStdString();
    ASSERT_TRUE(driver->PressShortcut("Ctrl+Shift+Alt+F12"));
    for (const QString& kind : {kPrjMgrPane, kMetaDataPane, kTabsPane})
      EXPECT_TRUE(driver->WaitUntil([&] { return region(kind) == addin::RegionState::Normal; })) << kind.toStdString();
    for (const QString& kind : {kPrjMgrPane, kMetaDataPane})
      EXPECT_TRUE(driver->Pane(working, kind).visible) << kind.toStdString();

    // Copy System Info from "More > Tools": three parts on the clipboard,
    // and the toast that says so.
    ASSERT_TRUE(driver->Click("Quillnest/More/Tools/Copy System Info"));
    ASSERT_FALSE(driver->Ui().ClipboardTexts().isEmpty());
    const QStringList lines = driver->Ui().ClipboardTexts().last().split("\r\n");
    ASSERT_GE(lines.size(), 3) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], "Quillnest: 0.1.0.0");
    EXPECT_TRUE(lines[1].startsWith("Word: ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("OS: ")) << lines[2].toStdString();
    bool toast = false;
    for (const auto& shown : driver->Ui().ShownItems())
      if (shown.kind == "toast" && shown.text == "System and Word info copied to the clipboard") toast = true;
    EXPECT_TRUE(toast);
    // About shows the About dialog.
    bool about = false;
    driver->Ui().AnswerDialog("frmAbout", [&](QDialog* dialog) {
      about = true;
      dialog->reject();
    });
    ASSERT_TRUE(driver->Click("Quillnest//About..."));
    EXPECT_TRUE(about);
    EXPECT_TRUE(driver->Ui().Unanswered().isEmpty()) << driver->Ui().Unanswered().join('\n').toStdString();
  }

  // ---------------------------------------------------------------- Save As refused
  void SaveAsRefusedCheckpoint() {
    const QByteArray before = qntest::ReadFile(workingDocFile);
    const QDateTime modified = QFileInfo(workingDocFile).lastModified();
    const QString elsewhere = QFileInfo(workingDocFile).absolutePath() + "/Elsewhere.docx";
    const int dialogs = driver->Ui().DialogsShown();
    const auto boxes = driver->Ui().Boxes().size();
    EXPECT_FALSE(driver->UserSaveAs(working, elsewhere));
    ASSERT_EQ(driver->Ui().Boxes().size(), boxes + 1);
    EXPECT_TRUE(driver->Ui().Boxes().last().Request.Message.startsWith(
        "Word's Save As can't be used on a project's working document."))
        << driver->Ui().Boxes().last().Request.Message.toStdString();
    EXPECT_EQ(driver->Ui().DialogsShown(), dialogs);  // no save dialog
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_EQ(qntest::ReadFile(workingDocFile), before);
    EXPECT_EQ(QFileInfo(workingDocFile).lastModified(), modified);
    EXPECT_FALSE(working->IsClosed());
  }

  // ---------------------------------------------------------------- closing the working document
  void CloseProjectCheckpoint() {
    const auto boxes = driver->Ui().Boxes().size();
    const int dialogs = driver->Ui().DialogsShown();
    // Word's close is turned into the project's: refused now, carried out
    // from the pane's message (1029) once the close has returned.
    EXPECT_FALSE(driver->UserClose(working));
    ASSERT_TRUE(driver->WaitUntil([&] { return working->IsClosed() && !driver->Frame(working); }));
    EXPECT_EQ(driver->FindDocument(workingDocFile), nullptr);
    EXPECT_EQ(driver->Ui().Boxes().size(), boxes);  // no save prompt
    EXPECT_EQ(driver->Ui().DialogsShown(), dialogs);
    // The project is in the user's recent projects, its data saved.
    const QString userOptions = QDir(GetAppDataFolder()).filePath("user_options.qnfile");
    ASSERT_TRUE(QFileInfo::exists(userOptions)) << userOptions.toStdString();
    EXPECT_EQ(QueryText(userOptions, "SELECT count(*) FROM Projects WHERE FileName = ?", {projectFile}), "1");
    EXPECT_EQ(QueryText(projectFile, "SELECT ProjectNotes FROM Project"), notes);
    // The working document stays beside the project file, for next time.
    EXPECT_TRUE(QFileInfo::exists(workingDocFile));
    // Without a project the pane toggles are off again.
    EXPECT_TRUE(driver->WaitUntil([&] { return !driver->Control(kToggleLeft).enabled; }));
  }

  // ---------------------------------------------------------------- open from the recent projects
  // Open Project on the ribbon lists the closed project; a double click on
  // its row opens the working document again, with the document selected
  // that was selected when it closed. Closing it keeps one recent entry.
  void ReopenFromRecentCheckpoint() {
    QStringList rows;
    bool doubleClicked = false;
    driver->Ui().AnswerDialog("frmOpenPrj", [&](QDialog* dialog) {
      auto* list = dialog->findChild<QAbstractItemView*>("treeOldFiles");
      if (!list) return dialog->reject();
      for (int r = 0; r < list->model()->rowCount(); ++r) rows << list->model()->index(r, 0).data().toString();
      const QModelIndex first = list->model()->index(0, 0);
      if (!first.isValid()) return dialog->reject();
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(first).center());
      doubleClicked = true;
      if (dialog->isVisible()) dialog->reject();  // a double click that chose nothing
    });
    ASSERT_TRUE(driver->Click("Quillnest/Projects/Open Project"));
    ASSERT_EQ(rows.size(), 1) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows[0].contains("Novel.qnprj")) << rows[0].toStdString();
    EXPECT_TRUE(doubleClicked);
    ASSERT_TRUE(driver->WaitUntil([&] { return (working = driver->FindDocument(workingDocFile)) != nullptr; }));
    ASSERT_TRUE(driver->WaitUntil([&] {
      const auto* outline = qobject_cast<QAbstractItemView*>(driver->FindWidget(working, kOutline));
      return outline && outline->currentIndex().isValid();
    })) << PaneReport();
    const auto* outline = qobject_cast<QAbstractItemView*>(driver->FindWidget(working, kOutline));
    EXPECT_EQ(outline->currentIndex().data().toString(), "Research Folder");
    EXPECT_TRUE(driver->Ui().Unanswered().isEmpty()) << driver->Ui().Unanswered().join('\n').toStdString();

    // Close Project on the ribbon closes it: its window goes, and its one
    // recent-projects row is written again.
    const QString userOptions = QDir(GetAppDataFolder()).filePath("user_options.qnfile");
    const QString lastClosedSql = QStringLiteral("SELECT LastClosed FROM Projects WHERE FileName = ?");
    const double closedBefore = QueryText(userOptions, lastClosedSql, {projectFile}).toDouble();
    ASSERT_TRUE(driver->Click("Quillnest/Projects/Close Project"));
    ASSERT_TRUE(driver->WaitUntil([&] { return working->IsClosed() && !driver->Frame(working); })) << PaneReport();
    EXPECT_EQ(QueryText(userOptions, "SELECT count(*) FROM Projects"), "1");
    EXPECT_GT(QueryText(userOptions, lastClosedSql, {projectFile}).toDouble(), closedBefore);
    // In a window without a project it says so.
    const word::DocumentPtr plain = driver->FindDocument("Document1");
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(driver->Activate(plain));
    ASSERT_TRUE(driver->Click("Quillnest/Projects/Close Project"));
    bool said = false;
    for (const auto& shown : driver->Ui().ShownItems())
      if (shown.kind == "alert-info" && shown.text.contains("Current window has no Quillnest project open")) said = true;
    EXPECT_TRUE(said);
  }

  // ---------------------------------------------------------------- the manual
  // The shipped manual is a project: Open the Manual opens the user's copy
  // in a window of its own with the project manager pane; closing that
  // window closes the manual.
  void OpenManualCheckpoint() {
    const QString shippedFolder = QDir(qn::SpecialFolderPath(qn::CSIDL_COMMON_APPDATA)).filePath("Quillnest");
    const e2etest::TE2eProject shipped = e2etest::MakeProjectWithWorkingDocument(shippedFolder, "Quillnest Manual");
    ASSERT_FALSE(shipped.file.isEmpty());
    const QString manualDoc =
        QDir(qn::SpecialFolderPath(qn::CSIDL_PERSONAL)).filePath("Quillnest Manual_QNTempWorking.docx");
    ASSERT_TRUE(driver->Click("Quillnest//Open the Manual"));
    word::DocumentPtr manual;
    ASSERT_TRUE(driver->WaitUntil([&] { return (manual = driver->FindDocument(manualDoc)) != nullptr; }));
    ASSERT_TRUE(driver->WaitUntil([&] {
      return driver->Pane(manual, kPrjMgrPane).visible && driver->FindWidget(manual, kOutline) != nullptr;
    }));
    EXPECT_NE(driver->Frame(manual), driver->Frame(driver->FindDocument("Document1")));
    EXPECT_EQ(driver->Pane(manual, kPrjMgrPane).caption, "Quillnest Manual.qnprj");
    EXPECT_FALSE(driver->UserClose(manual));
    ASSERT_TRUE(driver->WaitUntil([&] { return manual->IsClosed() && !driver->Frame(manual); }));
  }

  // ---------------------------------------------------------------- quit
  // With the project open again: one Quit closes the working document the
  // way its own close does (the project closes with it), then Word quits.
  void QuitCheckpoint() {
    working = driver->Open(workingDocFile);
    ASSERT_NE(working, nullptr);
    ASSERT_TRUE(driver->WaitUntil([&] { return driver->Locate(kOutline) == host::Reach::Done; })) << PaneReport();
    if (driver->Locate("frmPrjMgr/memNotes") != host::Reach::Done) {
      ASSERT_TRUE(driver->ClickWidget(working, "frmPrjMgr/btnNotesHeader"));
    }
    ASSERT_TRUE(driver->TypeInto(working, "frmPrjMgr/memNotes", "Revised: "));  // at the start
    const auto boxes = driver->Ui().Boxes().size();
    com::Trace::Clear();
    ASSERT_TRUE(driver->Quit()) << driver->Host().QuitRefusal().toStdString();
    EXPECT_FALSE(driver->Running());
    EXPECT_TRUE(working->IsClosed());
    EXPECT_EQ(driver->Ui().Boxes().size(), boxes);  // no prompt
    // The project closed as the working document's own close closes it,
    // before Word quit: what the user wrote since the last save is kept.
    EXPECT_EQ(QueryText(projectFile, "SELECT ProjectNotes FROM Project"), "Revised: " + notes);
    const QStringList events = driver->Trace();
    const QString prjMgrGone = "pane:destroy TPanPrjMgr " + QFileInfo(workingDocFile).fileName();
    EXPECT_TRUE(events.contains(prjMgrGone)) << events.join('\n').toStdString();
    EXPECT_LT(events.indexOf(prjMgrGone), events.indexOf("OnBeginShutdown"));
    // The trace's tail: Word quits, the add-in goes, then its library.
    const QStringList expectedTail = {"OnBeginShutdown", "module:finalize", "ui:uninstalled", "OnDisconnection",
                                      "module:destroy",  "CanUnloadNow=S_OK", "lib:unload L7", "lib:unload L6",
                                      "lib:unload L5",   "lib:unload L4",   "lib:unload L3", "lib:unload L2",
                                      "lib:unload L1",   "lib:unload L0"};
    const QStringList trace = driver->Trace();
    QStringList tail;
    for (const QString& l : trace)
      if (expectedTail.contains(l)) tail << l;
    EXPECT_EQ(tail, expectedTail) << trace.join('\n').toStdString();
    EXPECT_LT(trace.indexOf("OnBeginShutdown"), trace.indexOf("lib:unload L7"));
    EXPECT_FALSE(Mapped(library));
    // This process keeps the mutex to its end; a host process of its own
    // shows the same: still held after the quit, gone once it exited.
    EXPECT_TRUE(qn::TNamedMutex::Exists(kMutex));
    MutexOutlivesTheLibraryInAHostProcess();
  }

  // The scripted mode in a host process of its own, with a project of its
  // root open: the pane's widgets reached by their paths, one quit.
  void MutexOutlivesTheLibraryInAHostProcess() {
    QTemporaryDir childRoot;
    e2etest::TE2eProject made;
    {
      RootSwitch in(childRoot.path());
      made = e2etest::MakeProjectWithWorkingDocument(QDir(childRoot.path()).filePath("projects/Notes"), "Notes");
    }
    ASSERT_FALSE(made.file.isEmpty());
    QProcess child;
    ASSERT_TRUE(e2etest::StartScriptedHost(child, QStringLiteral(QN_WORDHOST), childRoot.path()));
    const QString script = QStringLiteral(
        "regsvr %1\n"
        "start\n"
        "open \"%2\"\n"
        "wait shown frmPrjMgr/treePrj 10000\n"
        "expect pane-visible TPanPrjMgr\n"
        "click frmPrjMgr/btnMenu\n"
        "select-item frmPrjMgr/treePrj Inbox \"A clipping\"\n"
        "click frmPrjMgr/btnNotesHeader\n"
        "expect shown frmPrjMgr/memNotes\n"
        "expect shortcut-offered Ctrl+Shift+Alt+S\n"
        "quit\n").arg(library, made.workingDoc);
    child.write(script.toUtf8());
    QByteArray transcript;
    ASSERT_TRUE(qntest::WaitUntil([&] {
      transcript += child.readAllStandardOutput();
      return transcript.contains("> quit\nok\n") || child.state() == QProcess::NotRunning;
    }, 60000)) << transcript.toStdString();
    ASSERT_EQ(child.state(), QProcess::Running) << transcript.toStdString();
    EXPECT_TRUE(transcript.contains("> start\n" + kConnected.toUtf8() + "\nok\n")) << transcript.toStdString();
    // The pane's own controls, reached as a user reaches them.
    EXPECT_TRUE(transcript.contains("> click frmPrjMgr/btnMenu\nmenu: Add New Tab... | Toggle Document Properties Pane | "
                                    "Save Project | Close Project\nok\n"))
        << transcript.toStdString();
    for (const char* line : {"> select-item frmPrjMgr/treePrj Inbox \"A clipping\"\nok\n",
                             "> click frmPrjMgr/btnNotesHeader\nok\n> expect shown frmPrjMgr/memNotes\nok\n",
                             "> expect shortcut-offered Ctrl+Shift+Alt+S\nok\n"})
      EXPECT_TRUE(transcript.contains(line)) << line << "\n" << transcript.toStdString();
    {
      RootSwitch in(childRoot.path());
      EXPECT_TRUE(qn::TNamedMutex::Exists(kMutex));
    }
    child.closeWriteChannel();  // the script ends, and the process with it
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << (transcript + child.readAll()).toStdString();
    RootSwitch in(childRoot.path());
    EXPECT_FALSE(qn::TNamedMutex::Exists(kMutex));
  }

  std::unique_ptr<host::HostDriver> driver;
  QString projectFile, workingDocFile;
  word::DocumentPtr working;
  word::DocumentPtr document1;
  const QString notes = QStringLiteral("The villain needs a name");
  std::shared_ptr<qn::TRecordedExecutionState> awake = std::make_shared<qn::TRecordedExecutionState>();
  std::shared_ptr<qn::IExecutionStateService> previousAwake;
  QString library;
};

TEST_F(Workflow, FromStartToQuit) {
  StartCheckpoint();
  if (HasFatalFailure()) return;
  FailedOpenCheckpoint();
  if (HasFatalFailure()) return;
  OpenProjectCheckpoint();
  if (HasFatalFailure()) return;
  SelectAndSaveCheckpoint();
  if (HasFatalFailure()) return;
  PanesKeysAndCommandsCheckpoint();
  if (HasFatalFailure()) return;
  // Editing a document in Word and storing it back come here, with the
  // Word editor tab; compiling and backing up after them.
  SaveAsRefusedCheckpoint();
  if (HasFatalFailure()) return;
  CloseProjectCheckpoint();
  if (HasFatalFailure()) return;
  ReopenFromRecentCheckpoint();
  if (HasFatalFailure()) return;
  OpenManualCheckpoint();
  if (HasFatalFailure()) return;
  QuitCheckpoint();
}

// Word 2003: the add-in's menu is drawn after Word's Help menu; in a window
// without a project its Close Project and Toggle Left Pane are greyed while
// Toggle Right Pane is not, and a project created from the menu (its
// working document a ".doc" there) enables all.
TEST(Word2003Menu, TheProjectItemsWaitForAProjectCreatedFromTheMenu) {
  host::HostDriver::Options o;
  o.regsvrProgram = QStringLiteral(QN_REGSVR32);
  o.wordVersion = QStringLiteral("11.0");
  host::HostDriver driver(o);
  driver.Ui().OnUnanswered = [](const QString& title) { ADD_FAILURE() << "a dialog nobody answered: " << title.toStdString(); };
  const QString library = e2etest::CopyAddinLibraryInto(driver.Root(), QStringLiteral(QN_INKHARBOR64));
  ASSERT_FALSE(library.isEmpty());
  ASSERT_EQ(driver.RunRegsvr(library, false, true), 0);
  ASSERT_TRUE(driver.Start());
  const word::DocumentPtr plain = driver.ActiveDocument();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Name(), "Document1");
  host::FrameWindow* frame = driver.Frame(plain);
  ASSERT_TRUE(frame && frame->Menus());
  QStringList titles;
  for (QAction* a : frame->Menus()->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Tools", "&Help", "&Quillnest"}));

  const QStringList items = {"Quillnest/Close Project", "Quillnest/Toggle Left Pane", "Quillnest/Toggle Right Pane"};
  for (const QString& item : items) {
    const host::ControlState s = driver.Control(item);
    EXPECT_TRUE(s.exists && s.drawn) << item.toStdString();
    EXPECT_EQ(s.enabled, item == items[2]) << item.toStdString();
  }

  const QString folder = QDir(driver.Root()).filePath("projects/Menu");
  ASSERT_TRUE(QDir().mkpath(folder));
  driver.Ui().AnswerFileDialog(folder + "/Menu.qnprj");
  ASSERT_TRUE(driver.Click("Quillnest/Create New Project"));
  word::DocumentPtr working;
  ASSERT_TRUE(driver.WaitUntil([&] { return (working = driver.FindDocument(folder + "/Menu_QNTempWorking.doc")) != nullptr; }));
  ASSERT_TRUE(driver.WaitUntil([&] { return driver.Pane(working, kPrjMgrPane).visible; }));
  ASSERT_TRUE(driver.WaitUntil([&] {
    for (const QString& item : items)
      if (!driver.Control(item).enabled) return false;
    return true;
  }));
  ASSERT_TRUE(driver.Quit()) << driver.Host().QuitRefusal().toStdString();
}

// A script that answers the new project's save dialog with a folder that
// does not exist: the dialog refuses the path and stays open, so the
// scripted user rejects it and the script ends with an error instead of
// waiting for ever.
TEST(ScriptedHost, AMissingFolderForANewProjectEndsTheScriptWithAnError) {
  QTemporaryDir root;
  const QString library = e2etest::CopyAddinLibraryInto(root.path(), QStringLiteral(QN_INKHARBOR64));
  ASSERT_FALSE(library.isEmpty());
  QProcess child;
  ASSERT_TRUE(e2etest::StartScriptedHost(child, QStringLiteral(QN_WORDHOST), root.path()));
  child.write(QStringLiteral("regsvr /user %1\n"
                             "start\n"
                             "answer save-file \"$TMP/Missing/Demo.qnprj\"\n"
                             "click \"Quillnest/Projects/Create New Project\"\n"
                             "quit\n")
                  .arg(library)
                  .toUtf8());
  child.closeWriteChannel();
  QByteArray transcript;
  ASSERT_TRUE(qntest::WaitUntil([&] {
    transcript += child.readAllStandardOutput();
    return child.state() == QProcess::NotRunning;
  }, 60000)) << transcript.toStdString();
  transcript += child.readAllStandardOutput();
  EXPECT_EQ(child.exitCode(), 1) << transcript.toStdString();
  const QString missing = QDir(root.path()).filePath("tmp/Missing");
  EXPECT_TRUE(transcript.contains(("box: The folder does not exist:\n" + missing + "\n").toUtf8()))
      << transcript.toStdString();
  EXPECT_TRUE(transcript.contains("dialog nobody answered: ")) << transcript.toStdString();
  EXPECT_TRUE(transcript.contains("error: a dialog nobody answered: ")) << transcript.toStdString();
  EXPECT_TRUE(transcript.contains("> quit\nok\n")) << transcript.toStdString();
  EXPECT_FALSE(QFileInfo::exists(missing));
}

}  // namespace
