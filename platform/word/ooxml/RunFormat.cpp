/*
 * Finds the runs and paragraph marks a range covers, splits runs at its ends and looks up the
 * properties that apply to them. For a non-empty range, SplitRunsFor returns targets that do not
 * reach past its ends, ready for EnsureRunProps; RunsIn leaves the XML alone and may return runs
 * that extend beyond the range. A RunRef without a run stands for the paragraph mark, whose
 * properties live in w:pPr/w:rPr. After a split the entry is walked again, because its segments
 * hold nodes and offsets that no longer fit.
 */
#include "RunFormat.h"

#include "SchemaOrder.h"

#include <algorithm>
#include <cstring>

namespace word::ooxml::format {

namespace {

bool IsPropsElement(const pugi::xml_node& n) { return std::strcmp(n.name(), "w:rPr") == 0; }

// A run with several segments would otherwise be listed once for each of them.
void AddRun(std::vector<RunRef>& out, pugi::xml_node run, pugi::xml_node p) {
  for (const RunRef& r : out)
    if (r.run == run) return;
  out.push_back({run, p});
}

// Text split at off inside a w:t: the left part stays, the right part
// becomes a new w:t after it; returns the node now starting at off.
pugi::xml_node SplitText(const Segment& seg, int off) {
  const QString t = QString::fromUtf8(seg.node.text().get());
  // For "Hello" at offset 3 and off 5, k is 2, giving "He" and "llo". The cut is made on the
  // QString because offsets count its characters, not UTF-8 bytes.
  const int k = off - seg.offset;
  pugi::xml_node right = seg.node.parent().insert_copy_after(seg.node, seg.node);
  const QByteArray l = t.left(k).toUtf8(), r = t.mid(k).toUtf8();
  seg.node.text().set(l.constData());
  right.text().set(r.constData());
  // A cut can leave a space at the edge of a text: "a b" cut at 1 gives "a" and " b", and that
  // space would be lost without the attribute.
  for (pugi::xml_node n : {seg.node, right})
    if (!n.attribute("xml:space")) n.append_attribute("xml:space") = "preserve";
  return right;
}

// Makes a run boundary at offset off of entry k (no-op at an existing one).
void SplitAt(StoryIndex& ix, int k, int off) {
  const StoryEntry& e = ix.Entry(k);
  pugi::xml_node child;
  for (const Segment& seg : e.segments) {
    if (seg.offset == off) {
      child = seg.node;
      break;
    }
    if (seg.offset < off && off < seg.offset + seg.length) {
      // A segment that is not text cannot be cut, so the boundary falls in front of it.
      child = seg.isText() ? SplitText(seg, off) : seg.node;
      break;
    }
  }
  // No segment starts at or spans off, as at the end of the paragraph's text, so there is nothing
  // to separate.
  if (!child) return;
  pugi::xml_node run = child.parent();
  bool first = true;
  for (pugi::xml_node c = run.first_child(); c != child; c = c.next_sibling())
    if (c.type() == pugi::node_element && !IsPropsElement(c)) first = false;
  // Nothing but w:rPr stands before child, so its run already begins at the boundary.
  if (first) {
    ix.Rewalk(k);
    return;
  }
  pugi::xml_node next = run.parent().insert_child_after("w:r", run);
  // The new run copies attributes and w:rPr, so the split alone changes nothing in the look.
  for (pugi::xml_attribute a : run.attributes()) next.append_attribute(a.name()) = a.value();
  if (pugi::xml_node rpr = run.child("w:rPr")) next.append_copy(rpr);
  std::vector<pugi::xml_node> moved;
  // Collected first, since moving a node changes what its next sibling is.
  for (pugi::xml_node c = child; c; c = c.next_sibling()) moved.push_back(c);
  for (pugi::xml_node c : moved) next.append_move(c);
  ix.Rewalk(k);
}

}  // namespace

std::vector<RunRef> RunsIn(StoryIndex& ix, int s, int e) {
  std::vector<RunRef> out;
  const auto [first, last] = ix.Touched(s, e);
  if (s == e) {
    const auto [k, off] = ix.Locate(s);
    const StoryEntry& en = ix.Entry(k);
    if (en.kind == MarkKind::RowEnd) return out;
    const Segment* pick = nullptr;
    for (const Segment& seg : en.segments) {
      // Inside the text, the run holding the character before the position is picked: between "ab"
      // and "cd", at offset 2, that is "ab". At offset 0 the first run is used, and with no
      // segment to pick the paragraph mark stands in.
      if (off > 0 && seg.offset < off && off <= seg.offset + seg.length) pick = &seg;
      if (!pick && off == 0 && seg.offset == 0) pick = &seg;
    }
    if (pick) AddRun(out, pick->node.parent(), en.node);
    else out.push_back({{}, en.node});
    return out;
  }
  for (int k = first; k <= last; ++k) {
    const StoryEntry& en = ix.Entry(k);
    if (en.kind == MarkKind::RowEnd) continue;
    const int start = ix.StartOf(k);
    const int from = std::max(0, s - start), to = std::min(int(en.text.size()), e - start);
    for (const Segment& seg : en.segments)
      if (seg.offset < to && seg.offset + seg.length > from) AddRun(out, seg.node.parent(), en.node);
    // The mark sits right behind the text. For a paragraph at 10 with 5 characters it is at 15, so
    // 12..16 includes it and 12..15 does not.
    const int mark = start + int(en.text.size());
    if (mark >= s && mark < e) out.push_back({{}, en.node});
  }
  return out;
}

std::vector<RunRef> SplitRunsFor(StoryIndex& ix, int s, int e) {
  if (s < e) {
    const auto [first, last] = ix.Touched(s, e);
    // The later boundary first, so the earlier offsets stay valid.
    const auto [kE, oE] = ix.Locate(e);
    // An end that lies at the start of a following entry is already a boundary and needs no split.
    if (kE == last) SplitAt(ix, kE, oE);
    const auto [kS, oS] = ix.Locate(s);
    if (kS == first) SplitAt(ix, kS, oS);
  }
  return RunsIn(ix, s, e);
}

// For reading: the result is a null node when there are no properties, and nothing is created.
pugi::xml_node RunProps(const RunRef& r) {
  return r.isMark() ? r.paragraph.child("w:pPr").child("w:rPr") : r.run.child("w:rPr");
}

pugi::xml_node EnsureRunProps(const RunRef& r) {
  if (!r.isMark()) {
    pugi::xml_node run = r.run;
    pugi::xml_node rpr = run.child("w:rPr");
    // w:rPr has to be the first child of its run.
    return rpr ? rpr : run.prepend_child("w:rPr");
  }
  pugi::xml_node p = r.paragraph;
  pugi::xml_node ppr = p.child("w:pPr");
  if (!ppr) ppr = p.prepend_child("w:pPr");
  // Inside w:pPr the element has a fixed place among others, so the schema order decides where it
  // goes.
  return SchemaOrder::PPr().Ensure(ppr, "w:rPr");
}

// The nearest source wins: the run itself, its character style, the paragraph's style, then the
// document defaults. An element that switches the property off is also returned and ends the
// search, so the caller has to read its value.
pugi::xml_node EffectiveRunProp(const StyleTable& styles, const RunRef& r, const char* prop) {
  const pugi::xml_node rpr = RunProps(r);
  if (pugi::xml_node n = rpr.child(prop)) return n;
  const QString charStyle = QString::fromUtf8(rpr.child("w:rStyle").attribute("w:val").value());
  if (!charStyle.isEmpty())
    if (pugi::xml_node n = styles.Inherited(charStyle, "w:rPr", prop)) return n;
  if (pugi::xml_node n = styles.Inherited(styles.ParagraphStyleId(r.paragraph), "w:rPr", prop)) return n;
  return styles.Default("w:rPr", prop);
}

// The same search for a paragraph property, with no character style in between.
pugi::xml_node EffectiveParaProp(const StyleTable& styles, const pugi::xml_node& p, const char* prop) {
  if (pugi::xml_node n = p.child("w:pPr").child(prop)) return n;
  if (pugi::xml_node n = styles.Inherited(styles.ParagraphStyleId(p), "w:pPr", prop)) return n;
  return styles.Default("w:pPr", prop);
}

int WdOf(std::initializer_list<ValueName> table, const char* val, int fallback) {
  for (const ValueName& v : table)
    if (std::strcmp(v.val, val) == 0) return v.wd;
  return fallback;
}

// When several names share one number, the first in the table is the one returned; an unlisted
// number gives nullptr, which the caller must check.
const char* ValOf(std::initializer_list<ValueName> table, int wd) {
  for (const ValueName& v : table)
    if (v.wd == wd) return v.val;
  return nullptr;
}

}  // namespace word::ooxml::format
