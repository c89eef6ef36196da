// The style and list definitions a merge carries, taken together: styles
// use lists (w:numPr) and lists link styles (styleLink, numStyleLink), so
// both maps grow to a fixed point. Used by the merge and by the organizer.
#pragma once

#include "MergeState.h"
#include "PartCopy.h"

namespace word::ooxml::definitions {

struct Roots {
  pugi::xml_node srcStyles, srcNumbering;
  QString srcNumberingPart;
  pugi::xml_node dstStyles, dstNumbering;  // created (staged) when needed
  QString dstStylesPart, dstNumberingPart;
};

// Reads the four parts (Damaged when one cannot be read).
Roots Read(MergeState& st);

// Maps the style and list ids content uses; ids in replace overwrite the
// target's same-named styles (the organizer).
void Map(MergeState& st, Roots& roots, QSet<QString> styleIds, QSet<QString> numIds, const QSet<QString>& replace,
         const partcopy::StoryRemap& story);

// Commit: the staged styles and lists into the target.
void Commit(MergeState& st, Roots& roots);

}  // namespace word::ooxml::definitions
