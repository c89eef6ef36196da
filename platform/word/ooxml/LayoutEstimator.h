// Pages and lines without a layout engine. The values are estimates (no
// font metrics, no line breaking by words), deterministic so tests can pin
// them, and calibrated against LibreOffice's page count of the same file
// (Liberation fonts, which have the metrics of Word's fonts).
//
// Per section: the text width is the page width minus the margins and the
// gutter, split into its columns; the text height is the page height minus
// top and bottom margins.
// Per paragraph (values from direct formatting, then the paragraph style
// chain, then the document defaults; 11 pt and single spacing when none):
//  - font size s from the paragraph mark's run properties;
//  - line height 1.15·s·(line/240) for automatic spacing, the exact height
//    for "exact", and at least 1.15·s for "atLeast";
//  - an average character is kCharWidth·s wide (kBoldCharWidth·s in bold,
//    1.0·s for CJK and fullwidth characters); a tab advances to the next
//    default tab stop;
//  - the width available is the column width minus the left and right
//    indents; each piece between line breaks takes
//    max(1, ceil(width / available)) lines; an empty paragraph is one line;
//  - height = space before + lines · line height + space after; an inline
//    picture makes its line at least as high as the picture.
// Table rows take the height (and the lines) of their tallest cell, cells
// sharing the column width equally.
// Page flow: lines fill a column, then the next column or page; a page
// break, a column break, page-break-before and section breaks of type next
// page, even or odd page (plus a blank page for the parity) start a new
// page or column. There is always at least one page.
#pragma once

#include "StoryIndex.h"
#include "StyleTable.h"

#include <vector>

namespace word::ooxml {

struct LayoutResult {
  int pages = 1;
  int lines = 0;
  std::vector<int> entryPage;  // the page each story entry starts on (1-based)
};

// Where pages and lines come from; LayoutEstimator by default. A real
// layout (LibreOffice's page count, say) could be plugged in here.
class PageLayout {
public:
  virtual ~PageLayout() = default;
  virtual LayoutResult Measure(StoryIndex& ix, const StyleTable& styles, double defaultTabPt) = 0;
};

class LayoutEstimator : public PageLayout {
public:
  // Calibrated against LibreOffice with Liberation Serif (Times New Roman).
  static constexpr double kCharWidth = 0.42;     // average character, in ems
  static constexpr double kBoldCharWidth = 0.5;  // the same in bold
  static constexpr double kLineHeight = 1.15;  // single spacing, in ems
  LayoutResult Measure(StoryIndex& ix, const StyleTable& styles, double defaultTabPt = 36.0) override;
};

}  // namespace word::ooxml
