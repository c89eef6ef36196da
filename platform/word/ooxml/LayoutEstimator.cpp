/*
 * Estimates page and line numbers by walking the story's entries once, in order. For each
 * paragraph the resolver merges styles and direct formatting into metrics, the text's estimated
 * width is turned into lines, and those lines advance a cursor through columns and pages. Table
 * cells collect their lines first, and the row enters the flow when its end mark arrives. The
 * section's geometry sets the widths and heights, and is replaced after the paragraph that ends
 * the section.
 */
#include "LayoutEstimator.h"

#include "PropXml.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace word::ooxml {

namespace {

// The fallback applies only to a missing attribute; the result stays in twips, twentieths of a
// point.
double Twips(const pugi::xml_node& n, const char* attr, double fallback) {
  const pugi::xml_attribute a = n.attribute(attr);
  return a ? a.as_double() : fallback;
}

// In points. The defaults are what a section without settings yields: (12240 - 3600) / 20 = 432
// and (15840 - 2880) / 20 = 648.
struct Geometry {
  double columnWidth = 432, textHeight = 648;
  int columns = 1;
};

// A null sectPr is fine, as each missing value has a default. Two columns with a 720 gap on the
// default page are (8640 - 720) / 2 / 20 = 198 points wide. The floor of 36 points keeps sizes
// positive when margins use up the page.
Geometry GeometryOf(const pugi::xml_node& sectPr) {
  const pugi::xml_node sz = sectPr.child("w:pgSz"), mar = sectPr.child("w:pgMar"), cols = sectPr.child("w:cols");
  const double width = Twips(sz, "w:w", 12240), height = Twips(sz, "w:h", 15840);
  const double textWidth =
      width - Twips(mar, "w:left", 1800) - Twips(mar, "w:right", 1800) - Twips(mar, "w:gutter", 0);
  Geometry g;
  g.columns = std::clamp(cols.attribute("w:num").as_int(1), 1, 45);
  const double space = Twips(cols, "w:space", 720);
  g.columnWidth = std::max(36.0, (textWidth - (g.columns - 1) * space) / g.columns / 20.0);
  // Negative top and bottom margins are fixed distances: their size counts.
  g.textHeight = std::max(36.0, (height - std::abs(Twips(mar, "w:top", 1440)) - std::abs(Twips(mar, "w:bottom", 1440))) / 20.0);
  return g;
}

enum class Start { Continuous, NewColumn, NewPage, EvenPage, OddPage };

Start StartOf(const pugi::xml_node& sectPr) {
  const char* t = sectPr.child("w:type").attribute("w:val").value();
  if (std::strcmp(t, "continuous") == 0) return Start::Continuous;
  if (std::strcmp(t, "nextColumn") == 0) return Start::NewColumn;
  if (std::strcmp(t, "evenPage") == 0) return Start::EvenPage;
  if (std::strcmp(t, "oddPage") == 0) return Start::OddPage;
  // A missing type ends here as well, since its value reads as an empty string.
  return Start::NewPage;
}

bool IsWide(char16_t u) {
  return (u >= 0x1100 && u <= 0x11FF) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7AF) ||
         (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6);
}

// What a paragraph's layout needs, in points.
struct ParaMetrics {
  // The unit of line depends on rule: 240ths of a single line for Auto, twips for Exact and
  // AtLeast.
  double size = 11, before = 0, after = 0, line = 240, indLeft = 0, indRight = 0;
  enum { Auto, Exact, AtLeast } rule = Auto;
  bool pageBreakBefore = false;
  bool bold = false;
};

// Caches metrics per style id. The cache is never refreshed, so a resolver must not outlive a
// change to the styles; Measure makes a new one for each run.
class Resolver {
public:
  explicit Resolver(const StyleTable& styles) : FStyles(styles) {
    FDefaultStyle = styles.ParagraphStyleId(pugi::xml_node());
  }

