// Where the main story's sections are. A section ends at each top-level
// paragraph whose properties carry a w:sectPr (its mark is the section break
// "\x0c"); the body's own w:sectPr describes the last section, which ends
// with the final paragraph mark.
#pragma once

#include "StoryIndex.h"

#include <vector>

namespace word::ooxml::sections {

int Count(StoryIndex& ix);
// The section (0-based) holding entry k, and the one holding position pos.
int OfEntry(StoryIndex& ix, int k);
int At(StoryIndex& ix, int pos);
// The positions section j spans, its mark included.
std::pair<int, int> Bounds(StoryIndex& ix, int j);
// The properties of section j; empty for a last section whose body has no
// w:sectPr (it reads as the defaults).
pugi::xml_node SectPr(StoryIndex& ix, int j);
// The same, creating the body's w:sectPr when the last section has none.
pugi::xml_node EnsureSectPr(StoryIndex& ix, int j);
// A node naming section j that lasts as long as the section does: its
// w:sectPr, or the body itself for the last section.
pugi::xml_node Key(StoryIndex& ix, int j);
// The keys of every section.
std::vector<pugi::xml_node> Keys(StoryIndex& ix);

// The body's own w:sectPr (or an empty node). It is the body's last child,
// so this looks from the end: a long body is not walked.
pugi::xml_node BodySectPr(const pugi::xml_node& body);

}  // namespace word::ooxml::sections
