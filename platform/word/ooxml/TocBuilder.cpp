/*
 * Builds the table in two phases. InsertToc first picks the spot, gathers the headings and writes
 * the field's paragraphs with placeholder page numbers; then it has the layout estimated with the
 * table in place and fills in the real numbers. Headings are held as node handles, because entry
 * numbers shift once paragraphs are inserted. The paragraphs go straight into the DOM, so the
 * index has to be rebuilt before the story is read through it again.
 */
#include "TocBuilder.h"

#include "DocumentImpl.h"
#include "FieldScan.h"
#include "LayoutEstimator.h"
#include "SchemaOrder.h"
#include "SettingsValues.h"
#include "Statistics.h"
#include "TextEdit.h"
#include "Xml.h"

#include <QSet>

#include <cstring>
#include <unordered_map>

namespace word::ooxml {

namespace {

const char* const kNoEntries = "No table of contents entries found.";

// A heading as an entry shows it: marks and objects dropped, breaks as blanks.
QString EntryText(const QString& text) {
  QString out;
  for (QChar c : text) {
    if (c == QChar(0x0B) || c == QLatin1Char('\t') || c == QChar(0x0E)) out += QLatin1Char(' ');
    else if (c.unicode() >= 0x20) out += c;
  }
  // "One\x0bTwo" comes out as "One Two"; a heading made up of breaks alone comes out empty, and
  // InsertToc leaves it out.
  return out.trimmed();
}

// The text width (twips) of the section a body-level node lies in.
int TextWidth(const pugi::xml_node& body, pugi::xml_node node) {
  while (node && node.parent() != body) node = node.parent();
  pugi::xml_node sect = body.child("w:sectPr");
  // A section's properties sit in its last paragraph, so the first w:sectPr from the node onward
  // governs it; with none, the body's own applies.
  for (pugi::xml_node n = node; n; n = n.next_sibling())
    if (pugi::xml_node s = n.child("w:pPr").child("w:sectPr")) {
      sect = s;
      break;
    }
  auto twips = [](const pugi::xml_node& n, const char* attr, int fallback) {
    const pugi::xml_attribute a = n.attribute(attr);
    return a ? a.as_int(fallback) : fallback;
  };
  const pugi::xml_node pgMar = sect.child("w:pgMar");
  // With nothing stated the width is 12240 - 1440 - 1440 - 0 = 9360 twips; the floor of 720 keeps
  // the tab stop positive when the margins use up the page.
  const int width = twips(sect.child("w:pgSz"), "w:w", 12240) - twips(pgMar, "w:left", 1440) -
                    twips(pgMar, "w:right", 1440) - twips(pgMar, "w:gutter", 0);
  return std::max(width, 720);
}

// Bookmark names and ids in use in the main part, and new "_Toc" names.
class Bookmarks {
public:
  explicit Bookmarks(const pugi::xml_node& root) {
    for (const pugi::xpath_node& x : root.select_nodes(".//w:bookmarkStart")) {
      const pugi::xml_node b = x.node();
      FNames.insert(xml::Attr(b, "w:name"));
      // New ids continue above the highest one found here, so that a new start pairs with its own
      // end and no other.
      FMaxId = std::max(FMaxId, b.attribute("w:id").as_int(0));
    }
  }

