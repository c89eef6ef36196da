// A section's text columns (w:cols). One column is as wide as the text
// and has no spacing (wdUndefined). Equal columns share the text width
// less the spacing between them; unequal ones report their first column.
#pragma once

#include "SectionsImpl.h"

namespace word::ooxml {

class TextColumnsImpl : public word::TextColumns {
public:
  explicit TextColumnsImpl(SectionRef ref) : FRef(std::move(ref)) {}
  int Count() override;
  void SetCount(int count) override;  // 1-45, equal widths
  int EvenlySpaced() override;
  void SetEvenlySpaced(int on) override;
  int LineBetween() override;
  void SetLineBetween(int on) override;
  float Width() override;
  void SetWidth(float points) override;
  float Spacing() override;
  void SetSpacing(float points) override;

private:
  pugi::xml_node Cols();
  int TextWidth();
  int SpaceTwips();
  SectionRef FRef;
};

}  // namespace word::ooxml
