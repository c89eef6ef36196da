// ParagraphFormat of a range (or of the selection): the alignment of the
// paragraphs it touches. Reading gives the effective value (direct, then
// the style chain, then document defaults) and wdUndefined when they differ.
#pragma once

#include "StoryIndex.h"
#include "WordApi.h"

namespace word::ooxml {

class DocumentImpl;

class ParagraphFormatImpl : public word::ParagraphFormat {
public:
  ParagraphFormatImpl(std::shared_ptr<DocumentImpl> doc, std::shared_ptr<Anchor> anchor)
      : FDoc(std::move(doc)), FAnchor(std::move(anchor)) {}

  int Alignment() override;
  void SetAlignment(int alignment) override;

private:
  std::shared_ptr<DocumentImpl> FDoc;
  std::shared_ptr<Anchor> FAnchor;
};

}  // namespace word::ooxml
