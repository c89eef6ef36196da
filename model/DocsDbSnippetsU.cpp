#include "DocsDbSnippetsU.h"

#include "ZuMormotUtils.h"

namespace {

constexpr qint32 cLeadingChars = 14;
constexpr qint32 cTrailingChars = 30;

bool isDelimiter(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t');
}

}  // namespace

QString TDocsDbSnippets::SnippetAround(const QString& aText, qint32 aMatchStart, qint32 aMatchLen) {
  const qint32 length = qint32(aText.size());
  const qint32 before = std::min(cLeadingChars, aMatchStart);
  const qint32 hitEnd = std::min(length, aMatchStart + aMatchLen);
  const qint32 after = std::min(cTrailingChars, length - hitEnd);
  qint32 from = aMatchStart - before;
  qint32 to = hitEnd + after;  // exclusive
  // Cut back to whole words, where the window cut into one: the leading
  // context then starts after its first run of delimiters, the trailing one
  // ends before its last. A window that reaches the text's start or end, or
  // meets a delimiter there, keeps its words.
  if (from > 0 && !isDelimiter(aText[from - 1])) {
    qint32 i = from;
    while (i < aMatchStart && !isDelimiter(aText[i])) ++i;
    qint32 j = i;
    while (j < aMatchStart && isDelimiter(aText[j])) ++j;
    if (i < aMatchStart && j < aMatchStart) from = j;
  }
  if (to < length && !isDelimiter(aText[to])) {
    qint32 i = to - 1;
    while (i >= hitEnd && !isDelimiter(aText[i])) --i;
    if (i >= hitEnd) {
      while (i > hitEnd && isDelimiter(aText[i - 1])) --i;
      to = i;
    }
  }
  return aText.mid(from, to - from);
}

QString TDocsDbSnippets::Highlight(const QString& aIn, const QString& aWhat) {
  if (aWhat.isEmpty()) return aIn;
  QString out;
  qsizetype pos = 0;
  for (qsizetype hit; (hit = aIn.indexOf(aWhat, pos, Qt::CaseInsensitive)) >= 0; pos = hit + aWhat.size())
    out += aIn.mid(pos, hit - pos) + QStringLiteral("<b>") + aIn.mid(hit, aWhat.size()) + QStringLiteral("</b>");
  return out + aIn.mid(pos);
}

TQnSearchResultArray TDocsDbSnippets::BuildHits(const QByteArray& aOffsets, const QString& aText, qint32 aPageNum,
                                                const QString& aFilter) {
  TOffsetInfoArray offsets;
  ParseFtsOffsets(aOffsets, aText, offsets);
  const bool phrase = IsDoubleQuoted(aFilter) && aFilter.size() >= 2;
  const QString phraseText = phrase ? aFilter.mid(1, aFilter.size() - 2) : QString();
  TQnSearchResultArray hits;
  for (const TOffsetInfo& o : offsets) {
    if (o.f != 0) continue;
    // The other terms of a phrase hit the same place as its first.
    if (phrase && o.TermIdx != 0) continue;
    TQnSearchReplaceInfo hit;
    hit.MatchDocProp = TQnDocProp::dpText;
    hit.MatchStart = o.o;
    hit.TermIdx = o.TermIdx;
    hit.PageNum = aPageNum;
    hit.ShouldPerformReplace = false;
    if (phrase) {
      hit.ExactMatchingStr = phraseText;
      hit.MatchLen = qint32(phraseText.size());
    } else {
      hit.MatchLen = o.l;
      hit.ExactMatchingStr = aText.mid(o.o, o.l);
    }
    hit.Snippet = Highlight(SnippetAround(aText, hit.MatchStart, hit.MatchLen), hit.ExactMatchingStr);
    hit.Idx = quint16(hits.size());
    hits.append(hit);
  }
  return hits;
}
