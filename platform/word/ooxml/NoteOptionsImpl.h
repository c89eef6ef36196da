// Footnote and endnote options of a range (w:footnotePr / w:endnotePr).
// A property reads from the first section in the range whose note
// properties hold it, else from settings.xml, else Word's defaults
// (footnotes: bottom of page, continuous, 1, decimal; endnotes: end of
// document, continuous, 1, lower roman). Setting writes settings.xml and
// every section in the range that has note properties of its own.
#pragma once

#include "StoryIndex.h"
#include "WordApi.h"

namespace word::ooxml {

class DocumentImpl;

class NoteOptionsImpl : public word::NoteOptions {
public:
  NoteOptionsImpl(std::shared_ptr<DocumentImpl> doc, std::shared_ptr<Anchor> range, bool endnotes)
      : FDoc(std::move(doc)), FRange(std::move(range)), FEndnotes(endnotes) {}

  int Location() override;
  void SetLocation(int value) override;
  int NumberingRule() override;
  void SetNumberingRule(int value) override;
  int StartingNumber() override;
  void SetStartingNumber(int value) override;
  int NumberStyle() override;
  void SetNumberStyle(int value) override;

  struct Property;

private:
  int Get(const Property& p);
  void Set(const Property& p, int value);
  const char* Element() const { return FEndnotes ? "w:endnotePr" : "w:footnotePr"; }
  std::vector<pugi::xml_node> SectPrsInRange();
  std::shared_ptr<DocumentImpl> FDoc;
  std::shared_ptr<Anchor> FRange;
  bool FEndnotes;
};

}  // namespace word::ooxml
