/*
 * Finds what a package holds without a reference to it and removes what was not yet unreferenced
 * when the baseline was taken. ScanDocument gathers references from the main document and its
 * story parts first, then lists as orphans the notes, comments, lists, content relationships and
 * parts that lack one. TakeBaseline keeps the names of a first scan; Run scans again in rounds and
 * deletes orphans the baseline lacks. Items are compared by strings such as "num:7", so a baseline
 * outlives the nodes it was taken from.
 */
#include "SaveCleanup.h"

#include "MergeIds.h"
#include "Package.h"
#include "PartName.h"
#include "WordError.h"
#include "Xml.h"
#include "XmlNames.h"
#include "XmlWalk.h"

#include <QHash>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace word::ooxml {

namespace {

using xml::Is;

// Relationship types whose targets only content refers to (by id).
bool IsContentRelType(const QString& type) {
  // The last path segment decides: ".../relationships/image" gives "image" whatever namespace
  // precedes it. Without a slash lastIndexOf returns -1 and the type is taken whole.
  const QString last = type.mid(type.lastIndexOf(QLatin1Char('/')) + 1);
  static const QSet<QString> kinds = {
      QStringLiteral("image"),   QStringLiteral("hyperlink"), QStringLiteral("header"), QStringLiteral("footer"),
      QStringLiteral("oleObject"), QStringLiteral("package"), QStringLiteral("chart"),  QStringLiteral("video"),
      QStringLiteral("audio"),   QStringLiteral("media"),     QStringLiteral("aFChunk"), QStringLiteral("subDocument")};
  return kinds.contains(last) || last.startsWith(QLatin1String("diagram"));
}

QString CommentsExType() {
  return QStringLiteral("http://schemas.microsoft.com/office/2011/relationships/commentsExtended");
}

// The document's current unreferenced items, with what removing each takes.
struct Scan {
  QSet<QString> orphans;
  QHash<QString, pugi::xml_node> nodes;  // note, comment, num, abstractNum elements by item
  QHash<QString, QString> partOf;        // item -> the part holding it

