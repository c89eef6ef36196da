/*
 * Moves content from one document into another without id or bookmark-name clashes, working on the
 * pugixml elements in place. MergeState carries what the steps share: counters for the ids in use,
 * a map from old to new id per kind, and the bookmark names to rename or drop. PlanBookmarks has
 * to run before RemapIds, which only applies the names it chose. RemapIds is meant for one pass
 * per subtree, because a second pass would take the new ids for old ones.
 */
#include "ContentRemap.h"

#include "Xml.h"

#include <QRegularExpression>

#include <string_view>
#include <unordered_set>

namespace word::ooxml::remap {

namespace {

using xml::Is;

// Returns the same new id whenever the same old one comes back, which keeps range starts, ends and
// references matched. The counter holds the last id given out: at 7, old id 3 gets 8, and a later
// 3 gets 8 again without moving the counter.
int MapId(QHash<int, int>& map, int old, int& counter) {
  auto it = map.constFind(old);
  if (it != map.constEnd()) return *it;
  const int id = ++counter;
  map.insert(old, id);
  return id;
}

// On a missing attribute pugixml's set_value does nothing, so none is added.
void SetInt(pugi::xml_attribute a, int v) { a.set_value(v); }

// Whether RemapIds renumbers or renames something on the element itself:
// one hash lookup lets the common elements pass.
bool CarriesIds(const char* name) {
  // A new branch in RemapIds needs its element name here too, or the lookup skips it. The views
  // stay valid because they point at string literals.
  static const std::unordered_set<std::string_view> names = {
      "w:bookmarkStart", "w:bookmarkEnd", "w:footnoteReference", "w:endnoteReference", "w:commentRangeStart",
      "w:commentRangeEnd", "w:commentReference", "w:id", "wp:docPr", "w:instrText", "w:fldSimple", "w:hyperlink"};
  return names.count(std::string_view(name)) > 0 || IsRevisionElement(name);
}

}  // namespace

void CollectBookmarkName(const pugi::xml_node& n, QSet<QString>& names) {
  if (Is(n, "w:bookmarkStart")) names.insert(QString::fromUtf8(n.attribute("w:name").value()));
}

void PlanBookmarks(MergeState& st, const QSet<QString>& incoming) {
  for (const QString& name : incoming) {
    if (!st.ids.bookmarkNames.contains(name)) continue;
    if (name == QLatin1String("_GoBack")) {
      st.droppedBookmarkNames.insert(name);
      continue;
    }
    QString renamed;
    // Candidates are checked against the incoming names as well: when "Total" clashes and
    // "Total_2" is also incoming, "Total" becomes "Total_3".
    for (int n = 2;; ++n) {
      renamed = name + QStringLiteral("_%1").arg(n);
      if (!st.ids.bookmarkNames.contains(renamed) && !incoming.contains(renamed)) break;
    }
    st.bookmarkRename.insert(name, renamed);
    // Reserved at once, so a later call with other content finds the name taken.
    st.ids.bookmarkNames.insert(renamed);
  }
  for (const QString& name : incoming)
    if (!st.bookmarkRename.contains(name) && !st.droppedBookmarkNames.contains(name)) st.ids.bookmarkNames.insert(name);
}

// Sets make the start, end and reference of one comment count once.
void CollectReferences(const pugi::xml_node& subtree, QSet<int>& footnotes, QSet<int>& endnotes, QSet<int>& comments) {
  ForEachElement(subtree, [&](pugi::xml_node n) {
    if (Is(n, "w:footnoteReference")) footnotes.insert(n.attribute("w:id").as_int());
    else if (Is(n, "w:endnoteReference")) endnotes.insert(n.attribute("w:id").as_int());
    else if (Is(n, "w:commentRangeStart") || Is(n, "w:commentRangeEnd") || Is(n, "w:commentReference"))
      comments.insert(n.attribute("w:id").as_int());
  });
}

// Only the bookmark name, group 3, is replaced; keyword, quote and switches stay as written. With
// Total renamed to Total_2, "PAGEREF Total \h" copies the 8 characters before the name, adds
// Total_2 and resumes at 13 with " \h".
QString RenameInInstruction(const QString& instr, const QHash<QString, QString>& rename) {
  if (rename.isEmpty()) return instr;
  // For HYPERLINK the pattern passes over the address and other switches and takes only the name
  // after \l.
  static const QRegularExpression re(
      QStringLiteral("(\\b(?:REF|PAGEREF|NOTEREF)\\s+|\\bHYPERLINK\\b[^\\\\]*(?:\\\\[^l][^\\\\]*)*\\\\l\\s+)(\"?)([^\\s\"\\\\]+)"),
      QRegularExpression::CaseInsensitiveOption);
  QString out;
  qsizetype last = 0;
  for (auto it = re.globalMatch(instr); it.hasNext();) {
    const auto m = it.next();
    auto found = rename.constFind(m.captured(3));
    if (found == rename.constEnd()) continue;
    out += instr.mid(last, m.capturedStart(3) - last) + *found;
    last = m.capturedEnd(3);
  }
  // A name always follows a keyword, so its end is above 0 and last == 0 means nothing was
  // replaced.
  return last == 0 ? instr : out + instr.mid(last);
}

QStringList DropUnpairedBookmarks(pugi::xml_node subtree) {
  // Halves are matched by w:id, since an end carries no name. Removal waits until the walk is
  // over.
  QHash<int, pugi::xml_node> starts, ends;
  ForEachElement(subtree, [&](pugi::xml_node n) {
    if (Is(n, "w:bookmarkStart")) starts.insert(n.attribute("w:id").as_int(), n);
    else if (Is(n, "w:bookmarkEnd")) ends.insert(n.attribute("w:id").as_int(), n);
  });
  QStringList names;
  for (auto it = starts.constBegin(); it != starts.constEnd(); ++it)
    if (!ends.contains(it.key())) {
      names << QString::fromUtf8(it.value().attribute("w:name").value());
      it.value().parent().remove_child(it.value());
    }
  for (auto it = ends.constBegin(); it != ends.constEnd(); ++it)
    if (!starts.contains(it.key())) it.value().parent().remove_child(it.value());
  return names;
}

void RemapIds(MergeState& st, pugi::xml_node subtree) {
  std::vector<pugi::xml_node> drop;
  // Ids of dropped starts. An end is recognized only through this set, so its start must come
  // earlier in the same subtree.
  QSet<int> droppedIds;
  auto renameAttr = [&](pugi::xml_attribute a) {
    if (!a) return;
    auto it = st.bookmarkRename.constFind(QString::fromUtf8(a.value()));
    if (it != st.bookmarkRename.constEnd()) a.set_value(it->toUtf8().constData());
  };
  ForEachElement(subtree, [&](pugi::xml_node n) {
    const char* name = n.name();
    if (!CarriesIds(name)) {
      // most elements: only the paragraph id below
    } else if (Is(n, "w:bookmarkStart")) {
      const QString bm = QString::fromUtf8(n.attribute("w:name").value());
      if (st.droppedBookmarkNames.contains(bm)) {
        droppedIds.insert(n.attribute("w:id").as_int());
        drop.push_back(n);
        return;
      }
      renameAttr(n.attribute("w:name"));
      SetInt(n.attribute("w:id"), MapId(st.bookmarkIdMap, n.attribute("w:id").as_int(), st.ids.bookmark));
    } else if (Is(n, "w:bookmarkEnd")) {
      const int old = n.attribute("w:id").as_int();
      if (droppedIds.contains(old)) drop.push_back(n);
      else SetInt(n.attribute("w:id"), MapId(st.bookmarkIdMap, old, st.ids.bookmark));
    } else if (Is(n, "w:footnoteReference")) {
      SetInt(n.attribute("w:id"), MapId(st.footnoteMap, n.attribute("w:id").as_int(), st.ids.footnote));
    } else if (Is(n, "w:endnoteReference")) {
      SetInt(n.attribute("w:id"), MapId(st.endnoteMap, n.attribute("w:id").as_int(), st.ids.endnote));
    } else if (Is(n, "w:commentRangeStart") || Is(n, "w:commentRangeEnd") || Is(n, "w:commentReference")) {
      SetInt(n.attribute("w:id"), MapId(st.commentMap, n.attribute("w:id").as_int(), st.ids.comment));
    } else if (IsRevisionElement(name)) {
      // Tested first, so that a revision element without an id uses up no number.
      if (pugi::xml_attribute a = n.attribute("w:id")) SetInt(a, MapId(st.revisionMap, a.as_int(), st.ids.revision));
    } else if (Is(n, "w:id") && Is(n.parent(), "w:sdtPr")) {
      // w:id is a content control's id only inside w:sdtPr, and its value sits in w:val.
      SetInt(n.attribute("w:val"), MapId(st.sdtMap, n.attribute("w:val").as_int(), st.ids.sdt));
    } else if (Is(n, "wp:docPr")) {
      // Takes a fresh number each time and keeps no map from the old one.
      SetInt(n.attribute("id"), ++st.ids.docPr);
    } else if (Is(n, "w:instrText")) {
      const QString instr = QString::fromUtf8(n.text().get());
      const QString renamed = RenameInInstruction(instr, st.bookmarkRename);
      if (renamed != instr) n.text().set(renamed.toUtf8().constData());
    } else if (Is(n, "w:fldSimple")) {
      const QString instr = QString::fromUtf8(n.attribute("w:instr").value());
      const QString renamed = RenameInInstruction(instr, st.bookmarkRename);
      if (renamed != instr) n.attribute("w:instr").set_value(renamed.toUtf8().constData());
    } else if (Is(n, "w:hyperlink")) {
      renameAttr(n.attribute("w:anchor"));
    }
    if (pugi::xml_attribute p = n.attribute("w14:paraId")) {
      const QString old = QString::fromUtf8(p.value());
      const quint32 v = old.toUInt(nullptr, 16);
      // A paragraph id is kept if it is free and below 0x80000000. Otherwise it gets a new one of
      // eight upper-case hex digits, 0x1A2B becoming "00001A2B", and paraIdMap records the change
      // under the old id in upper case.
      if (st.ids.paraIds.contains(v) || v >= 0x80000000u) {
        const QString fresh = QStringLiteral("%1").arg(st.ids.NewParaId(), 8, 16, QLatin1Char('0')).toUpper();
        st.paraIdMap.insert(old.toUpper(), fresh);
        p.set_value(fresh.toUtf8().constData());
      } else {
        // Taken from now on, so a second paragraph with this id in the content gets a new one.
        st.ids.paraIds.insert(v);
      }
    }
  });
  // Removed only now, because taking out the current node would break the walk.
  for (pugi::xml_node n : drop) n.parent().remove_child(n);
}

}  // namespace word::ooxml::remap
