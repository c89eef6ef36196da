// A section's page setup over its w:sectPr, plus the document-wide settings
// Word shows on the same object (odd/even headers, mirror margins, two
// pages on one, gutter at top). Lengths are points (twips / 20 as 32-bit
// floats); a set value is stored in whole twips. Setting the value a
// property already has (after rounding) changes nothing and leaves Saved
// alone. Missing w:pgSz / w:pgMar read as Letter with 72/90 pt margins and
// 35.4 pt header and footer distance; the first set writes the element whole.
#pragma once

#include "SectionsImpl.h"

namespace word::ooxml {

class PageSetupImpl : public word::PageSetup {
public:
  explicit PageSetupImpl(SectionRef ref) : FRef(std::move(ref)) {}

  // Twips of a length property; the text width of a section (page width
  // less margins, and less the gutter unless it is at the top).
  struct Length;
  struct Choice;
  static int Get(const pugi::xml_node& sectPr, const Length& l);
  static int TextWidthTwips(const pugi::xml_node& sectPr, bool gutterAtTop);

  int Orientation() override;
  void SetOrientation(int value) override;
  float PageWidth() override;
  void SetPageWidth(float points) override;
  float PageHeight() override;
  void SetPageHeight(float points) override;
  float LeftMargin() override;
  void SetLeftMargin(float points) override;
  float TopMargin() override;
  void SetTopMargin(float points) override;
  float RightMargin() override;
  void SetRightMargin(float points) override;
  float BottomMargin() override;
  void SetBottomMargin(float points) override;
  float Gutter() override;
  void SetGutter(float points) override;
  float HeaderDistance() override;
  void SetHeaderDistance(float points) override;
  float FooterDistance() override;
  void SetFooterDistance(float points) override;
  int FirstPageTray() override;
  void SetFirstPageTray(int value) override;
  int OtherPagesTray() override;
  void SetOtherPagesTray(int value) override;
  int SectionStart() override;
  void SetSectionStart(int value) override;
  int OddAndEvenPagesHeaderFooter() override;
  void SetOddAndEvenPagesHeaderFooter(int value) override;
  int DifferentFirstPageHeaderFooter() override;
  void SetDifferentFirstPageHeaderFooter(int value) override;
  int VerticalAlignment() override;
  void SetVerticalAlignment(int value) override;
  int SuppressEndnotes() override;
  void SetSuppressEndnotes(int value) override;
  int MirrorMargins() override;
  void SetMirrorMargins(int value) override;
  bool TwoOnOne() override;
  void SetTwoOnOne(bool on) override;
  int GutterPos() override;
  void SetGutterPos(int value) override;
  int LayoutMode() override;
  void SetLayoutMode(int value) override;
  LineNumberingPtr LineNumbering() override;
  TextColumnsPtr TextColumns() override;

private:
  float GetLength(const Length& l);
  void SetLength(const Length& l, float points);
  int GetChoice(const Choice& c);
  void SetChoice(const Choice& c, int value);
  int GetTray(const char* attr);
  void SetTray(const char* attr, int value);
  int GetSectionFlag(const char* qname);
  void SetSectionFlag(const char* qname, int value);
  bool GetSetting(const char* qname);
  void SetSetting(const char* qname, bool on);
  SectionRef FRef;
};

}  // namespace word::ooxml
