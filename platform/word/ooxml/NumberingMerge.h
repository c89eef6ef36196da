// Carrying list definitions into another document. Every list instance
// (w:num) used gets a new numId; its abstract definition is copied once per
// merge with a new abstractNumId and a new random w:nsid, so an inserted
// list never joins one of the target's. numId 0 (no list) stays 0.
// Picture bullets travel with their images.
#pragma once

#include "MergeState.h"
#include "PartCopy.h"

namespace word::ooxml::numbering {

// Adds the list id the element is (a w:numId of a w:numPr). Called for
// every element of the content, in one walk with the other collectors.
void CollectNumRef(const pugi::xml_node& n, QSet<QString>& ids);

// Maps the source numIds; returns the style ids the copied definitions
// link to (pStyle, styleLink, numStyleLink), for the style map.
// dstPart names the target's numbering part (staged when it is new).
QSet<QString> MapNums(MergeState& st, const pugi::xml_node& srcNumbering, const QString& srcPart,
                      const pugi::xml_node& dstNumbering, const QString& dstPart, const QSet<QString>& numIds,
                      const partcopy::StoryRemap& story);

// After every map is complete: rewrites the references of the staged
// definitions (abstractNumId, style links) and in content (numId).
void RewriteStaged(MergeState& st);
void RewriteNumRefs(MergeState& st, pugi::xml_node subtree);

// Commit: inserts the staged definitions into the target's w:numbering in
// schema order (picture bullets, abstract definitions, instances).
void Commit(MergeState& st, pugi::xml_node dstNumbering);

}  // namespace word::ooxml::numbering
