// The document's tables of contents: counting the TOC fields of the main
// story and adding one (TocBuilder writes it). The format is kept and has
// no effect, as only the template format is written.
#pragma once

#include "StoryIndex.h"
#include "WordApi.h"

namespace word::ooxml {

class DocumentImpl;

class TablesOfContentsImpl : public word::TablesOfContents {
public:
  explicit TablesOfContentsImpl(std::shared_ptr<DocumentImpl> doc) : FDoc(std::move(doc)) {}
  int Count() override;
  int Format() override;
  void SetFormat(int value) override;
  TableOfContentsPtr Add(const TocAddArgs& args) override;

private:
  std::shared_ptr<DocumentImpl> FDoc;
};

class TableOfContentsImpl : public word::TableOfContents {
public:
  TableOfContentsImpl(std::shared_ptr<DocumentImpl> doc, std::shared_ptr<Anchor> anchor)
      : FDoc(std::move(doc)), FAnchor(std::move(anchor)) {}
  RangePtr Range() override;

private:
  std::shared_ptr<DocumentImpl> FDoc;
  std::shared_ptr<Anchor> FAnchor;
};

}  // namespace word::ooxml
