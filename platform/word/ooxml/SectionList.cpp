/*
 * Maps between entries, positions and sections using the sorted list of section end entries in
 * StoryIndex. The section number is derived afresh on each call, so edits that add or remove
 * breaks shift it.
 */
#include "SectionList.h"

#include "WordError.h"

#include <algorithm>
#include <cstring>

namespace word::ooxml::sections {

namespace {

void Check(StoryIndex& ix, int j) {
  if (j < 0 || j >= Count(ix)) throw WordError(WordError::BadIndex, msg::BadIndex());
}

}  // namespace

int Count(StoryIndex& ix) { return int(ix.SectionEnds().size()); }

// The first end not before k closes its section: with ends {4, 9}, entry 4 gives 0 and entry 5
// gives 1. An entry past the last end counts to the last section.
int OfEntry(StoryIndex& ix, int k) {
  const std::vector<int>& ends = ix.SectionEnds();
  const auto it = std::lower_bound(ends.begin(), ends.end(), k);
  return it == ends.end() ? int(ends.size()) - 1 : int(it - ends.begin());
}

int At(StoryIndex& ix, int pos) { return OfEntry(ix, ix.Locate(std::clamp(pos, 0, ix.Length())).first); }

std::pair<int, int> Bounds(StoryIndex& ix, int j) {
  Check(ix, j);
  const std::vector<int>& ends = ix.SectionEnds();
  const int first = j == 0 ? 0 : ends[size_t(j - 1)] + 1;
  const int last = ends[size_t(j)];
  return {ix.StartOf(first), ix.StartOf(last) + ix.Entry(last).length()};
}

pugi::xml_node SectPr(StoryIndex& ix, int j) {
  Check(ix, j);
  if (j == Count(ix) - 1) return BodySectPr(ix.Body());
  return ix.Entry(ix.SectionEnds()[size_t(j)]).node.child("w:pPr").child("w:sectPr");
}

pugi::xml_node EnsureSectPr(StoryIndex& ix, int j) {
  pugi::xml_node sp = SectPr(ix, j);
  // Only the last section can lack a w:sectPr, as the others are recognised by theirs; appending
  // keeps it the body's last child.
  return sp ? sp : ix.Body().append_child("w:sectPr");
}

pugi::xml_node Key(StoryIndex& ix, int j) { return j == Count(ix) - 1 ? ix.Body() : SectPr(ix, j); }

std::vector<pugi::xml_node> Keys(StoryIndex& ix) {
  std::vector<pugi::xml_node> keys;
  for (int j = 0; j < Count(ix); ++j) keys.push_back(Key(ix, j));
  return keys;
}

pugi::xml_node BodySectPr(const pugi::xml_node& body) {
  for (pugi::xml_node n = body.last_child(); n; n = n.previous_sibling())
    if (std::strcmp(n.name(), "w:sectPr") == 0) return n;
  return {};
}

}  // namespace word::ooxml::sections
