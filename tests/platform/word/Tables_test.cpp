// Tables of the main story: finding tables, rows and cells, the text of a
// cell's range, filling cells and appending rows that keep the last row's
// formatting while the index and ranges elsewhere stay in step.
#include "DocFixture.h"

#include <gtest/gtest.h>

using namespace word;

namespace {

// Two tables: a 3x2 one, and a 3-column one whose second row is formatted
// (centred, bold) and has a nested table in its last cell.
const char* const kTables =
    "<w:tbl xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'>"
    "<w:tblGrid><w:gridCol w:w='2000'/><w:gridCol w:w='2000'/></w:tblGrid>"
    "<w:tr><w:tc><w:p><w:r><w:t>a1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b1</w:t></w:r></w:p></w:tc></w:tr>"
    "<w:tr><w:tc><w:p><w:r><w:t>a2</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b2</w:t></w:r></w:p></w:tc></w:tr>"
    "<w:tr><w:tc><w:p><w:r><w:t>a3</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b3</w:t></w:r></w:p></w:tc></w:tr>"
    "</w:tbl>"
    "<w:p><w:r><w:t>between</w:t></w:r></w:p>"
    "<w:tbl xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'>"
    "<w:tr><w:tc><w:p><w:r><w:t>No.</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>Title</w:t></w:r></w:p></w:tc>"
    "<w:tc><w:p><w:r><w:t>Words</w:t></w:r></w:p></w:tc></w:tr>"
    "<w:tr><w:tc><w:tcPr><w:tcW w:w='900' w:type='dxa'/></w:tcPr>"
    "<w:p><w:pPr><w:jc w:val='center'/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>1</w:t></w:r></w:p>"
    "<w:p><w:r><w:t>second paragraph</w:t></w:r></w:p></w:tc>"
    "<w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc>"
    "<w:tc><w:tbl><w:tr><w:tc><w:p><w:r><w:t>in</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/></w:tc></w:tr>"
    "</w:tbl>";

struct Fixture : wordtest::DocFixture {
  Fixture() {
    doc->Content()->SetText(QStringLiteral("before"));
    pugi::xml_node body = Body();
    pugi::xml_document frag;
    EXPECT_TRUE(frag.load_string(kTables));
    const pugi::xml_node sect = body.child("w:sectPr");
    for (pugi::xml_node n = frag.first_child(); n; n = n.next_sibling())
      body.insert_copy_before(n, sect).remove_attribute("xmlns:w");
    body.insert_child_before("w:p", sect);  // the final paragraph after the tables
    impl->Index().RebuildAll();
    doc->SetSaved(true);
  }
};

const QString kCell = QStringLiteral("\r\x07");

TEST(Tables, FindsTablesRowsAndCells) {
  Fixture f;
  auto tables = f.doc->Tables();
  ASSERT_EQ(tables->Count(), 2);
  auto t1 = tables->Item(1), t2 = tables->Item(2);
  EXPECT_EQ(t1->Rows()->Count(), 3);
  EXPECT_EQ(t2->Rows()->Count(), 2);
  EXPECT_EQ(t1->Cell(2, 2)->Range()->Text(), QStringLiteral("b2") + kCell);
  EXPECT_EQ(t2->Cell(2, 1)->Range()->Text(), QStringLiteral("1\rsecond paragraph") + kCell);
  // A cell holding a nested table covers it.
  EXPECT_EQ(t2->Cell(2, 3)->Range()->Text(), QStringLiteral("in") + kCell + kCell + kCell);
  EXPECT_TRUE(t1->Cell(1, 1)->Range()->Information(wd::wdWithInTable).toBool());
  EXPECT_FALSE(f.doc->Range(0, 0)->Information(wd::wdWithInTable).toBool());
  for (auto bad : {std::pair{0, 1}, {4, 1}, {1, 3}, {1, 0}}) {
    try {
      t1->Cell(bad.first, bad.second);
      ADD_FAILURE() << bad.first << "," << bad.second;
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), WordError::BadIndex);
    }
  }
  EXPECT_THROW(tables->Item(3), WordError);
  EXPECT_TRUE(f.doc->Saved());  // reading changes nothing
}

