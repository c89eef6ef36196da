/*
 * Splits a paragraph with InsertText and then shares out the section properties on both sides,
 * which is why the section's w:sectPr is fetched before the text changes.
 */
#include "SectionBreak.h"

#include "SchemaOrder.h"
#include "SectionList.h"
#include "TextEdit.h"
#include "WordApi.h"

#include <algorithm>

namespace word::ooxml::edit {

namespace {

const char* StartTypeName(int breakType) {
  switch (breakType) {
    case wd::wdSectionBreakContinuous: return "continuous";
    case wd::wdSectionBreakEvenPage: return "evenPage";
    case wd::wdSectionBreakOddPage: return "oddPage";
    default: return "nextPage";
  }
}

}  // namespace

int InsertSectionBreak(StoryIndex& ix, int pos, int breakType) {
  // The last position allowed is just before the final paragraph mark.
  pos = std::clamp(pos, 0, ix.Length() - 1);
  const int k = ix.Locate(pos).first;
  if (ix.Entry(k).depth > 0 || ix.Entry(k).kind == MarkKind::RowEnd)
    throw WordError(WordError::NotAvailable, QStringLiteral("A section break cannot be inserted in a table."));
  pugi::xml_node current = sections::EnsureSectPr(ix, sections::OfEntry(ix, k));
  const int before = ix.Length();
  InsertText(ix, pos, QStringLiteral("\r"));  // entry k is now the left part
  pugi::xml_node left = ix.Entry(k).node;
  pugi::xml_node ppr = left.child("w:pPr");
  if (!ppr) ppr = left.prepend_child("w:pPr");
  // The empty element only finds the schema place; the copy goes in before it and takes its place.
  pugi::xml_node slot = SchemaOrder::PPr().Insert(ppr, "w:sectPr");
  ppr.insert_copy_before(current, slot);
  ppr.remove_child(slot);
  // Follows the copy, so the left section keeps its old start type.
  pugi::xml_node type = SchemaOrder::SectPr().Ensure(current, "w:type");
  if (!type.attribute("w:val")) type.append_attribute("w:val");
  type.attribute("w:val").set_value(StartTypeName(breakType));
  // The index has to read entry k again, since its mark now carries a w:sectPr.
  ix.Rewalk(k);
  return ix.Length() - before;
}

}  // namespace word::ooxml::edit
