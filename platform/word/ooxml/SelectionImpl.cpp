/*
 * Implements the selection on top of the window's selection state. In the main story the selection
 * is an anchor that edits can move; in other stories it is a pair of plain numbers, and members
 * that need a range raise NotAvailable. Text changes go through a range that shares the anchor,
 * after which the window is told that the selection changed.
 */
#include "SelectionImpl.h"

#include "DocumentImpl.h"
#include "FindImpl.h"
#include "ParagraphFormatImpl.h"
#include "RangeImpl.h"
#include "WindowImpl.h"

#include <algorithm>

namespace word::ooxml {

namespace {

[[noreturn]] void OutsideMainStory(const char* member) {
  throw WordError(WordError::NotAvailable,
                  QStringLiteral("Selection.%1 is only supported in the main text story.").arg(QLatin1String(member)));
}

}  // namespace

// The range gets the selection's own anchor, not a copy, so collapsing or editing through it moves
// the selection itself. Range() below instead passes the two positions to MakeRange.
std::shared_ptr<RangeImpl> SelectionImpl::Own(const char* member) {
  WindowImpl::SelectionState& sel = FWindow->Sel();
  if (sel.story != wd::wdMainTextStory) OutsideMainStory(member);
  return std::make_shared<RangeImpl>(FWindow->Doc().shared_from_this(), sel.anchor);
}

int SelectionImpl::Start() {
  const auto& sel = FWindow->Sel();
  return sel.story == wd::wdMainTextStory ? sel.anchor->start : sel.otherStart;
}

int SelectionImpl::End() {
  const auto& sel = FWindow->Sel();
  return sel.story == wd::wdMainTextStory ? sel.anchor->end : sel.otherEnd;
}

RangePtr SelectionImpl::Range() {
  const auto& sel = FWindow->Sel();
  if (sel.story != wd::wdMainTextStory) OutsideMainStory("Range");
  return FWindow->Doc().MakeRange(sel.anchor->start, sel.anchor->end);
}

DocumentPtr SelectionImpl::Document() { return FWindow->Document(); }

int SelectionImpl::StoryType() { return FWindow->Sel().story; }

void SelectionImpl::SetRange(int start, int end) {
  FWindow->Sel();
  const int len = FWindow->Doc().Index().Length();
  // Checked before swapping, so a reversed pair is accepted as long as both ends lie within the
  // story.
  if (start < 0 || end < 0 || start > len || end > len)
    throw WordError(WordError::OutOfRange, QStringLiteral("The value is out of range."));
  if (start > end) std::swap(start, end);
  // With length 10, (10, 10) becomes (9, 9), while (3, 10) stays and covers the final mark.
  if (start == end && start == len) start = end = len - 1;  // nothing sits after the final mark
  FWindow->Select(start, end);
}

int SelectionImpl::EndKey(std::optional<int> Unit, std::optional<int> Extend) {
  WindowImpl::SelectionState& sel = FWindow->Sel();
  // A missing unit is refused too, since it becomes -1.
  if (Unit.value_or(-1) != wd::wdStory)
    throw WordError(WordError::NotAvailable, QStringLiteral("Selection.EndKey: only the unit wdStory is supported."));
  if (sel.story != wd::wdMainTextStory) OutsideMainStory("EndKey");
  const int pos = FWindow->Doc().Index().Length() - 1;  // before the final mark
  // Taken before Select changes the state sel refers to. With length 10 and a selection of 2 to 5
  // the result is 4; if the final mark is selected, the difference is -1 and 0 is returned.
  const int moved = std::max(0, pos - sel.anchor->end);
  if (Extend.value_or(wd::wdMove) == wd::wdExtend) FWindow->Select(std::min(sel.anchor->start, pos), pos);
  else FWindow->Select(pos, pos);
  return moved;
}

RangePtr SelectionImpl::GoTo(std::optional<int> What, std::optional<int> Which, std::optional<int> Count,
                             std::optional<QString>) {
  WindowImpl::SelectionState& sel = FWindow->Sel();
  if (What.value_or(-1) != wd::wdGoToSection)
    throw WordError(WordError::NotAvailable, QStringLiteral("Selection.GoTo: only sections are supported."));
  DocumentImpl& doc = FWindow->Doc();
  StoryIndex& ix = doc.Index();
  // Sections start at 0 and after every section break mark.
  std::vector<int> starts{0};
  const std::vector<int>& ends = ix.SectionEnds();
  // The last end is left out, as no section follows it.
  for (size_t i = 0; i + 1 < ends.size(); ++i) starts.push_back(ix.StartOf(ends[i] + 1));
  const int n = int(starts.size());
  const int here = sel.story == wd::wdMainTextStory ? sel.anchor->start : 0;
  // With starts {0, 5, 12}, position 5 gives 2: a section's first position already belongs to it.
  // A selection outside the main story counts as section 1.
  const int current = int(std::upper_bound(starts.begin(), starts.end(), here) - starts.begin());  // 1-based
  int target = current;
  // Without a direction, a count is an absolute section number, and with neither the move is to
  // the next section. Both fallbacks have a case, so the default branch is reached only when Which
  // holds a value.
  switch (Which.value_or(Count ? wd::wdGoToFirst : wd::wdGoToNext)) {
    case wd::wdGoToFirst: target = Count.value_or(1); break;  // also "absolute"
    case wd::wdGoToLast: target = n; break;
    case wd::wdGoToNext: target = current + Count.value_or(1); break;
    case wd::wdGoToPrevious: target = current - Count.value_or(1); break;
    default:
      throw WordError(WordError::NotAvailable, QStringLiteral("Selection.GoTo: direction %1 is not supported.").arg(*Which));
  }
  // A target beyond either end stops at the first or last section: next from section 3 of 3 goes
  // to the start of 3.
  const int at = starts[size_t(std::clamp(target, 1, n) - 1)];
  FWindow->Select(at, at);
  return doc.MakeRange(at, at);
}

void SelectionImpl::InsertParagraphAfter() {
  Own("InsertParagraphAfter")->InsertParagraphAfter();
  FWindow->SelectionChanged();
}

void SelectionImpl::TypeText(const QString& text) {
  auto own = Own("TypeText");
  own->SetText(text);
  // Leaves the insertion point after the new text, so a further TypeText continues there instead
  // of replacing it.
  own->Collapse(wd::wdCollapseEnd);
  FWindow->SelectionChanged();
}

ParagraphFormatPtr SelectionImpl::ParagraphFormat() { return Own("ParagraphFormat")->ParagraphFormat(); }

FindPtr SelectionImpl::Find() {
  FWindow->Sel();
  return std::make_shared<FindImpl>(FWindow);
}

void SelectionImpl::SetStory(int storyType, int start, int end) {
  WindowImpl::SelectionState& sel = FWindow->Sel();
  if (storyType == wd::wdMainTextStory) return SetRange(start, end);
  // Tested before the state is touched, so a refused call leaves the selection as it was.
  if (storyType < wd::wdFootnotesStory || storyType > wd::wdFirstPageFooterStory || start < 0 || end < start)
    throw WordError(WordError::OutOfRange, QStringLiteral("The value is out of range."));
  sel.story = storyType;
  sel.otherStart = start;
  sel.otherEnd = end;
  FWindow->SelectionChanged();
}

}  // namespace word::ooxml
