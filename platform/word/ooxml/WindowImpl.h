// The one window of a document. It holds its document, so a window handle
// keeps the document object alive; once the document is closed every member
// raises ObjectDeleted.
//
// The window keeps the view state: the selection (a live range of the main
// story, or positions in another story the host put the cursor into), the
// last Find result, the scroll position (memory only) and the zoom (saved in
// settings.xml with the document). None of it changes Saved.
#pragma once

#include "StoryIndex.h"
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

  // ---- internal
  struct SelectionState {
    std::shared_ptr<Anchor> anchor;  // main story
    int story = wd::wdMainTextStory;
    int otherStart = 0, otherEnd = 0;  // positions in another story
    bool found = false;                // the last Find.Execute
  };
  DocumentImpl& Doc();  // ObjectDeleted when the document is closed
  SelectionState& Sel();
  // Selects [s, e) of the main story and tells handlers and the host.
  void Select(int s, int e);
  // Raises WindowSelectionChange and tells the host.
  void SelectionChanged();
  // Tells the host the view (zoom, scroll) changed.
  void ViewChanged();

private:
  std::shared_ptr<DocumentImpl> FDoc;
  SelectionState FSel;
  int FScrolled = 0;
};

}  // namespace word::ooxml