  ParaMetrics Of(const pugi::xml_node& p) {
    const pugi::xml_node ppr = p.child("w:pPr");
    QString id = QString::fromUtf8(ppr.child("w:pStyle").attribute("w:val").value());
    if (id.isEmpty()) id = FDefaultStyle;
    auto it = FCache.find(id);
    if (it == FCache.end()) it = FCache.insert(id, OfStyle(id));
    // Direct formatting over the style's values; the size may come from
    // the mark or, failing that, the first run.
    ParaMetrics m = *it;
    // Works on a copy, so direct formatting does not leak into the cached style.
    Read(ppr, ppr.child("w:rPr"), m);
    // Text formatted directly on its runs rather than on the mark.
    const pugi::xml_node run = p.child("w:r").child("w:rPr");
    // Sizes are in half-points: 24 means 12 points. The run is consulted only when the mark has no
    // size of its own.
    if (!ppr.child("w:rPr").child("w:sz") && run.child("w:sz")) m.size = std::max(1.0, run.child("w:sz").attribute("w:val").as_double() / 2);
    if (!ppr.child("w:rPr").child("w:b") && run.child("w:b")) m.bold = props::IsOn(run.child("w:b"));
    return m;
  }

private:
  // The document defaults, then the style chain from its root.
  ParaMetrics OfStyle(const QString& id) {
    // Collected from the style up to its root, then applied in reverse so that a derived style
    // overrides its base. The limit of 32 also ends a chain that loops back on itself.
    std::vector<pugi::xml_node> chain;
    for (pugi::xml_node s = FStyles.ById(id); s && chain.size() < 32;
         s = FStyles.ById(QString::fromUtf8(s.child("w:basedOn").attribute("w:val").value())))
      chain.push_back(s);
    ParaMetrics m;
    Read(FStyles.DefaultProps("w:pPr"), FStyles.DefaultProps("w:rPr"), m);
    for (auto s = chain.rbegin(); s != chain.rend(); ++s) Read(s->child("w:pPr"), s->child("w:rPr"), m);
    return m;
  }

  // Writes only the values that are present and leaves the rest of m alone. Calling it for the
  // defaults, each style and the paragraph in turn depends on this.
  static void Read(const pugi::xml_node& ppr, const pugi::xml_node& rpr, ParaMetrics& m) {
    if (pugi::xml_attribute a = rpr.child("w:sz").attribute("w:val")) m.size = std::max(1.0, a.as_double() / 2);
    if (pugi::xml_node b = rpr.child("w:b")) m.bold = props::IsOn(b);
    const pugi::xml_node sp = ppr.child("w:spacing");
    if (pugi::xml_attribute a = sp.attribute("w:before")) m.before = a.as_double() / 20;
    if (pugi::xml_attribute a = sp.attribute("w:after")) m.after = a.as_double() / 20;
    // Height and rule are replaced together: a line value without a rule returns to Auto, even if
    // the base style was exact.
    if (pugi::xml_attribute a = sp.attribute("w:line")) {
      m.line = a.as_double();
      const char* rule = sp.attribute("w:lineRule").value();
      m.rule = std::strcmp(rule, "exact") == 0 ? ParaMetrics::Exact
               : std::strcmp(rule, "atLeast") == 0 ? ParaMetrics::AtLeast
                                                    : ParaMetrics::Auto;
    }
    const pugi::xml_node ind = ppr.child("w:ind");
    for (const char* n : {"w:left", "w:start"})
      if (pugi::xml_attribute a = ind.attribute(n)) m.indLeft = a.as_double() / 20;
    for (const char* n : {"w:right", "w:end"})
      if (pugi::xml_attribute a = ind.attribute(n)) m.indRight = a.as_double() / 20;
    // The element without a value switches the break on; only "0" and "false" switch it off.
    if (pugi::xml_node b = ppr.child("w:pageBreakBefore"))
      m.pageBreakBefore = std::strcmp(b.attribute("w:val").value(), "0") != 0 &&
                          std::strcmp(b.attribute("w:val").value(), "false") != 0;
  }

  const StyleTable& FStyles;
  QString FDefaultStyle;
  QHash<QString, ParaMetrics> FCache;
};

// The cursor of the page flow: FY is the height used in the current column and FColumn counts from
// 0. A change of geometry leaves both as they are, so a continuous section goes on at the same
// height.
class Flow {
public:
  Flow(LayoutResult& out, Geometry g) : FOut(out), FGeometry(g) {}

