// Giving merged content ids of its own in the target: bookmarks (ids, and
// names unique in the document), note and comment references, revision
// and permission ranges, content controls, drawings (wp:docPr, whose
// duplicates Word reports as corruption) and paragraph ids. A bookmark name
// the target already has is renamed "<name>_2", ..., and every reference to
// it in the merged content follows: hyperlink anchors and REF, PAGEREF,
// NOTEREF and HYPERLINK \l fields. An incoming "_GoBack" that clashes is
// dropped (Word keeps one).
#pragma once

#include "MergeState.h"

namespace word::ooxml::remap {

// Adds the name of a bookmark the element starts. Called for every element
// of the content, in one walk with the other collectors.
void CollectBookmarkName(const pugi::xml_node& n, QSet<QString>& names);
// Chooses the renames for incoming names that clash with the target's, and
// takes every incoming name into st.ids.
void PlanBookmarks(MergeState& st, const QSet<QString>& incoming);

// The note and comment ids a subtree refers to.
void CollectReferences(const pugi::xml_node& subtree, QSet<int>& footnotes, QSet<int>& endnotes, QSet<int>& comments);

// Removes bookmark halves whose partner is not in subtree (a range that
// cuts a bookmark carries none of it, as Word copies); returns their names.
QStringList DropUnpairedBookmarks(pugi::xml_node subtree);

// Rewrites every id of subtree (the note and comment maps must be filled).
void RemapIds(MergeState& st, pugi::xml_node subtree);

// A field instruction with renamed bookmark references.
QString RenameInInstruction(const QString& instr, const QHash<QString, QString>& rename);

}  // namespace word::ooxml::remap
