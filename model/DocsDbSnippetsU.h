// The hits of a content search within one content row: where each hit lies,
// and a short snippet around it for the search results list.
//
// Snippets are HTML: the row's text is escaped, and only the "<b>" and
// "</b>" around each occurrence of the hit are markup. Positions and the
// matched text stay those of the raw text.
#pragma once

#include "QnDocTypesU.h"
#include "ZuMormotUtils.h"

class TDocsDbSnippets {
public:
  // Characters of context shown before and after a hit (before word
  // trimming).
  static constexpr int cLeading = 14;
  static constexpr int cTrailing = 30;

  // The hits of aOffsets (already in UTF-16 positions of aText) for the
  // filter; numbered from 0 within the row. A phrase filter (in double
  // quotes) yields one hit per occurrence of the phrase.
  static TQnSearchResultArray Build(const TOffsetInfoArray& aOffsets, const QString& aText, qint32 aPageNum,
                                    const QString& aFilterStr);
  // The window of text around a hit, trimmed to whole words where it cuts
  // into the text.
  static QString Window(const QString& aText, qint32 aStart, qint32 aLen);
  // aSnippet escaped for HTML, with every occurrence of aMatch (ignoring
  // case) wrapped in "<b>".."</b>" in the snippet's own letter case.
  static QString Highlight(const QString& aSnippet, const QString& aMatch);
};
