// The main story's paragraphs (row ends included, so they partition the
// story). A Paragraph handle holds an anchor on its range and follows edits.
#pragma once

#include "StoryIndex.h"
#include "WordApi.h"

namespace word::ooxml {

class DocumentImpl;

class ParagraphsImpl : public word::Paragraphs {
public:
  explicit ParagraphsImpl(std::shared_ptr<DocumentImpl> doc) : FDoc(std::move(doc)) {}
  int Count() override;
  ParagraphPtr Item(int index) override;

private:
  std::shared_ptr<DocumentImpl> FDoc;
};

class ParagraphImpl : public word::Paragraph {
public:
  ParagraphImpl(std::shared_ptr<DocumentImpl> doc, std::shared_ptr<Anchor> anchor)
      : FDoc(std::move(doc)), FAnchor(std::move(anchor)) {}
  RangePtr Range() override;
  int OutlineLevel() override;
  QString StyleName() override;

private:
  // The entry the paragraph's start now lies in.
  int Entry();
  std::shared_ptr<DocumentImpl> FDoc;
  std::shared_ptr<Anchor> FAnchor;
};

}  // namespace word::ooxml
