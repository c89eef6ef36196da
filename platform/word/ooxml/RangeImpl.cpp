/*
 * Carries range operations over to the story index and the edit, merge and fragment helpers,
 * working on the start and end held in a shared anchor. Calls go through Pos() before they touch
 * the document, so a handle to a closed document raises instead. Text changes made here run inside
 * DocumentImpl::Edit: the lambda changes the XML, sets this range's own anchor and returns an
 * EditSpan with the place and the deleted and inserted lengths. ReplaceWith is the shared path for
 * setting text and inserting breaks, while files and formatted text go through merge.
 */
#include "RangeImpl.h"

#include "DocumentImpl.h"
#include "ApplicationImpl.h"
#include "FontImpl.h"
#include "Fragment.h"
#include "Merge.h"
#include "NoteOptionsImpl.h"
#include "ParagraphFormatImpl.h"
#include "SectionBreak.h"
#include "TextEdit.h"
#include "WindowImpl.h"

#include <algorithm>

namespace word::ooxml {

RangeImpl::RangeImpl(std::shared_ptr<DocumentImpl> doc, std::shared_ptr<Anchor> anchor)
    : FDoc(std::move(doc)), FAnchor(std::move(anchor)) {}

Anchor& RangeImpl::Pos() {
  FDoc->Index();  // raises once closed
  return *FAnchor;
}

int RangeImpl::Start() { return Pos().start; }
int RangeImpl::End() { return Pos().end; }

int RangeImpl::StoryType() {
  Pos();
  return wd::wdMainTextStory;
}

QString RangeImpl::Text() {
  Anchor& a = Pos();
  return FDoc->Index().Slice(a.start, a.end);
}

// With range 4..7 fully deleted and 5 characters inserted, the span is {4, 3, 5, 5} and the range
// ends as 4..9. The callback receives the insert position and must return how many characters it
// added, because the new end is computed from that.
void RangeImpl::ReplaceWith(const std::function<int(StoryIndex&, int)>& insert) {
  Anchor& a = Pos();
  FDoc->Edit(FAnchor.get(), [&](StoryIndex& ix) {
    const int s = a.start;
    const int d = edit::DeleteRange(ix, s, a.end, false);
    // After deleting up to the end of the story, s may lie at or past its last character; the
    // insertion goes in front of that character instead.
    const int at = std::min(s, ix.Length() - 1);
    const int i = insert(ix, at);
    a.start = at;
    a.end = at + i;
    return EditSpan{s, d, i, i};
  });
}

void RangeImpl::SetText(const QString& text) {
  ReplaceWith([&](StoryIndex& ix, int at) { return edit::InsertText(ix, at, text, NextStyle()); });
}

void RangeImpl::Collapse(std::optional<int> Direction) {
  Anchor& a = Pos();
  const int len = FDoc->Index().Length();
  int p = Direction.value_or(wd::wdCollapseStart) == wd::wdCollapseEnd ? a.end : a.start;
  // A collapsed range must stand in front of a character: in a story of length 10, collapsing
  // 6..10 to its end gives 9, not 10.
  if (p >= len) p = len - 1;
  a.start = a.end = p;
}

int RangeImpl::Delete(std::optional<int> Unit, std::optional<int> Count) {
  Anchor& a = Pos();
  if (Unit && *Unit != wd::wdCharacter)
    throw WordError(WordError::NotAvailable, QStringLiteral("Range.Delete: only the unit wdCharacter is supported."));
  int s = a.start, e = a.end;
  const int n = Count.value_or(1);
  // A collapsed range at 5 deletes 5..8 for a Count of 3 and 3..5 for -2, stopping at 0 when going
  // backwards. A Count of 0 is treated as 1. When the range is not collapsed, its own text is
  // deleted and Count has no effect.
  if (s == e) {
    if (n >= 0) e = s + std::max(n, 1);
    else s = std::max(0, s + n);
  }
  int deleted = 0;
  FDoc->Edit(FAnchor.get(), [&](StoryIndex& ix) {
    deleted = edit::DeleteRange(ix, s, e, true);
    a.start = a.end = std::min(s, ix.Length() - 1);
    return EditSpan{s, deleted, 0, 0};
  });
  // This is the count DeleteRange reported, which the span uses too, rather than e - s.
  return deleted;
}

void RangeImpl::InsertAfter(const QString& text) {
  Anchor& a = Pos();
  FDoc->Edit(FAnchor.get(), [&](StoryIndex& ix) {
    // Text cannot go behind the story's last character. In a story of length 10, adding 4
    // characters to the range 3..10 inserts at 9 and leaves the range as 3..13, without that last
    // character.
    const int at = std::min(a.end, ix.Length() - 1);
    const int i = edit::InsertText(ix, at, text, NextStyle());
    // An empty range at the very end would otherwise keep a start behind the place where the text
    // went in.
    a.start = std::min(a.start, at);
    a.end = at + i;
    return EditSpan{at, 0, i, i};
  });
}

void RangeImpl::InsertParagraphAfter() { InsertAfter(QStringLiteral("\r")); }

void RangeImpl::InsertBreak(std::optional<int> Type) {
  Pos();
  const int type = Type.value_or(wd::wdPageBreak);
  if (type >= wd::wdSectionBreakNextPage && type <= wd::wdSectionBreakOddPage) {
    // Refused before the range's text is deleted, so a refusal changes nothing.
    if (Information(wd::wdWithInTable).toBool())
      throw WordError(WordError::NotAvailable, QStringLiteral("A section break cannot be inserted in a table."));
    ReplaceWith([&](StoryIndex& ix, int at) { return edit::InsertSectionBreak(ix, at, type); });
    return;
  }
  QChar ch;
  // An unsupported type throws here, before ReplaceWith has deleted the range's text.
  switch (type) {
    case wd::wdPageBreak: ch = QChar(0x0C); break;
    case wd::wdLineBreak: ch = QChar(0x0B); break;
    case wd::wdColumnBreak: ch = QChar(0x0E); break;
    default:
      throw WordError(WordError::NotAvailable,
                      QStringLiteral("Range.InsertBreak: break type %1 is not supported.").arg(type));
  }
  ReplaceWith([&](StoryIndex& ix, int at) { return edit::InsertBreakChar(ix, at, ch); });
}

void RangeImpl::InsertFile(const InsertFileArgs& args) {
  Pos();
  if ((args.Range && !args.Range->isEmpty()) || args.Link.value_or(false) || args.Attachment.value_or(false))
    throw WordError(WordError::NotAvailable,
                    QStringLiteral("Range.InsertFile: inserting part of a file, a link or an attachment is not supported."));
  merge::InsertFile(*FDoc, *FAnchor, args.FileName);
}

QVariant RangeImpl::Information(int Type) {
  Anchor& a = Pos();
  if (Type != wd::wdWithInTable)
    throw WordError(WordError::NotAvailable, QStringLiteral("Range.Information: type %1 is not supported.").arg(Type));
  StoryIndex& ix = FDoc->Index();
  // Only the start of the range is looked at, so a range that begins before a table and runs into
  // it answers false. A row-end entry counts as inside the table whatever its depth.
  const StoryEntry& e = ix.Entry(ix.Locate(a.start).first);
  return e.depth > 0 || e.kind == MarkKind::RowEnd;
}

edit::NextStyleFn RangeImpl::NextStyle() {
  // The callable holds the document by shared pointer and not through this range, so it stays
  // valid on its own.
  return [doc = FDoc](const QString& id) { return doc->Styles_().NextStyleId(id); };
}

std::pair<int, int> RangeImpl::Paras() {
  Anchor& a = Pos();
  return FDoc->Index().Touched(a.start, a.end);
}

void RangeImpl::ApplyStyle(const std::pair<QString, bool>& style) {
  // The flag that came with the style id has the document told about changed styles before the
  // paragraphs are edited.
  if (style.second) FDoc->StylesChanged();
  const auto [first, last] = Paras();
  const QByteArray id = style.first.toUtf8();
  FDoc->Edit(FAnchor.get(), [&](StoryIndex& ix) {
    for (int k = first; k <= last; ++k) {
      pugi::xml_node p = ix.Entry(k).node;
      // Row ends are not paragraphs and take no style.
      if (ix.Entry(k).kind == MarkKind::RowEnd) continue;
      pugi::xml_node ppr = p.child("w:pPr");
      // The schema wants w:pPr first in the paragraph and w:pStyle first in w:pPr, hence
      // prepending both.
      if (!ppr) ppr = p.prepend_child("w:pPr");
      pugi::xml_node ps = ppr.child("w:pStyle");
      if (!ps) ps = ppr.prepend_child("w:pStyle");
      if (!ps.attribute("w:val")) ps.append_attribute("w:val");
      ps.attribute("w:val").set_value(id.constData());
    }
    // No text is added or removed, so the lengths are zero and positions stay where they are.
    return EditSpan{FAnchor->start, 0, 0};
  });
}

// Pos() comes first so that a closed document raises before the style table is asked to create
// anything.
void RangeImpl::SetStyle(int builtinStyle) { Pos(); ApplyStyle(FDoc->Styles_().EnsureBuiltin(builtinStyle)); }
void RangeImpl::SetStyle(const QString& name) { Pos(); ApplyStyle(FDoc->Styles_().EnsureByName(name)); }

QString RangeImpl::Style() {
  // A range over several paragraphs reports the style of the first one.
  const int k = Paras().first;
  return FDoc->Styles_().ParagraphStyleName(FDoc->Index().Entry(k));
}
FontPtr RangeImpl::Font() {
  Pos();
  // The font gets the anchor itself, not a copy of the positions, as do the paragraph format and
  // note options below.
  return std::make_shared<FontImpl>(FDoc, FAnchor);
}

ParagraphFormatPtr RangeImpl::ParagraphFormat() {
  Pos();
  return std::make_shared<ParagraphFormatImpl>(FDoc, FAnchor);
}
NoteOptionsPtr RangeImpl::FootnoteOptions() {
  Pos();
  return std::make_shared<NoteOptionsImpl>(FDoc, FAnchor, false);
}
NoteOptionsPtr RangeImpl::EndnoteOptions() {
  Pos();
  return std::make_shared<NoteOptionsImpl>(FDoc, FAnchor, true);
}
RangePtr RangeImpl::FormattedText() {
  Anchor& a = Pos();
  return FDoc->MakeRange(a.start, a.end);
}

void RangeImpl::SetFormattedText(RangePtr source) {
  Pos();
  // A null source ends in the same error as a range of another implementation.
  auto from = std::dynamic_pointer_cast<RangeImpl>(source);
  if (!from) throw WordError(WordError::NotAvailable, QStringLiteral("Range.FormattedText: the source is not a range of this application."));
  Anchor& a = from->Pos();
  // The fragment is built before the target changes, so the source positions still hold when both
  // ranges lie in one document.
  auto fragment = fragment::FromRange(from->Doc(), a.start, a.end);
  merge::Insert(*FDoc, *FAnchor, fragment->source);
}

void RangeImpl::Copy() {
  Anchor& a = Pos();
  auto app = FDoc->App();
  WindowHostPtr host = app ? app->Host() : nullptr;
  // Checked before the range is converted to a docx, which would be wasted work without a
  // clipboard to put it on.
  if (!host || !host->hasClipboard())
    throw WordError(WordError::NotAvailable, QStringLiteral("Range.Copy: there is no clipboard."));
  const QString text = Text();
  host->setClipboard(text, fragment::ToDocx(*FDoc, a.start, a.end));
}
void RangeImpl::Select() {
  Anchor& a = Pos();
  const int s = a.start, e = a.end;
  std::static_pointer_cast<WindowImpl>(FDoc->ActiveWindow())->Select(s, e);
}

word::DocumentPtr RangeImpl::Document() {
  Pos();
  return FDoc;
}

}  // namespace word::ooxml
