#include "TextEdit.h"

#include "RunCompaction.h"
#include "Xml.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace word::ooxml::edit {

namespace {

using xml::Is;

struct Point {
  pugi::xml_node parent;  // a w:r, or the w:p itself when it has no text
  pugi::xml_node before;  // null: append
};

void SetText(pugi::xml_node t, const QString& text) {
  t.text().set(text.toUtf8().constData());
  if (!t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
}

pugi::xml_node NewChild(pugi::xml_node parent, pugi::xml_node before, const char* name) {
  return before ? parent.insert_child_before(name, before) : parent.append_child(name);
}

// Note and comment references, drawings and embedded objects keep their run
// to themselves: LibreOffice drops (or repeats) text that shares a run with
// a note reference. Text after one goes into a run of its own with the same
// formatting, minus the reference mark's character style and raising.
bool OwnsItsRun(const pugi::xml_node& n) {
  for (const char* name : {"w:footnoteReference", "w:endnoteReference", "w:commentReference", "w:drawing", "w:pict",
                           "w:object", "mc:AlternateContent"})
    if (Is(n, name)) return true;
  return false;
}

Point RunAfter(pugi::xml_node run, const pugi::xml_node& special) {
  pugi::xml_node next = run.parent().insert_child_after("w:r", run);
  if (pugi::xml_node rpr = run.child("w:rPr")) {
    pugi::xml_node copy = next.append_copy(rpr);
    if (!Is(special, "w:drawing") && !Is(special, "w:pict") && !Is(special, "w:object") &&
        !Is(special, "mc:AlternateContent")) {
      copy.remove_child("w:rStyle");
      copy.remove_child("w:vertAlign");
    }
    if (!copy.first_child()) next.remove_child(copy);
  }
  // The run's own content after the special moves along, after the text.
  pugi::xml_node firstMoved;
  for (pugi::xml_node c = special.next_sibling(); c;) {
    pugi::xml_node following = c.next_sibling();
    pugi::xml_node moved = next.append_move(c);
    if (!firstMoved) firstMoved = moved;
    c = following;
  }
  return {next, firstMoved};
}

// Where characters inserted at offset off of a paragraph go.
Point PointAt(const StoryEntry& e, int off) {
  off = std::clamp(off, 0, int(e.text.size()));
  if (off > 0) {
    for (const Segment& seg : e.segments) {
      if (!(seg.offset < off && off <= seg.offset + seg.length)) continue;
      pugi::xml_node run = seg.node.parent();
      if (!seg.isText() && OwnsItsRun(seg.node) && Is(run, "w:r")) return RunAfter(run, seg.node);
      if (!seg.isText() || off == seg.offset + seg.length) return {run, seg.node.next_sibling()};
      const QString t = QString::fromUtf8(seg.node.text().get());
      const int k = off - seg.offset;
      SetText(seg.node, t.left(k));
      pugi::xml_node right = run.insert_copy_after(seg.node, seg.node);
      SetText(right, t.mid(k));
      return {run, right};
    }
  }
  if (!e.segments.empty() && e.segments.front().offset == off) {
    const Segment& seg = e.segments.front();
    return {seg.node.parent(), seg.node};
  }
  return {e.node, {}};
}

// A run to put characters in at the point.
Point RunAt(const StoryEntry& e, Point pt) {
  if (!Is(pt.parent, "w:p")) return pt;
  pugi::xml_node run = NewChild(pt.parent, pt.before, "w:r");
  if (pugi::xml_node markRpr = e.node.child("w:pPr").child("w:rPr")) {
    pugi::xml_node rpr = run.append_copy(markRpr);
    for (const char* drop : {"w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:rPrChange"}) rpr.remove_child(drop);
  }
  return {run, {}};
}

void InsertInline(const StoryEntry& e, int off, const QString& text) {
  if (text.isEmpty()) return;
  Point pt = RunAt(e, PointAt(e, off));
  QString pending;
  auto flush = [&] {
    if (pending.isEmpty()) return;
    SetText(NewChild(pt.parent, pt.before, "w:t"), pending);
    pending.clear();
  };
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u != u'\t' && u != 0x0B && u != 0x0C && u != 0x0E) {
      pending += c;
      continue;
    }
    flush();
    if (u == u'\t') {
      NewChild(pt.parent, pt.before, "w:tab");
    } else {
      pugi::xml_node br = NewChild(pt.parent, pt.before, "w:br");
      if (u == 0x0C) br.append_attribute("w:type") = "page";
      if (u == 0x0E) br.append_attribute("w:type") = "column";
    }
  }
  flush();
  // Typing at the end of a run extends its text: one w:t, not one per key.
  if (Is(pt.parent, "w:r")) runs::JoinTexts(pt.parent);
}

