/*
 * Carries style definitions from a source w:styles to a target in stages, leaving the target
 * untouched until the last one. MapStyles decides a target id for each style reached, records it
 * in st.styleMap and puts the copies it needs into a holder. RewriteStaged then turns the ids
 * inside those copies into target ids, so it needs the style map and st.numMap complete. Commit
 * finally moves the copies into the target, while RewriteStyleRefs applies the same style map to
 * content.
 */
#include "StyleMerge.h"

#include "StyleTable.h"
#include "Xml.h"

#include <cstring>
#include <string>
#include <vector>

namespace word::ooxml::stylemerge {

namespace {

using xml::Is;
QString Val(const pugi::xml_node& n) { return QString::fromUtf8(n.attribute("w:val").value()); }
QString StyleId(const pugi::xml_node& s) { return QString::fromUtf8(s.attribute("w:styleId").value()); }
QString StyleType(const pugi::xml_node& s) {
  const QString t = QString::fromUtf8(s.attribute("w:type").value());
  return t.isEmpty() ? QStringLiteral("paragraph") : t;
}
QString StoredName(const pugi::xml_node& s) { return Val(s.child("w:name")); }

pugi::xml_node ById(const pugi::xml_node& styles, const QString& id) {
  const QByteArray u = id.toUtf8();
  return styles.find_child_by_attribute("w:style", "w:styleId", u.constData());
}

// The target's styles by display name (case folded), in document order:
// made once per mapping rather than walked for every style looked up.
class NameIndex {
public:
  // Holds node handles into the target's tree, so the index is good only while that tree keeps its
  // styles. MapStyles can rely on it because its copies go to the holder.
  explicit NameIndex(const pugi::xml_node& styles) {
    for (pugi::xml_node s = styles.child("w:style"); s; s = s.next_sibling("w:style"))
      FByName[Key(StoredName(s))].push_back(s);
  }
  // The style with that display name: of the same type when there is one,
  // else of any type.
  pugi::xml_node Find(const QString& name, const QString& type, bool* sameType) const {
    *sameType = false;
    // A character style "Title" looked up in a target that has only a paragraph style "Title"
    // returns the latter with sameType false, which tells the caller to rename its copy.
    auto it = FByName.constFind(Key(name));
    if (it == FByName.constEnd()) return {};
    for (const pugi::xml_node& s : *it)
      if (StyleType(s) == type) {
        *sameType = true;
        return s;
      }
    return it->front();
  }

private:
  // Display names are folded, not stored ones, so a stored "annotation text" and a stored "Comment
  // Text" share the key "comment text".
  static QString Key(const QString& name) { return StyleTable::NameLocal(name).toCaseFolded(); }
  QHash<QString, std::vector<pugi::xml_node>> FByName;
};

bool Numbered(const pugi::xml_node& style) {
  const pugi::xml_node num = style.child("w:pPr").child("w:numPr").child("w:numId");
  return num && std::strcmp(num.attribute("w:val").value(), "0") != 0;
}

// Whether two definitions of a style look different. List numbering is
// compared by its presence only: list ids differ between documents.
bool LooksDifferent(const pugi::xml_node& a, const pugi::xml_node& b) {
  if (Numbered(a) != Numbered(b)) return true;
  // Works on a scratch copy because w:numPr has to go before the comparison and neither document
  // may change.
  auto ppr = [](const pugi::xml_node& s) {
    pugi::xml_document copy;
    if (pugi::xml_node p = s.child("w:pPr")) copy.append_copy(p).remove_child("w:numPr");
    return xml::Raw(copy.first_child());
  };
  if (ppr(a) != ppr(b)) return true;
  for (const char* name : {"w:rPr", "w:tblPr"})
    if (xml::Raw(a.child(name)) != xml::Raw(b.child(name))) return true;
  return false;
}

// Staged styles count too, since the target doesn't hold them yet. Replacements need no check:
// they take an id the target already has.
bool IdTaken(MergeState& st, const pugi::xml_node& dstStyles, const QString& id) {
  if (ById(dstStyles, id)) return true;
  for (const pugi::xml_node& s : st.newStyles)
    if (StyleId(s) == id) return true;
  return false;
}

bool NameTaken(MergeState& st, const NameIndex& dstNames, const QString& name) {
  bool same = false;
  // StyleType never returns an empty string, so the empty type matches no style and Find falls
  // back to one of any type.
  if (dstNames.Find(name, QString(), &same)) return true;
  for (const pugi::xml_node& s : st.newStyles)
    if (StyleTable::NameLocal(StoredName(s)).compare(StyleTable::NameLocal(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

QString DefaultStyleId(const pugi::xml_node& styles, const char* type) {
  for (pugi::xml_node s = styles.child("w:style"); s; s = s.next_sibling("w:style"))
    if (std::strcmp(s.attribute("w:type").value(), type) == 0 && s.attribute("w:default").as_bool()) return StyleId(s);
  return {};
}

void CollectStyleRef(const pugi::xml_node& n, QSet<QString>& ids) {
  if (Is(n, "w:pStyle") || Is(n, "w:rStyle") || Is(n, "w:tblStyle")) ids.insert(Val(n));
}

// Run this once per subtree: with A mapped to B and B to C, a second pass would turn a rewritten B
// into C. Ids without a map entry stay as they are.
void RewriteStyleRefs(MergeState& st, pugi::xml_node subtree) {
  ForEachElement(subtree, [&](pugi::xml_node n) {
    if (!(Is(n, "w:pStyle") || Is(n, "w:rStyle") || Is(n, "w:tblStyle"))) return;
    auto it = st.styleMap.constFind(Val(n));
    if (it != st.styleMap.constEnd()) n.attribute("w:val").set_value(it->toUtf8().constData());
  });
}

// Works through a list that grows as copied styles add their links. Each id ends in st.styleMap as
// itself, as a kept target style, as a replacement or as a new copy.
QSet<QString> MapStyles(MergeState& st, const pugi::xml_node& srcStyles, const pugi::xml_node& dstStyles,
                        const QSet<QString>& ids, const QSet<QString>& replace) {
  QSet<QString> numIds;
  QStringList work(ids.begin(), ids.end());
  pugi::xml_node holder = st.Holder("styles");
  const NameIndex dstNames(dstStyles);
  while (!work.isEmpty()) {
    const QString id = work.takeLast();
    // The map doubles as the visited set, which ends circles such as a style whose w:next is
    // itself.
    if (id.isEmpty() || st.styleMap.contains(id)) continue;
    const pugi::xml_node src = ById(srcStyles, id);
    if (!src) {
      st.styleMap.insert(id, id);  // a dangling reference stays as it was
      continue;
    }
    const QString name = StoredName(src);
    const QString type = StyleType(src);
    bool sameType = false;
    const pugi::xml_node found = dstNames.Find(name, type, &sameType);
    // The target's definition wins, so the source style's links are not followed. A visible
    // difference is only noted in keptStyles, and lost numbering in keptNumberedStyles as well.
    if (found && sameType && !replace.contains(id)) {
      st.styleMap.insert(id, StyleId(found));
      if (LooksDifferent(src, found)) {
        st.keptStyles << StyleTable::NameLocal(name);
        if (Numbered(src) && !Numbered(found)) st.keptNumberedStyles << StyleTable::NameLocal(name);
      }
      continue;
    }
    pugi::xml_node copy = holder.append_copy(src);
    QString newId = id;
    if (found && sameType) {
      newId = StyleId(found);  // the organizer replaces, keeping the target's id
      copy.remove_attribute("w:default");
      st.replacedStyles.push_back(copy);
    } else {
      // With "Quote" and "Quote1" both taken, the copy gets "Quote2".
      for (int n = 1; IdTaken(st, dstStyles, newId); ++n) newId = id + QString::number(n);
      if (found) {  // the name is taken by a style of another type
        QString newName;
        // The condition assigns newName before testing it, so the loop ends holding the first free
        // name: "Body_1", or "Body_2" when that is taken.
        for (int n = 1; NameTaken(st, dstNames, newName = name + QStringLiteral("_%1").arg(n)); ++n) {}
        copy.child("w:name").attribute("w:val").set_value(newName.toUtf8().constData());
      }
      copy.remove_attribute("w:default");  // the target's defaults stay
      st.newStyles.push_back(copy);
    }
    copy.attribute("w:styleId").set_value(newId.toUtf8().constData());
    st.styleMap.insert(id, newId);
    // The links still carry source ids here, which is what the work list needs. Those in the copy
    // are left for RewriteStaged, as their targets may not be mapped yet.
    for (const char* link : {"w:basedOn", "w:next", "w:link"})
      if (pugi::xml_node l = src.child(link)) work << Val(l);
    const QString num = Val(src.child("w:pPr").child("w:numPr").child("w:numId"));
    if (!num.isEmpty() && num != QLatin1String("0")) numIds.insert(num);
  }
  return numIds;
}

void RewriteStaged(MergeState& st) {
  auto rewrite = [&](pugi::xml_node s) {
    // A missing link gives a null node and an empty id; testing l keeps it from being written to.
    for (const char* link : {"w:basedOn", "w:next", "w:link"}) {
      pugi::xml_node l = s.child(link);
      auto it = st.styleMap.constFind(Val(l));
      if (l && it != st.styleMap.constEnd()) l.attribute("w:val").set_value(it->toUtf8().constData());
    }
    pugi::xml_node num = s.child("w:pPr").child("w:numPr").child("w:numId");
    auto it = st.numMap.constFind(Val(num));
    if (num && it != st.numMap.constEnd()) num.attribute("w:val").set_value(it->toUtf8().constData());
  };
  for (pugi::xml_node s : st.newStyles) rewrite(s);
  for (pugi::xml_node s : st.replacedStyles) rewrite(s);
}

void Commit(MergeState& st, pugi::xml_node dstStyles) {
  pugi::xml_node last;
  for (pugi::xml_node s = dstStyles.child("w:style"); s; s = s.next_sibling("w:style")) last = s;
  // New styles follow the target's last w:style in staging order, because last moves on with each
  // insertion. In a target without styles the first one is appended and the rest follow it.
  for (pugi::xml_node s : st.newStyles) last = last ? dstStyles.insert_copy_after(s, last) : dstStyles.append_copy(s);
  for (pugi::xml_node s : st.replacedStyles) {
    pugi::xml_node old = ById(dstStyles, StyleId(s));
    if (!old) continue;
    // A replaced default keeps being the default.
    pugi::xml_node copy = dstStyles.insert_copy_before(s, old);
    // Read before the old node is removed below. MapStyles stripped the source's own w:default, so
    // the flag depends on the target alone.
    if (old.attribute("w:default")) copy.prepend_attribute("w:default") = old.attribute("w:default").value();
    dstStyles.remove_child(old);
  }
}

}  // namespace word::ooxml::stylemerge
