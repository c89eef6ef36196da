/*
 * Finds the highest ids a package already uses and hands out paragraph ids and part names that are
 * still free. Scan walks the main part, then the related stories, then numbering, and folds all of
 * it into one MergeIds. The two New methods record what they give out in that same object, so
 * later calls must go to it, or to a copy made after the earlier calls, to stay distinct.
 */
#include "MergeIds.h"

#include "Package.h"
#include "PartName.h"
#include "Xml.h"
#include "XmlNames.h"
#include "XmlWalk.h"

#include <QRandomGenerator>

#include <iterator>
#include <string_view>
#include <unordered_set>

#include <algorithm>

namespace word::ooxml {

namespace {

using xml::Is;

// Folds one tree into ids and only ever raises a maximum, so parts can be scanned in any order. A
// missing id attribute reads as 0, and negative ids never lower a counter.
void ScanTree(const pugi::xml_node& root, MergeIds& ids) {
  ForEachElement(root, [&](pugi::xml_node n) {
    const char* name = n.name();
    if (Is(n, "w:bookmarkStart")) {
      ids.bookmark = std::max(ids.bookmark, n.attribute("w:id").as_int());
      ids.bookmarkNames.insert(QString::fromUtf8(n.attribute("w:name").value()));
    } else if (Is(n, "w:bookmarkEnd")) {
      ids.bookmark = std::max(ids.bookmark, n.attribute("w:id").as_int());
    } else if (Is(n, "w:commentRangeStart") || Is(n, "w:commentReference")) {
      ids.comment = std::max(ids.comment, n.attribute("w:id").as_int());
    } else if (IsRevisionElement(name)) {
      ids.revision = std::max(ids.revision, n.attribute("w:id").as_int());
    } else if (Is(n, "wp:docPr")) {
      // The drawing id is an unprefixed attribute, unlike the w:id of the branches above.
      ids.docPr = std::max(ids.docPr, n.attribute("id").as_int());
    } else if (Is(n, "w:id") && Is(n.parent(), "w:sdtPr")) {
      ids.sdt = std::max(ids.sdt, n.attribute("w:val").as_int());
    }
    // Tested outside the chain above, because an element of any kind may carry a paragraph id. The
    // value is hexadecimal; one that does not parse gives 0, which NewParaId never hands out.
    if (pugi::xml_attribute p = n.attribute("w14:paraId"))
      ids.paraIds.insert(QString::fromUtf8(p.value()).toUInt(nullptr, 16));
  });
}

}  // namespace

bool IsRevisionElement(const char* name) {
  static const char* const names[] = {"w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:moveFromRangeStart",
                                      "w:moveFromRangeEnd", "w:moveToRangeStart", "w:moveToRangeEnd",
                                      "w:permStart", "w:permEnd", "w:rPrChange", "w:pPrChange", "w:sectPrChange",
                                      "w:tblPrChange", "w:trPrChange", "w:tcPrChange", "w:tblGridChange",
                                      "w:tblPrExChange", "w:numberingChange", "w:cellIns", "w:cellDel",
                                      "w:cellMerge", "w:customXmlInsRangeStart", "w:customXmlInsRangeEnd",
                                      "w:customXmlDelRangeStart", "w:customXmlDelRangeEnd",
                                      "w:customXmlMoveFromRangeStart", "w:customXmlMoveFromRangeEnd",
                                      "w:customXmlMoveToRangeStart", "w:customXmlMoveToRangeEnd"};
  // Asked for every element of every merge: one hash lookup instead of
  // thirty comparisons.
  static const std::unordered_set<std::string_view> set(std::begin(names), std::end(names));
  // The views compare by content, not by pointer, and refer to string literals, so the set can
  // live as long as the program.
  return set.count(std::string_view(name)) > 0;
}

QStringList StoryParts(Package& pkg, const QString& mainPart) {
  static const QString types[] = {rel::Type("header"), rel::Type("footer"), rel::Type("footnotes"),
                                  rel::Type("endnotes"), rel::Type("comments")};
  QStringList out;
  for (const auto& r : pkg.Rels(mainPart).Items()) {
    // A story related twice is listed once, and what passes this test can be opened by the caller.
    if (r.external || r.targetPart.isEmpty() || !pkg.HasPart(r.targetPart)) continue;
    for (const QString& t : types)
      if (r.type == t && !out.contains(r.targetPart)) out << r.targetPart;
  }
  return out;
}

MergeIds MergeIds::Scan(Package& pkg, const QString& mainPart) {
  MergeIds ids;
  ScanTree(pkg.Dom(mainPart).document_element(), ids);
  for (const QString& part : StoryParts(pkg, mainPart)) {
    pugi::xml_node root = pkg.Dom(part).document_element();
    ScanTree(root, ids);
    // Notes and comments carry their own ids on the root's children, which ScanTree does not
    // count. Comment ids therefore come from both the references and the comments themselves, and
    // the larger wins.
    for (pugi::xml_node n : root.children()) {
      if (Is(n, "w:footnote")) ids.footnote = std::max(ids.footnote, n.attribute("w:id").as_int());
      else if (Is(n, "w:endnote")) ids.endnote = std::max(ids.endnote, n.attribute("w:id").as_int());
      else if (Is(n, "w:comment")) ids.comment = std::max(ids.comment, n.attribute("w:id").as_int());
    }
  }
  const QString numbering = pkg.RelatedPart(mainPart, rel::Type("numbering"));
  if (!numbering.isEmpty() && pkg.HasPart(numbering)) {
    pugi::xml_node root = pkg.Dom(numbering).document_element();
    for (pugi::xml_node n : root.children("w:num")) ids.numId = std::max(ids.numId, n.attribute("w:numId").as_int());
    for (pugi::xml_node n : root.children("w:abstractNum"))
      ids.abstractNumId = std::max(ids.abstractNumId, n.attribute("w:abstractNumId").as_int());
  }
  return ids;
}

quint32 MergeIds::NewParaId() {
  for (;;) {
    // The upper bound is exclusive, so ids run from 1 to 0x7FFFFFFE.
    const quint32 id = QRandomGenerator::global()->bounded(1u, 0x7FFFFFFFu);
    if (!paraIds.contains(id)) {
      paraIds.insert(id);
      return id;
    }
  }
}

QString MergeIds::NewPartName(const Package& pkg, const QString& folderBase, const QString& ext,
                              const QSet<QString>& reserved) {
  const QString key = partname::Key(folderBase) + QLatin1Char('|') + ext;
  int n = partNumbers.value(key, 0);
  QString name;
  // With image1.png and image2.png present and no number remembered, 1 and 2 are refused and
  // image3.png is returned; the next call starts at 4. A gap below the remembered number is not
  // filled later.
  do {
    name = folderBase + QString::number(++n) + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
  } while (pkg.HasPart(name) || reserved.contains(partname::Key(name)));
  // The name is not added to reserved here; this counter alone keeps two calls in a row apart.
  partNumbers.insert(key, n);
  return name;
}

}  // namespace word::ooxml