  // Of two orphans with the same kind and id, the later replaces the earlier in nodes; the earlier
  // turns up again in Run's next round.
  void Add(const QString& item, const QString& part, pugi::xml_node node = {}) {
    orphans.insert(item);
    partOf.insert(item, part);
    if (node) nodes.insert(item, node);
  }
};

Scan ScanDocument(Package& pkg, const QString& main) {
  Scan scan;
  QStringList stories{main};
  stories += StoryParts(pkg, main);
  QSet<QString> footnoteRefs, endnoteRefs, commentRefs, numRefs;
  for (const QString& part : stories) {
    pugi::xml_node root = pkg.Dom(part).document_element();
    // The ids of the part's content relationships not yet seen as the value
    // of some attribute (a document that has none skips the attributes).
    std::set<std::string, std::less<>> unseen;
    // An id counts as used when it is the whole value of an attribute, whatever that attribute is
    // called. A chance match therefore keeps a relationship rather than dropping one in use.
    for (const Relationship& r : pkg.Rels(part).Items())
      if (IsContentRelType(r.type)) unseen.insert(r.id.toStdString());
    ForEachElement(root, [&](pugi::xml_node n) {
      if (!unseen.empty())
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
          if (auto it = unseen.find(std::string_view(a.value())); it != unseen.end()) unseen.erase(it);
      // Only w:footnoteReference, w:endnoteReference, w:comment... and
      // w:numId count below: the third letter lets the rest pass at once.
      const char* name = n.name();
      // strchr also finds the terminating null of its string, so a name ending after "w:" would
      // pass without the separate test of name[2].
      if (name[0] != 'w' || name[1] != ':' || !std::strchr("fecn", name[2]) || !name[2]) return;
      auto id = [&] { return QString::fromUtf8(n.attribute("w:id").value()); };
      if (Is(n, "w:footnoteReference")) footnoteRefs.insert(id());
      else if (Is(n, "w:endnoteReference")) endnoteRefs.insert(id());
      else if (Is(n, "w:commentRangeStart") || Is(n, "w:commentRangeEnd") || Is(n, "w:commentReference")) commentRefs.insert(id());
      else if (Is(n, "w:numId") && Is(n.parent(), "w:numPr")) numRefs.insert(QString::fromUtf8(n.attribute("w:val").value()));
    });
    // Decided once the whole part is walked. The part name goes into the item because ids such as
    // rId9 repeat from part to part; Run cuts the id out again after the '#'.
    for (const Relationship& r : pkg.Rels(part).Items())
      if (IsContentRelType(r.type) && unseen.count(r.id.toStdString()))
        scan.Add(QStringLiteral("rel:%1#%2").arg(part, r.id), part);
  }
  // A second pass, because a note and its reference sit in different parts: the reference sets
  // must be complete before an element can be called unused.
  for (const QString& part : stories) {
    pugi::xml_node root = pkg.Dom(part).document_element();
    for (pugi::xml_node n : root.children()) {
      const QString id = QString::fromUtf8(n.attribute("w:id").value());
      const QString type = QString::fromUtf8(n.attribute("w:type").value());
      // Separator notes carry another w:type and have no reference in the text, so they must not
      // be taken for orphans.
      const bool normal = type.isEmpty() || type == QLatin1String("normal");
      if (Is(n, "w:footnote") && normal && !footnoteRefs.contains(id)) scan.Add(QStringLiteral("footnote:") + id, part, n);
      else if (Is(n, "w:endnote") && normal && !endnoteRefs.contains(id)) scan.Add(QStringLiteral("endnote:") + id, part, n);
      else if (Is(n, "w:comment") && !commentRefs.contains(id)) scan.Add(QStringLiteral("comment:") + id, part, n);
    }
  }
  // Lists the styles use count as used; without a list part there is
  // nothing to look for (nor a reason to read the styles).
  const QString numbering = pkg.RelatedPart(main, rel::Type("numbering"));
  if (!numbering.isEmpty() && pkg.HasPart(numbering)) {
    const QString styles = pkg.RelatedPart(main, rel::Type("styles"));
    if (!styles.isEmpty() && pkg.HasPart(styles))
      ForEachElement(pkg.Dom(styles).document_element(), [&](pugi::xml_node n) {
        if (n.name()[0] == 'w' && Is(n, "w:numId") && Is(n.parent(), "w:numPr"))
          numRefs.insert(QString::fromUtf8(n.attribute("w:val").value()));
      });
    pugi::xml_node root = pkg.Dom(numbering).document_element();
    QSet<QString> absUsed;
    for (pugi::xml_node n : root.children("w:num")) {
      const QString id = QString::fromUtf8(n.attribute("w:numId").value());
      // An unused w:num does not keep its w:abstractNum: if nothing uses num 7 and it alone points
      // to abstractNum 3, both become orphans in the same scan.
      if (numRefs.contains(id)) absUsed.insert(QString::fromUtf8(n.child("w:abstractNumId").attribute("w:val").value()));
      else scan.Add(QStringLiteral("num:") + id, numbering, n);
    }
    for (pugi::xml_node n : root.children("w:abstractNum")) {
      const QString id = QString::fromUtf8(n.attribute("w:abstractNumId").value());
      // An abstractNum with w:styleLink is the definition behind a numbering style, which others
      // reach through the style and not through a w:num, so it stays.
      if (!absUsed.contains(id) && !n.child("w:styleLink")) scan.Add(QStringLiteral("abstractNum:") + id, numbering, n);
    }
  }
  QSet<QString> targeted;
  // "/" stands for the package's own relationships, without which the main document would look
  // untargeted.
  QStringList sources{QStringLiteral("/")};
  sources += pkg.PartNames();
  for (const QString& source : sources)
    for (const Relationship& r : pkg.Rels(source).Items())
      if (!r.external) targeted.insert(partname::Key(r.targetPart));
  for (const QString& part : pkg.PartNames())
    if (!targeted.contains(partname::Key(part))) scan.Add(QStringLiteral("part:") + part, part);
  return scan;
}

// The w15:commentEx entry of a comment goes with it.
void RemoveCommentExtra(Package& pkg, const QString& main, const pugi::xml_node& comment) {
  // The entry is found by the w14:paraId of the comment's last paragraph. A comment without one
  // returns early, since an empty id would match entries that lack the attribute.
  pugi::xml_node lastP;
  for (pugi::xml_node p = comment.child("w:p"); p; p = p.next_sibling("w:p")) lastP = p;
  const QString paraId = QString::fromUtf8(lastP.attribute("w14:paraId").value()).toUpper();
  const QString ex = pkg.RelatedPart(main, CommentsExType());
  if (paraId.isEmpty() || ex.isEmpty() || !pkg.HasPart(ex)) return;
  pugi::xml_node root = pkg.Dom(ex).document_element();
  for (pugi::xml_node n = root.first_child(); n;) {
    // Fetched first, as remove_child destroys n.
    pugi::xml_node next = n.next_sibling();
    if (QString::fromUtf8(n.attribute("w15:paraId").value()).toUpper() == paraId) {
      root.remove_child(n);
      pkg.MarkDirty(ex);
    }
    n = next;
  }
}

}  // namespace

namespace cleanup {

std::shared_ptr<CleanupBaseline> TakeBaseline(Package& pkg, const QString& mainPart) {
  auto b = std::make_shared<CleanupBaseline>();
  try {
    b->items = ScanDocument(pkg, mainPart).orphans;
  } catch (const WordError&) {
    b->valid = false;  // a part that cannot be read: the clean-up keeps out
  }
  return b;
}

bool Run(Package& pkg, const QString& mainPart, const CleanupBaseline& baseline) {
  if (!baseline.valid) return false;
  bool any = false;
  // Removing a header frees its images, removing a note its references:
  // repeat until nothing more goes.
  for (int round = 0; round < 8; ++round) {
    // Scanned anew, since removals leave old node handles dangling. An unused header loses its
    // relationship in one round, its part in the next, and its images, no longer targeted, in a
    // third.
    Scan scan;
    try {
      scan = ScanDocument(pkg, mainPart);
    } catch (const WordError&) {
      // Earlier rounds may have changed the package already, so the caller still has to be told.
      return any;
    }
    bool removed = false;
    for (const QString& item : scan.orphans) {
      if (baseline.items.contains(item)) continue;
      const QString part = scan.partOf.value(item);
      if (item.startsWith(QLatin1String("part:"))) {
        pkg.RemovePart(part);
      } else if (item.startsWith(QLatin1String("rel:"))) {
        pkg.Rels(part).Remove(item.mid(item.indexOf(QLatin1Char('#')) + 1));
      } else {
        pugi::xml_node n = scan.nodes.value(item);
        if (!n) continue;
        // Done before the comment itself goes, because its paragraphs supply the id to look up.
        if (item.startsWith(QLatin1String("comment:"))) RemoveCommentExtra(pkg, mainPart, n);
        n.parent().remove_child(n);
        pkg.MarkDirty(part);
      }
      removed = true;
    }
    if (!removed) break;
    any = true;
  }
  return any;
}

}  // namespace cleanup
}  // namespace word::ooxml
