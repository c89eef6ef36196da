// A section's headers or footers. Item k (1 primary, 2 first page, 3 even
// pages) resolves to the reference of that kind on the section or, when it
// has none (linked to previous), on the nearest earlier section that has
// one. Its Range offers Text and SetText only: the text is the part's story
// ("\r" when there is no part); SetText replaces the resolved part's content
// (an inherited one is shared, as in Word), keeping the first paragraph's
// properties, and creates a part on the first section when there is none.
#pragma once

#include "SectionsImpl.h"

namespace word::ooxml {

class HeadersFootersImpl : public word::HeadersFooters {
public:
  HeadersFootersImpl(SectionRef ref, bool footers) : FRef(std::move(ref)), FFooters(footers) {}
  int Count() override { return 3; }
  HeaderFooterPtr Item(int index) override;

private:
  SectionRef FRef;
  bool FFooters;
};

// Which header or footer: footer or header, and the WdHeaderFooterIndex.
struct HeaderFooterKind {
  bool footer = false;
  int index = wd::wdHeaderFooterPrimary;
};

class HeaderFooterImpl : public word::HeaderFooter {
public:
  HeaderFooterImpl(SectionRef ref, HeaderFooterKind kind) : FRef(std::move(ref)), FKind(kind) {}
  RangePtr Range() override;
  bool Exists() override;

private:
  SectionRef FRef;
  HeaderFooterKind FKind;
};

// The part holding section j's header or footer of that kind, following
// the inheritance; "" when no section up to j has one.
QString ResolveHeaderFooterPart(SectionRef& ref, int j, HeaderFooterKind kind);
QString HeaderFooterText(SectionRef& ref, HeaderFooterKind kind);
void SetHeaderFooterText(SectionRef& ref, HeaderFooterKind kind, const QString& text);

}  // namespace word::ooxml
