/*
 * Turns the match offsets of one content row into search hits, each with an HTML snippet. Build
 * picks the offsets to keep, Window cuts the text around a match and Highlight escapes that cut
 * and marks the match in it. Offsets index the QString directly, so they must belong to the very
 * text passed along.
 */
#include "DocsDbSnippetsU.h"

namespace {

bool isDelimiter(QChar c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t'; }

}  // namespace

QString TDocsDbSnippets::Window(const QString& aText, qint32 aStart, qint32 aLen) {
  const qint32 len = qint32(aText.size());
  qint32 from = std::max(0, aStart - cLeading);
  qint32 hitEnd = std::min(len, aStart + aLen);
  qint32 to = std::min(len, hitEnd + cTrailing);
  // Never show half of a character outside the BMP.
  if (from > 0 && aText.at(from).isLowSurrogate()) ++from;
  if (to < len && to > hitEnd && aText.at(to - 1).isHighSurrogate()) --to;

  // Cut back to whole words only where the window cuts into the text: a word
  // at the text's own start or end is already whole.
  if (from > 0) {
    // In "alpha beta gamma" with the match at 11 and from at 3, i stops at 5 and j at 6, so the
    // snippet starts with "beta". With no delimiter before the match, from stays put.
    qint32 i = from;
    while (i < aStart && !isDelimiter(aText.at(i))) ++i;
    qint32 j = i;
    while (j < aStart && isDelimiter(aText.at(j))) ++j;
    if (i < aStart) from = j;
  }
  if (to < len) {
    // Searches back, but never into the match; without a delimiter there, the cut stays inside the
    // word.
    qint32 i = to - 1;
    while (i >= hitEnd && !isDelimiter(aText.at(i))) --i;
    if (i >= hitEnd) {
      while (i > hitEnd && isDelimiter(aText.at(i - 1))) --i;
      to = i;
    }
  }
  return aText.mid(from, to - from);
}

// Searches the raw text and escapes piece by piece, so a match can't hit inside an entity such as
// &amp;. Every occurrence in the snippet is marked, whatever its case.
QString TDocsDbSnippets::Highlight(const QString& aSnippet, const QString& aMatch) {
  QString out;
  out.reserve(aSnippet.size() + 16);
  qsizetype pos = 0;
  // An empty match would be found at pos again and again without moving on.
  while (!aMatch.isEmpty()) {
    const qsizetype at = aSnippet.indexOf(aMatch, pos, Qt::CaseInsensitive);
    if (at < 0) break;
    out += aSnippet.mid(pos, at - pos).toHtmlEscaped();
    out += QStringLiteral("<b>") + aSnippet.mid(at, aMatch.size()).toHtmlEscaped() + QStringLiteral("</b>");
    pos = at + aMatch.size();
  }
  out += aSnippet.mid(pos).toHtmlEscaped();
  return out;
}

TQnSearchResultArray TDocsDbSnippets::Build(const TOffsetInfoArray& aOffsets, const QString& aText, qint32 aPageNum,
                                           const QString& aFilterStr) {
  const bool phrase = aFilterStr.size() >= 2 && IsDoubleQuoted(aFilterStr);
  const QString phraseText = phrase ? aFilterStr.mid(1, aFilterStr.size() - 2) : QString();
  TQnSearchResultArray hits;
  for (const TOffsetInfo& o : aOffsets) {
    if (o.f != 0) continue;
    // The other terms of a phrase hit the same place as its first.
    if (phrase && o.TermIdx != 0) continue;
    TQnSearchReplaceInfo hit;
    hit.MatchDocProp = TQnDocProp::dpText;
    hit.MatchStart = o.o;
    hit.TermIdx = o.TermIdx;
    hit.ShouldPerformReplace = false;
    hit.PageNum = aPageNum;
    if (phrase) {
      hit.ExactMatchingStr = phraseText;
      // The filter "big cat" with its quotes has 9 characters, so the length is 7.
      hit.MatchLen = qint32(phraseText.size());
    } else {
      hit.MatchLen = o.l;
      hit.ExactMatchingStr = aText.mid(o.o, o.l);
    }
    hit.Snippet = Highlight(Window(aText, hit.MatchStart, hit.MatchLen), hit.ExactMatchingStr);
    hit.Idx = quint16(hits.size());
    hits.append(hit);
  }
  return hits;
}
