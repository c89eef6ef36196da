/*
 * Runs the creation of a new project from the file dialog to the request to open it. The answers
 * for the dialog and the message boxes are queued before the call, so it runs without a user;
 * afterwards the tests look at the return value, the boxes shown, the calls the host received and
 * the file. The file is read with plain SQLite, which keeps these checks independent of the
 * application's own database class.
 */
#include "AddinTestSupport.h"
#include "DocsDbU.h"
#include "QnAppU.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using addintest::AddinTest;

namespace {

// The rows of a query, each row's columns joined by ':', read with plain SQL.
QStringList Rows(const QString& aFile, const char* aSql) {
  QStringList rows;
  sqlite3* db = nullptr;
  // Read-only mode also keeps SQLite from creating a missing file. Errors come back as a row, so
  // the caller's comparison fails and shows the reason.
  if (sqlite3_open_v2(aFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return {"<open>"};
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, aSql, -1, &st, nullptr) != SQLITE_OK) {
    rows << QString::fromUtf8(sqlite3_errmsg(db));
  } else {
    while (sqlite3_step(st) == SQLITE_ROW) {
      QStringList cols;
      // A NULL column gives a null pointer, which fromUtf8 turns into an empty string.
      for (int c = 0; c < sqlite3_column_count(st); ++c)
        cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
      rows << cols.join(':');
    }
  }
  // The statement has to go first, since sqlite3_close refuses while one is open. After a failed
  // prepare it is null, which finalize accepts.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// The titles of the top-level nodes (the root has no row; its children
// have the parent id -1), in outline order.
QStringList BuiltInFolders(const QString& aFile) {
  // Titles are stored in DocsFTS, whose rowid is the DocId of the row in Docs.
  return Rows(aFile,
              "SELECT f.Title FROM Docs d JOIN DocsFTS f ON f.rowid = d.DocId WHERE d.ParentId = -1 ORDER BY d.Idx");
}

}  // namespace

TEST_F(AddinTest, CancelledNewProjectDialogDoesNothing) {
  // An empty name stands for a cancelled dialog.
  addintest::AnswerNextFileDialog("");
  EXPECT_FALSE(QnApp()->TryCreateNewProject());
  EXPECT_EQ(Boxes->ShownCount(), 0);
  EXPECT_TRUE(Host->Calls.isEmpty());
}

TEST_F(AddinTest, NewProjectIsCreatedAndOpenedOnce) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Novel.qnprj");
  addintest::AnswerNextFileDialog(file);
  EXPECT_TRUE(QnApp()->TryCreateNewProject());
  ASSERT_TRUE(QFileInfo(file).isFile());
  EXPECT_EQ(BuiltInFolders(file), QStringList({"Inbox", "Drafts Folder", "Research Folder", "Notes Folder", "Trash"}));
  EXPECT_EQ(Rows(file, "SELECT StatusId, StatusName FROM Statuses ORDER BY StatusId"),
            QStringList({"0:N/A", "1:Done", "2:Important", "3:Approved", "4:In Progress", "5:Needs Review",
                         "6:Waiting On", "7:TO DO", "8:Status 1", "9:Status 2"}));
  EXPECT_EQ(Rows(file, "SELECT LabelId, LabelName FROM Labels ORDER BY LabelId"),
            QStringList({"0:N/A", "1:Concept", "2:Scene", "3:Character", "4:Place", "5:Event", "6:Label 1",
                         "7:Label 2", "8:Label 3"}));
  // Comparing the whole list also proves that the project was opened just once.
  EXPECT_EQ(Host->Calls, QStringList({"OpenProjectFile " + file}));
  EXPECT_EQ(Boxes->ShownCount(), 0);
}

TEST_F(AddinTest, ExistingFileIsReplacedOnlyAfterTheQuestionAgain) {
  QTemporaryDir dir;
  const QString file = qntest::WriteFile(dir.filePath("Novel.qnprj"), "precious");
  // The dialog's own question, then the application's second one: Cancel.
  Boxes->Answer({IDYES, IDCANCEL});
  addintest::AnswerNextFileDialog(file);
  EXPECT_FALSE(QnApp()->TryCreateNewProject());
  // A refusal at the second question must leave the old content as it was.
  EXPECT_EQ(qntest::ReadFile(file), "precious");
  ASSERT_EQ(Boxes->ShownCount(), 2);
  EXPECT_TRUE(BoxTexts()[1].contains("will be replaced by a new, empty project")) << BoxTexts()[1].toStdString();
  EXPECT_TRUE(BoxTexts()[1].contains(file));
  EXPECT_TRUE(Host->Calls.isEmpty());

  Boxes->Answer({IDYES, IDOK});
  addintest::AnswerNextFileDialog(file);
  EXPECT_TRUE(QnApp()->TryCreateNewProject());
  // The plain text file has become a database with the five built-in folders.
  EXPECT_EQ(BuiltInFolders(file).size(), 5);
  EXPECT_EQ(Host->Calls, QStringList({"OpenProjectFile " + file}));
}

TEST_F(AddinTest, ProjectOpenInThisProcessIsNotReplacedAndNotOpenedAgain) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Open.qnprj");
  addintest::AnswerNextFileDialog(file);
  ASSERT_TRUE(QnApp()->TryCreateNewProject());
  // Forgets the opening of the first project, so that the empty list below speaks for the second
  // attempt alone.
  Host->Calls.clear();
  TDocsDb open;
  ASSERT_TRUE(open.OpenDatabase(file, false, true));
  // The marker tells the two outcomes apart: a newly created file would not have this row.
  ASSERT_TRUE(open.SaveProjectStrOption("test.marker", "the open project"));

  Boxes->Answer({IDYES, IDOK});
  addintest::AnswerNextFileDialog(file);
  EXPECT_FALSE(QnApp()->TryCreateNewProject());
  // Both questions were answered with consent, so the third box is the error message.
  ASSERT_EQ(Boxes->ShownCount(), 3);
  // The mask picks the icon bits out of the options, leaving buttons and other flags aside.
  EXPECT_EQ(Boxes->Shown()[2].Request.Options & MB_ICONMASK, MB_ICONERROR);
  EXPECT_EQ(BoxTexts()[2], "Couldn't overwrite the target file!");
  EXPECT_TRUE(Host->Calls.isEmpty()) << "nothing opened";
  open.CloseDatabase();
  EXPECT_EQ(Rows(file, "SELECT OptionValue FROM ProjectOptions WHERE OptionKey = 'test.marker'"),
            QStringList({"the open project"}))
      << "the open project's file was not replaced";
}
