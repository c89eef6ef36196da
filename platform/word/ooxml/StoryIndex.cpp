/*
 * Maps story positions to paragraphs and back over a flat list of entries, whose lengths include
 * their end marks. Replace is the central edit: it swaps entries, adjusts the total, cuts the
 * valid prefix of starts and records the change under a new generation. Cached text and section
 * ends compare their generation with the current one and rebuild on the next request. Anchors are
 * not touched by Replace or Rewalk; an edit that changes text length has to report it through
 * ShiftAnchors as well.
 */
#include "StoryIndex.h"

#include <algorithm>

namespace word::ooxml {

namespace {

// The paragraphs of entries that carry runsEdited, sorted, to find again
// among entries walked afresh.
std::vector<const void*> EditedNodes(std::vector<StoryEntry>::const_iterator from,
                                     std::vector<StoryEntry>::const_iterator to) {
  std::vector<const void*> nodes;
  for (auto it = from; it != to; ++it)
    if (it->runsEdited) nodes.push_back(it->node.internal_object());
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

// Entries are matched by their XML node, so the flag survives a walk as long as the paragraph
// keeps its node.
void KeepEdited(const std::vector<const void*>& nodes, std::vector<StoryEntry>& entries) {
  if (nodes.empty()) return;
  for (StoryEntry& e : entries)
    if (std::binary_search(nodes.begin(), nodes.end(), static_cast<const void*>(e.node.internal_object())))
      e.runsEdited = true;
}

}  // namespace

StoryIndex::StoryIndex(pugi::xml_node body) : FBody(body) { RebuildAll(); }

void StoryIndex::RebuildAll() {
  // Collected before the walk overwrites the old entries, which hold the flags.
  const std::vector<const void*> edited = EditedNodes(FEntries.cbegin(), FEntries.cend());
  FEntries = WalkStory(FBody, true);
  KeepEdited(edited, FEntries);
  FStarts.assign(FEntries.size() + 1, 0);
  // Only the start of entry 0, which is 0, is known now; the others are summed on demand.
  FValid = 1;
  FTotal = 0;
  for (const auto& e : FEntries) FTotal += e.length();
  FStats.fullRebuilds++;
  FStats.parasWalked += qint64(FEntries.size());
  Changed(0);
}

void StoryIndex::Changed(int first) {
  ++FGeneration;
  constexpr size_t kRemembered = 32;
  if (FChanges.size() == kRemembered) FChanges.erase(FChanges.begin());
  FChanges.push_back({FGeneration, first});
}

int StoryIndex::LowestChangeSince(quint64 g) const {
  // With generation 40 and changes 9 to 40 on record, g = 8 can be answered, but g = 7 misses
  // change 8 and gives 0.
  if (g >= FGeneration) return Count();
  // Every generation after g must be on record.
  if (FChanges.empty() || FChanges.front().generation > g + 1) return 0;
  int lowest = Count();
  for (const Change& c : FChanges)
    if (c.generation > g) lowest = std::min(lowest, c.first);
  return lowest;
}

// Makes FStarts[k] correct by adding up lengths from the end of the valid prefix. k may equal
// Count(), whose start is the story's length.
void StoryIndex::EnsureStarts(int k) {
  if (FStarts.size() != FEntries.size() + 1) FStarts.resize(FEntries.size() + 1);
  while (FValid <= k) {
    FStarts[size_t(FValid)] = FStarts[size_t(FValid - 1)] + FEntries[size_t(FValid - 1)].length();
    ++FValid;
    FStats.startsRecomputed++;
  }
}

int StoryIndex::StartOf(int k) {
  EnsureStarts(k);
  return FStarts[size_t(k)];
}

std::pair<int, int> StoryIndex::Locate(int pos) {
  const int last = Count() - 1;
  // A position at or past the end maps to the last character of the last entry, so the story must
  // have at least one entry.
  if (pos >= FTotal) return {last, Entry(last).length() - 1};
  // Search the valid prefix first; extend it only when pos lies beyond.
  int hi = FValid - 1;  // FStarts[hi] is valid
  if (pos >= FStarts[size_t(hi)]) {
    int k = hi;
    while (k < last && StartOf(k + 1) <= pos) ++k;
    return {k, pos - FStarts[size_t(k)]};
  }
  // Finds the first start greater than pos and steps back one: with starts 0, 5, 9, position 8
  // gives entry 1 at offset 3.
  auto it = std::upper_bound(FStarts.begin(), FStarts.begin() + hi + 1, pos);
  const int k = int(it - FStarts.begin()) - 1;
  return {k, pos - FStarts[size_t(k)]};
}

std::pair<int, int> StoryIndex::Touched(int s, int e) {
  const int first = Locate(s).first;
  // The end is exclusive, so a range that stops where a paragraph starts does not touch that
  // paragraph.
  return {first, e > s ? Locate(e - 1).first : first};
}

QString StoryIndex::Slice(int s, int e) {
  s = std::clamp(s, 0, FTotal);
  e = std::clamp(e, s, FTotal);
  QString out;
  if (s == e) return out;
  auto [k, off] = Locate(s);
  int pos = s;
  while (pos < e && k < Count()) {
    const StoryEntry& en = Entry(k);
    // The mark takes up positions too, so it can be cut like text; the offset applies to the first
    // entry alone.
    const QString full = en.text + MarkText(en.kind);
    const int take = std::min(int(full.size()) - off, e - pos);
    out += full.mid(off, take);
    pos += take;
    off = 0;
    ++k;
  }
  return out;
}

// The reference is to the cached member, so its content changes when a later call rebuilds it.
const QString& StoryIndex::Text() {
  if (FTextGeneration != FGeneration) {
    FText = Slice(0, FTotal);
    FTextGeneration = FGeneration;
  }
  return FText;
}

void StoryIndex::Replace(int first, int count, std::vector<StoryEntry> entries) {
  // Flags and lengths must be read from the old entries before they are erased below.
  KeepEdited(EditedNodes(FEntries.cbegin() + first, FEntries.cbegin() + first + count), entries);
  for (int k = first; k < first + count; ++k) FTotal -= Entry(k).length();
  for (const auto& e : entries) FTotal += e.length();
  FStats.parasWalked += qint64(entries.size());
  FEntries.erase(FEntries.begin() + first, FEntries.begin() + first + count);
  FEntries.insert(FEntries.begin() + first, std::make_move_iterator(entries.begin()),
                  std::make_move_iterator(entries.end()));
  // The start of entry first depends on earlier entries alone and stays valid; later ones may have
  // moved.
  FValid = std::min(FValid, first + 1);
  FStarts.resize(FEntries.size() + 1);
  Changed(first);
}

const std::vector<int>& StoryIndex::SectionEnds() {
  if (FSectionEndsGeneration == FGeneration) return FSectionEnds;
  FSectionEnds.clear();
  const int last = Count() - 1;
  // Stops before the last entry, which is added below whatever its kind, so it is not listed
  // twice.
  for (int k = 0; k < last; ++k)
    if (FEntries[size_t(k)].kind == MarkKind::SectionEnd && FEntries[size_t(k)].depth == 0) FSectionEnds.push_back(k);
  if (last >= 0) FSectionEnds.push_back(last);
  FSectionEndsGeneration = FGeneration;
  return FSectionEnds;
}

void StoryIndex::Rewalk(int k) {
  const StoryEntry& old = Entry(k);
  std::vector<StoryEntry> one;
  // The old kind is passed on because a paragraph walked by itself cannot show that it ends a cell
  // or the story.
  one.push_back(WalkParagraph(old.node, old.depth, old.kind));
  Replace(k, 1, std::move(one));
}

void StoryIndex::MarkRunsEdited(int first, int last) {
  for (int k = std::max(0, first); k <= last && k < Count(); ++k) FEntries[size_t(k)].runsEdited = true;
}

// The index keeps a weak pointer, so the anchor lives as long as the caller holds it.
std::shared_ptr<Anchor> StoryIndex::NewAnchor(int s, int e) {
  auto a = std::make_shared<Anchor>(Anchor{s, e});
  FAnchors.push_back(a);
  return a;
}

// Deleting 4 characters at 10 and inserting 6 moves position 20 to 22 and position 12, inside the
// deleted span, to 10. At 10 itself a start or a collapsed anchor moves to 16, while the end of a
// range stays at 10, so text inserted at either edge stays outside the range.
void StoryIndex::ShiftAnchors(int x, int d, int i, const Anchor* self) {
  auto shift = [&](int p, bool isEnd, bool collapsed) {
    if (p < x) return p;
    if (p == x) return (collapsed || !isEnd) ? p + i : p;
    if (p >= x + d) return p + i - d;
    return x;  // inside the deleted span
  };
  for (auto& w : FAnchors) {
    auto a = w.lock();
    if (!a || a.get() == self) continue;
    const bool collapsed = a->start == a->end;
    a->start = shift(a->start, false, collapsed);
    // A range from 10 to 12 in that example would get start 16 and end 10; the maximum collapses
    // it at 16 instead.
    a->end = std::max(a->start, shift(a->end, true, collapsed));
  }
  // Expired anchors are skipped above, so removing them can wait and is done once per 256 calls.
  if (++FEditsSincePurge >= 256) {
    FEditsSincePurge = 0;
    FAnchors.erase(std::remove_if(FAnchors.begin(), FAnchors.end(), [](const auto& w) { return w.expired(); }),
                   FAnchors.end());
  }
}

}  // namespace word::ooxml
