/*
 * Lists the inline drawings of the body and reads or changes their heights. Every access collects
 * the counted drawings afresh and picks one by its 1-based position, so a handle follows its
 * index, not a particular picture, when drawings are added or removed before it.
 */
#include "InlineShapesImpl.h"

#include "DocumentImpl.h"

#include <cmath>
#include <cstring>

namespace word::ooxml {

namespace {

constexpr double kEmuPerPoint = 12700.0;

// Pictures in text boxes belong to other stories; fallbacks repeat what
// their choice shows; deleted ones are not in the text.
bool Counted(pugi::xml_node inl) {
  for (pugi::xml_node a = inl.parent(); a; a = a.parent())
    for (const char* outside : {"w:txbxContent", "mc:Fallback", "w:del", "w:moveFrom"})
      if (std::strcmp(a.name(), outside) == 0) return false;
  return true;
}

std::vector<pugi::xml_node> Shapes(DocumentImpl& doc) {
  std::vector<pugi::xml_node> out;
  for (const pugi::xpath_node& x : doc.Index().Body().select_nodes(".//wp:inline"))
    if (Counted(x.node())) out.push_back(x.node());
  return out;
}

pugi::xml_node ShapeAt(DocumentImpl& doc, int index) {
  const auto all = Shapes(doc);
  if (index < 1 || index > int(all.size())) throw WordError(WordError::BadIndex, msg::BadIndex());
  return all[size_t(index - 1)];
}

// A null node is skipped, so a drawing without an a:xfrm can still be resized through its extent.
void SetEmu(pugi::xml_node n, const char* attr, long long emu) {
  if (!n) return;
  if (!n.attribute(attr)) n.append_attribute(attr);
  n.attribute(attr).set_value(emu);
}

}  // namespace

int InlineShapesImpl::Count() { return int(Shapes(*FDoc).size()); }

InlineShapePtr InlineShapesImpl::Item(int index) {
  // Called for its range check alone, so that a bad index fails here and not at the handle's first
  // use.
  ShapeAt(*FDoc, index);
  return std::make_shared<InlineShapeImpl>(FDoc, index);
}

float InlineShapeImpl::Height() {
  return float(ShapeAt(*FDoc, FIndex).child("wp:extent").attribute("cy").as_llong() / kEmuPerPoint);
}

void InlineShapeImpl::SetHeight(float points) {
  const pugi::xml_node inl = ShapeAt(*FDoc, FIndex);
  const pugi::xml_node extent = inl.child("wp:extent");
  const long long cy = extent.attribute("cy").as_llong();
  // Compared as the float that Height returns, so writing back a height just read is no edit
  // despite rounding. It also comes before the range check.
  if (float(cy / kEmuPerPoint) == points) return;  // as it is: nothing changes
  // Written as a negation so that NaN is rejected too.
  if (!(points > 0) || !std::isfinite(points) || points > 1e6f)
    throw WordError(WordError::OutOfRange, QStringLiteral("The height %1 is out of range.").arg(points));
  const long long newCy = std::llround(double(points) * kEmuPerPoint);
  long long newCx = extent.attribute("cx").as_llong();
  const pugi::xml_node locks = inl.child("wp:cNvGraphicFramePr").child("a:graphicFrameLocks");
  // With 1828800 by 914400 EMU, a new height of 36 points makes cy 457200 and cx 914400. The test
  // of cy avoids dividing by zero.
  if (locks.attribute("noChangeAspect").as_bool() && cy > 0) newCx = std::llround(double(newCx) * newCy / cy);
  FDoc->Edit(nullptr, [&](StoryIndex&) {
    SetEmu(extent, "cx", newCx);
    SetEmu(extent, "cy", newCy);
    const pugi::xml_node ext = inl.select_node(".//a:xfrm/a:ext").node();
    SetEmu(ext, "cx", newCx);
    SetEmu(ext, "cy", newCy);
    return EditSpan{};
  });
}

}  // namespace word::ooxml
