#include "Statistics.h"

namespace word::ooxml {

namespace {

bool IsFarEast(char32_t u) {
  return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x20000 && u <= 0x2FA1F) ||
         (u >= 0xF900 && u <= 0xFAFF) || (u >= 0x3040 && u <= 0x30FF) || (u >= 0xAC00 && u <= 0xD7AF) ||
         (u >= 0x1100 && u <= 0x11FF) || (u >= 0x3130 && u <= 0x318F);
}

bool IsWhite(char32_t u) { return u == 0xA0 || QChar::isSpace(u); }

}  // namespace

TextCounts CountText(const QString& text) {
  TextCounts c;
  bool inWord = false, wordHasAlnum = false;
  auto endWord = [&] {
    if (inWord && wordHasAlnum) ++c.words;
    inWord = wordHasAlnum = false;
  };
  const auto units = text.toUcs4();
  for (char32_t u : units) {
    if (IsWhite(u) || u < 0x20) {
      endWord();
      if (u >= 0x20 || u == u'\t') ++c.charactersWithSpaces;
      continue;
    }
    ++c.characters;
    ++c.charactersWithSpaces;
    if (IsFarEast(u)) {
      endWord();
      ++c.farEast;
      ++c.words;
      continue;
    }
    inWord = true;
    if (QChar::isLetterOrNumber(u)) wordHasAlnum = true;
  }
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
