/*
 * Joins neighbouring runs of a paragraph in two stages: Compact moves the content of each matching
 * follower into the run before it, then JoinTexts melts the w:t elements that have become
 * neighbours. Runs "Hel" and "lo" with equal properties first become one run with two texts, then
 * one text "Hello". The tests before a join are strict, so a doubtful run stays as it is.
 */
#include "RunCompaction.h"

#include "Xml.h"

#include <cstring>

namespace word::ooxml::runs {

using xml::Is;

namespace {

// A w:t with no attribute but xml:space.
bool PlainText(const pugi::xml_node& n) {
  if (n.type() != pugi::node_element || !Is(n, "w:t")) return false;
  for (pugi::xml_attribute a : n.attributes())
    if (std::strcmp(a.name(), "xml:space") != 0) return false;
  return true;
}

// Content whose meaning does not depend on which run holds it.
bool PlainContent(const pugi::xml_node& n) {
  if (PlainText(n)) return true;
  for (const char* name : {"w:tab", "w:br", "w:cr", "w:noBreakHyphen", "w:softHyphen"})
    if (Is(n, name)) return true;
  return false;
}

// Tracked changes of a run's own properties tie it to its revision.
bool TrackedProperties(const pugi::xml_node& rpr) {
  for (const char* name : {"w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:rPrChange"})
    if (rpr.child(name)) return true;
  return false;
}

// A null node is not joinable, which also ends the inner loop of Compact at the last sibling.
// Non-element children, such as comments, rule a run out.
bool Joinable(const pugi::xml_node& run) {
  if (run.type() != pugi::node_element || !Is(run, "w:r")) return false;
  bool first = true;
  for (pugi::xml_node c = run.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) return false;
    // Only a leading w:rPr counts as the run's properties; one found later is not plain content
    // and rules the run out.
    const bool props = first && Is(c, "w:rPr");
    first = false;
    if (props ? TrackedProperties(c) : !PlainContent(c)) return false;
  }
  return true;
}

// Attributes are compared in order, so the same set written in another order counts as different.
bool SameAttributes(const pugi::xml_node& a, const pugi::xml_node& b) {
  pugi::xml_attribute x = a.first_attribute(), y = b.first_attribute();
  for (; x && y; x = x.next_attribute(), y = y.next_attribute())
    if (std::strcmp(x.name(), y.name()) != 0 || std::strcmp(x.value(), y.value()) != 0) return false;
  return !x && !y;
}

bool LookAlike(const pugi::xml_node& a, const pugi::xml_node& b) {
  return SameAttributes(a, b) && xml::Raw(a.child("w:rPr")) == xml::Raw(b.child("w:rPr"));
}

}  // namespace

bool JoinTexts(pugi::xml_node run) {
  bool joined = false;
  for (pugi::xml_node t = run.first_child(); t;) {
    // After a join t stays put and takes the next sibling again, so "a", "b", "c" become "ab" and
    // then "abc".
    pugi::xml_node next = t.next_sibling();
    if (!PlainText(t) || !PlainText(next)) {
      t = next;
      continue;
    }
    // Noted before next is removed, since either text may be the one that asks for its spaces to
    // be kept.
    const bool preserve = t.attribute("xml:space") || next.attribute("xml:space");
    xml::SetText(t, xml::Q(t.text().get()) + xml::Q(next.text().get()));
    // Spaces inside the text were kept before; they stay kept.
    if (preserve && !t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
    run.remove_child(next);
    joined = true;
  }
  return joined;
}

bool Compact(pugi::xml_node paragraph) {
  bool changed = false;
  for (pugi::xml_node run = paragraph.first_child(); run; run = run.next_sibling()) {
    if (!Joinable(run)) continue;
    for (pugi::xml_node next = run.next_sibling(); Joinable(next) && LookAlike(run, next); next = run.next_sibling()) {
      for (pugi::xml_node c = next.first_child(); c;) {
        // Taken before the move, after which c's sibling would be one in the other run.
        pugi::xml_node following = c.next_sibling();
        // The follower's w:rPr equals the one run already has, so it goes away with the emptied
        // run.
        if (!Is(c, "w:rPr")) run.append_move(c);
        c = following;
      }
      paragraph.remove_child(next);
      changed = true;
    }
    // JoinTexts stands on the left so that it still runs when changed is already true.
    changed = JoinTexts(run) || changed;
  }
  return changed;
}

}  // namespace word::ooxml::runs
