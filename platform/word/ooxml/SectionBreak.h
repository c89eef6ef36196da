// Inserting a section break into the main story. The paragraph is split at
// the position (as Enter does); the left part's mark takes a copy of the
// properties of the section being split (headers and footers shared, its
// own start type kept) and becomes the break "\x0c"; the original
// properties, now describing the section after the break, get the break's
// start type. At a paragraph start the break is a paragraph of its own.
#pragma once

#include "StoryIndex.h"

namespace word::ooxml::edit {

// breakType: wdSectionBreakNextPage, Continuous, EvenPage or OddPage.
// Returns the characters inserted (1). A position inside a table raises
// WordError(NotAvailable).
int InsertSectionBreak(StoryIndex& ix, int pos, int breakType);

}  // namespace word::ooxml::edit
