// The selection of a document window: a live range of the main story that
// follows edits like any range, or positions in another story the host put
// the cursor into (editing there is not supported). Every change made
// through the API raises WindowSelectionChange and tells the host.
#pragma once

#include "WordApi.h"

namespace word::ooxml {

class WindowImpl;
class RangeImpl;

class SelectionImpl : public word::Selection {
public:
  explicit SelectionImpl(std::shared_ptr<WindowImpl> window) : FWindow(std::move(window)) {}

  int Start() override;
  int End() override;
  RangePtr Range() override;
  DocumentPtr Document() override;
  int StoryType() override;
  void SetRange(int start, int end) override;
  int EndKey(std::optional<int> Unit, std::optional<int> Extend) override;
  RangePtr GoTo(std::optional<int> What, std::optional<int> Which, std::optional<int> Count,
                std::optional<QString> Name) override;
  void InsertParagraphAfter() override;
  void TypeText(const QString& text) override;
  ParagraphFormatPtr ParagraphFormat() override;
  FindPtr Find() override;
  void SetStory(int storyType, int start, int end) override;

private:
  // A range sharing the selection's own anchor, so its edits move the
  // selection as a range's edits move the range. Main story only.
  std::shared_ptr<RangeImpl> Own(const char* member);
  std::shared_ptr<WindowImpl> FWindow;
};

}  // namespace word::ooxml
