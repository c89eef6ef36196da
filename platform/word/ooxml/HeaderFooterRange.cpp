/*
 * Presents a header or footer as a Range whose text can be read and replaced as a whole. Text and
 * SetText delegate to the functions shared with HeadersFootersImpl, Start and End are derived from
 * that text, and the editing and formatting members end in Refuse.
 */
#include "HeaderFooterRange.h"

#include "DocumentImpl.h"

namespace word::ooxml {

// Resolves the section first, so an error raised there comes before NotAvailable. Being noreturn,
// it lets the members below that have a result type do without a return statement.
void HeaderFooterRange::Refuse(const char* member) {
  FRef.Story();
  throw WordError(WordError::NotAvailable,
                  QStringLiteral("%1 is not available for a header or footer range.").arg(QLatin1String(member)));
}

int HeaderFooterRange::Start() {
  FRef.Story();
  return 0;
}

// Computed from the current text at each call. HeaderFooterText gives at least "\r", so even a
// missing header ends at 1.
int HeaderFooterRange::End() { return int(Text().size()); }

// Kind and footer flag together pick one of six stories; the default branch handles the primary
// kind.
int HeaderFooterRange::StoryType() {
  FRef.Story();
  switch (FKind.index) {
    case wd::wdHeaderFooterFirstPage: return FKind.footer ? wd::wdFirstPageFooterStory : wd::wdFirstPageHeaderStory;
    case wd::wdHeaderFooterEvenPages: return FKind.footer ? wd::wdEvenPagesFooterStory : wd::wdEvenPagesHeaderStory;
    default: return FKind.footer ? wd::wdPrimaryFooterStory : wd::wdPrimaryHeaderStory;
  }
}

QString HeaderFooterRange::Text() { return HeaderFooterText(FRef, FKind); }
void HeaderFooterRange::SetText(const QString& text) { SetHeaderFooterText(FRef, FKind, text); }

// Story() is called for its checks alone; its result is not used.
word::DocumentPtr HeaderFooterRange::Document() {
  FRef.Story();
  return FRef.DocPtr();
}

void HeaderFooterRange::Collapse(std::optional<int>) { Refuse("Range.Collapse"); }
int HeaderFooterRange::Delete(std::optional<int>, std::optional<int>) { Refuse("Range.Delete"); }
void HeaderFooterRange::InsertAfter(const QString&) { Refuse("Range.InsertAfter"); }
void HeaderFooterRange::InsertParagraphAfter() { Refuse("Range.InsertParagraphAfter"); }
void HeaderFooterRange::InsertBreak(std::optional<int>) { Refuse("Range.InsertBreak"); }
void HeaderFooterRange::InsertFile(const InsertFileArgs&) { Refuse("Range.InsertFile"); }
QVariant HeaderFooterRange::Information(int) { Refuse("Range.Information"); }
void HeaderFooterRange::SetStyle(int) { Refuse("Range.Style"); }
void HeaderFooterRange::SetStyle(const QString&) { Refuse("Range.Style"); }
QString HeaderFooterRange::Style() { Refuse("Range.Style"); }
FontPtr HeaderFooterRange::Font() { Refuse("Range.Font"); }
ParagraphFormatPtr HeaderFooterRange::ParagraphFormat() { Refuse("Range.ParagraphFormat"); }
NoteOptionsPtr HeaderFooterRange::FootnoteOptions() { Refuse("Range.FootnoteOptions"); }
NoteOptionsPtr HeaderFooterRange::EndnoteOptions() { Refuse("Range.EndnoteOptions"); }
RangePtr HeaderFooterRange::FormattedText() { Refuse("Range.FormattedText"); }
void HeaderFooterRange::SetFormattedText(RangePtr) { Refuse("Range.FormattedText"); }
void HeaderFooterRange::Copy() { Refuse("Range.Copy"); }
void HeaderFooterRange::Select() { Refuse("Range.Select"); }

}  // namespace word::ooxml