  int Page() const { return FOut.pages; }
  bool AtTop() const { return FY <= 0; }
  void SetGeometry(const Geometry& g) { FGeometry = g; }

  void NewPage() {
    ++FOut.pages;
    FColumn = 0;
    FY = 0;
  }
  void NewColumn() {
    if (++FColumn >= FGeometry.columns) NewPage();
    else FY = 0;
  }
  void Line(double h) {
    // A line that is too tall for any column is placed at the top of one instead of being moved on
    // again. With 648 points and lines of 12.65, 51 lines fill 645.15 and the 52nd moves on. The
    // 0.01 absorbs rounding.
    if (FY > 0 && FY + h > FGeometry.textHeight + 0.01) NewColumn();
    FY += h;
    ++FOut.lines;
  }
  // Space at the top of a column is dropped. It never breaks the column itself; the next line does
  // if too little room is left.
  void Space(double h) {
    if (FY > 0) FY += h;
  }

private:
  LayoutResult& FOut;
  Geometry FGeometry;
  int FColumn = 0;
  double FY = 0;
};

// At 11 points a single line is 12.65 points high; automatic spacing of 360 makes it 18.975. The
// lower bounds keep the height positive.
double LineHeight(const ParaMetrics& m) {
  const double single = LayoutEstimator::kLineHeight * m.size;
  switch (m.rule) {
    case ParaMetrics::Exact: return std::max(1.0, m.line / 20);
    case ParaMetrics::AtLeast: return std::max(single, m.line / 20);
    default: return single * std::max(0.1, m.line / 240);
  }
}

// The tallest inline picture of a paragraph, in points.
double PictureHeight(const StoryEntry& e) {
  double h = 0;
  for (const Segment& seg : e.segments) {
    if (std::strcmp(seg.node.name(), "w:drawing") != 0) continue;
    // A floating drawing has no wp:inline child, so it adds no height.
    const pugi::xml_node extent = seg.node.child("wp:inline").child("wp:extent");
    h = std::max(h, extent.attribute("cy").as_double() / 12700.0);
  }
  return h;
}

}  // namespace

