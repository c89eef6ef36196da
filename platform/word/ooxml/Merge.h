// The merge engine behind Range.InsertFile and Range.FormattedText: body
// blocks of a source package go into a document with everything they
// refer to (styles, lists, notes, comments, images and other parts,
// headers and footers, bookmarks, ids, namespaces). Everything is prepared
// in a staging area first; only when that succeeded is the document
// changed, so a merge inserts everything or nothing.
//
// Where the blocks go: at the insertion point's paragraph P. When P is
// empty, the blocks before the last go in before it and the last one's
// runs move into P, which takes that paragraph's properties but keeps its
// own section break. Otherwise P is split at the point first. The first
// inserted paragraph is never joined to text before the point.
//
// Rule A: when the content fills the document's last section (nothing but
// empty paragraphs before the point in that section, nothing after it but
// the final mark), the source's final section properties replace the
// document's, with their headers and footers.
// Rule B: when the document was empty, the source file's core and custom
// document properties replace the document's.
#pragma once

#include "MergeState.h"
#include "WordApi.h"

namespace word::ooxml {

class DocumentImpl;
struct Anchor;

namespace merge {

// Replaces the range's content by the source's blocks; the range then
// covers what was inserted. Raises WordError (NotAvailable for a point in
// a table, Protected, Damaged for a source that cannot be carried); the
// document is unchanged then.
InsertReport Insert(DocumentImpl& doc, Anchor& range, MergeSource& source);

// Range.InsertFile: reads the file (native, text, or through the
// converter) without events and inserts it.
void InsertFile(DocumentImpl& doc, Anchor& range, const QString& fileName);

}  // namespace merge
}  // namespace word::ooxml
