#include "WindowImpl.h"

#include "ApplicationImpl.h"
#include "DocumentImpl.h"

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

SelectionPtr WindowImpl::Selection() {
  Doc();
  RaiseNotImplemented("Window::Selection");
}

int WindowImpl::VerticalPercentScrolled() {
  Doc();
  RaiseNotImplemented("Window::VerticalPercentScrolled");
}

void WindowImpl::SetVerticalPercentScrolled(int) {
  Doc();
  RaiseNotImplemented("Window::SetVerticalPercentScrolled");
}

ViewPtr WindowImpl::View() {
  Doc();
  RaiseNotImplemented("Window::View");
}

void WindowImpl::ScrollIntoView(RangePtr, std::optional<bool>) {
  Doc();
  RaiseNotImplemented("Window::ScrollIntoView");
}

}  // namespace word::ooxml
