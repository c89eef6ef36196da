// The open-project dialog's list of recent projects, on the per-user
// options file of the test's own platform root: the filter, missing files,
// the keys, choosing, loading from disk and the context menu.
#include "AddinTestSupport.h"
#include "OpenPrjForm.h"
#include "OpenPrjFrame.h"
#include "QnAppU.h"
#include "QnProjectInfoU.h"
#include "QnProjectOperatorU.h"
#include "QnStringTree.h"
#include "QnTestSupport.h"
#include "QnUserDataU.h"
#include "SQLite3DbU.h"
#include "SQLite3StatementU.h"
#include "UiTestHelpers.h"
#include "ZuButtonedEdit.h"
#include "shell/Clipboard.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Hashes the whole content, so two equal digests mean that the file's bytes have not changed.
QByteArray Sha256(const QString& aFile) {
  return QCryptographicHash::hash(qntest::ReadFile(aFile), QCryptographicHash::Sha256).toHex();
}

// Every file of a folder with its digest: what a refused step must leave.
QMap<QString, QByteArray> FolderState(const QString& aDir) {
  // Keyed by bare file name and limited to the folder itself. Hidden and system files count too,
  // so a side file left behind makes two states differ.
  QMap<QString, QByteArray> out;
  for (const QFileInfo& f : QDir(aDir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
    out[f.fileName()] = Sha256(f.absoluteFilePath());
  return out;
}

// Tests list their projects first and then call MakeFrame, which loads the rows. RowFiles tells
// what the list shows, StoredFiles what the options file holds, and Chosen what the frame handed
// to its callback.
class OpenPrjFrameTest : public addintest::AddinTest {
protected:
  void SetUp() override {
    AddinTest::SetUp();
    FPrevClipboard = qn::SetClipboard(Clipboard);
    // The options file lives as long as the program's root: each test
    // starts from an empty list.
    TQnProjectInfoList& list = Recent();
    // Fills the list from the options file first, because the loop below can delete just the
    // entries it finds in memory.
    list.ReadFromDb(TQnProjectInfoSortType::stByLastClosedTime, true);
    // The entries are copied by value, so that the deletions don't change the list while it is
    // being walked.
    std::vector<TQnProjectInfo> all;
    for (const auto& item : list) all.push_back(*item);
    for (const TQnProjectInfo& info : all) list.DeleteProjectInfo(info);
  }
  void TearDown() override {
    // The frame goes first, while the clipboard and the base fixture's services it may use are
    // still in place.
    Frame.reset();
    qn::SetClipboard(FPrevClipboard);
    AddinTest::TearDown();
  }

  static TQnProjectInfoList& Recent() { return QnApp()->GetUserData()->RecentProjects(); }
  static QString UserOptionsFile() { return QnApp()->GetUserDataDbFileName(); }

  // A project made by the model in aDir/aSub, listed as closed at aClosed.
  QString MakeListedProject(const QString& aSub, const QString& aName, double aClosed) {
    // Each project gets a folder of its own, so tests can compare a folder's state without other
    // projects' files in it. The options file receives an entry with the given closing time, which
    // decides the row order.
    const QString folder = dir.filePath(aSub);
    QDir().mkpath(folder);
    const QString file = folder + "/" + aName + ".qnprj";
    EXPECT_TRUE(QnApp()->GetProjectOperator().CreateAndSaveNewProject(file));
    List(file, aName, aClosed);
    return file;
  }
  // Writes the entry alone and doesn't look at the file.
  static void List(const QString& aFile, const QString& aName, double aClosed) {
    TQnProjectInfo info;
    info.FileName = aFile;
    info.ProjectName = aName;
    info.LastClosed = aClosed;
    Recent().SaveProjectInfo(info);
  }

  // Rows are read once, here, so a project listed or a file removed later doesn't show until the
  // frame loads again. A second call replaces the frame and its rows, while Chosen keeps growing.
  TfraOpenPrj& MakeFrame() {
    Frame = std::make_unique<TfraOpenPrj>(nullptr, [this](const QString& f) { Chosen << f; });
    Frame->resize(700, 400);
    Frame->LoadRecentProjectsIntoTreeView();
    return *Frame;
  }

  // Follows the siblings from the first node, so the files come in the order in which the rows are
  // shown.
  QStringList RowFiles() const {
    QStringList out;
    TQnStringTree* t = Frame->treeOldFiles;
    for (PVirtualNode n = t->GetFirst(); n; n = t->GetNextSibling(n))
      out << t->GetNodeData(n).As<TQnProjectInfo>()->FileName;
    return out;
  }

  // Reads the table over a connection of its own, so the result is what was really stored and not
  // what the frame or the list keeps in memory. The order is by file name, unlike the rows, which
  // are ordered by closing time.
  QStringList StoredFiles() const {
    QStringList out;
    TSqlDbConnection c(UserOptionsFile());
    c.Connect(true, true);
    auto stmt = c.Prepare(QStringLiteral("SELECT FileName FROM Projects ORDER BY FileName"));
    while (stmt->Step()) out << stmt->ColumnText(0);
    return out;
  }

  // Index 0 is the first row. When there are too few rows the assertion leaves this helper but not
  // the calling test, which goes on with a failure recorded.
  void FocusRow(int aIndex) {
    TQnStringTree* t = Frame->treeOldFiles;
    PVirtualNode n = t->GetFirst();
    for (int i = 0; i < aIndex && n; ++i) n = t->GetNextSibling(n);
    ASSERT_NE(n, nullptr);
    t->ScrollIntoViewAndSelectNode(n, false);
  }

  // Popups are top-level widgets marked with a dynamic property, so they are found without knowing
  // their class. Other windows lack the property and are skipped.
  QStringList Alerts() const {
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->property("qnPopupKind").isValid()) out << w->property("qnPopupText").toString();
    return out;
  }

  QTemporaryDir dir;
  std::unique_ptr<TfraOpenPrj> Frame;
  QStringList Chosen;
  std::shared_ptr<qn::TRecordingClipboard> Clipboard = std::make_shared<qn::TRecordingClipboard>();

private:
  std::shared_ptr<qn::IClipboard> FPrevClipboard;
};

// ---------------------------------------------------------------- the list

TEST_F(OpenPrjFrameTest, TheFilterMatchesNameOrPathIgnoringCaseAndBlanks) {
  // Poems has the later closing time, 45001 against 45000, and so comes first although its folder
  // and name sort after Novel's.
  const QString novel = MakeListedProject("Alpha", "Novel", 45000);
  const QString poems = MakeListedProject("Beta", "Poems", 45001);
  MakeFrame();
  EXPECT_EQ(RowFiles(), (QStringList{poems, novel}));  // newest closed first
  struct Case {
    const char* filter;
    QStringList rows;
  };
  // The cases run in order on one frame, each replacing the filter of the one before. The last
  // shows that an empty filter brings back both rows after a filter that matched none.
  const Case cases[] = {
      {"  novel \t", {novel}},  // blanks and control characters around
      {"POEMS", {poems}},       // case
      {"beta", {poems}},        // in the path only
      {"zzz", {}},              // nothing
      {"", {poems, novel}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    // The rows are checked straight after the text is set, so the filter has to act at once and
    // not after a delay.
    Frame->edtFilter->setText(QString::fromUtf8(c.filter));
    EXPECT_EQ(RowFiles(), c.rows);
    // The first row is selected after every change.
    if (!c.rows.isEmpty()) {
      EXPECT_EQ(Frame->GetSelectedProjectFileName(), c.rows.first());
    }
  }
}

TEST_F(OpenPrjFrameTest, AMissingFileIsHiddenButItsRowStays) {
  const QString novel = MakeListedProject("Alpha", "Novel", 45000);
  const QString gone = MakeListedProject("Beta", "Gone", 45001);
  // The file goes after it was listed but before the frame loads, so the load is what has to
  // notice that it is missing.
  ASSERT_TRUE(QFile::remove(gone));
  MakeFrame();
  EXPECT_EQ(RowFiles(), QStringList{novel});
  // StoredFiles sorts by path, which puts Alpha's project before Beta's although Beta's was closed
  // later.
  EXPECT_EQ(StoredFiles(), (QStringList{novel, gone}));
}

TEST_F(OpenPrjFrameTest, RowsShowThePathWithTheFileNameBlackAndAHint) {
  const QString novel = MakeListedProject("Alpha", "Novel", 45000);
  MakeFrame();
  TQnStringTree* t = Frame->treeOldFiles;
  // Just the file name at the end is wrapped in the colour tag; the folder part before it depends
  // on the temporary folder and is not compared.
  const QString text = t->Text(t->GetFirst(), 0);
  EXPECT_TRUE(text.endsWith("<font color=clBlack>Novel.qnprj</font color>")) << text.toStdString();
  QString hint;
  // The handler is called directly, which gives the hint's text without hovering over the row.
  t->OnGetHint(t, t->GetFirst(), 0, hint);
  EXPECT_EQ(hint, "File location: " + novel + "\nDouble click to open this project; right click for more.");
  EXPECT_EQ(t->toolTip(), "Right click for menu, double click to open.");
  EXPECT_EQ(Frame->edtFilter->toolTip(), "Filter project file name");
}

TEST_F(OpenPrjFrameTest, TheKeysMoveBetweenFilterAndList) {
  MakeListedProject("Alpha", "Novel", 45000);
  MakeListedProject("Beta", "Poems", 45001);
  // The dialog makes a frame of its own, so this test reads form.Frame() and leaves the fixture's
  // Frame empty.
  TfrmOpenPrj form;
  form.show();
  form.activateWindow();
  TfraOpenPrj* f = form.Frame();
  // The focus arrives through window events after the dialog is shown, so pressing a key before
  // then could miss the filter.
  ASSERT_TRUE(qntest::WaitUntil([&] { return f->edtFilter->hasFocus(); }));
  // Down in the filter: the first row, in the list.
  qntest::PressKey(f->edtFilter, Qt::Key_Down);
  EXPECT_TRUE(f->treeOldFiles->hasFocus());
  EXPECT_EQ(f->treeOldFiles->FocusedNode(), f->treeOldFiles->GetFirst());
  // Up on the first row: back to the filter.
  qntest::PressKey(f->treeOldFiles, Qt::Key_Up);
  EXPECT_TRUE(f->edtFilter->hasFocus());
  // Esc in the list: back to the filter, the dialog stays.
  f->treeOldFiles->setFocus();
  qntest::PressKey(f->treeOldFiles, Qt::Key_Escape);
  EXPECT_TRUE(f->edtFilter->hasFocus());
  EXPECT_TRUE(form.isVisible());
  // Esc in the filter empties it, and the dialog stays.
  f->edtFilter->setText("poe");
  // The button at the right shows while the filter holds text and goes when it is emptied.
  EXPECT_TRUE(f->edtFilter->RightButton()->isVisible());
  qntest::PressKey(f->edtFilter, Qt::Key_Escape);
  EXPECT_EQ(f->edtFilter->text(), "");
  EXPECT_FALSE(f->edtFilter->RightButton()->isVisible());
  EXPECT_TRUE(form.isVisible());
  // Down, then Enter: the first row is chosen and the dialog closes.
  qntest::PressKey(f->edtFilter, Qt::Key_Down);
  qntest::PressKey(f->treeOldFiles, Qt::Key_Return);
  // Poems has the later closing time and is therefore the first row, the one that Down moves to.
  EXPECT_EQ(form.ChosenFileName(), dir.filePath("Beta/Poems.qnprj"));
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
  EXPECT_FALSE(form.isVisible());
}

TEST_F(OpenPrjFrameTest, ADoubleClickOrEnterChoosesTheRow) {
  const QString novel = MakeListedProject("Alpha", "Novel", 45000);
  MakeFrame();
  FocusRow(0);
  // The double click handler and the select action are two ways to the same callback, so the one
  // file ends up in Chosen twice.
  Frame->treeOldFiles->OnNodeDblClick(Frame->treeOldFiles, THitInfo{Frame->treeOldFiles->GetFirst(), 0, hiOnItem});
  Frame->actSelectProject->trigger();
  EXPECT_EQ(Chosen, (QStringList{novel, novel}));
}

TEST_F(OpenPrjFrameTest, EnterChoosesTheSelectedRowNotTheOneUnderTheMouse) {
  const QString novel = MakeListedProject("Alpha", "Novel", 45001);
  const QString poems = MakeListedProject("Beta", "Poems", 45000);
  MakeFrame();
  TQnStringTree* t = Frame->treeOldFiles;
  FocusRow(0);  // Novel
  // The mouse comes to rest over the second row.
  const QRect second = t->GetDisplayRect(t->GetNextSibling(t->GetFirst()), NoColumn, false);
  ASSERT_TRUE(second.isValid());
  // The event is built by hand and sent to the viewport, so the real mouse pointer plays no part.
  // Its local and global positions name the same point.
  QMouseEvent move(QEvent::MouseMove, QPointF(second.center()), QPointF(t->viewport()->mapToGlobal(second.center())),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(t->viewport(), &move);
  // With the mouse over a row this call names that row, while the select action goes by the
  // selected one; the two answers differ here on purpose.
  EXPECT_EQ(Frame->GetSelectedProjectFileName(), poems);  // the row under the mouse
  Frame->actSelectProject->trigger();
  EXPECT_EQ(Chosen, QStringList{novel});
}

TEST_F(OpenPrjFrameTest, APathHoldingATagSignIsDrawnAsItIs) {
  // The folder's name looks like a bold tag, so drawing this path as markup would swallow part of
  // it.
  const QString odd = MakeListedProject("a<b>", "Odd", 45000);
  MakeFrame();
  // The list is made wide enough that the shortened path still ends with the folder and the file
  // name.
  Frame->resize(1200, 400);
  Frame->show();  // the rows' paths are shortened to the list's width
  TQnStringTree* t = Frame->treeOldFiles;
  ASSERT_EQ(RowFiles(), QStringList{odd});
  EXPECT_FALSE(t->Text(t->GetFirst(), 0).contains("<font"));
  EXPECT_TRUE(t->Text(t->GetFirst(), 0).endsWith("a<b>/Odd.qnprj")) << t->Text(t->GetFirst(), 0).toStdString();
  // Starts as true, so the check below passes just when the handler itself has turned markup off
  // for this row.
  bool markup = true;
  t->OnBeforeDrawText(t, t->GetFirst(), 0, markup);
  EXPECT_FALSE(markup);
}

TEST_F(OpenPrjFrameTest, TheDialogClosesWithTheChosenFile) {
  const QString novel = MakeListedProject("Alpha", "Novel", 45000);
  // The callback has to be set up before Execute, which doesn't return until the dialog closes. It
  // runs once the dialog is up, and its last step closes it.
  qntest::WhenModalOf<TfrmOpenPrj>([](TfrmOpenPrj* f) {
    EXPECT_EQ(f->windowTitle(), "Select A Quillnest Project");
    EXPECT_EQ(f->objectName(), "frmOpenPrj");
    EXPECT_EQ(f->Frame()->treeOldFiles->DefaultNodeHeight(), TfrmBase::ScaleControlSize(28));
    TQnStringTree* t = f->Frame()->treeOldFiles;
    t->ScrollIntoViewAndSelectNode(t->GetFirst(), false);
    f->Frame()->actSelectProject->trigger();
  });
  QString file;
  EXPECT_TRUE(TfrmOpenPrj::Execute(nullptr, file));
  EXPECT_EQ(file, novel);
}

// ---------------------------------------------------------------- loading from disk

TEST_F(OpenPrjFrameTest, LoadingAListedProjectInAnotherCaseAddsNoRow) {
  const QString novel = MakeListedProject("Alpha", "Novel", 45000);
  const QString other = dir.filePath("alpha/novel.QNPRJ");  // the same entry to the list
  // The two paths differ in case alone, so this needs a file system that tells them apart.
  // Elsewhere the copy would meet the existing file, fail and stop the test at the assertion.
  QDir().mkpath(dir.filePath("alpha"));
  ASSERT_TRUE(QFile::copy(novel, other));
  MakeFrame();
  EXPECT_TRUE(Frame->ChooseFileFromDisk(other));
  // The callback gets the path as it was listed, not as it was picked, and the options file still
  // holds one entry.
  EXPECT_EQ(Chosen, QStringList{novel});
  EXPECT_EQ(StoredFiles(), QStringList{novel});
}

TEST_F(OpenPrjFrameTest, LoadingANewProjectListsAndChoosesIt) {
  MakeListedProject("Alpha", "Novel", 45000);
  const QString file = dir.filePath("Diary.qnprj");
  ASSERT_TRUE(QnApp()->GetProjectOperator().CreateAndSaveNewProject(file));
  MakeFrame();
  // The answer has to be waiting before LoadFromDisk opens the file dialog.
  addintest::AnswerNextFileDialog(file);
  Frame->LoadFromDisk();
  EXPECT_EQ(Chosen, QStringList{file});
  EXPECT_TRUE(StoredFiles().contains(file));
  EXPECT_TRUE(RowFiles().contains(file));
  EXPECT_EQ(Boxes->ShownCount(), 0);
}

TEST_F(OpenPrjFrameTest, AProjectWithoutItsProjectRowIsShownAndNotChosen) {
  const QString file = dir.filePath("Hollow.qnprj");
  ASSERT_TRUE(QnApp()->GetProjectOperator().CreateAndSaveNewProject(file));
  {
    // The inner block closes this connection before the frame opens the file.
    TSqlDbConnection c(file);
    c.Connect(true);
    // The tables stay and just the row goes, so the file is still a database of the right shape
    // and the refusal comes from the empty table.
    c.ExecuteScript("DELETE FROM Project");
  }
  MakeFrame();
  EXPECT_FALSE(Frame->ChooseFileFromDisk(file));
  // Asserted and not just expected, because the next line reads the first text and needs one to be
  // there.
  ASSERT_EQ(Boxes->ShownCount(), 1);
  EXPECT_EQ(BoxTexts()[0], "The file \"" + file + "\" holds no project information and was not opened.");
  EXPECT_TRUE(Chosen.isEmpty());
  EXPECT_TRUE(StoredFiles().isEmpty());
}

TEST_F(OpenPrjFrameTest, AFileGoneSinceTheDialogIsNotMade) {
  MakeFrame();
  // The path is made up and no file was ever written there. SQLite by default creates a database
  // that it is asked to open and can't find, so the check below looks for a file made by the
  // attempt.
  const QString gone = dir.filePath("Gone.qnprj");
  EXPECT_FALSE(Frame->ChooseFileFromDisk(gone));
  EXPECT_FALSE(QFileInfo::exists(gone));
  EXPECT_TRUE(Chosen.isEmpty());
  EXPECT_TRUE(StoredFiles().isEmpty());
}

TEST_F(OpenPrjFrameTest, AFileTheModelRefusesIsShownAndNotChosen) {
  struct Case {
    const char* name;
    std::function<void(const QString&)> make;
    const char* says;
  };
  const Case cases[] = {
      {"foreign SQLite file",
       [](const QString& f) {
         // The connection ends with the lambda, so the file is complete and closed before the
         // folder's state is taken.
         TSqlDbConnection c(f);
         c.Connect();
         c.ExecuteScript("create table Customers (Id integer primary key, Name text);"
                         "insert into Customers (Name) values ('Ada');");
       },
       "it is a database of another program"},
      {"empty file", [](const QString& f) { qntest::WriteFile(f, {}); }, "the file is empty"},
      {"damaged project",
       [](const QString& f) {
         ASSERT_TRUE(QnApp()->GetProjectOperator().CreateAndSaveNewProject(f));
         QFile file(f);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         // Leaves the 16 bytes of the SQLite signature alone and overwrites bytes 16 to 35. The
         // file still begins like a database, but the header fields after that no longer make
         // sense.
         file.seek(16);
         file.write(QByteArray(20, char(0x5A)));
       },
       "is damaged and cannot be opened"},
  };
  MakeFrame();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Folders 1, 2 and 3 keep the cases apart, so each state covers one case's files.
    const QString folder = dir.filePath(QString::number(++n));
    QDir().mkpath(folder);
    const QString file = folder + "/p.qnprj";
    c.make(file);
    const auto before = FolderState(folder);
    // The boxes add up over the cases, so each case compares with the count just before its own
    // attempt.
    const int boxes = Boxes->ShownCount();
    EXPECT_FALSE(Frame->ChooseFileFromDisk(file));
    ASSERT_EQ(Boxes->ShownCount(), boxes + 1);
    EXPECT_TRUE(BoxTexts().last().contains(c.says)) << BoxTexts().last().toStdString();
    EXPECT_TRUE(BoxTexts().last().contains(file)) << BoxTexts().last().toStdString();
    EXPECT_TRUE(Chosen.isEmpty());
    EXPECT_TRUE(StoredFiles().isEmpty());
    EXPECT_EQ(FolderState(folder), before);  // byte for byte, and no -wal or -shm
  }
}

// ---------------------------------------------------------------- the context menu

TEST_F(OpenPrjFrameTest, CopyPathAndShowInFolder) {
  const QString novel = MakeListedProject("Alpha", "Novel", 45000);
  MakeFrame();
  // The menu's actions work on the selected row, so one has to be selected before they are
  // triggered.
  FocusRow(0);
  Frame->actCopyFilePath->trigger();
  EXPECT_EQ(Clipboard->Texts(), QStringList{novel});
  EXPECT_TRUE(Alerts().contains("File path has been copied to clipboard.")) << Alerts().join('|').toStdString();
  Frame->actShowInFolder->trigger();
  // The launcher records the request and opens nothing; one call with the project's path is
  // expected.
  const auto calls = Launcher->Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Kind, "show");
  EXPECT_EQ(calls[0].Args, QStringList{novel});
}

TEST_F(OpenPrjFrameTest, RemoveFromListKeepsTheFile) {
  const QString novel = MakeListedProject("Alpha", "Novel", 45000);
  MakeFrame();
  FocusRow(0);
  Frame->actRemoveFromList->trigger();
  // The row goes from the frame and the entry from the options file, while the project file itself
  // stays on disk.
  EXPECT_TRUE(RowFiles().isEmpty());
  EXPECT_TRUE(StoredFiles().isEmpty());
  EXPECT_TRUE(QFileInfo(novel).isFile());
}

TEST_F(OpenPrjFrameTest, RenamingAsks) {
  const QString novel = MakeListedProject("Alpha", "Novel", 45000);
  MakeFrame();
  FocusRow(0);
  // Has to be set up before the action is triggered, since the rename waits for this dialog. The
  // box offers the present name without its extension.
  qntest::WhenModalOf<QInputDialog>([](QInputDialog* d) {
    EXPECT_EQ(d->labelText(), "Please input new project name:");
    EXPECT_EQ(d->textValue(), "Novel");
    d->setTextValue("Saga");
    d->accept();
  });
  Frame->actRenameFile->trigger();
  // The user types a bare name; the folder and the .qnprj extension are kept from the old path.
  EXPECT_EQ(RowFiles(), QStringList{dir.filePath("Alpha/Saga.qnprj")});
  EXPECT_FALSE(QFileInfo::exists(novel));
}

TEST_F(OpenPrjFrameTest, RenamingToTheSameNameInAnotherCaseDoesNothing) {
  const QString novel = MakeListedProject("Alpha", "Novel", 45000);
  MakeFrame();
  const auto before = FolderState(dir.filePath("Alpha"));
  // Trimmed and compared without regard to case, " NOVEL " is the present name, so the call
  // returns false without a message, unlike the refusals in the next test.
  EXPECT_FALSE(Frame->RenameProjectFile(Frame->treeOldFiles->GetFirst()->Data.As<TQnProjectInfo>(), " NOVEL "));
  EXPECT_EQ(FolderState(dir.filePath("Alpha")), before);
  EXPECT_EQ(StoredFiles(), QStringList{novel});
  EXPECT_EQ(Boxes->ShownCount(), 0);
}

TEST_F(OpenPrjFrameTest, RenameRefusalsLeaveRowsAndFilesAlone) {
  struct Case {
    const char* name;
    QString newName;
    std::function<void(const QString& aFile)> before;
    const char* says;
  };
  // A case without a before step needs no extra file, because its name or the open project is
  // reason enough to refuse.
  const Case cases[] = {
      {"a path separator", "Sub/Saga", {}, "can't be used for a project file"},
      {"a way up", "..", {}, "can't be used for a project file"},
      {"a way up inside", "a..b", {}, "can't be used for a project file"},
      {"a control character", QString("Sa") + QChar(7) + "ga", {}, "can't be used for a project file"},
      {"nothing after trimming", " \t ", {}, "can't be used for a project file"},
      {"an existing target", "Taken",
       [](const QString& f) { qntest::WriteFile(QFileInfo(f).absolutePath() + "/Taken.qnprj", "mine"); },
       "already exists"},
      {"a project open in a window", "Saga", {}, "is open; close it"},
      {"a -wal file beside it", "Saga", [](const QString& f) { qntest::WriteFile(f + "-wal", "log"); },
       "\"-wal\" file"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString sub = QStringLiteral("case%1").arg(++n);
    // A refused rename leaves its project in the list, so entries pile up over the cases. Each
    // gets its own folder and a later time, such as 45001 for the first and 45002 for the second.
    const QString file = MakeListedProject(sub, "Novel", 45000 + n);
    // Runs after the project was made and before the folder's state is taken, so the planted file
    // is among those that must stay as they are.
    if (c.before) c.before(file);
    // The open-project case is recognised by its expected message; in the others the host reports
    // no open file.
    Host->OpenFile = QString(c.says) == QLatin1String("is open; close it") ? file : QString();
    MakeFrame();
    const auto files = FolderState(dir.filePath(sub));
    const QStringList rows = RowFiles();
    const QStringList stored = StoredFiles();
    const int boxes = Boxes->ShownCount();
    TQnStringTree* t = Frame->treeOldFiles;
    TQnProjectInfo* info = nullptr;
    // Looks the row up by its path, since the projects of earlier cases are in the list as well.
    for (PVirtualNode node = t->GetFirst(); node; node = t->GetNextSibling(node))
      if (node->Data.As<TQnProjectInfo>()->FileName == file) info = node->Data.As<TQnProjectInfo>();
    ASSERT_NE(info, nullptr);
    // The fixture's address stands for an open project because a pointer that isn't null is
    // needed. There is no project behind it, so it must not be followed.
    Host->OpenProject = Host->OpenFile.isEmpty() ? nullptr : reinterpret_cast<TQnProject*>(this);
    EXPECT_FALSE(Frame->RenameProjectFile(info, c.newName));
    // Cleared before the assertions, so that a failing one can't leave the host with an open
    // project.
    Host->OpenFile.clear();
    Host->OpenProject = nullptr;
    ASSERT_EQ(Boxes->ShownCount(), boxes + 1);
    EXPECT_TRUE(BoxTexts().last().contains(c.says)) << BoxTexts().last().toStdString();
    EXPECT_EQ(FolderState(dir.filePath(sub)), files);
    EXPECT_EQ(RowFiles(), rows);
    EXPECT_EQ(StoredFiles(), stored);
  }
}

TEST_F(OpenPrjFrameTest, AGoodRenameReplacesTheEntryAndLeavesTheWorkingDocument) {
  const QString novel = MakeListedProject("Alpha", "Novel", 45000);
  // The document carries the old project's name and must keep it: the rename moves the project
  // file alone.
  const QString working = qntest::WriteFile(dir.filePath("Alpha/Novel_QNTempWorking.docx"), "PK working");
  const QByteArray digest = Sha256(novel);
  MakeFrame();
  // The blanks around the name are trimmed, so "  Saga " becomes Saga.qnprj in the same folder.
  EXPECT_TRUE(Frame->RenameProjectFile(Frame->treeOldFiles->GetFirst()->Data.As<TQnProjectInfo>(), "  Saga "));
  const QString saga = dir.filePath("Alpha/Saga.qnprj");
  EXPECT_FALSE(QFileInfo::exists(novel));
  // The same digest under the new name shows that the project was moved without being rewritten.
  EXPECT_EQ(Sha256(saga), digest);
  EXPECT_EQ(qntest::ReadFile(working), "PK working");
  // One entry is left, under the new path, so the old one was replaced and not kept beside it.
  EXPECT_EQ(StoredFiles(), QStringList{saga});
  EXPECT_EQ(RowFiles(), QStringList{saga});
  EXPECT_EQ(Frame->GetSelectedProjectFileName(), saga);
  EXPECT_EQ(Boxes->ShownCount(), 0);
}

}  // namespace
