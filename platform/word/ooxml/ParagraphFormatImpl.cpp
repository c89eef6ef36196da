/*
 * Reads and writes w:jc for the paragraphs a range's anchor touches. One value table serves both
 * ways: reading maps each effective value to a number and compares the paragraphs, writing maps
 * the number to a string and stores it as direct formatting within a single Edit.
 */
#include "ParagraphFormatImpl.h"

#include "DocumentImpl.h"
#include "RunFormat.h"
#include "SchemaOrder.h"


namespace word::ooxml {

namespace {

// w:jc values; "start"/"end" are the newer spellings of left/right.
const std::initializer_list<format::ValueName> kJustifications = {
    {"left", wd::wdAlignParagraphLeft},     {"center", wd::wdAlignParagraphCenter},
    {"right", wd::wdAlignParagraphRight},   {"both", wd::wdAlignParagraphJustify},
    {"start", wd::wdAlignParagraphLeft},    {"end", wd::wdAlignParagraphRight},
    {"distribute", 4},
};

int AlignmentOf(const pugi::xml_node& jc) {
  return format::WdOf(kJustifications, jc.attribute("w:val").value(), wd::wdAlignParagraphLeft);
}

}  // namespace

int ParagraphFormatImpl::Alignment() {
  StoryIndex& ix = FDoc->Index();
  const StyleTable& styles = FDoc->Styles_();
  const auto [first, last] = ix.Touched(FAnchor->start, FAnchor->end);
  int result = wd::wdUndefined;
  bool any = false;
  for (int k = first; k <= last; ++k) {
    const StoryEntry& e = ix.Entry(k);
    // Row ends are story entries without an alignment of their own to report, so reading and
    // writing both pass over them.
    if (e.kind == MarkKind::RowEnd) continue;
    const int v = AlignmentOf(format::EffectiveParaProp(styles, e.node, "w:jc"));
    if (any && v != result) return wd::wdUndefined;
    result = v;
    any = true;
  }
  return any ? result : wd::wdAlignParagraphLeft;
}

void ParagraphFormatImpl::SetAlignment(int alignment) {
  FDoc->Index();
  // 4 is readable (from "distribute") but refused here, so a value just read cannot always be set
  // back.
  const char* val = alignment == 4 ? nullptr : format::ValOf(kJustifications, alignment);
  if (!val)
    throw WordError(WordError::OutOfRange, QStringLiteral("The alignment %1 is out of range.").arg(alignment));
  FDoc->Edit(FAnchor.get(), [&](StoryIndex& ix) {
    const auto [first, last] = ix.Touched(FAnchor->start, FAnchor->end);
    for (int k = first; k <= last; ++k) {
      const StoryEntry& e = ix.Entry(k);
      if (e.kind == MarkKind::RowEnd) continue;
      pugi::xml_node ppr = e.node.child("w:pPr");
      pugi::xml_node p = e.node;
      // The schema wants w:pPr as the first child of its paragraph, hence prepend.
      if (!ppr) ppr = p.prepend_child("w:pPr");
      pugi::xml_node jc = SchemaOrder::PPr().Ensure(ppr, "w:jc");
      if (!jc.attribute("w:val")) jc.append_attribute("w:val");
      jc.attribute("w:val").set_value(val);
    }
    // The story's text keeps its length, hence the zeros.
    return EditSpan{FAnchor->start, 0, 0};
  });
}

}  // namespace word::ooxml
