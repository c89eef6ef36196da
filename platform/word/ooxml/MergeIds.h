// The id counters of a document that content merged into it must stay
// clear of: list, note, comment, bookmark, revision, drawing and content
// control ids, paragraph ids and bookmark names, and the numbers of new
// part names. One scan at the first merge fills them; after that every id
// handed out moves them on, so merging the thousandth file into a growing
// document costs no rescan of what is already there.
//
// Code that adds such ids elsewhere must take them from here (the
// document's MergeIds()), or call DocumentImpl::InvalidateMergeIds().
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace word::ooxml {

class Package;

struct MergeIds {
  int numId = 0;          // the largest in use
  int abstractNumId = -1;
  int footnote = 0;
  int endnote = 0;
  int comment = -1;
  int bookmark = -1;
  int revision = 0;       // w:ins, w:del, *Change, move and permission ranges
  int docPr = 0;
  int sdt = 0;
  QSet<QString> bookmarkNames;
  QSet<quint32> paraIds;
  QHash<QString, int> partNumbers;  // "/word/media/image|png" -> last number given

  // Scans the main part and the parts it relates as stories (headers,
  // footers, notes, comments) and numbering. Raises Damaged for a part that
  // cannot be read.
  static MergeIds Scan(Package& pkg, const QString& mainPart);

  // A paragraph id not in use (below 0x80000000, as Word requires).
  quint32 NewParaId();
  // A part name "<folderBase><N>.<ext>" not in use in pkg and not taken
  // by the reserved set.
  QString NewPartName(const Package& pkg, const QString& folderBase, const QString& ext, const QSet<QString>& reserved);
};

// Elements whose w:id is a revision-like id (tracked changes, move and
// permission ranges).
bool IsRevisionElement(const char* qname);

// The story parts related from the main part (headers, footers, notes,
// comments) that exist in the package.
QStringList StoryParts(Package& pkg, const QString& mainPart);

}  // namespace word::ooxml
