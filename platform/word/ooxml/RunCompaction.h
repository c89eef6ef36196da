// Compact runs in paragraphs the user edited. Typing one character at a
// time, deleting between two runs or turning bold on and off again leaves
// runs with the same properties side by side; Word writes them as one. Only
// what is certainly the same text with the same look is joined:
//
//  - runs that are direct children of the paragraph and next to each other
//    (a bookmark, comment anchor, proofing mark or anything else between
//    them keeps them apart; runs inside hyperlinks, tracked insertions or
//    deletions, content controls and fields' simple wrappers stay as they
//    are);
//  - with the same attributes and the same w:rPr, written alike, and no
//    tracked property change in it;
//  - holding nothing but w:t, w:tab, w:br, w:cr and hyphen elements. A run
//    with anything else (field characters, field codes, note and comment
//    references, drawings, symbols, deleted text, rendered page breaks,
//    elements of other vocabularies) is never joined with another.
//
// The text of the paragraph stays what it was, character for character.
#pragma once

#include <pugixml.hpp>

namespace word::ooxml::runs {

// Joins neighbouring w:t children of one run (the same properties by
// definition); true when something was joined.
bool JoinTexts(pugi::xml_node run);

// Joins the paragraph's neighbouring runs that look alike (above) and then
// their neighbouring texts; true when the paragraph changed.
bool Compact(pugi::xml_node paragraph);

}  // namespace word::ooxml::runs
