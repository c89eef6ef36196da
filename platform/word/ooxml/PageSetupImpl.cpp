/*
 * Reads and writes a section's page settings in its w:sectPr, reached through FRef, and a few
 * flags in the document's settings. Constant tables describe each length and each enumeration, and
 * the public getters and setters mostly pass one of them to a shared helper. A missing element or
 * attribute reads as the fallback in its table. The section setters compare with the current value
 * first and call ChangeSectPr only when it differs, so setting a value already in force leaves the
 * XML alone.
 */
#include "PageSetupImpl.h"

#include "DocumentImpl.h"
#include "LineNumberingImpl.h"
#include "PropXml.h"
#include "SettingsPart.h"
#include "TextColumnsImpl.h"

#include <cstdlib>
#include <cstring>

namespace word::ooxml {

// A length attribute: its element, attribute, value when missing, the
// allowed twips, and whether it bounds the text area.
struct PageSetupImpl::Length {
  const char* name;  // for errors
  const char* element;
  const char* attr;
  int fallback;
  // In twips, and both bounds are allowed values themselves.
  int min, max;
  bool textArea;
};

namespace {

constexpr int kMaxTwips = 31680;  // 1584 pt
constexpr int kMinText = 144;      // 7.2 pt

using L = PageSetupImpl::Length;
// Lengths are in twips, 20 to the point: the default page of 12240 by 15840 is 612 by 792 pt, and
// a margin of 1800 is 90 pt.
const L kPageWidth{"PageWidth", "w:pgSz", "w:w", 12240, kMinText, kMaxTwips, false};
const L kPageHeight{"PageHeight", "w:pgSz", "w:h", 15840, kMinText, kMaxTwips, false};
// Top and bottom margins may be negative, unlike left and right. TextArea takes their absolute
// value, so the sign does not change the room left for text.
const L kTop{"TopMargin", "w:pgMar", "w:top", 1440, -kMaxTwips, kMaxTwips, true};
const L kRight{"RightMargin", "w:pgMar", "w:right", 1800, 0, kMaxTwips, true};
const L kBottom{"BottomMargin", "w:pgMar", "w:bottom", 1440, -kMaxTwips, kMaxTwips, true};
const L kLeft{"LeftMargin", "w:pgMar", "w:left", 1800, 0, kMaxTwips, true};
const L kHeader{"HeaderDistance", "w:pgMar", "w:header", 708, 0, kMaxTwips, false};
const L kFooter{"FooterDistance", "w:pgMar", "w:footer", 708, 0, kMaxTwips, false};
const L kGutter{"Gutter", "w:pgMar", "w:gutter", 0, 0, kMaxTwips, true};
// Written together when the element is first made.
const L* const kPgSz[] = {&kPageWidth, &kPageHeight};
const L* const kPgMar[] = {&kTop, &kRight, &kBottom, &kLeft, &kHeader, &kFooter, &kGutter};

// The text area's width and height for the given lengths.
template <class ValueOf>
std::pair<int, int> TextArea(ValueOf value, bool gutterAtTop) {
  // The gutter comes off either the width or the height, never both. With the defaults the area is
  // 12240 - 1800 - 1800 = 8640 wide and 15840 - 1440 - 1440 = 12960 high; a gutter of 720 at the
  // top leaves the width and makes the height 12240.
  const int gutter = value(kGutter);
  return {value(kPageWidth) - value(kLeft) - value(kRight) - (gutterAtTop ? 0 : gutter),
          value(kPageHeight) - std::abs(value(kTop)) - std::abs(value(kBottom)) - (gutterAtTop ? gutter : 0)};
}

}  // namespace

// An enumeration stored as a name in an attribute.
struct PageSetupImpl::Choice {
  const char* name;
  const char* element;
  const char* attr;
  // The position in this list is the number callers pass and get, so the order must not change.
  std::initializer_list<const char*> values;
  int fallback;
};

namespace {
// A section without w:type reads as 2, which is nextPage.
const PageSetupImpl::Choice kSectionStart{
    "SectionStart", "w:type", "w:val", {"continuous", "nextColumn", "nextPage", "evenPage", "oddPage"}, 2};
const PageSetupImpl::Choice kVerticalAlignment{"VerticalAlignment", "w:vAlign", "w:val",
                                               {"top", "center", "both", "bottom"}, 0};
const PageSetupImpl::Choice kLayoutMode{"LayoutMode", "w:docGrid", "w:type",
                                        {"default", "linesAndChars", "lines", "snapToChars"}, 0};
}  // namespace

int PageSetupImpl::Get(const pugi::xml_node& sectPr, const Length& l) {
  // For a missing element child() gives a null node, which has no attributes, so the fallback
  // applies there as well.
  return props::IntAttr(sectPr.child(l.element), l.attr, l.fallback);
}

// Works on any w:sectPr, without FRef. The caller supplies gutterAtTop because it is a document
// setting and cannot be read from the section.
int PageSetupImpl::TextWidthTwips(const pugi::xml_node& sp, bool gutterAtTop) {
  return TextArea([&](const Length& l) { return Get(sp, l); }, gutterAtTop).first;
}

// ---------------------------------------------------------------- lengths

float PageSetupImpl::GetLength(const Length& l) { return props::Points(Get(FRef.SectPr(), l)); }

void PageSetupImpl::SetLength(const Length& l, float points) {
  const int v = props::Twips(points);
  const pugi::xml_node current = FRef.SectPr();
  // Compared in twips, so a difference in points too small to change the twips writes nothing.
  // Coming before the range check, it also lets a stored value outside the range be set again
  // without an error.
  if (v == Get(current, l)) return;
  if (v < l.min || v > l.max) props::RaiseOutOfRange(l.name, points);
  if (l.textArea) {
    const auto [width, height] =
        TextArea([&](const Length& x) { return &x == &l ? v : Get(current, x); }, GetSetting("w:gutterAtTop"));
    if (width < kMinText || height < kMinText) props::RaiseOutOfRange(l.name, points);
  }
  FRef.ChangeSectPr([&](pugi::xml_node sp) {
    pugi::xml_node el = sp.child(l.element);
    if (!el) {  // the whole element, with the values it read as
      el = SchemaOrder::SectPr().Insert(sp, l.element);
      auto fill = [&](const auto& group) {
        for (const L* x : group) props::SetIntAttr(el, x->attr, x->fallback);
      };
      // Every length in the tables belongs to w:pgSz or w:pgMar, so the other case is w:pgMar. A
      // length in a third element would need its own group here.
      if (std::strcmp(l.element, "w:pgSz") == 0) fill(kPgSz);
      else fill(kPgMar);
    }
    // Must follow the fill, which has just written the fallback to this attribute too.
    props::SetIntAttr(el, l.attr, v);
  });
}

float PageSetupImpl::PageWidth() { return GetLength(kPageWidth); }
void PageSetupImpl::SetPageWidth(float p) { SetLength(kPageWidth, p); }
float PageSetupImpl::PageHeight() { return GetLength(kPageHeight); }
void PageSetupImpl::SetPageHeight(float p) { SetLength(kPageHeight, p); }
float PageSetupImpl::LeftMargin() { return GetLength(kLeft); }
void PageSetupImpl::SetLeftMargin(float p) { SetLength(kLeft, p); }
float PageSetupImpl::TopMargin() { return GetLength(kTop); }
void PageSetupImpl::SetTopMargin(float p) { SetLength(kTop, p); }
float PageSetupImpl::RightMargin() { return GetLength(kRight); }
void PageSetupImpl::SetRightMargin(float p) { SetLength(kRight, p); }
float PageSetupImpl::BottomMargin() { return GetLength(kBottom); }
void PageSetupImpl::SetBottomMargin(float p) { SetLength(kBottom, p); }
float PageSetupImpl::Gutter() { return GetLength(kGutter); }
void PageSetupImpl::SetGutter(float p) { SetLength(kGutter, p); }
float PageSetupImpl::HeaderDistance() { return GetLength(kHeader); }
void PageSetupImpl::SetHeaderDistance(float p) { SetLength(kHeader, p); }
float PageSetupImpl::FooterDistance() { return GetLength(kFooter); }
void PageSetupImpl::SetFooterDistance(float p) { SetLength(kFooter, p); }

// Word swaps width and height when the orientation changes.
int PageSetupImpl::Orientation() {
  // Anything but "landscape", a missing attribute included, counts as portrait.
  return std::strcmp(FRef.SectPr().child("w:pgSz").attribute("w:orient").value(), "landscape") == 0 ? 1 : 0;
}

void PageSetupImpl::SetOrientation(int value) {
  if (value != 0 && value != 1) props::RaiseOutOfRange("Orientation", value);
  // Needed for more than speed: the code below swaps the sizes, so running it for an unchanged
  // orientation would turn the page.
  if (value == Orientation()) return;
  FRef.ChangeSectPr([&](pugi::xml_node sp) {
    // Both sizes are read before either is written. Without a w:pgSz they are the fallbacks, so a
    // default page turned to landscape gets w:w 15840 and w:h 12240.
    const int w = Get(sp, kPageWidth), h = Get(sp, kPageHeight);
    pugi::xml_node el = SchemaOrder::SectPr().Ensure(sp, "w:pgSz");
    props::SetIntAttr(el, "w:w", h);
    props::SetIntAttr(el, "w:h", w);
    // Portrait is stored as no attribute at all; removing it first also prevents a second one when
    // landscape is appended.
    el.remove_attribute("w:orient");
    if (value == 1) el.append_attribute("w:orient") = "landscape";
  });
}

// ---------------------------------------------------------------- choices, trays, flags

int PageSetupImpl::GetChoice(const Choice& c) {
  const pugi::xml_attribute a = FRef.SectPr().child(c.element).attribute(c.attr);
  return a ? props::IndexOf(c.values, a.value(), c.fallback) : c.fallback;
}

void PageSetupImpl::SetChoice(const Choice& c, int value) {
  // A null name means the value has no place in the list. This is checked before the comparison,
  // so a bad value raises in every case.
  const char* name = props::NameAt(c.values, value);
  if (!name) props::RaiseOutOfRange(c.name, value);
  // Choosing the fallback while the attribute is missing ends here: SetSectionStart(2) adds no
  // w:type to a section without one.
  if (value == GetChoice(c)) return;
  FRef.ChangeSectPr([&](pugi::xml_node sp) {
    pugi::xml_node el = SchemaOrder::SectPr().Ensure(sp, c.element);
    if (!el.attribute(c.attr)) el.append_attribute(c.attr);
    el.attribute(c.attr).set_value(name);
  });
}

int PageSetupImpl::SectionStart() { return GetChoice(kSectionStart); }
void PageSetupImpl::SetSectionStart(int v) { SetChoice(kSectionStart, v); }
int PageSetupImpl::VerticalAlignment() { return GetChoice(kVerticalAlignment); }
void PageSetupImpl::SetVerticalAlignment(int v) { SetChoice(kVerticalAlignment, v); }
int PageSetupImpl::LayoutMode() { return GetChoice(kLayoutMode); }
void PageSetupImpl::SetLayoutMode(int v) { SetChoice(kLayoutMode, v); }

// A missing w:paperSrc reads as tray 0, so setting 0 there adds no element.
int PageSetupImpl::GetTray(const char* attr) { return props::IntAttr(FRef.SectPr().child("w:paperSrc"), attr, 0); }

void PageSetupImpl::SetTray(const char* attr, int value) {
  if (value == GetTray(attr)) return;
  FRef.ChangeSectPr(
      [&](pugi::xml_node sp) { props::SetIntAttr(SchemaOrder::SectPr().Ensure(sp, "w:paperSrc"), attr, value); });
}

int PageSetupImpl::FirstPageTray() { return GetTray("w:first"); }
void PageSetupImpl::SetFirstPageTray(int v) { SetTray("w:first", v); }
int PageSetupImpl::OtherPagesTray() { return GetTray("w:other"); }
void PageSetupImpl::SetOtherPagesTray(int v) { SetTray("w:other", v); }

int PageSetupImpl::GetSectionFlag(const char* qname) { return props::WordBool(props::IsOn(FRef.SectPr().child(qname))); }

void PageSetupImpl::SetSectionFlag(const char* qname, int value) {
  // Both sides are reduced to true or false, so 1 and -1 count as the same value.
  if ((value != 0) == (GetSectionFlag(qname) != 0)) return;
  FRef.ChangeSectPr([&](pugi::xml_node sp) { props::SetOn(sp, SchemaOrder::SectPr(), qname, value != 0); });
}

int PageSetupImpl::DifferentFirstPageHeaderFooter() { return GetSectionFlag("w:titlePg"); }
void PageSetupImpl::SetDifferentFirstPageHeaderFooter(int v) { SetSectionFlag("w:titlePg", v); }
int PageSetupImpl::SuppressEndnotes() { return GetSectionFlag("w:noEndnote"); }
void PageSetupImpl::SetSuppressEndnotes(int v) { SetSectionFlag("w:noEndnote", v); }

// ---------------------------------------------------------------- document-wide

bool PageSetupImpl::GetSetting(const char* qname) {
  // The flag belongs to the document, so the page setup of each of its sections reads the same
  // value.
  FRef.Story();
  return SettingsPart(FRef.Doc()).Flag(qname);
}

void PageSetupImpl::SetSetting(const char* qname, bool on) {
  FRef.Story();
  // Changes the setting for the whole document, not just for this section.
  SettingsPart(FRef.Doc()).SetFlag(qname, on);
}

int PageSetupImpl::OddAndEvenPagesHeaderFooter() { return props::WordBool(GetSetting("w:evenAndOddHeaders")); }
void PageSetupImpl::SetOddAndEvenPagesHeaderFooter(int v) { SetSetting("w:evenAndOddHeaders", v != 0); }
int PageSetupImpl::MirrorMargins() { return props::WordBool(GetSetting("w:mirrorMargins")); }
void PageSetupImpl::SetMirrorMargins(int v) { SetSetting("w:mirrorMargins", v != 0); }
bool PageSetupImpl::TwoOnOne() { return GetSetting("w:printTwoOnOne"); }
void PageSetupImpl::SetTwoOnOne(bool on) { SetSetting("w:printTwoOnOne", on); }

// 0 left, 1 top (settings, document-wide), 2 right (the section's w:rtlGutter).
int PageSetupImpl::GutterPos() {
  // The document-wide setting wins: with it on, the section's w:rtlGutter is not looked at.
  if (GetSetting("w:gutterAtTop")) return 1;
  return GetSectionFlag("w:rtlGutter") ? 2 : 0;
}

void PageSetupImpl::SetGutterPos(int value) {
  if (value < 0 || value > 2) props::RaiseOutOfRange("GutterPos", value);
  if (value == GutterPos()) return;
  // Both flags are written, so the former position is cleared as well. Going from 1 to 2 turns
  // w:gutterAtTop off and w:rtlGutter on, and 0 turns both off. A move to or from the top
  // therefore affects the other sections too.
  SetSetting("w:gutterAtTop", value == 1);
  SetSectionFlag("w:rtlGutter", value == 2 ? -1 : 0);
}

LineNumberingPtr PageSetupImpl::LineNumbering() {
  FRef.Story();
  return std::make_shared<LineNumberingImpl>(FRef);
}

TextColumnsPtr PageSetupImpl::TextColumns() {
  FRef.Story();
  return std::make_shared<TextColumnsImpl>(FRef);
}

}  // namespace word::ooxml
