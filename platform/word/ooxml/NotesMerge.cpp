/*
 * Merges notes and comments in two phases that share a MergeState. Stage copies the wanted
 * elements into a scratch holder, numbers them from the shared counters and records old and new
 * ids in the maps; StageCommentExtras then uses the staged comments to pick the matching reply and
 * author entries. Commit and CommitCommentExtras append the staged nodes to the target. Missing
 * notes and unreadable target parts raise their errors while staging, ahead of the commit phase. A
 * null holder in Staged means that the kind has nothing to merge, and the later steps skip it.
 */
#include "NotesMerge.h"

#include "Package.h"
#include "PartCopy.h"
#include "PartName.h"
#include "SchemaOrder.h"
#include "WordError.h"
#include "XmlNames.h"

#include <cstring>

namespace word::ooxml::notes {

namespace {

// Common start of the relationship types for the newer comment parts, which do not come from
// rel::Type.
const char* kMs = "http://schemas.microsoft.com/office/";

QString RelType(Kind k) {
  return rel::Type(k == Kind::Footnotes ? "footnotes" : k == Kind::Endnotes ? "endnotes" : "comments");
}
const char* Element(Kind k) { return k == Kind::Footnotes ? "w:footnote" : k == Kind::Endnotes ? "w:endnote" : "w:comment"; }
const char* RootName(Kind k) { return k == Kind::Footnotes ? "w:footnotes" : k == Kind::Endnotes ? "w:endnotes" : "w:comments"; }
const char* BaseName(Kind k) { return k == Kind::Footnotes ? "footnotes" : k == Kind::Endnotes ? "endnotes" : "comments"; }

// Returns a reference, so that ids Stage inserts stay in the merge state for the rest of the
// merge.
QHash<int, int>& Map(MergeState& st, Kind k) {
  return k == Kind::Footnotes ? st.footnoteMap : k == Kind::Endnotes ? st.endnoteMap : st.commentMap;
}
// Holds the highest id given out so far, so callers increment it before use.
int& Counter(MergeState& st, Kind k) {
  return k == Kind::Footnotes ? st.ids.footnote : k == Kind::Endnotes ? st.ids.endnote : st.ids.comment;
}

// Gives the separator id -1 and the continuation separator id 0. CommitCommentExtras writes the
// same two ids into the settings, so the two places must be changed together.
void AddSeparators(pugi::xml_node root, const char* element) {
  const std::pair<const char*, const char*> seps[] = {{"separator", "w:separator"},
                                                      {"continuationSeparator", "w:continuationSeparator"}};
  int id = -1;
  for (const auto& [type, mark] : seps) {
    pugi::xml_node n = root.append_child(element);
    n.append_attribute("w:type") = type;
    n.append_attribute("w:id") = id++;
    pugi::xml_node p = n.append_child("w:p");
    pugi::xml_node sp = p.append_child("w:pPr").append_child("w:spacing");
    sp.append_attribute("w:after") = "0";
    sp.append_attribute("w:line") = "240";
    sp.append_attribute("w:lineRule") = "auto";
    p.append_child("w:r").append_child(mark);
  }
}

// Paragraph ids are hexadecimal text, and upper case makes "1a2b" and "1A2B" compare equal. Keys
// are looked up in paraIdMap in this form too.
QString Hex(const char* v) { return QString::fromUtf8(v).toUpper(); }

}  // namespace

// Puts a copy of each requested note into scratch under its new id. The copies stay there until
// Commit, so their content can still be changed in between.
Staged Stage(MergeState& st, Kind kind, const QSet<int>& ids) {
  Staged s{kind, {}, {}, {}, {}, {}};
  // The holder is still null here, which is what Commit and StageCommentExtras test.
  if (ids.isEmpty()) return s;
  s.srcPart = st.src.RelatedPart(st.srcMain, RelType(kind));
  if (s.srcPart.isEmpty() || !st.src.HasPart(s.srcPart))
    throw WordError(WordError::Damaged, QStringLiteral("%1: the content refers to %2, but the file has none")
                                            .arg(st.fileName, QLatin1String(BaseName(kind))));
  s.srcRoot = st.src.Dom(s.srcPart).document_element();
  s.holder = st.Holder(BaseName(kind));
  QList<int> sorted(ids.begin(), ids.end());
  // A QSet has no defined order, so without the sort the order of the copies and their new ids
  // could vary between runs.
  std::sort(sorted.begin(), sorted.end());  // notes keep their order
  for (int id : sorted) {
    const pugi::xml_node note = s.srcRoot.find_child_by_attribute(Element(kind), "w:id", QByteArray::number(id).constData());
    // The text skips the two characters "w:", so the message says "footnote" and not "w:footnote".
    if (!note)
      throw WordError(WordError::Damaged, QStringLiteral("%1: the content refers to %2 %3, which the file lacks")
                                              .arg(st.fileName, QLatin1String(Element(kind) + 2))
                                              .arg(id));
    pugi::xml_node copy = s.holder.append_copy(note);
    QHash<int, int>& map = Map(st, kind);
    // An id mapped earlier keeps its number, so references to it stay valid. With the counter at 7
    // and the ids 5 and 2, note 2 becomes 8 and note 5 becomes 9.
    if (!map.contains(id)) map.insert(id, ++Counter(st, kind));
    copy.attribute("w:id").set_value(map.value(id));
  }
  s.dstPart = st.dst.RelatedPart(st.dstMain, RelType(kind));
  // A relationship can name a part that the package does not hold, so both are tested. In either
  // case a new part is staged and its name is stored in dstPart.
  if (s.dstPart.isEmpty() || !st.dst.HasPart(s.dstPart)) {
    s.newDom = partcopy::NewTargetPart(st, QLatin1String(BaseName(kind)), &s.dstPart, RelType(kind), ct::Wml((std::string(BaseName(kind)) + "+xml").c_str()),
                            RootName(kind), {{"xmlns:w", ns::w}, {"xmlns:r", ns::r}});
    // Comments have no separators. For notes, the element name is remembered so that
    // CommitCommentExtras can add the separator references to the settings.
    if (kind != Kind::Comments) {
      AddSeparators(s.newDom->document_element(), Element(kind));
      st.settingsNotePr.insert(kind == Kind::Footnotes ? QStringLiteral("w:footnotePr") : QStringLiteral("w:endnotePr"));
    }
  } else {
    st.dst.Dom(s.dstPart);  // a target part that cannot be read fails here, before any change
  }
  return s;
}

// Returns a null node for a kind that was staged with no ids, because dstPart is then empty.
pugi::xml_node TargetRoot(MergeState& st, const Staged& s) {
  if (s.newDom) return s.newDom->document_element();
  return s.dstPart.isEmpty() ? pugi::xml_node() : st.dst.Dom(s.dstPart).document_element();
}

void StageCommentExtras(MergeState& st, const Staged& comments) {
  if (!comments.holder) return;
  // Set for any staged comments, even if the source has neither an extended part nor a people
  // part.
  st.removeCommentIds = true;
  const QString ms = QLatin1String(kMs);
  const QString exType = ms + QStringLiteral("2011/relationships/commentsExtended");
  const QString peopleType = ms + QStringLiteral("2011/relationships/people");
  const QString srcEx = st.src.RelatedPart(st.srcMain, exType);
  const QString srcPeople = st.src.RelatedPart(st.srcMain, peopleType);
  pugi::xml_node holder = st.Holder("commentExtras");
  if (!srcEx.isEmpty() && st.src.HasPart(srcEx)) {
    const pugi::xml_node root = st.src.Dom(srcEx).document_element();
    for (pugi::xml_node c : comments.holder.children("w:comment")) {
      // An extended entry refers to a comment by the id of its last paragraph, so the loop runs
      // through to the last w:p. A comment whose last paragraph has no id is skipped, which also
      // keeps an empty id from matching entries without one.
      pugi::xml_node lastP;
      for (pugi::xml_node p = c.child("w:p"); p; p = p.next_sibling("w:p")) lastP = p;
      const QString paraId = Hex(lastP.attribute("w14:paraId").value());
      if (paraId.isEmpty()) continue;
      // Compares with the ids as the source part holds them. The staged entries keep those ids
      // until CommitCommentExtras translates them through paraIdMap.
      for (pugi::xml_node ex : root.children("w15:commentEx"))
        if (Hex(ex.attribute("w15:paraId").value()) == paraId) st.newCommentEx.push_back(holder.append_copy(ex));
    }
    if (!st.newCommentEx.empty()) {
      st.commentsExPart = st.dst.RelatedPart(st.dstMain, exType);
      if (st.commentsExPart.isEmpty() || !st.dst.HasPart(st.commentsExPart)) {
        partcopy::NewTargetPart(st, QStringLiteral("commentsExtended"), &st.commentsExPart, exType, ct::Wml("commentsExtended+xml"), "w15:commentsEx",
                     {{"xmlns:w15", ns::w15}, {"xmlns:mc", ns::mc}, {"mc:Ignorable", "w15"}});
      } else {
        // Reads the part only so that a damaged one fails during staging.
        st.dst.Dom(st.commentsExPart);
      }
    }
  }
  if (!srcPeople.isEmpty() && st.src.HasPart(srcPeople)) {
    const pugi::xml_node root = st.src.Dom(srcPeople).document_element();
    QString dstPeople = st.dst.RelatedPart(st.dstMain, peopleType);
    // Starts with the authors the target already lists and grows with each one staged, so an
    // author of several comments is added once and an existing entry is not replaced.
    QSet<QString> have;
    if (!dstPeople.isEmpty() && st.dst.HasPart(dstPeople))
      for (pugi::xml_node p : st.dst.Dom(dstPeople).document_element().children("w15:person"))
        have.insert(QString::fromUtf8(p.attribute("w15:author").value()));
    for (pugi::xml_node c : comments.holder.children("w:comment")) {
      const QString author = QString::fromUtf8(c.attribute("w:author").value());
      if (have.contains(author)) continue;
      for (pugi::xml_node p : root.children("w15:person"))
        if (QString::fromUtf8(p.attribute("w15:author").value()) == author) {
          st.newPeople.push_back(holder.append_copy(p));
          have.insert(author);
          break;
        }
    }
    if (!st.newPeople.empty()) {
      if (dstPeople.isEmpty() || !st.dst.HasPart(dstPeople)) {
        partcopy::NewTargetPart(st, QStringLiteral("people"), &dstPeople, peopleType, ct::Wml("people+xml"), "w15:people",
                     {{"xmlns:w15", ns::w15}, {"xmlns:mc", ns::mc}, {"mc:Ignorable", "w15"}});
      }
      st.peoplePart = dstPeople;
    }
  }
}

// Appends after the target's existing notes. A new part needs no dirty mark, since its content
// lives in newDom and not in a part loaded from the target.
void Commit(MergeState& st, const Staged& s) {
  if (!s.holder) return;
  pugi::xml_node root = TargetRoot(st, s);
  for (pugi::xml_node n : s.holder.children()) root.append_copy(n);
  if (!s.newDom) st.dst.MarkDirty(s.dstPart);
}

namespace {
// A part created during this merge is found among the staged parts by name. Otherwise the existing
// target part is marked as changed and its root returned.
pugi::xml_node StagedRoot(MergeState& st, const QString& part) {
  for (const StagedPart& p : st.parts)
    if (p.name == part && p.dom) return p.dom->document_element();
  st.dst.MarkDirty(part);
  return st.dst.Dom(part).document_element();
}
}  // namespace

// Has to follow staging, which fills the lists, part names and flags used here. Each block tests
// its own list or flag, so a merge of notes without comments still gets its settings entries.
void CommitCommentExtras(MergeState& st) {
  if (!st.newCommentEx.empty()) {
    pugi::xml_node root = StagedRoot(st, st.commentsExPart);
    for (pugi::xml_node ex : st.newCommentEx) {
      pugi::xml_node copy = root.append_copy(ex);
      // A reply names its parent in the second attribute, so both go through the same map to keep
      // the thread together. An id that is not in the map stays unchanged.
      for (const char* a : {"w15:paraId", "w15:paraIdParent"}) {
        pugi::xml_attribute attr = copy.attribute(a);
        auto it = st.paraIdMap.constFind(Hex(attr.value()));
        if (attr && it != st.paraIdMap.constEnd()) attr.set_value(it->toUtf8().constData());
      }
    }
    if (st.dst.HasPart(st.commentsExPart)) st.dst.MarkDirty(st.commentsExPart);
  }
  if (!st.newPeople.empty()) {
    pugi::xml_node root = StagedRoot(st, st.peoplePart);
    for (pugi::xml_node p : st.newPeople) root.append_copy(p);
  }
  if (st.removeCommentIds) {
    const QString ms = QLatin1String(kMs);
    for (const QString& type : {ms + QStringLiteral("2016/09/relationships/commentsIds"),
                                ms + QStringLiteral("2018/08/relationships/commentsExtensible")}) {
      Relationships& rels = st.dst.Rels(st.dstMain);
      // Removing the relationship is what ends the loop, as the next search then finds another one
      // or null.
      while (const Relationship* r = rels.FirstOfType(type)) {
        // Copied first, because r points at the relationship that is about to be removed and its
        // strings are still needed.
        const QString id = r->id, part = r->targetPart;
        if (!part.isEmpty()) st.dst.RemovePart(part);
        rels.Remove(id);
      }
    }
  }
  if (!st.settingsNotePr.isEmpty()) {
    const QString settings = st.dst.RelatedPart(st.dstMain, rel::Type("settings"));
    if (settings.isEmpty() || !st.dst.HasPart(settings)) return;
    pugi::xml_node root = st.dst.Dom(settings).document_element();
    for (const QString& name : st.settingsNotePr) {
      const QByteArray n = name.toUtf8();
      // Settings that already have this element are kept whole, including any options stored in
      // it.
      if (root.child(n.constData())) continue;
      pugi::xml_node pr = SchemaOrder::Settings().Insert(root, n.constData());
      const char* child = name == QLatin1String("w:footnotePr") ? "w:footnote" : "w:endnote";
      // These ids refer to the two notes AddSeparators creates: -1 for the separator and 0 for the
      // continuation separator.
      pr.append_child(child).append_attribute("w:id") = -1;
      pr.append_child(child).append_attribute("w:id") = 0;
    }
    st.dst.MarkDirty(settings);
  }
}

}  // namespace word::ooxml::notes
