// The hits of a content search inside one content row: where each hit lies,
// and a short snippet around it with the hit wrapped in <b>..</b>.
#pragma once

#include "QnDocTypesU.h"

#include <QByteArray>
#include <QString>

class TDocsDbSnippets {
public:
  // The hits FTS4's offsets() text names in column 0 of aText (the text of
  // page aPageNum), built for aFilter. A filter in double quotes is a
  // phrase: only the hits of its first term are kept, each showing the
  // phrase. Idx numbers the hits from 0.
  static TQnSearchResultArray BuildHits(const QByteArray& aOffsets, const QString& aText, qint32 aPageNum,
                                        const QString& aFilter);

  // The text around a hit: up to 14 characters before it and 30 after,
  // cut back to whole words on a side where the window cut into a word.
  static QString SnippetAround(const QString& aText, qint32 aMatchStart, qint32 aMatchLen);
  // Every occurrence of aWhat in aIn, compared without regard to case,
  // wrapped in <b>..</b> (keeping its own letter case).
  static QString Highlight(const QString& aIn, const QString& aWhat);
};
