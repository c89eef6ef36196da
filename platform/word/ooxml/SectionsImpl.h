// The main story's sections. A Section handle holds an anchor at its
// section's start and resolves to the section containing that anchor on
// every use, so it follows edits made elsewhere.
#pragma once

#include "StoryIndex.h"
#include "WordApi.h"

#include <functional>

namespace word::ooxml {

class DocumentImpl;

class SectionsImpl : public word::Sections {
public:
  explicit SectionsImpl(std::shared_ptr<DocumentImpl> doc) : FDoc(std::move(doc)) {}
  int Count() override;
  SectionPtr Item(int index) override;  // 1-based

private:
  std::shared_ptr<DocumentImpl> FDoc;
};

// What every per-section handle (page setup, headers, ...) shares: the
// document and the anchor naming the section.
class SectionRef {
public:
  SectionRef(std::shared_ptr<DocumentImpl> doc, std::shared_ptr<Anchor> anchor)
      : FDoc(std::move(doc)), FAnchor(std::move(anchor)) {}
  DocumentImpl& Doc() const { return *FDoc; }
  const std::shared_ptr<DocumentImpl>& DocPtr() const { return FDoc; }
  const std::shared_ptr<Anchor>& AnchorPtr() const { return FAnchor; }
  // The section's index now (raises ObjectDeleted once the document closed).
  int Index() const;
  StoryIndex& Story() const;
  // The section's properties; empty when the last section has none.
  pugi::xml_node SectPr() const;
  // Changes the section's properties through the document's edit path
  // (protection checked, Saved cleared); fn gets the w:sectPr to change.
  void ChangeSectPr(const std::function<void(pugi::xml_node)>& fn) const;

private:
  std::shared_ptr<DocumentImpl> FDoc;
  std::shared_ptr<Anchor> FAnchor;
};

class SectionImpl : public word::Section {
public:
  explicit SectionImpl(SectionRef ref) : FRef(std::move(ref)) {}
  RangePtr Range() override;
  PageSetupPtr PageSetup() override;
  HeadersFootersPtr Headers() override;
  HeadersFootersPtr Footers() override;

private:
  SectionRef FRef;
};

}  // namespace word::ooxml
