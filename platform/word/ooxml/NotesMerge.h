// Carrying footnotes, endnotes and comments into another document. Each
// referenced note or comment is copied with a new id (the references in
// the merged content follow); separator notes stay the target's. A target
// without the part gets one (notes with their two separators, and the
// separator references in its settings). Comments bring their reply and
// done state (commentsExtended, keyed by paragraph ids) and their authors
// (people). The target's commentsIds and commentsExtensible parts, which
// hold only ids and dates Word regenerates, are removed when comments are
// merged, so they are never left half-filled.
#pragma once

#include "MergeState.h"

namespace word::ooxml::notes {

enum class Kind { Footnotes, Endnotes, Comments };

// One kind's staging: the copies (in scratch) and where they go.
struct Staged {
  Kind kind;
  QString srcPart;              // "" when nothing is copied
  QString dstPart;              // existing or staged
  pugi::xml_node holder;        // copies, with their new ids set
  std::shared_ptr<pugi::xml_document> newDom;  // the target part, when it is new
  pugi::xml_node srcRoot;
};

// Copies the notes or comments with these source ids into staging. Raises
// WordError(Damaged) for a reference to a note or comment the source lacks.
Staged Stage(MergeState& st, Kind kind, const QSet<int>& ids);

// The target part's root (existing part, or the new one).
pugi::xml_node TargetRoot(MergeState& st, const Staged& s);

// Stages the commentsExtended and people entries of the copied comments
// (call after their content was remapped).
void StageCommentExtras(MergeState& st, const Staged& comments);

// Commit: appends the copies to the target parts.
void Commit(MergeState& st, const Staged& s);
void CommitCommentExtras(MergeState& st);

}  // namespace word::ooxml::notes
