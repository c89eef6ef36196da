// Character and paragraph formatting over a span of the main story: which
// runs (and paragraph marks) a span covers, the effective value of a run or
// paragraph property (direct formatting, then the character style, then
// the paragraph style, each following w:basedOn, then the document
// defaults), and splitting runs so that a change covers exactly the span.
#pragma once

#include "StoryIndex.h"
#include "StyleTable.h"

#include <initializer_list>
#include <vector>

namespace word::ooxml::format {

// A run (w:r) or a paragraph mark (the w:p; its w:pPr/w:rPr holds the mark's
// run properties) inside a span.
struct RunRef {
  pugi::xml_node run;        // null for a mark
  pugi::xml_node paragraph;  // the w:p
  bool isMark() const { return !run; }
};

// Reads only: the runs holding characters of [s, e) and the marks inside it.
// A collapsed span gives the run of the character before it (at a
// paragraph start the one after it; in an empty paragraph its mark).
std::vector<RunRef> RunsIn(StoryIndex& ix, int s, int e);

// Splits runs at s and e so that whole runs cover [s, e), and returns them
// with the covered marks; the entries touched are walked again.
std::vector<RunRef> SplitRunsFor(StoryIndex& ix, int s, int e);

// The w:rPr of a run or mark, created (in schema order) when missing.
pugi::xml_node EnsureRunProps(const RunRef& r);
// The w:rPr of a run or mark, or null.
pugi::xml_node RunProps(const RunRef& r);

// The effective run property prop ("w:b", "w:color", ...), or null.
pugi::xml_node EffectiveRunProp(const StyleTable& styles, const RunRef& r, const char* prop);
// The effective paragraph property prop ("w:jc", ...) of a w:p, or null.
pugi::xml_node EffectiveParaProp(const StyleTable& styles, const pugi::xml_node& p, const char* prop);

// One w:val spelling of a Word enumeration value (w:jc, w:u).
struct ValueName {
  const char* val;
  int wd;
};
// The Word value of an attribute value, or fallback when the table lacks it.
int WdOf(std::initializer_list<ValueName> table, const char* val, int fallback);
// The first spelling of a Word value, or nullptr.
const char* ValOf(std::initializer_list<ValueName> table, int wd);

}  // namespace word::ooxml::format
