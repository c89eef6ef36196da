/*
 * Finds literal text in the main story and selects the hit. Execute rejects unsupported options,
 * derives the starting point from the selection and calls FindIn, which makes one pass in the
 * search direction and, when wrapping, a second over the remaining starting positions. Both passes
 * go through Scan, and the outcome stays in the window's selection state, where Found reads it.
 */
#include "FindImpl.h"

#include "DocumentImpl.h"
#include "WindowImpl.h"

namespace word::ooxml {

namespace {

bool WordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Both neighbours of the hit must be non-word characters or the text's edge: "cat" is whole in "a
// cat." but not in "cat_1".
bool Whole(const QString& text, int at, int n) {
  return (at == 0 || !WordChar(text[at - 1])) && (at + n >= text.size() || !WordChar(text[at + n]));
}

// Searches hits starting in [lo, hi] (forward: the first, backward: the last).
int Scan(const QString& text, const QString& what, int lo, int hi, bool forward, Qt::CaseSensitivity cs,
         bool wholeWord) {
  const int n = int(what.size());
  // A hit must fit in the text, so the last possible start is the text's size minus n.
  hi = std::min(hi, int(text.size()) - n);
  if (lo < 0) lo = 0;
  if (lo > hi) return -1;
  if (forward) {
    for (int at = int(text.indexOf(what, lo, cs)); at >= 0 && at <= hi; at = int(text.indexOf(what, at + 1, cs)))
      if (!wholeWord || Whole(text, at, n)) return at;
  } else {
    // Stops by hand at position 0, since lastIndexOf takes -1 as "from the last character" and
    // would start over.
    for (int at = int(text.lastIndexOf(what, hi, cs)); at >= lo; at = at > 0 ? int(text.lastIndexOf(what, at - 1, cs)) : -1)
      if (!wholeWord || Whole(text, at, n)) return at;
  }
  return -1;
}

}  // namespace

int FindIn(const QString& text, const QString& what, int from, bool forward, bool matchCase, bool wholeWord,
           bool wrap) {
  if (what.isEmpty() || what.size() > text.size()) return -1;
  const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const int n = int(what.size()), last = int(text.size()) - n;
  if (forward) {
    const int at = Scan(text, what, from, last, true, cs, wholeWord);
    if (at >= 0 || !wrap) return at;
    return Scan(text, what, 0, from - 1, true, cs, wholeWord);  // up to the starting point
  }
  const int at = Scan(text, what, 0, from - n, false, cs, wholeWord);
  if (at >= 0 || !wrap) return at;
  // Takes the starts the first pass left out. With 10 characters, n = 3 and from = 5, the first
  // pass covers starts 0 to 2 and this one 3 to 7.
  return Scan(text, what, from - n + 1, last, false, cs, wholeWord);
}

bool FindImpl::Execute(const FindArgs& a) {
  WindowImpl::SelectionState& sel = FWindow->Sel();
  auto refuse = [](const char* what) {
    throw WordError(WordError::NotAvailable, QStringLiteral("Find: %1 is not supported.").arg(QLatin1String(what)));
  };
  if (a.MatchWildcards.value_or(false)) refuse("MatchWildcards");
  if (a.MatchSoundsLike.value_or(false)) refuse("MatchSoundsLike");
  if (a.MatchAllWordForms.value_or(false)) refuse("MatchAllWordForms");
  // wdReplaceNone with nothing to put in asks for no replacement.
  if (a.Replace.value_or(0) != 0 || !a.ReplaceWith.value_or(QString()).isEmpty()) refuse("replacing");
  const int wrap = a.Wrap.value_or(wd::wdFindStop);
  if (wrap < 0 || wrap > 2) throw WordError(WordError::OutOfRange, QStringLiteral("The value is out of range."));
  // Cleared only after the argument checks, so a refused call keeps the earlier result, while an
  // empty search text counts as not found.
  sel.found = false;
  const QString what = a.FindText.value_or(QString());
  if (what.isEmpty()) return false;
  const bool forward = a.Forward.value_or(true);
  const bool inMain = sel.story == wd::wdMainTextStory;
  // Outside the main story the search starts at 0, so a backward search can only hit when it
  // wraps.
  const int from = forward ? (inMain ? sel.anchor->end : 0) : (inMain ? sel.anchor->start : 0);
  const QString text = FWindow->Doc().Index().Text();
  // wdFindAsk has no dialog to ask with: it stops like wdFindStop.
  const int at = FindIn(text, what, from, forward, a.MatchCase.value_or(false), a.MatchWholeWord.value_or(false),
                        wrap == wd::wdFindContinue);
  if (at < 0) return false;
  sel.found = true;
  FWindow->Select(at, at + int(what.size()));
  return true;
}

bool FindImpl::Found() { return FWindow->Sel().found; }

}  // namespace word::ooxml