LayoutResult LayoutEstimator::Measure(StoryIndex& ix, const StyleTable& styles, double defaultTabPt) {
  LayoutResult out;
  out.entryPage.assign(size_t(ix.Count()), 1);
  // The properties of each section: those ending at a section mark, then the body's.
  std::vector<pugi::xml_node> sections;
  const std::vector<int>& ends = ix.SectionEnds();
  // The last section end belongs to the body's own sectPr, which is added after the loop.
  for (size_t i = 0; i + 1 < ends.size(); ++i)
    sections.push_back(ix.Entry(ends[i]).node.child("w:pPr").child("w:sectPr"));
  sections.push_back(ix.Body().child("w:sectPr"));
  size_t section = 0;
  Geometry geometry = GeometryOf(sections[0]);
  Flow flow(out, geometry);
  Resolver resolver(styles);
  const double tab = defaultTabPt > 1 ? defaultTabPt : 36.0;

  // Lines of one paragraph in a width; page and column breaks are applied
  // through the callback between pieces.
  auto layOut = [&](const StoryEntry& e, const ParaMetrics& m, double width, auto&& emitLine, auto&& emitBreak) {
    // At least one character size wide, so large indents cannot make the divisor zero or negative.
    const double available = std::max(m.size, width - m.indLeft - m.indRight);
    const double lh = LineHeight(m);
    // The picture's surplus height goes to the first line emitted and is then cleared, so it
    // counts once per paragraph.
    double extra = std::max(0.0, PictureHeight(e) - lh);
    double w = 0;
    auto piece = [&] {
      // 100 characters at 11 points are 462 points wide and take 2 lines of 432. The small
      // subtraction keeps an exact fit from rounding up to another line.
      const int n = std::max(1, int(std::ceil(w / available - 1e-9)));
      for (int i = 0; i < n; ++i) {
        emitLine(lh + extra);
        extra = 0;
      }
      w = 0;
    };
    const double narrow = (m.bold ? kBoldCharWidth : kCharWidth) * m.size;
    for (QChar c : e.text) {
      const char16_t u = c.unicode();
      if (u >= 0x20 && u < 0x1100) {
        w += narrow;  // most text: no wide or surrogate test needed
      } else if (u == 0x0B) {
        piece();
      } else if (u == 0x0C || u == 0x0E) {
        // The text before the break is set first; what follows starts a new piece of at least one
        // line.
        piece();
        emitBreak(u == 0x0C);
      } else if (u == u'\t') {
        // With stops every 36 points, a tab at 40 goes to 72, and one exactly at 36 also goes to
        // 72.
        w = (std::floor(w / tab + 1e-9) + 1) * tab;
      } else if (u >= 0x20 && !c.isLowSurrogate()) {
        // A surrogate pair counts once, as one full-width character, through its high half.
        w += IsWide(u) || c.isHighSurrogate() ? 1.0 * m.size : narrow;
      }
    }
    piece();
  };

  // A table row is set when its end mark comes: the tallest cell counts.
  struct Cell {
    int lines = 0;
    double height = 0;
  };
  std::vector<Cell> cells;
  Cell cell;
  int rowFirst = -1;

  for (int k = 0; k < ix.Count(); ++k) {
    const StoryEntry& e = ix.Entry(k);
    if (e.kind == MarkKind::RowEnd || e.depth > 0) {
      if (rowFirst < 0) rowFirst = k;
      if (e.kind == MarkKind::RowEnd) {
        cells.push_back(cell);
        cell = {};
        // Lines and height are maximised separately, so they may come from different cells. The
        // height is then spread evenly over the lines, which lets a row run across pages: 60
        // points in 3 lines flows as 20 each.
        int lines = 1;
        double height = 0;
        for (const Cell& c : cells) {
          lines = std::max(lines, c.lines);
          height = std::max(height, c.height);
        }
        for (int j = rowFirst; j <= k; ++j) out.entryPage[size_t(j)] = flow.Page();
        for (int i = 0; i < lines; ++i) flow.Line(height / lines);
        cells.clear();
        rowFirst = -1;
        continue;
      }
      int cellCount = 0;
      pugi::xml_node row = e.node;
      while (row && std::strcmp(row.name(), "w:tr") != 0) row = row.parent();
      for (pugi::xml_node tc = row.child("w:tc"); tc; tc = tc.next_sibling("w:tc")) ++cellCount;
      const ParaMetrics m = resolver.Of(e.node);
      cell.height += m.before + m.after;
      // Cells only add up their lines here. A page or column break inside a cell ends the line but
      // moves nothing.
      layOut(e, m, geometry.columnWidth / std::max(1, cellCount),
             [&](double h) {
               ++cell.lines;
               cell.height += h;
             },
             [](bool) {});
      if (e.kind == MarkKind::CellLast) {
        cells.push_back(cell);
        cell = {};
      }
      continue;
    }

    const ParaMetrics m = resolver.Of(e.node);
    // Already being at the top of a column makes the break unnecessary and avoids an empty page.
    if (m.pageBreakBefore && !flow.AtTop()) flow.NewPage();
    out.entryPage[size_t(k)] = flow.Page();
    flow.Space(m.before);
    layOut(e, m, geometry.columnWidth, [&](double h) { flow.Line(h); },
           [&](bool page) { page ? flow.NewPage() : flow.NewColumn(); });
    flow.Space(m.after);

    // The paragraph holding the mark was laid out with the old geometry. The kind of break is read
    // from the following section, because w:type says how its own section starts.
    if (e.kind == MarkKind::SectionEnd && e.depth == 0 && section + 1 < sections.size()) {
      const pugi::xml_node next = sections[++section];
      geometry = GeometryOf(next);
      flow.SetGeometry(geometry);
      switch (StartOf(next)) {
        case Start::Continuous: break;
        case Start::NewColumn: flow.NewColumn(); break;
        case Start::NewPage: flow.NewPage(); break;
        case Start::EvenPage:
          flow.NewPage();
          // From page 3 an even-page section starts on 4. From page 2 it passes 3, which stays
          // blank, and also starts on 4.
          if (flow.Page() % 2) flow.NewPage();
          break;
        case Start::OddPage:
          flow.NewPage();
          if (flow.Page() % 2 == 0) flow.NewPage();
          break;
      }
    }
  }
  return out;
}

}  // namespace word::ooxml
