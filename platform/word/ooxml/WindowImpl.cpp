/*
 * Keeps a document's selection and scroll position and passes changes on to event handlers and the
 * host. Members reach the document through Doc() or Sel(), which raise for a closed document
 * before any state is read or changed. The application and the host may both be absent; the state
 * then changes without anyone being told.
 */
#include "WindowImpl.h"

#include "ApplicationImpl.h"
#include "DocumentImpl.h"
#include "SelectionImpl.h"
#include "ViewImpl.h"

namespace word::ooxml {

DocumentImpl& WindowImpl::Doc() {
  FDoc->S();  // raises ObjectDeleted for a closed document
  return *FDoc;
}

DocumentPtr WindowImpl::Document() { return Doc().shared_from_this(); }

bool WindowImpl::Visible() { return Doc().IsVisible(); }

void WindowImpl::Activate() { Doc().Activate(); }

void WindowImpl::SetFocus() {
  DocumentImpl& doc = Doc();
  if (auto app = doc.App())
    if (WindowHostPtr host = app->Host()) host->setFocus(shared_from_this());
}

// The anchor is made at first use as a collapsed range at 0, so callers can use it without a null
// check.
WindowImpl::SelectionState& WindowImpl::Sel() {
  DocumentImpl& doc = Doc();
  if (!FSel.anchor) FSel.anchor = doc.Index().NewAnchor(0, 0);
  return FSel;
}

SelectionPtr WindowImpl::Selection() {
  // Called for its effects: it raises for a closed document and makes sure the anchor exists.
  Sel();
  return std::make_shared<SelectionImpl>(shared_from_this());
}

void WindowImpl::Select(int s, int e) {
  SelectionState& sel = Sel();
  sel.story = wd::wdMainTextStory;
  sel.anchor->start = s;
  sel.anchor->end = e;
  SelectionChanged();
}

void WindowImpl::SelectionChanged() {
  DocumentImpl& doc = Doc();
  auto app = doc.App();
  if (!app) return;
  app->Events().RaiseWindowSelectionChange(Selection());
  if (doc.IsClosed()) return;  // a handler closed it
  if (WindowHostPtr host = app->Host()) host->selectionChanged(shared_from_this());
}

void WindowImpl::ViewChanged() {
  if (auto app = Doc().App())
    if (WindowHostPtr host = app->Host()) host->viewChanged(shared_from_this());
}

int WindowImpl::VerticalPercentScrolled() {
  Doc();
  return FScrolled;
}

void WindowImpl::SetVerticalPercentScrolled(int percent) {
  Doc();
  // Checked before FScrolled is set, so a refused value leaves the old position; 0 and 100 are
  // both valid.
  if (percent < 0 || percent > 100)
    throw WordError(WordError::OutOfRange, QStringLiteral("The scroll position %1 is out of range.").arg(percent));
  FScrolled = percent;
  ViewChanged();
}

ViewPtr WindowImpl::View() {
  Doc();
  return std::make_shared<ViewImpl>(shared_from_this());
}

void WindowImpl::ScrollIntoView(RangePtr range, std::optional<bool> Start) {
  DocumentImpl& doc = Doc();
  if (!range) throw WordError(WordError::OutOfRange, QStringLiteral("ScrollIntoView needs a range."));
  // Compares object identity, since positions mean something only within their own document.
  if (range->Document().get() != &doc)
    throw WordError(WordError::OutOfRange, QStringLiteral("The range belongs to another document."));
  const int s = range->Start(), e = range->End();
  if (auto app = doc.App())
    if (WindowHostPtr host = app->Host()) host->scrollIntoView(shared_from_this(), s, e, Start.value_or(true));
}

}  // namespace word::ooxml
