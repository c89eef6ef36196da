// The editing primitives on the main story's XML. They change the DOM and
// keep the index in step; the caller shifts anchors, marks the part dirty
// and clears Saved.
//
//  - Text goes into the run of the character before the position (at a
//    paragraph start, the run after), joined with the text it touches
//    there; a paragraph without runs gets a run with its mark's run
//    properties.
//  - "\r" splits a paragraph: the left part gets a new mark with a copy of
//    the paragraph properties (minus any section break), the right part
//    keeps the original mark.
//  - A deletion keeps the final paragraph mark and the cell and row marks.
//    When paragraph marks go, the paragraph whose mark ends the range
//    survives with its properties. Tables fully covered are removed; partly
//    covered ones only lose the covered text.
#pragma once

#include "StoryIndex.h"

#include <functional>

namespace word::ooxml::edit {

// The text as the story can hold it: "\r\n" and "\n" become "\r"; other
// control characters except "\t", "\x0b" and "\x0c" are dropped, as are
// noncharacters and lone surrogates.
QString Sanitize(const QString& text);

// The style that follows a paragraph style after Enter (its w:next), or ""
// to keep it.
using NextStyleFn = std::function<QString(const QString& styleId)>;

// Inserts sanitized text at pos (clamped before the final mark); returns the
// characters inserted. A paragraph split at its end leaves the new empty
// paragraph in the style's next style (Enter after a heading gives Normal)
// when nextStyle is given.
int InsertText(StoryIndex& ix, int pos, const QString& text, const NextStyleFn& nextStyle = {});

// Inserts one break character ("\x0b", "\x0c" or "\x0e") at pos.
int InsertBreakChar(StoryIndex& ix, int pos, QChar ch);

// Splits the runs and inline containers of paragraph e at text offset off,
// so that a child inserted into the paragraph before the returned node (null:
// append) sits exactly at off. The caller walks the paragraph again.
pugi::xml_node SplitInline(const StoryEntry& e, int off);

// Deletes [s, e); returns the characters deleted. Strict: a range holding
// nothing deletable raises CommandFailed.
int DeleteRange(StoryIndex& ix, int s, int e, bool strict);

}  // namespace word::ooxml::edit
