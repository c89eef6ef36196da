/*
 * Hands out section objects that store an anchor instead of a number; SectionRef turns the anchor
 * back into an index whenever properties or bounds are asked for.
 */
#include "SectionsImpl.h"

#include "DocumentImpl.h"
#include "HeadersFootersImpl.h"
#include "PageSetupImpl.h"
#include "SectionList.h"

namespace word::ooxml {

int SectionsImpl::Count() { return sections::Count(FDoc->Index()); }

SectionPtr SectionsImpl::Item(int index) {
  StoryIndex& ix = FDoc->Index();
  if (index < 1 || index > sections::Count(ix)) throw WordError(WordError::BadIndex, msg::BadIndex());
  // Callers count from 1, SectionList from 0.
  const auto [start, end] = sections::Bounds(ix, index - 1);
  return std::make_shared<SectionImpl>(SectionRef(FDoc, ix.NewAnchor(start, end)));
}

StoryIndex& SectionRef::Story() const { return FDoc->Index(); }

int SectionRef::Index() const { return sections::At(Story(), FAnchor->start); }

pugi::xml_node SectionRef::SectPr() const { return sections::SectPr(Story(), Index()); }

void SectionRef::ChangeSectPr(const std::function<void(pugi::xml_node)>& fn) const {
  FDoc->Edit(nullptr, [&](StoryIndex& ix) {
    // The index is worked out inside the edit, from the StoryIndex that Edit passes in, and a
    // missing w:sectPr is created there; a plain read through SectPr creates nothing.
    fn(sections::EnsureSectPr(ix, sections::At(ix, FAnchor->start)));
    return EditSpan{0, 0, 0};
  });
}

RangePtr SectionImpl::Range() {
  const auto [start, end] = sections::Bounds(FRef.Story(), FRef.Index());
  return FRef.Doc().MakeRange(start, end);
}

PageSetupPtr SectionImpl::PageSetup() {
  // Called for its check alone: a closed document raises here, before a handle is made.
  FRef.Story();
  return std::make_shared<PageSetupImpl>(FRef);
}

HeadersFootersPtr SectionImpl::Headers() {
  FRef.Story();
  return std::make_shared<HeadersFootersImpl>(FRef, false);
}

HeadersFootersPtr SectionImpl::Footers() {
  FRef.Story();
  return std::make_shared<HeadersFootersImpl>(FRef, true);
}

}  // namespace word::ooxml
