// The one window of a document. It holds its document, so a window handle
// keeps the document object alive; once the document is closed every member
// raises ObjectDeleted.
#pragma once

#include "WordApi.h"

#include <memory>

namespace word::ooxml {

class DocumentImpl;

class WindowImpl : public word::Window, public std::enable_shared_from_this<WindowImpl> {
public:
  explicit WindowImpl(std::shared_ptr<DocumentImpl> doc) : FDoc(std::move(doc)) {}

  DocumentPtr Document() override;
  bool Visible() override;
  void Activate() override;
  void SetFocus() override;
  SelectionPtr Selection() override;
  int VerticalPercentScrolled() override;
  void SetVerticalPercentScrolled(int percent) override;
  ViewPtr View() override;
  void ScrollIntoView(RangePtr range, std::optional<bool> Start) override;

private:
  DocumentImpl& Doc();  // ObjectDeleted when the document is closed
  std::shared_ptr<DocumentImpl> FDoc;
};

}  // namespace word::ooxml
