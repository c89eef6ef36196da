/*
 * Hands out paragraphs of the document's story index as anchored handles. A handle stores no entry
 * number: its methods locate the entry again from the anchor's start, because edits may have
 * renumbered the entries.
 */
#include "ParagraphsImpl.h"

#include "DocumentImpl.h"

namespace word::ooxml {

int ParagraphsImpl::Count() { return FDoc->Index().Count(); }

ParagraphPtr ParagraphsImpl::Item(int index) {
  StoryIndex& ix = FDoc->Index();
  if (index < 1 || index > ix.Count()) throw WordError(WordError::BadIndex, msg::BadIndex());
  // Callers count from 1 and the index from 0: Item(1) covers entry 0.
  const int start = ix.StartOf(index - 1);
  return std::make_shared<ParagraphImpl>(FDoc, ix.NewAnchor(start, start + ix.Entry(index - 1).length()));
}

int ParagraphImpl::Entry() {
  StoryIndex& ix = FDoc->Index();
  return ix.Locate(FAnchor->start).first;
}

RangePtr ParagraphImpl::Range() {
  StoryIndex& ix = FDoc->Index();
  const int k = Entry();
  const int start = ix.StartOf(k);
  return FDoc->MakeRange(start, start + ix.Entry(k).length());
}

int ParagraphImpl::OutlineLevel() {
  const int k = Entry();
  return FDoc->Styles_().OutlineLevel(FDoc->Index().Entry(k));
}

QString ParagraphImpl::StyleName() {
  const int k = Entry();
  return FDoc->Styles_().ParagraphStyleName(FDoc->Index().Entry(k));
}

}  // namespace word::ooxml