  // The "_Toc" bookmark around paragraph p, made when it has none.
  QString Around(pugi::xml_node p) {
    for (pugi::xml_node b = p.child("w:bookmarkStart"); b; b = b.next_sibling("w:bookmarkStart"))
      if (xml::Attr(b, "w:name").startsWith(QLatin1String("_Toc"))) return xml::Attr(b, "w:name");
    QString name;
    // The first candidate is "_Toc100000001"; names already present are passed over.
    do name = QStringLiteral("_Toc%1").arg(FNext++, 9, 10, QLatin1Char('0'));
    while (FNames.contains(name));
    FNames.insert(name);
    const QByteArray id = QByteArray::number(++FMaxId);
    // w:pPr has to stay the paragraph's first child, so the bookmark starts right behind it, or at
    // the front when there is none.
    pugi::xml_node ppr = p.child("w:pPr");
    pugi::xml_node start = ppr ? p.insert_child_after("w:bookmarkStart", ppr) : p.prepend_child("w:bookmarkStart");
    start.append_attribute("w:id") = id.constData();
    start.append_attribute("w:name") = name.toUtf8().constData();
    p.append_child("w:bookmarkEnd").append_attribute("w:id") = id.constData();
    return name;
  }

private:
  QSet<QString> FNames;
  int FMaxId = 0;
  qint64 FNext = 100000001;
};

struct Heading {
  pugi::xml_node p;
  int level = 10;
  QString text;
  QString bookmark;
  pugi::xml_node pageText;  // the cached PAGEREF result
};

void AddFldChar(pugi::xml_node parent, const char* type, bool dirty = false) {
  pugi::xml_node f = parent.append_child("w:r").append_child("w:fldChar");
  f.append_attribute("w:fldCharType") = type;
  if (dirty) f.append_attribute("w:dirty") = "true";
}

void AddInstr(pugi::xml_node parent, const QString& code) {
  pugi::xml_node t = parent.append_child("w:r").append_child("w:instrText");
  // Field codes start and end with a blank, which readers may drop without this.
  t.append_attribute("xml:space") = "preserve";
  t.text().set(code.toUtf8().constData());
}

pugi::xml_node AddText(pugi::xml_node parent, const QString& text) {
  pugi::xml_node t = parent.append_child("w:r").append_child("w:t");
  xml::SetText(t, text);
  return t;
}

// Where the table goes: its paragraphs are inserted into parent before `before`.
struct Spot {
  pugi::xml_node parent;
  pugi::xml_node before;
  int editStart = 0;
};

Spot PlaceAt(StoryIndex& ix, int pos, int& splitChars) {
  auto [k, off] = ix.Locate(pos);
  const StoryEntry& e = ix.Entry(k);
  if (e.kind == MarkKind::RowEnd)
    throw WordError(WordError::CommandFailed, QStringLiteral("A table of contents cannot be placed at a row end."));
  const int start = ix.StartOf(k);
  // An empty ordinary paragraph stays above the table, which starts past its mark. An empty
  // paragraph that closes a cell or a section falls through to the next case instead: the table
  // goes before it, so that its mark still comes last in the cell or section.
  if (e.text.isEmpty() && (e.kind == MarkKind::Normal || e.kind == MarkKind::Final))
    return {e.node.parent(), e.node.next_sibling(), start + e.length()};
  if (off == 0 || e.text.isEmpty()) return {e.node.parent(), e.node, start};
  // Inside or at the end of a non-empty paragraph: split it there.
  splitChars = edit::InsertText(ix, pos, QStringLiteral("\r"));
  const StoryEntry& right = ix.Entry(k + 1);
  return {right.node.parent(), right.node, pos + splitChars};
}

}  // namespace

std::vector<std::vector<pugi::xml_node>> TocFields(const pugi::xml_node& body) {
  std::vector<std::vector<pugi::xml_node>> out;
  for (auto& f : fields::Scan(body))
    if (fields::TypeOf(f.code) == QLatin1String("TOC")) out.push_back(std::move(f.paras));
  return out;
}

TocPlacement InsertToc(DocumentImpl& doc, StoryIndex& ix, int pos, const TocOptions& options) {
  const pugi::xml_node body = ix.Body();
  const int before = ix.Length();
  StyleTable& styles = doc.Styles_();

  // Placed first: a split heading gives two entries, as it would in Word.
  int splitChars = 0;
  Spot spot = PlaceAt(ix, pos, splitChars);

  // The headings, outside the tables of contents already there.
  QSet<pugi::xml_node_struct*> inToc;
  // Nodes are compared by their internal pointer, so the paragraphs of an existing table are
  // recognized and not listed as headings.
  for (const auto& paras : TocFields(body))
    for (const pugi::xml_node& p : paras) inToc.insert(p.internal_object());
  std::vector<Heading> headings;
  for (int k = 0; k < ix.Count(); ++k) {
    const StoryEntry& e = ix.Entry(k);
    if (e.kind == MarkKind::RowEnd || inToc.contains(e.node.internal_object())) continue;
    const int level = styles.OutlineLevel(e);
    if (level < options.upper || level > options.lower) continue;
    const QString text = EntryText(e.text);
    if (!text.isEmpty()) headings.push_back({e.node, level, text, {}, {}});
  }

  const int width = TextWidth(body, spot.before ? spot.before : spot.parent.last_child());
  Bookmarks bookmarks(body.parent());
  bool stylesChanged = false;
  auto styleId = [&](int builtin) -> QString {
    try {
      const auto [id, changed] = styles.EnsureBuiltin(builtin);
      stylesChanged = stylesChanged || changed;
      return id;
    } catch (const WordError&) {
      return {};  // a document without style definitions gets unstyled entries
    }
  };
  // An empty style gives a bare paragraph without the tab stop: the closing paragraph, the message
  // shown when there are no headings, and entries whose style could not be had.
  auto newPara = [&](const QString& style) {
    pugi::xml_node p = spot.before ? spot.parent.insert_child_before("w:p", spot.before) : spot.parent.append_child("w:p");
    if (!style.isEmpty()) {
      pugi::xml_node ppr = p.append_child("w:pPr");
      xml::SetAttr(SchemaOrder::PPr().Ensure(ppr, "w:pStyle"), "w:val", style);
      pugi::xml_node tab = SchemaOrder::PPr().Ensure(ppr, "w:tabs").append_child("w:tab");
      tab.append_attribute("w:val") = "right";
      tab.append_attribute("w:leader") = "dot";
      tab.append_attribute("w:pos") = width;
    }
    return p;
  };

  QString code = QStringLiteral(" TOC \\o \"%1-%2\" ").arg(options.upper).arg(options.lower);
  if (options.hyperlinks) code += QStringLiteral("\\h ");
  if (!options.pageNumbers) code += QStringLiteral("\\n ");
  code += QStringLiteral("\\z \\u ");

  std::vector<pugi::xml_node> paras;
  for (size_t i = 0; i < std::max<size_t>(headings.size(), 1); ++i) {
    Heading* h = i < headings.size() ? &headings[i] : nullptr;
    // The built-in style constants count downwards: wdStyleTOC1 is -20, so a level 3 heading asks
    // for -22, which is TOC 3.
    pugi::xml_node p = newPara(h ? styleId(wd::wdStyleTOC1 - (h->level - 1)) : QString());
    paras.push_back(p);
    // The outer field opens in the first paragraph and closes in the extra one after the loop, so
    // all that lies between is its cached result. The PAGEREF fields are nested inside it.
    if (i == 0) {
      AddFldChar(p, "begin", true);
      AddInstr(p, code);
      AddFldChar(p, "separate");
    }
    if (!h) {
      AddText(p, QString::fromUtf8(kNoEntries));
      continue;
    }
    h->bookmark = bookmarks.Around(h->p);
    pugi::xml_node holder = p;
    if (options.hyperlinks) {
      holder = p.append_child("w:hyperlink");
      holder.append_attribute("w:anchor") = h->bookmark.toUtf8().constData();
      holder.append_attribute("w:history") = "1";
    }
    AddText(holder, h->text);
    if (!options.pageNumbers) continue;
    holder.append_child("w:r").append_child("w:tab");
    AddFldChar(holder, "begin");
    AddInstr(holder, QStringLiteral(" PAGEREF %1 \\h ").arg(h->bookmark));
    AddFldChar(holder, "separate");
    // A placeholder, so that the entry has its text when the layout is measured; the node is kept
    // to take the real number afterwards.
    h->pageText = AddText(holder, QStringLiteral("1"));
    AddFldChar(holder, "end");
  }
  pugi::xml_node last = newPara({});
  AddFldChar(last, "end");
  paras.push_back(last);
  if (stylesChanged) doc.StylesChanged();
  // The "_Toc" bookmarks took ids the merge allocator has not seen.
  doc.InvalidateMergeIds();

  // Page numbers as the estimator lays the document out, the table included.
  ix.RebuildAll();
  if (options.pageNumbers && !headings.empty()) {
    std::unordered_map<pugi::xml_node_struct*, int> pageOf;
    const LayoutResult layout = LayoutEstimator().Measure(
        ix, doc.Styles_(), settings::DefaultTabStop(*doc.S().pkg, doc.S().mainPart));
    for (int k = 0; k < ix.Count(); ++k) {
      const StoryEntry& e = ix.Entry(k);
      if (e.kind == MarkKind::RowEnd) continue;
      // Page breaks before a heading's text put it on the following page.
      int leadingBreaks = 0;
      while (leadingBreaks < e.text.size() && e.text[leadingBreaks] == QChar(0x0C)) ++leadingBreaks;
      // An entry that begins on page 3 with two page breaks shows its text on page 5.
      pageOf[e.node.internal_object()] = layout.entryPage[k] + leadingBreaks;
    }
    for (const Heading& h : headings) xml::SetText(h.pageText, QString::number(pageOf[h.p.internal_object()]));
    // The numbers were written behind the index's back, and "12" is longer than the placeholder,
    // so the lengths below need a fresh index.
    ix.RebuildAll();
  }

  TocPlacement out;
  // The edit starts at the split mark, the table after it. With a split at 12 that adds one
  // character and a table of 200, spot.editStart is 13: editStart is 12, inserted 201, tocStart 13
  // and tocEnd 213. Without a split both starts are the same.
  out.editStart = spot.editStart - splitChars;
  out.inserted = ix.Length() - before;
  out.tocStart = spot.editStart;
  out.tocEnd = spot.editStart + (out.inserted - splitChars);
  return out;
}

}  // namespace word::ooxml
