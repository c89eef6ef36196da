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

void LayoutEstimator::AddParagraph(const QString& text, TextCounts& out) {
  int column = 0, lines = 1;
  for (QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u == 0x0C) {  // a page break ends the page
      out.lines += lines;
      ++out.pages;
      FLinesOnPage = 0;
      lines = 1;
      column = 0;
      continue;
    }
    if (u == 0x0B || ++column > CharsPerLine) {
      ++lines;
      column = u == 0x0B ? 0 : 1;
    }
  }
  out.lines += lines;
  FLinesOnPage += lines;
  while (FLinesOnPage > LinesPerPage) {
    ++out.pages;
    FLinesOnPage -= LinesPerPage;
  }
}

TextCounts CountStory(StoryIndex& ix) {
  TextCounts total;
  LayoutEstimator layout;
  for (int k = 0; k < ix.Count(); ++k) {
    const StoryEntry& e = ix.Entry(k);
    if (e.kind == MarkKind::RowEnd) continue;
    const TextCounts c = CountText(e.text);
    total.words += c.words;
    total.characters += c.characters;
    total.charactersWithSpaces += c.charactersWithSpaces;
    total.farEast += c.farEast;
    if (c.characters > 0) ++total.paragraphs;
    layout.AddParagraph(e.text, total);
  }
  return total;
}

}  // namespace word::ooxml