bool IsProperties(const pugi::xml_node& n) {
  const char* name = n.name();
  const size_t len = std::strlen(name);
  return len > 2 && std::strcmp(name + len - 2, "Pr") == 0;
}

bool HasContent(const pugi::xml_node& n) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && !IsProperties(c)) return true;
  return false;
}

}  // namespace

pugi::xml_node SplitInline(const StoryEntry& e, int off) {
  pugi::xml_node p = e.node;
  Point pt = PointAt(e, off);
  pugi::xml_node parent = pt.parent, before = pt.before;
  // After a picture the point is a new, empty run made for text to go in;
  // a split puts no text there, and the run would stay behind in the right
  // part (one more after every Enter there).
  if (parent != p && Is(parent, "w:r") && !before && !HasContent(parent)) {
    pugi::xml_node container = parent.parent();
    before = parent.next_sibling();
    container.remove_child(parent);
    parent = container;
  }
  while (parent != p) {
    pugi::xml_node clone = parent.parent().insert_child_before(parent.name(), parent);
    for (pugi::xml_attribute a : parent.attributes()) clone.append_attribute(a.name()) = a.value();
    if (pugi::xml_node props = parent.first_child(); props && IsProperties(props)) clone.append_copy(props);
    std::vector<pugi::xml_node> left;
    for (pugi::xml_node c = parent.first_child(); c && c != before; c = c.next_sibling())
      if (!IsProperties(c)) left.push_back(c);
    for (pugi::xml_node c : left) clone.append_move(c);
    // Neither side keeps an empty copy of the container.
    pugi::xml_node outer = parent.parent();
    before = parent;
    if (left.empty()) {
      outer.remove_child(clone);
    } else if (!HasContent(parent)) {
      before = parent.next_sibling();
      outer.remove_child(parent);
    }
    parent = outer;
  }
  return before;
}

