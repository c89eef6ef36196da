#include "TablesImpl.h"

#include "DocumentImpl.h"
#include "SchemaOrder.h"
#include "Xml.h"

#include <algorithm>
#include <string>

namespace word::ooxml {

namespace {

using xml::Is;

// Children named `name`, also when content controls or custom XML wrap them
// (to any depth: the wrappers are opened with a stack, not by recursion).
void Collect(const pugi::xml_node& parent, const char* name, std::vector<pugi::xml_node>& out) {
  std::vector<pugi::xml_node> stack{parent.first_child()};
  while (!stack.empty()) {
    const pugi::xml_node c = stack.back();
    if (!c) {
      stack.pop_back();
      continue;
    }
    stack.back() = c.next_sibling();
    if (Is(c, name)) out.push_back(c);
    else if (Is(c, "w:sdt")) stack.push_back(c.child("w:sdtContent").first_child());
    else if (Is(c, "w:customXml")) stack.push_back(c.first_child());
  }
}

std::vector<pugi::xml_node> Children(const pugi::xml_node& parent, const char* name) {
  std::vector<pugi::xml_node> out;
  Collect(parent, name, out);
  return out;
}

bool IsInside(pugi::xml_node node, const pugi::xml_node& ancestor) {
  for (; node; node = node.parent())
    if (node == ancestor) return true;
  return false;
}

[[noreturn]] void BadIndex() { throw WordError(WordError::BadIndex, msg::BadIndex()); }

// Properties copied into new content must not carry revision marks.
void DropRevisions(pugi::xml_node props) {
  for (const char* name : {"w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:rPrChange", "w:pPrChange"})
    props.remove_child(name);
}

// A copied cell emptied to one paragraph: the first paragraph's properties,
// with the first run's formatting on its mark, so typed text takes it.
void EmptyCell(pugi::xml_node tc) {
  pugi::xml_node first = tc.select_node(".//w:p").node();
  pugi::xml_node ppr = first.child("w:pPr");
  pugi::xml_node rpr = first.select_node(".//w:r/w:rPr").node();
  std::vector<pugi::xml_node> drop;
  for (pugi::xml_node c = tc.first_child(); c; c = c.next_sibling())
    if (!Is(c, "w:tcPr")) drop.push_back(c);
  pugi::xml_node p = tc.append_child("w:p");
  pugi::xml_node props = ppr ? p.append_copy(ppr) : pugi::xml_node();
  if (props) DropRevisions(props);
  if (rpr) {
    if (!props) props = p.append_child("w:pPr");
    props.remove_child("w:rPr");
    pugi::xml_node mark = SchemaOrder::PPr().Insert(props, "w:rPr");
    for (pugi::xml_node c = rpr.first_child(); c; c = c.next_sibling()) mark.append_copy(c);
    DropRevisions(mark);
  }
  for (pugi::xml_node c : drop) tc.remove_child(c);
}

// The width the columns of a new table share (twips): the text width of an
// A4 or Letter page with the blank document's margins.
constexpr int cNewTableWidth = 9000;

// A new w:tbl of rows x columns, single borders, equal columns, each cell
// one empty paragraph.
void BuildTable(pugi::xml_node tbl, int rows, int columns) {
  pugi::xml_node pr = tbl.append_child("w:tblPr");
  pugi::xml_node w = pr.append_child("w:tblW");
  w.append_attribute("w:w") = "0";
  w.append_attribute("w:type") = "auto";
  pugi::xml_node borders = pr.append_child("w:tblBorders");
  for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
    pugi::xml_node b = borders.append_child(side);
    b.append_attribute("w:val") = "single";
    b.append_attribute("w:sz") = "4";
    b.append_attribute("w:space") = "0";
    b.append_attribute("w:color") = "auto";
  }
  pugi::xml_node look = pr.append_child("w:tblLook");
  look.append_attribute("w:val") = "04A0";
  const std::string width = std::to_string(cNewTableWidth / columns);
  pugi::xml_node grid = tbl.append_child("w:tblGrid");
  for (int c = 0; c < columns; ++c) grid.append_child("w:gridCol").append_attribute("w:w") = width.c_str();
  for (int r = 0; r < rows; ++r) {
    pugi::xml_node tr = tbl.append_child("w:tr");
    for (int c = 0; c < columns; ++c) {
      pugi::xml_node tc = tr.append_child("w:tc");
      pugi::xml_node tcw = tc.append_child("w:tcPr").append_child("w:tcW");
      tcw.append_attribute("w:w") = width.c_str();
      tcw.append_attribute("w:type") = "dxa";
      tc.append_child("w:p");
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- tables

TablePtr TablesImpl::Add(RangePtr Range, int NumRows, int NumColumns) {
  FDoc->S();
  if (!Range || Range->Document() != FDoc)
    throw WordError(WordError::CommandFailed, QStringLiteral("Tables.Add needs a range of this document."));
  if (Range->StoryType() != wd::wdMainTextStory)
    throw WordError(WordError::NotAvailable, QStringLiteral("Tables can only be added to the main text."));
  if (NumRows < 1 || NumColumns < 1 || NumColumns > 63)
    throw WordError(WordError::BadIndex, QStringLiteral("Tables.Add: the number must be between 1 and 63."));
  // Refused before the range's text goes, so a refusal changes nothing.
  if (Range->Information(wd::wdWithInTable).toBool())
    throw WordError(WordError::NotAvailable, QStringLiteral("Tables.Add: a table cannot be added inside a table."));
  if (Range->Start() < Range->End()) Range->SetText(QString());
  int at = Range->Start();
  if (FDoc->Index().Locate(std::min(at, FDoc->Index().Length() - 1)).second > 0) {
    // Inside a paragraph: the table goes between its two halves.
    FDoc->MakeRange(at, at)->InsertParagraphAfter();
    ++at;
  }
  FDoc->Edit(nullptr, [&](StoryIndex& ix) {
    const int k = ix.Locate(std::min(at, ix.Length() - 1)).first;
    const pugi::xml_node p = ix.Entry(k).node;
    pugi::xml_node tbl = p.parent().insert_child_before("w:tbl", p);
    BuildTable(tbl, NumRows, NumColumns);
    const int x = ix.StartOf(k);
    const int before = ix.Length();
    ix.Replace(k, 0, WalkBlocks(tbl, tbl, 0));
    return EditSpan{x, 0, ix.Length() - before};
  });
  // The table's first cell now starts at the position.
  return std::make_shared<TableImpl>(FDoc, FDoc->Index().NewAnchor(at, at));
}

int TablesImpl::Count() { return int(Children(FDoc->Index().Body(), "w:tbl").size()); }

TablePtr TablesImpl::Item(int index) {
  StoryIndex& ix = FDoc->Index();
  const auto tables = Children(ix.Body(), "w:tbl");
  if (index < 1 || index > int(tables.size())) BadIndex();
  const pugi::xml_node tbl = tables[size_t(index - 1)];
  for (int k = 0; k < ix.Count(); ++k)
    if (IsInside(ix.Entry(k).node, tbl)) {
      const int start = ix.StartOf(k);
      return std::make_shared<TableImpl>(FDoc, ix.NewAnchor(start, start));
    }
  BadIndex();  // a table without rows holds no position
}

pugi::xml_node TableImpl::Node() {
  StoryIndex& ix = FDoc->Index();
  pugi::xml_node n = ix.Entry(ix.Locate(FAnchor->start).first).node;
  pugi::xml_node table;
  for (; n && n != ix.Body(); n = n.parent())
    if (Is(n, "w:tbl")) table = n;
  if (!table) BadIndex();
  return table;
}

int TableImpl::FirstEntry() {
  const pugi::xml_node tbl = Node();
  StoryIndex& ix = FDoc->Index();
  int k = ix.Locate(FAnchor->start).first;
  while (k > 0 && IsInside(ix.Entry(k - 1).node, tbl)) --k;
  return k;
}

RowsPtr TableImpl::Rows() {
  Node();
  return std::make_shared<RowsImpl>(shared_from_this());
}

CellPtr TableImpl::Cell(int row, int column) {
  if (row < 1) BadIndex();
  const RowAt at = Row(row);
  if (column < 1 || column > int(Children(at.tr, "w:tc").size())) BadIndex();
  return std::make_shared<CellImpl>(shared_from_this(), row, column);
}

TableImpl::RowAt TableImpl::Row(int row) {
  const pugi::xml_node tbl = Node();
  StoryIndex& ix = FDoc->Index();
  const int count = ix.Count();
  int r = 1, rowStart = -1;
  if (FCursor.row > 0 && (row < 0 || FCursor.row <= row) && FCursor.entry < count &&
      ix.LowestChangeSince(FCursor.generation) >= FCursor.entry) {
    // Nothing before the cursor's entry changed, so the rows before it are
    // the same: what now stands at that index (when still in the table)
    // starts the cursor's row.
    r = FCursor.row;
    rowStart = FCursor.entry;
  }
  if (rowStart < 0) rowStart = FirstEntry();
  // Each row ends in a row-end entry whose node is the row (nested tables'
  // rows end deeper).
  int depth = 0;
  for (pugi::xml_node n = tbl; n && n != ix.Body(); n = n.parent())
    if (Is(n, "w:tbl")) ++depth;
  auto inTable = [&](int k) { return k < count && IsInside(ix.Entry(k).node, tbl); };
  for (;;) {
    if (!inTable(rowStart)) BadIndex();
    int end = rowStart;
    while (end < count && !(ix.Entry(end).kind == MarkKind::RowEnd && ix.Entry(end).depth == depth)) ++end;
    if (end == count) BadIndex();
    const bool last = !inTable(end + 1);
    if (r == row || (row < 0 && last)) {
      FCursor = {r, rowStart, ix.Generation()};
      return {ix.Entry(end).node, rowStart, end};
    }
    if (last) BadIndex();
    rowStart = end + 1;
    ++r;
  }
}

// ---------------------------------------------------------------- rows

int RowsImpl::Count() { return int(Children(FTable->Node(), "w:tr").size()); }

void RowsImpl::Add() {
  DocumentImpl& doc = FTable->Doc();
  const TableImpl::RowAt at = FTable->Row(-1);
  const pugi::xml_node last = at.tr;
  doc.Edit(nullptr, [&](StoryIndex& ix) {
    const int end = at.end;
    const int depth = ix.Entry(end).depth;
    const int x = ix.StartOf(end) + ix.Entry(end).length();

    pugi::xml_node row = last.parent().insert_copy_after(last, last);
    // Ids that must stay unique are not copied.
    for (pugi::xpath_node n : row.select_nodes("descendant-or-self::*[@w14:paraId or @w14:textId]")) {
      n.node().remove_attribute("w14:paraId");
      n.node().remove_attribute("w14:textId");
    }
    std::vector<StoryEntry> entries;
    for (pugi::xml_node tc : Children(row, "w:tc")) {
      EmptyCell(tc);
      entries.push_back(WalkParagraph(tc.child("w:p"), depth, MarkKind::CellLast));
    }
    StoryEntry rowEnd;
    rowEnd.node = row;
    rowEnd.kind = MarkKind::RowEnd;
    rowEnd.depth = depth;
    entries.push_back(std::move(rowEnd));
    const int before = ix.Length();
    ix.Replace(end + 1, 0, std::move(entries));
    return EditSpan{x, 0, ix.Length() - before};
  });
}

// ---------------------------------------------------------------- cells

RangePtr CellImpl::Range() {
  const TableImpl::RowAt row = FTable->Row(FRow);
  const auto cells = Children(row.tr, "w:tc");
  if (FColumn > int(cells.size())) BadIndex();
  const pugi::xml_node tc = cells[size_t(FColumn - 1)];
  StoryIndex& ix = FTable->Doc().Index();
  int k = row.entry;
  while (k < ix.Count() && !IsInside(ix.Entry(k).node, tc)) ++k;
  if (k == ix.Count()) BadIndex();
  int last = k;
  while (last + 1 < ix.Count() && IsInside(ix.Entry(last + 1).node, tc)) ++last;
  return FTable->Doc().MakeRange(ix.StartOf(k), ix.StartOf(last) + ix.Entry(last).length());
}

}  // namespace word::ooxml
