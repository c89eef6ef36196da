/*
 * Counts the TOC fields of the main story, keeps the format value and adds a table of contents at
 * a range. Add checks its arguments before it touches the document, then deletes the range's text
 * and has InsertToc write the table, both inside one Edit call. The handle it returns holds an
 * anchor made from the table's new position, and Range reads its bounds from that anchor.
 */
#include "TablesOfContentsImpl.h"

#include "DocumentImpl.h"
#include "TextEdit.h"
#include "TocBuilder.h"

namespace word::ooxml {

int TablesOfContentsImpl::Count() { return int(TocFields(FDoc->Index().Body()).size()); }

int TablesOfContentsImpl::Format() { return FDoc->S().tocFormat; }

void TablesOfContentsImpl::SetFormat(int value) {
  if (value < wd::wdTOCTemplate || value > wd::wdTOCSimple)
    throw WordError(WordError::OutOfRange, QStringLiteral("The table of contents format %1 is not known.").arg(value));
  FDoc->S().tocFormat = value;
}

TableOfContentsPtr TablesOfContentsImpl::Add(const TocAddArgs& args) {
  if (!args.Range) throw WordError(WordError::CommandFailed, QStringLiteral("TablesOfContents.Add needs a range."));
  if (args.Range->Document() != FDoc)
    throw WordError(WordError::CommandFailed, QStringLiteral("The range belongs to another document."));
  if (args.Range->StoryType() != wd::wdMainTextStory)
    throw WordError(WordError::NotAvailable, QStringLiteral("A table of contents can only go into the main text."));
  // Only tables built from heading levels are written.
  if (!args.UseHeadingStyles.value_or(true) || args.UseFields.value_or(false) ||
      !args.AddedStyles.value_or(QString()).isEmpty() || !args.TableID.value_or(QString()).isEmpty())
    throw WordError(WordError::NotAvailable,
                    QStringLiteral("Only tables of contents built from heading levels are supported."));
  TocOptions options;
  // With one bound left out, an upper level of 3 means 3-9 and a lower level of 3 means 1-3.
  options.upper = args.UpperHeadingLevel.value_or(1);
  options.lower = args.LowerHeadingLevel.value_or(9);
  if (options.upper < 1 || options.lower > 9 || options.upper > options.lower)
    throw WordError(WordError::OutOfRange, QStringLiteral("The heading levels %1-%2 are out of range.")
                                               .arg(options.upper)
                                               .arg(options.lower));
  options.hyperlinks = args.UseHyperlinks.value_or(true);
  options.pageNumbers = args.IncludePageNumbers.value_or(true);

  const int s = args.Range->Start(), e = args.Range->End();
  TocPlacement placed;
  FDoc->Edit(nullptr, [&](StoryIndex& ix) {
    if (s < e) {
      const int deleted = edit::DeleteRange(ix, s, e, false);
      // The span returned below reports 0 removed characters, so the anchors have to learn of the
      // deletion here.
      ix.ShiftAnchors(s, deleted, 0, nullptr);
    }
    // The story's final mark has to stay last: with 10 characters, an insertion asked for at 10
    // goes to 9.
    placed = InsertToc(*FDoc, ix, std::min(s, ix.Length() - 1), options);
    return EditSpan{placed.editStart, 0, placed.inserted};
  });
  return std::make_shared<TableOfContentsImpl>(FDoc, FDoc->Index().NewAnchor(placed.tocStart, placed.tocEnd));
}

RangePtr TableOfContentsImpl::Range() {
  FDoc->Index();  // raises once the document closed
  return FDoc->MakeRange(FAnchor->start, FAnchor->end);
}

}  // namespace word::ooxml
