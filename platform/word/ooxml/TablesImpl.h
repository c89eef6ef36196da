// The top-level tables of the main story, their rows and cells. A Table
// handle holds a live anchor inside its table and finds the table again on
// every use; a Cell handle holds its table's anchor and its row and column.
#pragma once

#include "StoryIndex.h"
#include "WordApi.h"

namespace word::ooxml {

class DocumentImpl;

class TablesImpl : public word::Tables {
public:
  explicit TablesImpl(std::shared_ptr<DocumentImpl> doc) : FDoc(std::move(doc)) {}
  int Count() override;
  TablePtr Item(int index) override;
  TablePtr Add(RangePtr Range, int NumRows, int NumColumns) override;

private:
  std::shared_ptr<DocumentImpl> FDoc;
};

class TableImpl : public word::Table, public std::enable_shared_from_this<TableImpl> {
public:
  TableImpl(std::shared_ptr<DocumentImpl> doc, std::shared_ptr<Anchor> anchor)
      : FDoc(std::move(doc)), FAnchor(std::move(anchor)) {}
  RowsPtr Rows() override;
  // row and column are 1-based; column counts the row's cells, as in Word.
  CellPtr Cell(int row, int column) override;

  // internal
  pugi::xml_node Node();           // the w:tbl (BadIndex when it is gone)
  int FirstEntry();                // the index entry the table starts with
  // Row `row` (1-based; -1 for the last): its w:tr and the index entries
  // it starts and ends with (BadIndex when the table has fewer rows).
  struct RowAt {
    pugi::xml_node tr;
    int entry = 0;
    int end = 0;
  };
  RowAt Row(int row);
  DocumentImpl& Doc() { return *FDoc; }

private:
  std::shared_ptr<DocumentImpl> FDoc;
  std::shared_ptr<Anchor> FAnchor;
  // The last row found, kept while no change reached below its first
  // entry: filling a table row after row then never walks the earlier rows.
  struct Cursor {
    int row = 0;  // 0: none
    int entry = 0;
    quint64 generation = 0;
  } FCursor;
};

class RowsImpl : public word::Rows {
public:
  explicit RowsImpl(std::shared_ptr<TableImpl> table) : FTable(std::move(table)) {}
  int Count() override;
  // Appends a copy of the last row, each cell emptied to one paragraph that
  // keeps the first paragraph's properties and the first run's formatting.
  void Add() override;

private:
  std::shared_ptr<TableImpl> FTable;
};

class CellImpl : public word::Cell {
public:
  CellImpl(std::shared_ptr<TableImpl> table, int row, int column)
      : FTable(std::move(table)), FRow(row), FColumn(column) {}
  // The cell's paragraphs, its end mark ("\r\x07") included.
  RangePtr Range() override;

private:
  std::shared_ptr<TableImpl> FTable;
  int FRow, FColumn;
};

}  // namespace word::ooxml
