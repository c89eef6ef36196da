// The position index of the main story: its paragraphs (with their text and
// character segments) and their start positions. Starts are kept valid up
// to a prefix; an edit in paragraph k only invalidates what follows k, and a
// lookup extends the valid prefix only as far as it needs, so edits near the
// end and per-paragraph read loops cost O(1) amortised.
//
// Live anchors (the positions of Range handles) are shifted by every edit.
#pragma once

#include "StoryText.h"
#include "WordApi.h"

#include <memory>
#include <vector>

namespace word::ooxml {

struct Anchor {
  int start = 0;
  int end = 0;
};

class StoryIndex {
public:
  explicit StoryIndex(pugi::xml_node body);

  void RebuildAll();
  int Count() const { return int(FEntries.size()); }
  const StoryEntry& Entry(int k) const { return FEntries[size_t(k)]; }
  int StartOf(int k);
  int Length() const { return FTotal; }
  // The paragraph holding position pos (0 <= pos < Length), and pos's
  // offset within it.
  std::pair<int, int> Locate(int pos);
  QString Slice(int s, int e);
  // The first and last entries a range [s, e) touches (for a collapsed
  // range, the one holding s).
  std::pair<int, int> Touched(int s, int e);
  // The whole text, kept until the next change (Find reads it per call).
  const QString& Text();

  // Replaces count entries from first by those walked from nodes.
  void Replace(int first, int count, std::vector<StoryEntry> entries);
  // Walks entry k again (after an edit inside it).
  void Rewalk(int k);
  // Entries first..last had text typed, deleted or reformatted (their
  // runsEdited is set; Replace, Rewalk and RebuildAll keep it for the same
  // paragraphs).
  void MarkRunsEdited(int first, int last);

  std::shared_ptr<Anchor> NewAnchor(int s, int e);
  // An edit at x deleted d and inserted i characters; self is left alone.
  void ShiftAnchors(int x, int d, int i, const Anchor* self);

  const IndexStats& Stats() const { return FStats; }
  pugi::xml_node Body() const { return FBody; }

  // Counts every change of the entry list (kinds and marks included).
  quint64 Generation() const { return FGeneration; }
  // The lowest entry index a change since generation g replaced or shifted
  // (Count() when nothing changed). Entries below it are the same entries
  // at the same indices as at g, so a cached index stays good. Only the
  // last changes are remembered: for an older g the answer is 0.
  int LowestChangeSince(quint64 g) const;
  // The entries that end a section, in order: each top-level section-break
  // paragraph, then the last entry (the final section). Rebuilt only after
  // the entry list changed.
  const std::vector<int>& SectionEnds();

private:
  void EnsureStarts(int k);
  void Changed(int first);

  pugi::xml_node FBody;
  std::vector<StoryEntry> FEntries;
  std::vector<int> FStarts;
  int FValid = 0;  // FStarts[0..FValid) are correct
  int FTotal = 0;
  IndexStats FStats;
  std::vector<std::weak_ptr<Anchor>> FAnchors;
  int FEditsSincePurge = 0;
  QString FText;
  quint64 FTextGeneration = ~quint64(0);
  quint64 FGeneration = 0;
  struct Change {
    quint64 generation;
    int first;
  };
  std::vector<Change> FChanges;  // the latest few, oldest first
  std::vector<int> FSectionEnds;
  quint64 FSectionEndsGeneration = ~quint64(0);
};

}  // namespace word::ooxml
