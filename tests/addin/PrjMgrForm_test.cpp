// The project manager form over a real project file and a real project
// main window whose panes, tab strip and metadata form record what they are
// told: opening (observer order, refused files left untouched), the notes,
// the project menu's save and close, and closing with documents open in
// outside programs.
#include "MainWindowTestSupport.h"
#include "OutlineTestSupport.h"

#include "ExternalExeFilesU.h"
#include "LocalizedConstU.h"
#include "QnPopupMenu.h"
#include "DesktopAlertU.h"
#include "GlobalModule.h"
#include "PrjMgrForm.h"
#include "PrjMgrFormHandleU.h"
#include "PrjTreeViewForm.h"
#include "QnPrjTreeControllerBaseU.h"
#include "QnStringTree.h"
#include "QnAppU.h"
#include "QnDocU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectU.h"
#include "SQLite3DbU.h"
#include "SQLite3StatementU.h"
#include "SysUtilsU.h"
#include "WordAddinPrjMainWindowU.h"
#include "WordApi.h"
#include "ZuMsgBoxU.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace addintest;

namespace {

// The host as the add-in module is one: it also listens to the project.
class TListeningHost : public outlinetest::TPaneRecordingHost, public TQnIgnoringProjectObserver {
public:
  // This name is the one the opening test expects in second place, straight after the form's own
  // observer.
  TListeningHost() : TQnIgnoringProjectObserver(QStringLiteral("TAddInModule")) {}
  // Keeps the names in the order of the calls, so a test can also tell whether a document was
  // closed twice.
  QStringList Closed;
  void CloseWordDocuments(const QString& aFullFileName) override { Closed << aFullFileName; }
  QByteArray GetDefaultDocumentTemplate() override { return QByteArrayLiteral("blank document"); }
};

// Saves the project while it is being told it was loaded (as a tab strip
// restoring its tabs may).
class TSavingObserver : public TQnIgnoringProjectObserver {
public:
  // Carries the name of the metadata form's observer, whose place it takes in the test of the
  // loading notes.
  TSavingObserver() : TQnIgnoringProjectObserver(QStringLiteral("TfrmDocMetaData")) {}
  void AfterProjectLoaded(TQnProject* aPrj) override {
    // The save is nested in the load notification: it runs before the remaining observers have
    // been told and before the opening is over.
    QnApp()->GetProjectOperator().SaveAllProjectData(nullptr, aPrj, false);
  }
};

// Gives the 32 bytes of the SHA-256 hash, or an empty array when the file can't be opened. A file
// that disappears between two calls therefore shows up as a difference.
QByteArray Digest(const QString& aFile) {
  QFile f(aFile);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Puts the form on top of the file that the base fixture made. The panes and the window are linked
// by plain pointers to members of this class, so the order in SetUp and TearDown matters: whatever
// is pointed to has to exist first and go last.
class PrjMgrFormTest : public outlinetest::OutlineTest {
protected:
  void SetUp() override {
    OutlineTest::SetUp();
    // The fixture's own connection goes: the form opens the file itself.
    Prj.reset();
    // Db stays set but closed. The base TearDown sees the null Prj and doesn't close it a second
    // time.
    Db->CloseDatabase();
    // Host2 replaces the PaneHost that the base has just installed. FPrevHost here is a separate
    // member from the private one of the same name in the base: this one keeps PaneHost, the
    // base's keeps the host from before the test.
    FPrevHost = SetHostApp(Host2);
    strip = std::make_unique<TRecordingTabStrip>(log);
    metaForm = std::make_unique<TRecordingMetaDataForm>(log);
    tabsPane.Strip = strip.get();
    metaPane.Form = metaForm.get();
    win = std::make_shared<TWordAddinProjectMainWindow>(word::Application::Create());
    // The window learns its panes before the form is made, because opening a project reaches the
    // tab strip and the metadata form through them.
    win->SetPrjMgrPane(&pane);
    win->SetTabsPane(&tabsPane);
    win->SetMetaDataPane(&metaPane);
    // Without a parent widget the unique_ptr is the form's only owner.
    form = std::make_unique<TfrmPrjMgr>(nullptr, win);
    pane.Form = form.get();
  }
  void TearDown() override {
    // Cleared first, so that the pane doesn't point to a destroyed form. The form then goes before
    // the window it was given, and the hosts are put back in the reverse order of their
    // installation.
    pane.Form = nullptr;
    form.reset();
    win.reset();
    SetHostApp(FPrevHost);
    OutlineTest::TearDown();
  }

  // The assertion ends only this helper, so after a failed opening the test continues with
  // whatever CurrProject() returns.
  void Open() { ASSERT_TRUE(form->OpenProject(File, WorkingDoc(), false)); }
  QString WorkingDoc() const { return Dir.filePath(QStringLiteral("Outline_QNTempWorking.docx")); }
  // Lists the names in the order in which the project keeps its observers. Entries that don't
  // implement IQnProjectObserver are left out. A project has to be open, since CurrProject() is
  // used unchecked.
  QStringList ObserverNames() {
    QStringList names;
    for (const auto& entry : form->CurrProject()->Observers())
      if (auto* o = dynamic_cast<IQnProjectObserver*>(entry.get())) names << o->GetProjectObserverName();
    return names;
  }
  // Closes as the pane does: the form's observer as caller and manager.
  bool CloseAsThePane() {
    // The form may ask the user here. A refusal returns before the operator is called, which
    // leaves the project open.
    if (!form->CheckIfCanCloseProject()) return false;
    return QnApp()->GetProjectOperator().CloseProject(form->GetProjectObserverInterface(),
                                                      form->GetProjectObserverInterface(), strip->ProjectObserver(),
                                                      form->CurrProject(), true, false);
  }
  // Changes only the edit. To carry the text into the project, a test goes on to call
  // BeforeSavingToDb or HandlePaneExit, or saves or closes the project.
  void TypeNotes(const QString& aText) {
    form->SetNotesPanelCollapsed(false);
    form->memNotes->setPlainText(aText);
  }

  std::shared_ptr<TListeningHost> Host2 = std::make_shared<TListeningHost>();
  // Declared ahead of the strip and the metadata form that are built with it, so it is destroyed
  // after them.
  TCallLog log;
  TRecordingPrjMgrPane pane;
  TRecordingTabsPane tabsPane;
  TRecordingMetaDataPane metaPane;
  std::unique_ptr<TRecordingTabStrip> strip;
  std::unique_ptr<TRecordingMetaDataForm> metaForm;
  std::shared_ptr<TWordAddinProjectMainWindow> win;
  std::unique_ptr<TfrmPrjMgr> form;

private:
  IHostAppPtr FPrevHost;
};

TEST_F(PrjMgrFormTest, OpeningRegistersTheObserversInOrderAndShowsTheProject) {
  Open();
  // Compares the whole list, so an observer that is missing, added or moved fails the test. The
  // form comes first and the outline, which it creates for the project, last.
  EXPECT_EQ(ObserverNames(), (QStringList{"TfrmPrjMgr", "TAddInModule", "TPanPrjMgr", "TfrmTabs", "TfrmDocMetaData",
                                          "TfrmPrjTreeView"}));
  TQnProject* prj = form->CurrProject();
  EXPECT_EQ(prj->WorkingDocFileName(), WorkingDoc());
  EXPECT_EQ(form->windowTitle(), "Outline.qnprj");
  EXPECT_EQ(pane.Caption(), "Outline.qnprj");
  // The first visible document is selected, the outline filled, the
  // template taken from the host, the loading over.
  EXPECT_EQ(prj->LastSelectedDoc(), prj->RootDoc()->GetFirstVisibleChild());
  EXPECT_EQ(prj->DefaultDocumentTemplate().data(), "blank document");
  EXPECT_FALSE(form->IsLoading());
  EXPECT_TRUE(form->actSaveProject->isEnabled());
}

TEST_F(PrjMgrFormTest, ClosingClosesTheWorkingDocumentAndFreesTheProject) {
  Open();
  // Copied now because the project, and its TempFolder() with it, is gone after the close.
  const QString temp = form->CurrProject()->TempFolder();
  ASSERT_TRUE(QFileInfo(temp).isDir());
  ASSERT_TRUE(CloseAsThePane());
  // Equality with a one-element list means that the host was asked exactly once, and for this
  // document.
  EXPECT_EQ(Host2->Closed, QStringList{WorkingDoc()});
  EXPECT_FALSE(QFileInfo::exists(temp));
  EXPECT_EQ(form->CurrProject(), nullptr);
  EXPECT_EQ(form->PrjTreeView(), nullptr);
  EXPECT_EQ(form->windowTitle(), QnApp()->AppName());
  EXPECT_FALSE(form->actSaveProject->isEnabled());
  // The file is free again: the form can open it anew.
  Open();
}

// One file to be refused. The name serves both as file name and as failure text. make writes the
// file and returns its digest; being a plain function pointer, it takes only lambdas that capture
// nothing.
struct TRefusedCase {
  const char* name;
  QByteArray (*make)(const QString& aFile);
};

TEST_F(PrjMgrFormTest, AFileThatIsNoProjectIsRefusedAndLeftAsItWas) {
  const TRefusedCase cases[] = {
      {"foreign database",
       [](const QString& f) {
         {
           // The inner block ends the connection before the digest is taken, so the file is
           // measured once the connection object is gone.
           TSqlDbConnection c(f);
           c.Connect(false, false);
           c.ExecuteNoResult(QStringLiteral("CREATE TABLE Customers (Id INTEGER PRIMARY KEY, Name TEXT)"));
           c.ExecuteNoResult(QStringLiteral("INSERT INTO Customers (Name) VALUES ('Ada')"));
         }
         return Digest(f);
       }},
      {"text file",
       [](const QString& f) {
         QFile t(f);
         t.open(QIODevice::WriteOnly);
         t.write("just some words, no database");
         t.close();
         return Digest(f);
       }},
  };
  for (const TRefusedCase& c : cases) {
    // The blank becomes an underscore: "foreign database" gives foreign_database.qnprj.
    const QString file = Dir.filePath(QStringLiteral("%1.qnprj").arg(QString::fromLatin1(c.name).replace(' ', '_')));
    const QByteArray before = c.make(file);
    try {
      form->OpenProject(file, QString(), false);
      // Reached only when nothing was thrown. This failure is not fatal, so the remaining case
      // still runs.
      ADD_FAILURE() << c.name << ": opened";
    } catch (const Exception& e) {
      // The message is checked in three parts: the start with the path, the line that introduces
      // the reason, and the reason itself regardless of case. The wording around them is free to
      // differ between the two files.
      EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Failed opening project: ") + file)) << c.name;
      EXPECT_TRUE(e.Message().contains(QStringLiteral("\nError message: "))) << c.name;
      EXPECT_TRUE(e.Message().contains(QStringLiteral("not a project file"), Qt::CaseInsensitive))
          << c.name << ": " << e.Message().toStdString();
    }
    EXPECT_EQ(Digest(file), before) << c.name;
    // SQLite keeps a "-wal" file beside a database in write-ahead mode. One left here would mean
    // that the refused file had been opened in that mode.
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal"))) << c.name;
    // The same form serves the next case, so a refusal must leave it without a project.
    EXPECT_EQ(form->CurrProject(), nullptr) << c.name;
  }
}

TEST_F(PrjMgrFormTest, ThePanesHandleShowsTheRefusalAsAnErrorBox) {
  const QString file = Dir.filePath(QStringLiteral("Other.qnprj"));
  {
    TSqlDbConnection c(file);
    c.Connect(false, false);
    c.ExecuteNoResult(QStringLiteral("CREATE TABLE Invoices (Id INTEGER)"));
  }
  const QByteArray before = Digest(file);
  QWidget parent;
  // The handle makes a form of its own; the fixture's form takes no part. The parent is declared
  // first and so outlives the handle.
  std::unique_ptr<TPrjMgrFormHandle> handle = MakePrjMgrFormHandle(&parent, win.get());
  // What OpenProject of the form throws arrives here as false and a message box.
  EXPECT_FALSE(handle->OpenProject(file, QString(), false));
  // Fatal, because the next line reads the first text.
  ASSERT_EQ(BoxTexts().size(), 1);
  EXPECT_TRUE(BoxTexts()[0].startsWith(QStringLiteral("Failed opening project: ") + file));
  EXPECT_EQ(Digest(file), before);
  EXPECT_EQ(handle->Widget()->parentWidget(), &parent);
  EXPECT_EQ(handle->Form()->GetProject(), nullptr);
}

// A file the open's check lets through can still fail to load: the user
// reads the model's own reason, in the language file's wording.
TEST_F(PrjMgrFormTest, AProjectThatFailsToLoadShowsTheModelsReason) {
  {
    // Only the rows go and the tables stay, so the file still looks like a project until the load
    // reads the Project table. The block ends this connection before the form opens the file.
    TSqlDbConnection c(File);
    c.Connect(false, false);
    c.ExecuteNoResult(QStringLiteral("DELETE FROM Project"));
  }
  try {
    form->OpenProject(File, WorkingDoc(), false);
    ADD_FAILURE() << "opened";
  } catch (const Exception& e) {
    // Compared in full: both the path and the model's reason have to be filled into the localized
    // text.
    EXPECT_EQ(e.Message(), GetLocalizedConstFmt(QStringLiteral("sErrOpenPrjFile"),
                                                {File, QStringLiteral("Error: Table \"Project\" is empty in the database!")}));
  }
  // The project and the outline are dropped after the failure, so that nothing half loaded stays
  // in the form.
  EXPECT_EQ(form->CurrProject(), nullptr);
  EXPECT_EQ(form->PrjTreeView(), nullptr);
}

TEST_F(PrjMgrFormTest, NotesAreWrittenBackOnlyWhenChanged) {
  Open();
  TQnProject* prj = form->CurrProject();
  // Calls the hook of a save directly. The edit still equals the stored notes, so the project must
  // not count as modified.
  form->BeforeSavingToDb(false);
  EXPECT_FALSE(prj->ContentModifiedInThisSession());
  TypeNotes(QStringLiteral("Plot ideas"));
  EXPECT_EQ(form->lblNotesCount->isVisible(), false);  // only while collapsed
  form->SetNotesPanelCollapsed(true);
  // The label shows the number of characters: "Plot ideas" has 4 + 1 + 5 = 10.
  EXPECT_EQ(form->lblNotesCount->text(), "(10)");
  form->BeforeSavingToDb(false);
  EXPECT_EQ(prj->Notes(), "Plot ideas");
  EXPECT_TRUE(prj->ContentModifiedInThisSession());
  // Leaving the pane writes them too.
  prj->SetContentModifiedInThisSession(false);
  // The flag was cleared just before, so it can be true at the end only if leaving the pane wrote
  // this second text.
  form->memNotes->setPlainText(QStringLiteral("Plot ideas, v2"));
  form->HandlePaneExit();
  EXPECT_EQ(prj->Notes(), "Plot ideas, v2");
  EXPECT_TRUE(prj->ContentModifiedInThisSession());
}

TEST_F(PrjMgrFormTest, NotesAreNeverWrittenWhileTheProjectLoads) {
  // A project with stored notes, and a view that saves while being told
  // the project was loaded: the still empty notes edit must not win.
  Open();
  TypeNotes(QStringLiteral("Keep me"));
  ASSERT_TRUE(CloseAsThePane());
  // Without the text in the file the checks after the second opening would prove nothing, so this
  // is a fatal precondition.
  ASSERT_EQ(QueryText(QStringLiteral("SELECT ProjectNotes FROM Project")), "Keep me");
  // A new form, as the pane makes one for every opening.
  pane.Form = nullptr;
  // The new form is built before the assignment destroys the old one. The pane points to neither
  // in the meantime.
  form = std::make_unique<TfrmPrjMgr>(nullptr, win);
  pane.Form = form.get();
  // A metadata form that hands out the saving observer as its own. The opening registers it like
  // the usual one, and the save then happens in the middle of the loading.
  struct TSavingMetaForm : TRecordingMetaDataForm {
    using TRecordingMetaDataForm::TRecordingMetaDataForm;
    TSavingObserver Saver;
    IQnProjectObserver* ProjectObserver() override { return &Saver; }
  } saving(log);
  metaPane.Form = &saving;
  Open();
  // The notes have to survive in four places: the project, the edit, the modified flag, which
  // stays false, and the file. An empty edit written back during the load would show in the
  // project and the file.
  EXPECT_EQ(form->CurrProject()->Notes(), "Keep me");
  EXPECT_EQ(form->memNotes->toPlainText(), "Keep me");
  EXPECT_FALSE(form->CurrProject()->ContentModifiedInThisSession());
  EXPECT_EQ(QueryText(QStringLiteral("SELECT ProjectNotes FROM Project")), "Keep me");
  // The project must be closed while the local form lives, since its observer is registered with
  // the project.
  ASSERT_TRUE(CloseAsThePane());
  // The local form is about to go out of scope, so the pane lets go of it.
  metaPane.Form = nullptr;
}

TEST_F(PrjMgrFormTest, SaveProjectWritesTheSelectionAndTheNotesAndSaysSo) {
  Open();
  TQnProject* prj = form->CurrProject();
  TQnDoc* research = prj->RootDoc()->FindChildByType(TQnDocType::dtResearchFolder, false);
  ASSERT_NE(research, nullptr);
  // Changes the selection from the one made by the opening, so that the stored id can come only
  // from this step.
  QnApp()->GetProjectOperator().SelectDoc(nullptr, prj, research, TQnSelectorType::stPrjMgr, false, false);
  TypeNotes(QStringLiteral("Chapter 3 needs a villain"));
  // Runs the menu's command itself, not the operator's save, so the notes, the selection and the
  // alert are all covered by one action.
  form->actSaveProject->trigger();
  // QueryText returns text, so the number is turned into text as well.
  EXPECT_EQ(QueryText(QStringLiteral("SELECT LastSelectedDoc FROM Project")), QString::number(research->DocId()));
  EXPECT_EQ(QueryText(QStringLiteral("SELECT ProjectNotes FROM Project")), "Chapter 3 needs a villain");
  TDesktopAlertForm* alert = Global->AlertOf(TDesktopAlertKind::Info).LastShown();
  ASSERT_NE(alert, nullptr);
  EXPECT_TRUE(alert->MessageText().contains(QStringLiteral("project has been saved to disk.")));
}

TEST_F(PrjMgrFormTest, TheProjectMenuHasItsItemsInOrderWithTheirShortcuts) {
  QStringList items;
  // Writes each item as its text, a bar and its shortcut, and a separator as "-". An item without
  // a shortcut ends with the bar, as "&Close Project|" does.
  for (QAction* a : form->pmProject->actions())
    items << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('|') + a->shortcut().toString());
  // Passes the expected keys through QKeySequence, which puts the modifiers in its own order:
  // "Shift+Ctrl+T" becomes "Ctrl+Shift+T". Both sides are then spelled alike.
  const auto keys = [](const char* k) { return QKeySequence(QString::fromLatin1(k)).toString(); };
  EXPECT_EQ(items, (QStringList{"Add New Tab...|" + keys("Shift+Ctrl+T"), "-",
                                "Toggle Document &Properties Pane|" + keys("Ctrl+Alt+F11"), "-",
                                "&Save Project|" + keys("Shift+Ctrl+Alt+S"), "&Close Project|"}));
  // Without a project both commands are off. Opening one switches on saving, while the properties
  // command also needs a suitable document.
  EXPECT_FALSE(form->actToggleDocPropsPane->isEnabled());
  EXPECT_FALSE(form->actSaveProject->isEnabled());
  Open();
  // Open, but only the built-in folders: nothing to show properties of.
  EXPECT_FALSE(form->actToggleDocPropsPane->isEnabled());
  EXPECT_TRUE(form->actSaveProject->isEnabled());
  EXPECT_EQ(form->btnMenu->text(), "Menu");
  EXPECT_EQ(form->btnMenu->toolTip(), "Project-level commands.");
}

// The menu's keys are the add-in module's, bound for the whole Word window:
// the form binding them as well made a key pressed inside it match twice,
// and Qt ran neither command.
TEST_F(PrjMgrFormTest, TheMenusKeysAreLeftToTheAddinModule) {
  // The shortcut stays set on the action, so the menu can display it. Qt binds a widget's keys
  // through the actions added to that widget, so the form must not list these among its own.
  for (QAction* a : {form->actAddNewTab, form->actToggleDocPropsPane, form->actSaveProject}) {
    EXPECT_FALSE(a->shortcut().isEmpty()) << a->text().toStdString();
    EXPECT_FALSE(form->actions().contains(a)) << a->text().toStdString();
  }
}

// A pane that records the close request it receives (a task pane is
// already a message target).
class TClosingPane : public TRecordingPrjMgrPane {
public:
  QList<QPair<uint32_t, QObject*>> Got;

protected:
  bool WindowMessage(uint32_t msg, intptr_t, const addin::MessageArg& lParam) override {
    // Only records and reports the message as handled. The base class is not called, so the
    // request closes nothing.
    Got << qMakePair(msg, lParam.object.data());
    return true;
  }
};

// The close message carries a QObject, so the strip has to be one for the test to recognize it on
// arrival.
class TStripObject : public QObject, public TRecordingTabStrip {
public:
  using TRecordingTabStrip::TRecordingTabStrip;
};

TEST_F(PrjMgrFormTest, CloseProjectAsksThePaneWithTheTabStrip) {
  TClosingPane closing;
  TStripObject stripObject(log);
  // Replaces the fixture's strip for this test, because the form finds the strip to send through
  // the window's tabs pane.
  tabsPane.Strip = &stripObject;
  // The pane is the parent this time, as it is the one that the request goes to.
  auto inPane = std::make_unique<TfrmPrjMgr>(&closing, win);
  inPane->actCloseProject->trigger();
  EXPECT_TRUE(closing.Got.isEmpty());  // posted, not sent
  // A posted message is delivered only when the event loop runs, which the wait provides.
  ASSERT_TRUE(qntest::WaitUntil([&] { return !closing.Got.isEmpty(); }));
  ASSERT_EQ(closing.Got.size(), 1);
  EXPECT_EQ(closing.Got[0].first, cWM_PRJMGR_CLOSE_PROJECT);
  EXPECT_EQ(closing.Got[0].second, static_cast<QObject*>(&stripObject));
  // The form goes while its parent pane and the strip are still there.
  inPane.reset();
  // The local strip dies with the test, so the pane gets the fixture's strip back.
  tabsPane.Strip = strip.get();
}

TEST_F(PrjMgrFormTest, ClosingWithAChangedOutsideFileAsksAndStoresItBackFirst) {
  Open();
  TQnProject* prj = form->CurrProject();
  TQnDoc* doc = QnApp()->GetProjectOperator().AddNewMainDoc(
      prj, prj->RootDoc()->FindChildByType(TQnDocType::dtResearchFolder, false), nullptr, false, nullptr);
  ASSERT_NE(doc, nullptr);
  doc->SetExt(QStringLiteral(".txt"));
  QBuffer content;
  // QBuffer accepts new data only while it is closed, so the content is set before the opening.
  content.setData("original content");
  content.open(QIODevice::ReadOnly);
  ASSERT_TRUE(prj->Db()->SaveDocContentFromStream(doc->DocId(), content));

  // The outside program edits its file and keeps running.
  const QString stub = Dir.filePath(QStringLiteral("edit.sh"));
  {
    QFile f(stub);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script waits briefly, overwrites the file named by its first argument and stays alive.
    // exec turns the shell itself into the sleep, so the started process keeps running for up to
    // 30 seconds and the document still counts as opened outside.
    f.write("#!/bin/sh\nsleep 0.05\nprintf edited > \"$1\"\nexec sleep 30\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  Launcher->SetAssociatedProgram(stub);
  win->OpenDocWithExternalExe(prj, doc);
  ASSERT_EQ(win->GetExternalExeOpenFileCount(), 1);
  const QString tempFile = win->ExternalFiles().FilePath(0);
  // printf adds no line end, so "edited" makes 6 bytes, while "original content" has 16. A size of
  // 6 therefore means that the edit is complete.
  ASSERT_TRUE(qntest::WaitUntil([&] { return QFileInfo(tempFile).size() == 6; }, 5000));
  // Counts 1 only if this document has exactly this content. SQLite never treats a text value as
  // equal to a blob, hence the cast.
  const QString stored = QStringLiteral("SELECT count(*) FROM Docs WHERE DocId = %1 AND Content = CAST('%2' AS BLOB)");

  // Declined: the project stays open, nothing is stored.
  Boxes->Answer({IDNO});
  EXPECT_FALSE(form->CheckIfCanCloseProject());
  // Declining must not store the edit, although the file outside has already changed.
  EXPECT_EQ(QueryText(stored.arg(doc->DocId()).arg(QStringLiteral("original content"))), "1");

  // Accepted: the change is in the project file before it closes.
  Boxes->Answer({IDYES});
  EXPECT_TRUE(form->CheckIfCanCloseProject());
  // One box came from the declined attempt and one from the accepted, so index 1 is the second
  // question. Its number is the single file open outside.
  ASSERT_EQ(BoxTexts().size(), 2);
  EXPECT_EQ(BoxTexts()[1], GetLocalizedConstFmt(QStringLiteral("sXDocsOpenedExternallyConfirmClosePrj"), {1}));
  EXPECT_EQ(QueryText(stored.arg(doc->DocId()).arg(QStringLiteral("edited"))), "1");
  // CloseAsThePane checks again whether it may close, and the program is still running, so the
  // question comes a third time and needs its own answer.
  Boxes->Answer({IDYES});
  ASSERT_TRUE(CloseAsThePane());
}

}  // namespace

// ---------------------------------------------------------------- the outline follows

namespace {

// The outline exists only while a project is open, so without one there is no focused document.
TQnDoc* FocusedDoc(TfrmPrjMgr& aForm) { return aForm.PrjTreeView() ? aForm.PrjTreeView()->GetSelectedDoc() : nullptr; }

TEST_F(PrjMgrFormTest, TheOutlineShowsEverySelectionWhoeverMadeIt) {
  Open();
  TQnProject* prj = form->CurrProject();
  TQnDoc* root = prj->RootDoc();
  // The first selection of an opening is the project manager's own.
  EXPECT_EQ(FocusedDoc(*form), root->GetFirstVisibleChild());
  // Each case pairs another folder with another kind of selector, so the outline has to move at
  // each step and may not depend on who made the selection.
  const struct {
    TQnDocType folder;
    TQnSelectorType selector;
  } cases[] = {{TQnDocType::dtResearchFolder, TQnSelectorType::stPrjMgr},
               {TQnDocType::dtNotesFolder, TQnSelectorType::stTabActivated},
               {TQnDocType::dtDraftsFolder, TQnSelectorType::stCorkboard},
               {TQnDocType::dtTrashFolder, TQnSelectorType::stUnknown}};
  for (const auto& c : cases) {
    TQnDoc* doc = root->FindChildByType(c.folder, false);
    // Adds the folder's title to a failure, which would otherwise not tell the cases apart.
    SCOPED_TRACE(doc->Title().toStdString());
    QnApp()->GetProjectOperator().SelectDoc(nullptr, prj, doc, c.selector, false, false);
    EXPECT_EQ(FocusedDoc(*form), doc);
    EXPECT_EQ(prj->LastSelectedDoc(), doc);  // selected once: no second selection from the row
  }
}

TEST_F(PrjMgrFormTest, AReopenedProjectShowsItsLastSelectedDocument) {
  Open();
  TQnProject* prj = form->CurrProject();
  TQnDoc* research = prj->RootDoc()->FindChildByType(TQnDocType::dtResearchFolder, false);
  QnApp()->GetProjectOperator().SelectDoc(nullptr, prj, research, TQnSelectorType::stPrjMgr, false, false);
  // Closing saves the project, and with it the selection that the second opening is to restore.
  ASSERT_TRUE(CloseAsThePane());
  Open();
  // Compared by type and not by pointer: the close freed the first project, so research no longer
  // points to a document.
  EXPECT_EQ(FocusedDoc(*form)->DocType(), TQnDocType::dtResearchFolder);
  EXPECT_EQ(form->CurrProject()->LastSelectedDoc(), FocusedDoc(*form));
}

TEST_F(PrjMgrFormTest, Messages1026And1027SelectTheNextAndThePreviousRow) {
  Open();
  TQnProject* prj = form->CurrProject();
  TQnDoc* first = prj->RootDoc()->GetFirstVisibleChild();
  ASSERT_EQ(FocusedDoc(*form), first);
  // The move happens when the message is handled, so the focus is unchanged right after posting
  // and changes during the wait.
  addin::PostWindowMessage(form.get(), TfrmPrjMgr::WM_SELECT_NEXT_NODE);
  EXPECT_EQ(FocusedDoc(*form), first);  // posted, not sent
  ASSERT_TRUE(qntest::WaitUntil([&] { return FocusedDoc(*form) == first->GetNextVisibleSibling(); }));
  // The row and the project's selection have to move together; a focus that moves alone would
  // leave LastSelectedDoc() behind.
  EXPECT_EQ(prj->LastSelectedDoc(), first->GetNextVisibleSibling());
  addin::PostWindowMessage(form.get(), TfrmPrjMgr::WM_SELECT_PREV_NODE);
  ASSERT_TRUE(qntest::WaitUntil([&] { return FocusedDoc(*form) == first; }));
  EXPECT_EQ(prj->LastSelectedDoc(), first);
}

TEST_F(PrjMgrFormTest, AFilterExpandsEveryRow) {
  Open();
  TQnProject* prj = form->CurrProject();
  TQnDoc* drafts = prj->RootDoc()->FindChildByType(TQnDocType::dtDraftsFolder, false);
  TQnProjectOperator& op = QnApp()->GetProjectOperator();
  // A folder with a document inside gives two levels below the drafts, so showing the chapter
  // takes more than expanding the top rows.
  TQnDoc* part = op.AddNewMainDoc(prj, drafts, nullptr, true, nullptr);
  TQnDoc* chapter = op.AddNewMainDoc(prj, part, nullptr, false, nullptr);
  ASSERT_NE(chapter, nullptr);
  TQnStringTree* tree = form->PrjTreeView()->treePrj;
  // Collapsed as a user leaves them.
  tree->FullCollapse();
  PVirtualNode before = TQnPrjTreeControllerBase::GetVisibleNodeByDoc(tree, chapter);
  // Makes sure that the chapter starts out hidden, either without a row or inside a collapsed one.
  // Otherwise the last check would pass without any expanding.
  ASSERT_TRUE(!before || !tree->IsVisible(before));
  op.InformAllObserversProjectFiltered(prj, QStringLiteral("chapter"));
  QCoreApplication::processEvents();  // the outline's own repopulation
  // The row is looked up again, since the repopulation may have replaced the nodes and before may
  // no longer be valid.
  PVirtualNode row = TQnPrjTreeControllerBase::GetVisibleNodeByDoc(tree, chapter);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(tree->IsVisible(row));
}

}  // namespace

namespace {

TEST_F(PrjMgrFormTest, AClickedRowIsTheOnlySelectedOne) {
  Open();
  // The click needs real coordinates, so the form gets a size and is shown, and the events are
  // processed before the row's rectangle is read.
  form->resize(300, 500);
  form->show();
  TQnStringTree* tree = form->PrjTreeView()->treePrj;
  TQnDoc* research = form->CurrProject()->RootDoc()->FindChildByType(TQnDocType::dtResearchFolder, false);
  PVirtualNode row = TQnPrjTreeControllerBase::GetVisibleNodeByDoc(tree, research);
  ASSERT_NE(row, nullptr);
  QCoreApplication::processEvents();
  const QModelIndex index = tree->model()->index(row->FlatRow, 0);
  // The click goes to the viewport, because visualRect gives its coordinates relative to that and
  // not to the tree widget.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(index).center());
  QStringList selected;
  // Walks through the nodes and collects those marked as selected. Together with SelectedCount()
  // this checks the marks and the tree's own count, so the row selected by the opening must have
  // lost its mark.
  for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
    if (n->Selected) selected << QnDocOfDocRow(n)->Title();
  EXPECT_EQ(selected, QStringList{research->Title()});
  EXPECT_EQ(tree->SelectedCount(), 1);
  EXPECT_EQ(form->CurrProject()->LastSelectedDoc(), research);
}

}  // namespace