namespace {

// Enter at a paragraph's end: the empty right part takes the next style.
void ApplyNextStyle(pugi::xml_node p, const NextStyleFn& nextStyle) {
  pugi::xml_node ps = p.child("w:pPr").child("w:pStyle");
  const QString id = QString::fromUtf8(ps.attribute("w:val").value());
  if (!ps || id.isEmpty()) return;  // the default style follows itself
  const QString next = nextStyle(id);
  if (next.isEmpty() || next == id) return;
  ps.attribute("w:val").set_value(next.toUtf8().constData());
}

// Splits paragraph k at offset off; the left part becomes a new paragraph.
void SplitAt(StoryIndex& ix, int k, int off, const NextStyleFn& nextStyle = {}) {
  const StoryEntry& e = ix.Entry(k);
  pugi::xml_node p = e.node;
  const bool atEnd = off >= int(e.text.size());
  pugi::xml_node before = SplitInline(e, off);
  pugi::xml_node np = p.parent().insert_child_before("w:p", p);
  if (pugi::xml_node ppr = p.child("w:pPr")) {
    pugi::xml_node copy = np.append_copy(ppr);
    copy.remove_child("w:sectPr");
  }
  std::vector<pugi::xml_node> left;
  for (pugi::xml_node c = p.first_child(); c && c != before; c = c.next_sibling())
    if (!Is(c, "w:pPr")) left.push_back(c);
  for (pugi::xml_node c : left) np.append_move(c);
  if (atEnd && nextStyle) ApplyNextStyle(p, nextStyle);
  std::vector<StoryEntry> parts;
  parts.push_back(WalkParagraph(np, e.depth, MarkKind::Normal));
  parts.push_back(WalkParagraph(p, e.depth, e.kind));
  ix.Replace(k, 1, std::move(parts));
}

// Removes the characters [from, to) of a paragraph's text.
void DeleteInline(const StoryEntry& e, int from, int to) {
  std::vector<pugi::xml_node> runs;
  for (auto it = e.segments.rbegin(); it != e.segments.rend(); ++it) {
    const int a = std::max(from, it->offset), b = std::min(to, it->offset + it->length);
    if (a >= b) continue;
    pugi::xml_node run = it->node.parent();
    if (it->isText() && (a > it->offset || b < it->offset + it->length)) {
      QString t = QString::fromUtf8(it->node.text().get());
      t.remove(a - it->offset, b - a);
      SetText(it->node, t);
      continue;
    }
    run.remove_child(it->node);
    runs.push_back(run);
  }
  for (pugi::xml_node run : runs) {
    bool empty = true;
    for (pugi::xml_node c = run.first_child(); c && empty; c = c.next_sibling())
      if (c.type() == pugi::node_element && !Is(c, "w:rPr")) empty = false;
    if (empty && run.parent()) run.parent().remove_child(run);
  }
}

pugi::xml_node OutermostTable(pugi::xml_node n) {
  pugi::xml_node found;
  for (pugi::xml_node a = n.parent(); a; a = a.parent())
    if (Is(a, "w:tbl")) found = a;
  return found;
}

// Deletion touching tables: covered tables and paragraphs go, the rest only
// loses its covered text; every mark that survives stays where it is.
int DeleteAcrossTables(StoryIndex& ix, int s, int e, int kS, int kM, bool strict) {
  struct Span { int first, last; };
  std::map<pugi::xml_node_struct*, Span> tables;
  for (int k = kS; k <= kM; ++k) {
    if (ix.Entry(k).depth == 0 && ix.Entry(k).kind != MarkKind::RowEnd) continue;
    pugi::xml_node t = OutermostTable(ix.Entry(k).node);
    if (!t) continue;
    auto& span = tables.emplace(t.internal_object(), Span{k, k}).first->second;
    span.last = k;
  }
  // A table is covered when the range holds all of its entries. The entries
  // next to its span tell whether it goes on beyond [kS, kM]: an entry of it
  // before kS starts before s, one after kM ends after e. Looking no further
  // keeps a cell's edit from costing the whole table.
  auto covered = [&](pugi::xml_node_struct* t, const Span& span) {
    const int first = span.first, last = span.last;
    if (first > 0 && OutermostTable(ix.Entry(first - 1).node).internal_object() == t) return false;
    if (last + 1 < ix.Count() && OutermostTable(ix.Entry(last + 1).node).internal_object() == t) return false;
    return ix.StartOf(first) >= s && ix.StartOf(last) + ix.Entry(last).length() <= e;
  };
  bool changed = false;
  std::vector<pugi::xml_node> remove;
  for (const auto& [t, span] : tables)
    if (covered(t, span)) remove.push_back(pugi::xml_node(t));
  for (int k = kS; k <= kM; ++k) {
    const StoryEntry& en = ix.Entry(k);
    if (en.kind == MarkKind::RowEnd) continue;
    pugi::xml_node t = OutermostTable(en.node);
    if (t && std::find(remove.begin(), remove.end(), t) != remove.end()) continue;
    const int start = ix.StartOf(k);
    if (!t && en.kind != MarkKind::Final && start >= s && start + en.length() <= e) {
      remove.push_back(en.node);
      continue;
    }
    const int from = std::max(0, s - start), to = std::min(int(en.text.size()), e - start);
    if (from < to) {
      DeleteInline(en, from, to);
      changed = true;
    }
  }
  if (remove.empty() && !changed) {
    if (strict) throw WordError(WordError::CommandFailed, QStringLiteral("The range cannot be deleted."));
    return 0;
  }
  for (pugi::xml_node n : remove) n.parent().remove_child(n);
  const int before = ix.Length();
  ix.RebuildAll();
  return before - ix.Length();
}

// Paired zero-width anchors (bookmarks, comment ranges, permissions, move
// ranges) in the paragraphs [first, last) that are about to go: those whose
// partner stays are returned, to move to the join point, so that no pair
// ends up half-removed; pairs wholly inside go with their paragraphs.
std::vector<pugi::xml_node> RescuedAnchors(StoryIndex& ix, int first, int last) {
  static const char* const kPaired[] = {"w:bookmarkStart",     "w:bookmarkEnd",     "w:commentRangeStart",
                                        "w:commentRangeEnd",   "w:permStart",       "w:permEnd",
                                        "w:moveFromRangeStart", "w:moveFromRangeEnd", "w:moveToRangeStart",
                                        "w:moveToRangeEnd"};
  auto pairKey = [](const pugi::xml_node& n) {
    std::string name = n.name();
    for (const std::string suffix : {"Start", "End"})
      if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name + "#" + n.attribute("w:id").value();
  };
  std::vector<pugi::xml_node> found;
  std::vector<pugi::xml_node> todo;
  for (int k = last - 1; k >= first; --k) todo.push_back(ix.Entry(k).node);
  while (!todo.empty()) {  // document order
    const pugi::xml_node n = todo.back();
    todo.pop_back();
    for (const char* name : kPaired)
      if (Is(n, name)) found.push_back(n);
    for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
      if (c.type() == pugi::node_element) todo.push_back(c);
  }
  std::map<std::string, int> count;
  for (const pugi::xml_node& n : found) ++count[pairKey(n)];
  std::vector<pugi::xml_node> rescued;
  for (const pugi::xml_node& n : found)
    if (count[pairKey(n)] < 2) rescued.push_back(n);
  return rescued;
}

}  // namespace

