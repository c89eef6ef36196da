/*
 * Counts words and characters in one pass over a paragraph's text, and sums those counts over the
 * story. CountStory stores each paragraph's counts in its index entry and calls CountText again
 * only for entries whose counts are not valid. Lines and pages are not derived from the text here:
 * they come from the layout, and need both a layout and styles.
 */
#include "Statistics.h"

namespace word::ooxml {

namespace {

// Ideographic punctuation such as U+3002 lies outside these ranges, so it counts as a character
// but makes no word by itself.
bool IsFarEast(char32_t u) {
  return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x20000 && u <= 0x2FA1F) ||
         (u >= 0xF900 && u <= 0xFAFF) || (u >= 0x3040 && u <= 0x30FF) || (u >= 0xAC00 && u <= 0xD7AF) ||
         (u >= 0x1100 && u <= 0x11FF) || (u >= 0x3130 && u <= 0x318F);
}

bool IsWhite(char32_t u) { return u == 0xA0 || QChar::isSpace(u); }

}  // namespace

// For "don't - 3" this gives 2 words, 7 characters and 9 with spaces: the lone dash is a token
// without a letter or digit.
TextCounts CountText(const QString& text) {
  TextCounts c;
  bool inWord = false, wordHasAlnum = false;
  auto endWord = [&] {
    if (inWord && wordHasAlnum) ++c.words;
    inWord = wordHasAlnum = false;
  };
  // Walked in UTF-16 with the code points decoded in place (no copy as
  // UCS-4): statistics are taken at every save, over the whole story.
  const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
  const char16_t* const end = p + text.size();
  while (p < end) {
    char32_t u = *p++;
    if (u < 0x80) {
      // ASCII, by the same rules as below without the Unicode tables.
      if (u <= 0x20) {
        // Control marks end a word just as a space does, but add to neither character count.
        endWord();
        if (u == 0x20 || u == u'\t') ++c.charactersWithSpaces;
        continue;
      }
      ++c.characters;
      ++c.charactersWithSpaces;
      inWord = true;
      if ((u >= u'0' && u <= u'9') || ((u | 0x20) >= u'a' && (u | 0x20) <= u'z')) wordHasAlnum = true;
      continue;
    }
    // A surrogate pair counts as one character; an unpaired half is kept as it is and counts as
    // one too.
    if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p)) u = QChar::surrogateToUcs4(char16_t(u), *p++);
    if (IsWhite(u)) {
      endWord();
      ++c.charactersWithSpaces;
      continue;
    }
    ++c.characters;
    ++c.charactersWithSpaces;
    if (IsFarEast(u)) {
      // Closes a Latin word running into the ideograph, so "ab" followed by two ideographs and "c"
      // gives four words.
      endWord();
      ++c.farEast;
      ++c.words;
      continue;
    }
    inWord = true;
    if (QChar::isLetterOrNumber(u)) wordHasAlnum = true;
  }
  // The last word has no separator after it to end it.
  endWord();
  return c;
}

TextCounts CountStory(StoryIndex& ix, PageLayout* layout, const StyleTable* styles, double defaultTabPt) {
  TextCounts total;
  for (int k = 0; k < ix.Count(); ++k) {
    const StoryEntry& e = ix.Entry(k);
    if (e.kind == MarkKind::RowEnd) continue;
    if (!e.counts.valid) {
      const TextCounts c = CountText(e.text);
      e.counts = {c.words, c.characters, c.charactersWithSpaces, c.farEast, true};
    }
    total.words += e.counts.words;
    total.characters += e.counts.characters;
    total.charactersWithSpaces += e.counts.charactersWithSpaces;
    total.farEast += e.counts.farEast;
    if (e.counts.characters > 0) ++total.paragraphs;
  }
  if (layout && styles) {
    const LayoutResult r = layout->Measure(ix, *styles, defaultTabPt);
    total.lines = r.lines;
    total.pages = r.pages;
  }
  return total;
}

}  // namespace word::ooxml
