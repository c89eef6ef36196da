// Counts of the main story. Word's exact rules are not public; these are
// ours and deterministic:
//  - words: tokens separated by white space (NBSP included) and control
//    marks that hold at least one letter or digit; each CJK ideograph, kana
//    or hangul syllable is a word of its own; dashes do not separate.
//  - characters: code points that are neither white space nor control marks.
//  - characters with spaces: those plus spaces, tabs and NBSP.
//  - paragraphs: paragraphs (row ends excluded) with at least one character.
//  - far-east: CJK ideographs, kana and hangul.
//  - lines and pages come from a PageLayout (LayoutEstimator.h).
#pragma once

#include "LayoutEstimator.h"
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

// The story's counts. Per-paragraph counts are cached with the paragraph's
// text, so a count costs O(paragraphs) once the text was counted. With a
// layout, lines and pages are measured too (else lines 0, pages 1).
TextCounts CountStory(StoryIndex& ix, PageLayout* layout = nullptr, const StyleTable* styles = nullptr,
                      double defaultTabPt = 36.0);
// The counts of one paragraph's text (words, characters, far-east).
TextCounts CountText(const QString& text);

}  // namespace word::ooxml