TEST(Tables, FillingCellsAndAddingRowsKeepsTheIndexInStep) {
  Fixture f;
  auto after = f.doc->Range(f.doc->Content()->End() - 1, f.doc->Content()->End() - 1);
  auto t2 = f.doc->Tables()->Item(2);
  t2->Cell(2, 2)->Range()->SetText(QStringLiteral("Chapter"));
  EXPECT_EQ(t2->Cell(2, 2)->Range()->Text(), QStringLiteral("Chapter") + kCell);
  EXPECT_FALSE(f.doc->Saved());

  t2->Rows()->Add();
  t2->Rows()->Add();
  EXPECT_EQ(t2->Rows()->Count(), 4);
  EXPECT_EQ(f.Text(), f.Rewalked());
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(t2->Cell(4, c)->Range()->Text(), kCell);
  t2->Cell(4, 1)->Range()->SetText(QStringLiteral("3"));
  t2->Cell(4, 3)->Range()->SetText(QStringLiteral("120"));
  EXPECT_EQ(f.Text(), f.Rewalked());
  EXPECT_TRUE(f.Text().endsWith(QStringLiteral("3") + kCell + kCell + QStringLiteral("120") + kCell + kCell + "\r"));
  EXPECT_EQ(after->Start(), f.doc->Content()->End() - 1);  // the range after the table moved along

  // The new row copies the last row's cell properties, the first
  // paragraph's alignment and the first run's bold, which typed text takes.
  pugi::xml_node body = f.Body();
  pugi::xml_node row = body.select_nodes("w:tbl[2]/w:tr")[3].node();
  pugi::xml_node cell = row.child("w:tc");
  EXPECT_STREQ(cell.child("w:tcPr").child("w:tcW").attribute("w:w").value(), "900");
  EXPECT_EQ(cell.select_nodes("w:p").size(), 1u);
  EXPECT_STREQ(cell.child("w:p").child("w:pPr").child("w:jc").attribute("w:val").value(), "center");
  EXPECT_TRUE(cell.select_node("w:p/w:r/w:rPr/w:b"));
  EXPECT_EQ(row.select_nodes("w:tc[3]/w:tbl").size(), 0u);  // the nested table is not copied
}

// A table remembers the last row it found; edits before it, at its first
// cell and after it must not leave a stale position behind.
TEST(Tables, CellLookupsFollowEditsAroundTheLastRowFound) {
  Fixture f;
  auto t1 = f.doc->Tables()->Item(1);
  EXPECT_EQ(t1->Cell(3, 2)->Range()->Text(), QStringLiteral("b3") + kCell);
  t1->Cell(1, 1)->Range()->SetText(QStringLiteral("one\rtwo"));  // an entry more before row 3
  EXPECT_EQ(t1->Cell(3, 2)->Range()->Text(), QStringLiteral("b3") + kCell);
  t1->Cell(3, 1)->Range()->SetText(QStringLiteral("x\ry\rz"));  // the row's own first entry
  EXPECT_EQ(t1->Cell(3, 2)->Range()->Text(), QStringLiteral("b3") + kCell);
  EXPECT_EQ(t1->Cell(3, 1)->Range()->Text(), QStringLiteral("x\ry\rz") + kCell);
  EXPECT_EQ(t1->Cell(2, 1)->Range()->Text(), QStringLiteral("a2") + kCell);  // back to an earlier row
  EXPECT_EQ(t1->Cell(1, 1)->Range()->Text(), QStringLiteral("one\rtwo") + kCell);
  t1->Rows()->Add();
  t1->Cell(4, 2)->Range()->SetText(QStringLiteral("b4"));
  EXPECT_EQ(t1->Cell(4, 2)->Range()->Text(), QStringLiteral("b4") + kCell);
  try {
    t1->Cell(5, 1);
    ADD_FAILURE() << "a fifth row";
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::BadIndex);
  }
  // The second table's rows are not the first one's.
  EXPECT_EQ(f.doc->Tables()->Item(2)->Cell(1, 2)->Range()->Text(), QStringLiteral("Title") + kCell);
  EXPECT_EQ(f.Text(), f.Rewalked());
}

TEST(Tables, DeletingARowsTextKeepsItsCells) {
  Fixture f;
  auto t1 = f.doc->Tables()->Item(1);
  auto first = t1->Cell(2, 1)->Range();
  auto second = t1->Cell(2, 2)->Range();
  f.doc->Range(first->Start(), second->End())->Delete();
  EXPECT_EQ(t1->Cell(2, 1)->Range()->Text(), kCell);
  EXPECT_EQ(t1->Cell(2, 2)->Range()->Text(), kCell);
  EXPECT_EQ(t1->Rows()->Count(), 3);
  EXPECT_EQ(f.Text(), f.Rewalked());
}

}  // namespace
