/*
 * Brings the style and list definitions that merged content uses from the source package to the
 * target. Read finds the roots, Map chooses and stages what is needed, and Commit puts it into the
 * target, in that order and on the same Roots. Staged nodes wait in the MergeState lists, and
 * Commit acts only on lists that are not empty.
 */
#include "Definitions.h"

#include "NumberingMerge.h"
#include "Package.h"
#include "StyleMerge.h"
#include "XmlNames.h"

namespace word::ooxml::definitions {

namespace {

// Gives a null node when the relationship is missing or names a part the package does not hold;
// callers test the root for this.
pugi::xml_node RootOf(Package& pkg, const QString& main, const char* type, QString* part) {
  *part = pkg.RelatedPart(main, rel::Type(type));
  if (part->isEmpty() || !pkg.HasPart(*part)) return {};
  return pkg.Dom(*part).document_element();
}

// The source's definitions are only read: the same stored part parsed for
// an earlier merge serves.
pugi::xml_node SourceRootOf(MergeState& st, const char* type, QString* part) {
  *part = st.src.RelatedPart(st.srcMain, rel::Type(type));
  if (part->isEmpty() || !st.src.HasPart(*part)) return {};
  return sourcecache::Root(st.src, *part, st.sharedParts);
}

// A target part of a kind the merge needs: the existing one, or a new one.
void Ensure(MergeState& st, pugi::xml_node& root, QString& part, const char* base, const char* rootName) {
  // An existing root is left alone, so calling this in each round is harmless. For "styles" the
  // base yields both the relationship type and the content type ending "styles+xml".
  if (root) return;
  auto dom = partcopy::NewTargetPart(st, QLatin1String(base), &part, rel::Type(base),
                                     ct::Wml((std::string(base) + "+xml").c_str()), rootName,
                                     {{"xmlns:w", ns::w}, {"xmlns:r", ns::r}});
  root = dom->document_element();
}

}  // namespace

Roots Read(MergeState& st) {
  Roots r;
  // Needed only for the call; Roots keeps no name for the source's styles part.
  QString srcStylesPart;
  r.srcStyles = SourceRootOf(st, "styles", &srcStylesPart);
  r.srcNumbering = SourceRootOf(st, "numbering", &r.srcNumberingPart);
  r.dstStyles = RootOf(st.dst, st.dstMain, "styles", &r.dstStylesPart);
  r.dstNumbering = RootOf(st.dst, st.dstMain, "numbering", &r.dstNumberingPart);
  return r;
}

// The id sets are taken by value because they serve as work lists. If a style uses list 5,
// MapStyles returns 5 and the same round maps it; styles linked from that list wait for the next
// round. The loop ends when a round leaves no ids.
void Map(MergeState& st, Roots& r, QSet<QString> styleIds, QSet<QString> numIds, const QSet<QString>& replace,
         const partcopy::StoryRemap& story) {
  while (!styleIds.isEmpty() || !numIds.isEmpty()) {
    if (!styleIds.isEmpty() && r.srcStyles) {
      Ensure(st, r.dstStyles, r.dstStylesPart, "styles", "w:styles");
      numIds += stylemerge::MapStyles(st, r.srcStyles, r.dstStyles, styleIds, replace);
    } else {
      // Without source styles there is nothing to copy, so the ids stand for themselves.
      for (const QString& id : styleIds) st.styleMap.insert(id, id);
    }
    // Cleared before MapNums adds to it, or this round's styles would be mapped again.
    styleIds.clear();
    if (!numIds.isEmpty()) {
      if (r.srcNumbering) Ensure(st, r.dstNumbering, r.dstNumberingPart, "numbering", "w:numbering");
      styleIds += numbering::MapNums(st, r.srcNumbering, r.srcNumberingPart, r.dstNumbering, r.dstNumberingPart, numIds,
                                     story);
    }
    numIds.clear();
  }
  // Waits for the end of the loop, when both maps are complete.
  stylemerge::RewriteStaged(st);
  numbering::RewriteStaged(st);
  // Definitions may use prefixes (w14:, ...) the target part does not declare.
  for (const auto* list : {&st.newStyles, &st.replacedStyles})
    for (const pugi::xml_node& n : *list) partcopy::NoteNamespaces(st, n, r.srcStyles, r.dstStylesPart, r.dstStyles);
  for (const auto* list : {&st.newPicBullets, &st.newAbstractNums, &st.newNums})
    for (const pugi::xml_node& n : *list)
      partcopy::NoteNamespaces(st, n, r.srcNumbering, r.dstNumberingPart, r.dstNumbering);
}

void Commit(MergeState& st, Roots& r) {
  if (!st.newStyles.empty() || !st.replacedStyles.empty()) {
    stylemerge::Commit(st, r.dstStyles);
    // A part made by Ensure may still be staged outside the package; only one the package holds is
    // marked.
    if (st.dst.HasPart(r.dstStylesPart)) st.dst.MarkDirty(r.dstStylesPart);
  }
  if (!st.newNums.empty() || !st.newAbstractNums.empty() || !st.newPicBullets.empty()) {
    numbering::Commit(st, r.dstNumbering);
    if (st.dst.HasPart(r.dstNumberingPart)) st.dst.MarkDirty(r.dstNumberingPart);
  }
}

}  // namespace word::ooxml::definitions
