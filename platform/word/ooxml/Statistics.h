// Counts of the main story. Word's exact rules are not public; these are
// ours and deterministic:
//  - words: tokens separated by white space (NBSP included) and control
//    marks that hold at least one letter or digit; each CJK ideograph, kana
//    or hangul syllable is a word of its own; dashes do not separate.
//  - characters: code points that are neither white space nor control marks.
//  - characters with spaces: those plus spaces, tabs and NBSP.
//  - paragraphs: paragraphs (row ends excluded) with at least one character.
//  - far-east: CJK ideographs, kana and hangul.
//  - lines and pages come from LayoutEstimator: a fixed number of characters
//    per line of a Letter page with 1-inch margins in 11-point text, and a
//    fixed number of lines per page; every paragraph takes at least one line
//    and a page break starts a new page.
#pragma once

#include "StoryIndex.h"

namespace word::ooxml {

struct TextCounts {
  int words = 0;
  int characters = 0;
  int charactersWithSpaces = 0;
  int paragraphs = 0;
  int farEast = 0;
  int lines = 0;
  int pages = 1;
};

class LayoutEstimator {
public:
  static constexpr int CharsPerLine = 90;
  static constexpr int LinesPerPage = 46;
  // Adds one paragraph's text to the running line and page counts.
  void AddParagraph(const QString& text, TextCounts& out);

private:
  int FLinesOnPage = 0;
};

TextCounts CountStory(StoryIndex& ix);
// The counts of one paragraph's text (words, characters, far-east).
TextCounts CountText(const QString& text);

}  // namespace word::ooxml
