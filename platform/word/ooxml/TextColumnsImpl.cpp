/*
 * Reads and changes the w:cols element of a section's properties, in twips inside and in points at
 * the interface. EvenlySpaced decides where the other methods look: equal columns are described by
 * attributes of w:cols, unequal ones by its w:col children. The getters supply a default for what
 * is missing, so a section without w:cols reads as one column. The setters compare with the
 * current value first and call ChangeSectPr only for a real change, creating w:cols there when
 * needed.
 */
#include "TextColumnsImpl.h"

#include "DocumentImpl.h"
#include "PageSetupImpl.h"
#include "PropXml.h"
#include "SettingsPart.h"

namespace word::ooxml {

namespace {

constexpr int kDefaultSpace = 720;  // 36 pt, when w:space is missing

// Collects the nodes first, so that RemoveColChildren can remove them without losing its place
// among the siblings.
std::vector<pugi::xml_node> ColChildren(const pugi::xml_node& cols) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = cols.child("w:col"); c; c = c.next_sibling("w:col")) out.push_back(c);
  return out;
}

void RemoveColChildren(pugi::xml_node cols) {
  for (pugi::xml_node c : ColChildren(cols)) cols.remove_child(c);
}

}  // namespace

pugi::xml_node TextColumnsImpl::Cols() { return FRef.SectPr().child("w:cols"); }

int TextColumnsImpl::TextWidth() {
  return PageSetupImpl::TextWidthTwips(FRef.SectPr(), SettingsPart(FRef.Doc()).Flag("w:gutterAtTop"));
}

int TextColumnsImpl::SpaceTwips() { return props::IntAttr(Cols(), "w:space", kDefaultSpace); }

int TextColumnsImpl::Count() {
  const pugi::xml_node cols = Cols();
  // Unequal columns are counted by their w:col children; w:num serves equal columns and the case
  // where no child is listed.
  if (!EvenlySpaced()) {
    const int n = int(ColChildren(cols).size());
    if (n > 0) return n;
  }
  return std::max(1, props::IntAttr(cols, "w:num", 1));
}

void TextColumnsImpl::SetCount(int count) {
  if (count < 1 || count > 45) props::RaiseOutOfRange("TextColumns.Count", count);
  // Unequal columns go on even when the count matches, as setting a count also makes the widths
  // equal.
  if (count == Count() && EvenlySpaced()) return;
  FRef.ChangeSectPr([&](pugi::xml_node sp) {
    pugi::xml_node cols = SchemaOrder::SectPr().Ensure(sp, "w:cols");
    cols.remove_attribute("w:num");
    // One column is written as no w:num at all, which Count reads as 1.
    if (count > 1) props::SetIntAttr(cols, "w:num", count);
    cols.remove_attribute("w:equalWidth");
    RemoveColChildren(cols);
  });
}

int TextColumnsImpl::EvenlySpaced() {
  const pugi::xml_attribute a = Cols().attribute("w:equalWidth");
  // A missing attribute means equal widths, so SetEvenlySpaced writes one only to turn them off.
  return props::WordBool(!a || props::IsOnAttr(a));
}

void TextColumnsImpl::SetEvenlySpaced(int on) {
  if ((on != 0) == (EvenlySpaced() != 0)) return;
  // Worked out before the edit, which removes the children these values may come from. Three
  // columns in 9360 twips with 720 between them get (9360 - 2 * 720) / 3 = 2640 each.
  const int n = Count(), space = SpaceTwips(), width = (TextWidth() - (n - 1) * space) / n;
  FRef.ChangeSectPr([&](pugi::xml_node sp) {
    pugi::xml_node cols = SchemaOrder::SectPr().Ensure(sp, "w:cols");
    cols.remove_attribute("w:equalWidth");
    RemoveColChildren(cols);
    if (on) return;
    cols.append_attribute("w:equalWidth") = "0";
    for (int i = 0; i < n; ++i) {  // unequal columns list each column
      pugi::xml_node col = cols.append_child("w:col");
      props::SetIntAttr(col, "w:w", width);
      // The last column has no neighbour after it and gets no spacing.
      props::SetIntAttr(col, "w:space", i + 1 < n ? space : 0);
    }
  });
}

int TextColumnsImpl::LineBetween() { return props::WordBool(props::IsOnAttr(Cols().attribute("w:sep"))); }

void TextColumnsImpl::SetLineBetween(int on) {
  if ((on != 0) == (LineBetween() != 0)) return;
  FRef.ChangeSectPr([&](pugi::xml_node sp) {
    pugi::xml_node cols = SchemaOrder::SectPr().Ensure(sp, "w:cols");
    cols.remove_attribute("w:sep");
    if (on) cols.append_attribute("w:sep") = "1";
  });
}

float TextColumnsImpl::Width() {
  const int n = Count();
  if (n == 1) return props::Points(TextWidth());
  if (!EvenlySpaced()) return props::Points(props::IntAttr(Cols().child("w:col"), "w:w", 0));
  return float((TextWidth() - (n - 1) * SpaceTwips()) / double(n) / 20.0);
}

float TextColumnsImpl::Spacing() {
  const int n = Count();
  if (n == 1) return float(wd::wdUndefined);
  if (!EvenlySpaced()) return props::Points(props::IntAttr(Cols().child("w:col"), "w:space", 0));
  return props::Points(SpaceTwips());
}

// One column has no width or spacing of its own; setting them changes nothing.
void TextColumnsImpl::SetWidth(float points) {
  const int n = Count();
  if (n == 1) return;
  if (!EvenlySpaced()) {
    const int w = props::Twips(points);
    if (w < 1 || w > TextWidth()) props::RaiseOutOfRange("TextColumns.Width", points);
    if (w == props::IntAttr(Cols().child("w:col"), "w:w", 0)) return;
    FRef.ChangeSectPr([&](pugi::xml_node sp) { props::SetIntAttr(sp.child("w:cols").child("w:col"), "w:w", w); });
    return;
  }
  // Equal columns: the width decides the spacing between them.
  const double space = (TextWidth() - n * double(points) * 20.0) / (n - 1);
  // Two columns of 200 pt in 9360 twips leave 9360 - 8000 = 1360 twips, so the spacing becomes 68
  // pt. At 234 pt the spacing is exactly 0, which is still allowed; anything wider is refused.
  if (points <= 0 || space < 0) props::RaiseOutOfRange("TextColumns.Width", points);
  SetSpacing(float(space / 20.0));
}

void TextColumnsImpl::SetSpacing(float points) {
  const int n = Count();
  if (n == 1) return;
  const int space = props::Twips(points);
  const bool even = EvenlySpaced();
  // Equal columns must keep at least one twip each: two columns in 9360 twips accept a spacing of
  // 9358 and refuse 9359.
  if (space < 0 || (even && TextWidth() - (n - 1) * space < n)) props::RaiseOutOfRange("TextColumns.Spacing", points);
  const pugi::xml_node target = even ? Cols() : Cols().child("w:col");
  // The defaults are those Spacing uses, so setting equal columns to 36 pt writes nothing when
  // w:space is missing.
  if (space == props::IntAttr(target, "w:space", even ? kDefaultSpace : 0)) return;
  FRef.ChangeSectPr([&](pugi::xml_node sp) {
    pugi::xml_node cols = SchemaOrder::SectPr().Ensure(sp, "w:cols");
    props::SetIntAttr(even ? cols : cols.child("w:col"), "w:space", space);
  });
}

}  // namespace word::ooxml
