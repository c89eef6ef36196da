/*
 * Brings the list definitions used by merged content into the target under new ids. CollectNumRef
 * gathers the ids the content uses, and MapNums copies their definitions into scratch and fills
 * the id maps in MergeState. RewriteNumRefs then points the content at the new ids, while
 * RewriteStaged does the same for links inside the copies and so also needs the style map. Commit
 * comes last, because it copies the staged nodes as they are at that moment.
 */
#include "NumberingMerge.h"

#include "WordError.h"
#include "Xml.h"

#include <QRandomGenerator>

namespace word::ooxml::numbering {

namespace {

using xml::Is;
QString Val(const pugi::xml_node& n) { return QString::fromUtf8(n.attribute("w:val").value()); }

// Changes an existing w:val only. On an element without that attribute pugixml ignores the call.
void SetVal(pugi::xml_node n, const QString& v) { n.attribute("w:val").set_value(v.toUtf8().constData()); }

pugi::xml_node FindBy(const pugi::xml_node& root, const char* element, const char* attr, const QString& value) {
  const QByteArray u = value.toUtf8();
  return root.find_child_by_attribute(element, attr, u.constData());
}

// Returns -1 when there are no picture bullets, so that the next id is 0.
int MaxPicBullet(const pugi::xml_node& root) {
  int max = -1;
  for (pugi::xml_node n : root.children("w:numPicBullet"))
    max = std::max(max, n.attribute("w:numPicBulletId").as_int());
  return max;
}

}  // namespace

// Only a w:numId inside w:numPr is a reference from content. The value 0 means "no list" in
// WordprocessingML, so it is not collected, gets no mapping and remains 0.
void CollectNumRef(const pugi::xml_node& n, QSet<QString>& ids) {
  if (Is(n, "w:numId") && Is(n.parent(), "w:numPr")) {
    const QString v = Val(n);
    if (!v.isEmpty() && v != QLatin1String("0")) ids.insert(v);
  }
}

// Copies each list not yet mapped, along with its abstract definition and picture bullets. The
// result is the set of source style ids named by the newly copied abstract definitions, so the
// caller can take those styles into account.
QSet<QString> MapNums(MergeState& st, const pugi::xml_node& srcNumbering, const QString& srcPart,
                      const pugi::xml_node& dstNumbering, const QString& dstPart, const QSet<QString>& numIds,
                      const partcopy::StoryRemap& story) {
  QSet<QString> styles;
  pugi::xml_node holder = st.Holder("numbering");
  // The highest picture bullet id in use, looked for only when a list brings
  // a picture bullet: the target's list part grows with every merge.
  int picBullet = -2;
  auto nextPicBullet = [&] {
    if (picBullet == -2) {
      picBullet = -1;
      // Staged bullets are numbered above those of the target, so if there are any, their maximum
      // is enough. With 3 as the target's highest id the first bullet gets 4, and a later call
      // finds 4 here and continues with 5.
      for (const pugi::xml_node& b : st.newPicBullets)
        picBullet = std::max(picBullet, b.attribute("w:numPicBulletId").as_int());
      if (picBullet < 0 && dstNumbering) picBullet = MaxPicBullet(dstNumbering);
    }
    return ++picBullet;
  };
  for (const QString& id : numIds) {
    // Lists mapped by an earlier call keep their new id and are not copied again.
    if (st.numMap.contains(id)) continue;
    const pugi::xml_node num = srcNumbering ? FindBy(srcNumbering, "w:num", "w:numId", id) : pugi::xml_node();
    if (!num) {
      st.numMap.insert(id, id);  // undefined in the source: left as it was
      continue;
    }
    pugi::xml_node copy = holder.append_copy(num);
    const QString newId = QString::number(++st.ids.numId);
    copy.attribute("w:numId").set_value(newId.toUtf8().constData());
    st.newNums.push_back(copy);
    // The copy still names its abstract definition by the source id, which RewriteStaged replaces
    // later.
    st.numMap.insert(id, newId);
    const QString abs = Val(num.child("w:abstractNumId"));
    // Several lists can share one abstract definition. It is copied for the first of them, and the
    // others reach the same copy through the map.
    if (st.abstractNumMap.contains(abs)) continue;
    const pugi::xml_node absNode = FindBy(srcNumbering, "w:abstractNum", "w:abstractNumId", abs);
    if (!absNode) {
      st.abstractNumMap.insert(abs, abs);
      continue;
    }
    pugi::xml_node absCopy = holder.append_copy(absNode);
    const QString newAbs = QString::number(++st.ids.abstractNumId);
    absCopy.attribute("w:abstractNumId").set_value(newAbs.toUtf8().constData());
    // A fresh nsid keeps Word from joining this list with one of the target's.
    if (pugi::xml_node nsid = absCopy.child("w:nsid"))
      SetVal(nsid, QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')).toUpper());
    st.newAbstractNums.push_back(absCopy);
    st.abstractNumMap.insert(abs, newAbs);
    for (const char* link : {"w:styleLink", "w:numStyleLink"})
      if (pugi::xml_node l = absNode.child(link)) styles.insert(Val(l));
    for (pugi::xml_node lvl : absNode.children("w:lvl")) {
      if (pugi::xml_node ps = lvl.child("w:pStyle")) styles.insert(Val(ps));
      const QString pic = Val(lvl.child("w:lvlPicBulletId"));
      // A bullet used on several levels is copied once.
      if (pic.isEmpty() || st.picBulletMap.contains(pic)) continue;
      const pugi::xml_node bullet = FindBy(srcNumbering, "w:numPicBullet", "w:numPicBulletId", pic);
      if (!bullet) continue;
      pugi::xml_node bulletCopy = holder.append_copy(bullet);
      const QString newPic = QString::number(nextPicBullet());
      bulletCopy.attribute("w:numPicBulletId").set_value(newPic.toUtf8().constData());
      // Relationship ids are valid only within their own part, so those of the bullet's picture
      // must be adapted to the target's list part.
      partcopy::RemapRelationships(st, bulletCopy, srcPart, dstPart, story);
      st.newPicBullets.push_back(bulletCopy);
      st.picBulletMap.insert(pic, newPic);
    }
  }
  return styles;
}

// Run this once per merge, after the maps are complete. With 1 mapped to 5 and 5 mapped to 6, a
// second run would turn a reference that is already right at 5 into 6.
void RewriteStaged(MergeState& st) {
  auto mapped = [](const QHash<QString, QString>& map, pugi::xml_node n) {
    auto it = map.constFind(Val(n));
    // The test of n matters because a missing element reads as an empty value, which could itself
    // be a key.
    if (n && it != map.constEnd()) SetVal(n, *it);
  };
  for (pugi::xml_node num : st.newNums) mapped(st.abstractNumMap, num.child("w:abstractNumId"));
  for (pugi::xml_node abs : st.newAbstractNums) {
    for (const char* link : {"w:styleLink", "w:numStyleLink"}) mapped(st.styleMap, abs.child(link));
    for (pugi::xml_node lvl : abs.children("w:lvl")) {
      mapped(st.styleMap, lvl.child("w:pStyle"));
      mapped(st.picBulletMap, lvl.child("w:lvlPicBulletId"));
    }
  }
}

// Uses the same test as CollectNumRef, so the references rewritten are the kind that was
// collected. Apply it once to a subtree, since new ids can equal source ids that have a mapping of
// their own.
void RewriteNumRefs(MergeState& st, pugi::xml_node subtree) {
  ForEachElement(subtree, [&](pugi::xml_node n) {
    if (!(Is(n, "w:numId") && Is(n.parent(), "w:numPr"))) return;
    auto it = st.numMap.constFind(Val(n));
    if (it != st.numMap.constEnd()) SetVal(n, *it);
  });
}

void Commit(MergeState& st, pugi::xml_node dst) {
  // Each kind goes after the last of its kind, else before the first of
  // the kinds that follow it. The last of a kind is found once per commit
  // (walking back from the end, where the kinds that follow are few) and
  // then moves with what is added: a list grown by a thousand merges is not
  // walked a thousand times.
  auto lastOf = [&](const char* name) {
    for (pugi::xml_node n = dst.last_child(); n; n = n.previous_sibling())
      if (Is(n, name)) return n;
    return pugi::xml_node();
  };
  auto place = [&](const std::vector<pugi::xml_node>& items, const char* kind,
                   std::initializer_list<const char*> later) {
    if (items.empty()) return;
    pugi::xml_node last = lastOf(kind);
    for (const pugi::xml_node& item : items) {
      if (last) {
        last = dst.insert_copy_after(item, last);
        continue;
      }
      // Reached only by the first item when the target has none of its kind. With only w:num
      // elements present, a first picture bullet finds no w:abstractNum and goes before the first
      // w:num; the next bullet then follows it. If no later kind exists, the item is appended.
      pugi::xml_node before;
      for (const char* l : later)
        if (!before) before = dst.child(l);
      last = before ? dst.insert_copy_before(item, before) : dst.append_copy(item);
    }
  };
  place(st.newPicBullets, "w:numPicBullet", {"w:abstractNum", "w:num", "w:numIdMacAtCleanup"});
  place(st.newAbstractNums, "w:abstractNum", {"w:num", "w:numIdMacAtCleanup"});
  place(st.newNums, "w:num", {"w:numIdMacAtCleanup"});
}

}  // namespace word::ooxml::numbering