QString Sanitize(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const char16_t u = c.unicode();
    if (u == u'\r') {
      out += QLatin1Char('\r');
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    } else if (u == u'\n') {
      out += QLatin1Char('\r');
    } else if (u == u'\t' || u == 0x0B || u == 0x0C) {
      out += c;
    } else if (u < 0x20 || u == 0xFFFE || u == 0xFFFF) {
      continue;
    } else if (c.isHighSurrogate()) {
      if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        out += c;
        out += text[++i];
      }
    } else if (!c.isLowSurrogate()) {
      out += c;
    }
  }
  return out;
}

int InsertText(StoryIndex& ix, int pos, const QString& raw, const NextStyleFn& nextStyle) {
  const QString text = Sanitize(raw);
  pos = std::clamp(pos, 0, ix.Length() - 1);
  const int before = ix.Length();
  const QStringList pieces = text.split(QLatin1Char('\r'));
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    auto [k, off] = ix.Locate(pos);
    if (!pieces[i].isEmpty()) {
      InsertInline(ix.Entry(k), off, pieces[i]);
      ix.Rewalk(k);
      pos += int(pieces[i].size());
      off += int(pieces[i].size());
    }
    if (i + 1 < pieces.size()) {
      SplitAt(ix, k, off, nextStyle);
      pos += 1;
    }
  }
  return ix.Length() - before;
}

int InsertBreakChar(StoryIndex& ix, int pos, QChar ch) {
  pos = std::clamp(pos, 0, ix.Length() - 1);
  const int before = ix.Length();
  auto [k, off] = ix.Locate(pos);
  InsertInline(ix.Entry(k), off, QString(ch));
  ix.Rewalk(k);
  return ix.Length() - before;
}

int DeleteRange(StoryIndex& ix, int s, int e, bool strict) {
  const int total = ix.Length();
  e = std::clamp(e, 0, total - 1);  // the final mark stays
  s = std::clamp(s, 0, e);
  if (s == e) {
    if (strict) throw WordError(WordError::CommandFailed, QStringLiteral("The range cannot be deleted."));
    return 0;
  }
  auto [kS, oS] = ix.Locate(s);
  auto [kM, oM] = ix.Locate(e);
  for (int k = kS; k <= kM; ++k)
    if (ix.Entry(k).depth > 0 || ix.Entry(k).kind == MarkKind::RowEnd)
      return DeleteAcrossTables(ix, s, e, kS, kM, strict);
  if (kS == kM) {
    DeleteInline(ix.Entry(kS), oS, oM);
    ix.Rewalk(kS);
    return total - ix.Length();
  }
  const StoryEntry& first = ix.Entry(kS);
  const StoryEntry& last = ix.Entry(kM);
  DeleteInline(last, 0, oM);
  DeleteInline(first, oS, int(first.text.size()));
  // The paragraph whose mark ends the range survives; the text before s joins it.
  pugi::xml_node target = last.node;
  pugi::xml_node at = target.child("w:pPr") ? target.child("w:pPr").next_sibling() : target.first_child();
  std::vector<pugi::xml_node> moved;
  for (pugi::xml_node c = first.node.first_child(); c; c = c.next_sibling())
    if (!Is(c, "w:pPr")) moved.push_back(c);
  for (pugi::xml_node c : RescuedAnchors(ix, kS + 1, kM)) moved.push_back(c);
  for (pugi::xml_node c : moved) {
    if (at) target.insert_move_before(c, at);
    else target.append_move(c);
  }
  for (int k = kS; k < kM; ++k) {
    pugi::xml_node n = ix.Entry(k).node;
    n.parent().remove_child(n);
  }
  std::vector<StoryEntry> merged;
  merged.push_back(WalkParagraph(target, last.depth, last.kind));
  ix.Replace(kS, kM - kS + 1, std::move(merged));
  return total - ix.Length();
}

}  // namespace word::ooxml::edit
