// Carrying style definitions into another document. Styles are matched by
// name (Word's display names, case-insensitive) within one type: a style
// the target has keeps the target's definition (Word's paste rule); a
// missing one is copied, keeping its id when free; a name the target uses
// for another type is copied as "<name>_1". The styles a copied one builds
// on (basedOn, next, link) come along the same way.
#pragma once

#include "MergeState.h"

namespace word::ooxml::stylemerge {

// Maps the source style ids (and, for copied styles, their basedOn, next
// and link targets). Ids in replace are copied over the target's same-named
// definition of the same type, keeping the target's id (the organizer).
// Returns the list ids (w:numId) the copied styles use.
QSet<QString> MapStyles(MergeState& st, const pugi::xml_node& srcStyles, const pugi::xml_node& dstStyles,
                        const QSet<QString>& ids, const QSet<QString>& replace = {});

// After every map is complete: rewrites the references inside the staged
// styles (basedOn, next, link, numId).
void RewriteStaged(MergeState& st);

// Commit: adds and replaces the staged styles in the target's w:styles.
void Commit(MergeState& st, pugi::xml_node dstStyles);

// The id of the default style of a type ("paragraph", "table"), or "".
QString DefaultStyleId(const pugi::xml_node& styles, const char* type);

// Adds the style id the element refers to (pStyle, rStyle, tblStyle). Called
// for every element of the content, in one walk with the other collectors.
void CollectStyleRef(const pugi::xml_node& n, QSet<QString>& ids);

// Rewrites pStyle, rStyle and tblStyle through the style map.
void RewriteStyleRefs(MergeState& st, pugi::xml_node subtree);

}  // namespace word::ooxml::stylemerge
