// Tables.Add: a new table where a range stands, in step with the index,
// filled and grown like any other table, and seen as a table by python-docx,
// LibreOffice and the package validator.
#include "DocFixture.h"
#include "OfficeTools.h"
#include "PackageValidator.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace word;

namespace {

// What ends a cell in the story's text: its paragraph mark and then character 7. A row adds the
// same pair once more after its last cell, so an empty row of n cells reads as n + 1 of them.
const QString kCell = QStringLiteral("\r\x07");

TEST(TablesAdd, AtTheEndOfTheDocumentAndInsideAParagraph) {
  wordtest::DocFixture f;
  f.doc->Content()->SetText(QStringLiteral("Title\rsplit here"));
  auto end = f.doc->Content();
  end->Collapse(wd::wdCollapseEnd);
  TablePtr t1 = f.doc->Tables()->Add(end, 3, 2);
  // Text and Rewalked have to agree after a structural edit; the literal that follows then fixes
  // what they agree on. Three rows of two cells give 3 * (2 + 1) = 9 marks, and an empty paragraph
  // closes the story after the table.
  EXPECT_EQ(f.Text(), f.Rewalked());
  EXPECT_EQ(f.Text(), QStringLiteral("Title\rsplit here\r") + kCell + kCell + kCell + kCell + kCell + kCell +
                          kCell + kCell + kCell + "\r");
  ASSERT_EQ(f.doc->Tables()->Count(), 1);
  EXPECT_EQ(t1->Rows()->Count(), 3);
  t1->Cell(3, 2)->Range()->SetText(QStringLiteral("b3"));
  // Written through the returned table and read through a fresh lookup, so both must reach the
  // same cell.
  EXPECT_EQ(f.doc->Tables()->Item(1)->Cell(3, 2)->Range()->Text(), QStringLiteral("b3") + kCell);

  // After "split": the paragraph is split and the table stands
  // between its halves, before the first table.
  TablePtr t0 = f.doc->Tables()->Add(f.doc->Range(11, 11), 1, 3);
  // "Title" and its mark take positions 0 to 5 and "split" takes 6 to 10, so 11 lies before the
  // space, which stays with the second half.
  EXPECT_EQ(f.Text(), f.Rewalked());
  ASSERT_EQ(f.doc->Tables()->Count(), 2);
  EXPECT_TRUE(f.Text().startsWith(QStringLiteral("Title\rsplit\r") + kCell + kCell + kCell + kCell + " here\r"));
  t0->Cell(1, 3)->Range()->SetText(QStringLiteral("c"));
  t0->Rows()->Add();
  // Tables count in document order, not in order of creation: the newer one is item 1 and the
  // older one has become item 2. Growing the upper table shifts the lower one, whose "b3" must
  // still be found.
  EXPECT_EQ(f.doc->Tables()->Item(1)->Rows()->Count(), 2);
  EXPECT_EQ(f.doc->Tables()->Item(1)->Cell(1, 3)->Range()->Text(), QStringLiteral("c") + kCell);
  EXPECT_EQ(f.doc->Tables()->Item(2)->Cell(3, 2)->Range()->Text(), QStringLiteral("b3") + kCell);
  EXPECT_EQ(f.Text(), f.Rewalked());

  // Equal columns with their widths, borders on every side.
  pugi::xml_node tbl = f.Body().child("w:tbl");
  // The first table in the body is the newer one, hence three columns; the row added to it must
  // not change its grid.
  EXPECT_EQ(tbl.select_nodes("w:tblGrid/w:gridCol").size(), 3u);
  EXPECT_TRUE(tbl.select_node("w:tblPr/w:tblBorders/w:insideV[@w:val='single']"));
}

TEST(TablesAdd, ARangeWithTextIsReplacedAndBadRequestsAreRefused) {
  wordtest::DocFixture f;
  f.doc->Content()->SetText(QStringLiteral("one\rtwo"));
  // "one" and its mark take 0 to 3, so 4 to 7 is "two" without its mark. That mark survives as the
  // empty paragraph after the table.
  TablePtr t = f.doc->Tables()->Add(f.doc->Range(4, 7), 1, 1);
  EXPECT_EQ(f.Text(), QStringLiteral("one\r") + kCell + kCell + "\r");
  EXPECT_EQ(f.Text(), f.Rewalked());
  const QString before = f.Text();
  // No rows, no columns, and one column more than Word's limit of 63. The kind of the error is
  // checked too, so a plain throw check would not do.
  for (auto bad : {std::pair{0, 1}, {1, 0}, {1, 64}}) {
    try {
      f.doc->Tables()->Add(f.doc->Range(0, 0), bad.first, bad.second);
      ADD_FAILURE() << bad.first << "x" << bad.second;
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), WordError::BadIndex);
    }
  }
  // Inside a table: refused, nothing changed.
  EXPECT_THROW(f.doc->Tables()->Add(t->Cell(1, 1)->Range(), 1, 1), WordError);
  auto other = wordtest::NewApplication()->Documents()->Add();
  EXPECT_THROW(f.doc->Tables()->Add(other->Content(), 1, 1), WordError);
  // One comparison covers all five refused requests: a refusal must come before the text is
  // touched.
  EXPECT_EQ(f.Text(), before);
}

TEST(TablesAdd, OutsideToolsSeeTheTables) {
  QN_REQUIRE_TOOLS(wordtest::MissingPythonDocx() + wordtest::MissingSoffice());
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("tables.docx"));
  {
    // The fixture lives in its own block, so the document is closed and gone before outside tools
    // open the file.
    wordtest::DocFixture f;
    f.doc->Content()->SetText(QStringLiteral("Before"));
    auto end = f.doc->Content();
    end->Collapse(wd::wdCollapseEnd);
    TablePtr t = f.doc->Tables()->Add(end, 2, 3);
    // The text of a cell names its own row and column, so swapped or shifted cells show up when
    // the file is read back.
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 3; ++c) t->Cell(r, c)->Range()->SetText(QStringLiteral("r%1c%2").arg(r).arg(c));
    SaveAsArgs save;
    save.FileName = file;
    ASSERT_TRUE(f.doc->SaveAs(save));
    f.doc->Close(wd::wdDoNotSaveChanges);
  }
  const wordtest::ValidationReport report = wordtest::ValidatePackage(file);
  EXPECT_TRUE(report.Ok()) << report.ToString().toStdString();
  EXPECT_TRUE(report.warnings.isEmpty()) << report.ToString().toStdString();

  QString error;
  const QJsonObject view = wordtest::pythondocx::View(file, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(view.value("tables").toInt(), 1);
  // The JSON arrays count from 0 and Word's cells from 1, hence the + 1 in the expected texts.
  const QJsonArray rows = view.value("cells").toArray().at(0).toArray();
  ASSERT_EQ(rows.size(), 2);
  for (int r = 0; r < 2; ++r) {
    const QJsonArray cells = rows.at(r).toArray();
    ASSERT_EQ(cells.size(), 3);
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(cells.at(c).toObject().value("text").toString(), QStringLiteral("r%1c%2").arg(r + 1).arg(c + 1));
  }
  const QStringList texts = wordtest::libreoffice::Texts({file}, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  // If the list came back empty, value(0) gives an empty string, so the checks fail instead of
  // reading past the end.
  for (const char* cell : {"Before", "r1c1", "r1c3", "r2c2"}) EXPECT_TRUE(texts.value(0).contains(cell)) << cell;
}

}  // namespace
