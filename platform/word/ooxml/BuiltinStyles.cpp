/*
 * Keeps one table of style definitions and turns its entries into WordprocessingML text. The table
 * is built on first use and then shared: the lookups return pointers into it, and the blank styles
 * part is written from it in table order. One serializer produces the XML both for that part and
 * for a style appended to an already parsed tree, so a style looks the same whichever way it gets
 * into a document.
 */
#include "BuiltinStyles.h"

#include "XmlNames.h"

#include <QByteArray>

namespace word::ooxml {

namespace {

// Indexed by heading level minus one, in the half-points of w:sz: level 1 is 32, or 16 pt, and
// levels 5 to 9 share 22, or 11 pt.
const int kHeadingSizes[9] = {32, 28, 26, 24, 22, 22, 22, 22, 22};

// Entries are filled by position, so the values must follow the field order of BuiltinStyle. A new
// field in the middle of the struct would shift them.
std::vector<BuiltinStyle> MakeStyles() {
  std::vector<BuiltinStyle> out;
  auto add = [&](BuiltinStyle s) { out.push_back(std::move(s)); };

  add({QStringLiteral("Normal"), QStringLiteral("Normal"), 1, -1, true, {}, {}, 0, true, false, {}, {}, {}});
  add({QStringLiteral("DefaultParagraphFont"), QStringLiteral("Default Paragraph Font"), 2, 0, true, {}, {}, 1,
       false, true, {}, {}, {}});
  add({QStringLiteral("TableNormal"), QStringLiteral("Normal Table"), 3, 0, true, {}, {}, 99, false, true, {}, {},
       QStringLiteral("<w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/>"
                      "<w:left w:w=\"108\" w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/>"
                      "<w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar>")});
  add({QStringLiteral("NoList"), QStringLiteral("No List"), 4, 0, true, {}, {}, 99, false, true, {}, {}, {}});

  // Numbers run down from -2 for level 1 to -10 for level 9, while w:outlineLvl counts from 0, so
  // Heading3 gets -4 and outline level 2.
  for (int n = 1; n <= 9; ++n) {
    const QString size = QString::number(kHeadingSizes[n - 1]);
    add({QStringLiteral("Heading%1").arg(n), QStringLiteral("heading %1").arg(n), 1, -1 - n, false,
         QStringLiteral("Normal"), QStringLiteral("Normal"), 9, true, false,
         QStringLiteral("<w:keepNext/><w:spacing w:before=\"240\" w:after=\"60\"/><w:outlineLvl w:val=\"%1\"/>")
             .arg(n - 1),
         QStringLiteral("<w:b/><w:bCs/><w:sz w:val=\"%1\"/><w:szCs w:val=\"%1\"/>").arg(size), {}});
  }
  add({QStringLiteral("Title"), QStringLiteral("Title"), 1, -63, false, QStringLiteral("Normal"),
       QStringLiteral("Normal"), 10, true, false, QStringLiteral("<w:jc w:val=\"center\"/>"),
       QStringLiteral("<w:b/><w:bCs/><w:sz w:val=\"32\"/><w:szCs w:val=\"32\"/>"), {}});
  // Each level indents 240 twips more than the one before: TOC1 at 0, TOC3 at 480. The right tab
  // at 8640 twips is the text width of the blank page, 12240 less two margins of 1800.
  for (int n = 1; n <= 9; ++n) {
    add({QStringLiteral("TOC%1").arg(n), QStringLiteral("toc %1").arg(n), 1, -19 - n, false, QStringLiteral("Normal"),
         QStringLiteral("Normal"), 39, false, false,
         QStringLiteral("<w:tabs><w:tab w:val=\"right\" w:leader=\"dot\" w:pos=\"8640\"/></w:tabs>"
                        "<w:ind w:left=\"%1\"/>")
             .arg((n - 1) * 240),
         {}, {}});
  }
  add({QStringLiteral("FootnoteText"), QStringLiteral("footnote text"), 1, -30, false, QStringLiteral("Normal"), {},
       99, false, false, {}, QStringLiteral("<w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/>"), {}});
  add({QStringLiteral("FootnoteReference"), QStringLiteral("footnote reference"), 2, -38, false,
       QStringLiteral("DefaultParagraphFont"), {}, 99, false, false, {},
       QStringLiteral("<w:vertAlign w:val=\"superscript\"/>"), {}});
  add({QStringLiteral("EndnoteText"), QStringLiteral("endnote text"), 1, -44, false, QStringLiteral("Normal"), {}, 99,
       false, false, {}, QStringLiteral("<w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/>"), {}});
  add({QStringLiteral("EndnoteReference"), QStringLiteral("endnote reference"), 2, -43, false,
       QStringLiteral("DefaultParagraphFont"), {}, 99, false, false, {},
       QStringLiteral("<w:vertAlign w:val=\"superscript\"/>"), {}});
  add({QStringLiteral("Hyperlink"), QStringLiteral("Hyperlink"), 2, -86, false, QStringLiteral("DefaultParagraphFont"),
       {}, 99, false, false, {}, QStringLiteral("<w:color w:val=\"0000FF\"/><w:u w:val=\"single\"/>"), {}});
  return out;
}

const char* TypeName(int type) {
  switch (type) {
    case 2: return "character";
    case 3: return "table";
    case 4: return "numbering";
    default: return "paragraph";
  }
}

}  // namespace

// The table never changes after it is made, so references and pointers into it stay valid until
// the process exits.
const std::vector<BuiltinStyle>& BuiltinStyles() {
  static const std::vector<BuiltinStyle> styles = MakeStyles();
  return styles;
}

// Compares the stored name, not the id: "Heading 1" finds the entry, "Heading1" does not.
const BuiltinStyle* FindBuiltinStyle(const QString& name) {
  for (const auto& s : BuiltinStyles())
    if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

// Several entries carry 0 for having no number. Without the early return, 0 would find the first
// of them, Default Paragraph Font.
const BuiltinStyle* FindBuiltinStyle(int wdId) {
  if (wdId == 0) return nullptr;
  for (const auto& s : BuiltinStyles())
    if (s.wdId == wdId) return &s;
  return nullptr;
}

// The children are written in the order the schema prescribes for w:style, so keep it when adding
// one. Field text goes in unescaped and must already be valid XML.
QString BuiltinStyleXml(const BuiltinStyle& s) {
  QString x = QStringLiteral("<w:style w:type=\"%1\"").arg(QLatin1String(TypeName(s.type)));
  if (s.isDefault) x += QStringLiteral(" w:default=\"1\"");
  x += QStringLiteral(" w:styleId=\"%1\"><w:name w:val=\"%2\"/>").arg(s.id, s.name);
  if (!s.basedOn.isEmpty()) x += QStringLiteral("<w:basedOn w:val=\"%1\"/>").arg(s.basedOn);
  if (!s.next.isEmpty()) x += QStringLiteral("<w:next w:val=\"%1\"/>").arg(s.next);
  // Priority 0 writes no element, as for Normal.
  if (s.uiPriority) x += QStringLiteral("<w:uiPriority w:val=\"%1\"/>").arg(s.uiPriority);
  if (s.semiHidden) x += QStringLiteral("<w:semiHidden/><w:unhideWhenUsed/>");
  if (s.qFormat) x += QStringLiteral("<w:qFormat/>");
  if (!s.pPr.isEmpty()) x += QStringLiteral("<w:pPr>") + s.pPr + QStringLiteral("</w:pPr>");
  if (!s.rPr.isEmpty()) x += QStringLiteral("<w:rPr>") + s.rPr + QStringLiteral("</w:rPr>");
  if (!s.tblPr.isEmpty()) x += QStringLiteral("<w:tblPr>") + s.tblPr + QStringLiteral("</w:tblPr>");
  return x + QStringLiteral("</w:style>");
}

// append_buffer reports a parse result, not the new node, so the last child is noted beforehand
// and the style is found right after it, or as the first child if the element was empty.
pugi::xml_node AppendBuiltinStyle(pugi::xml_node styles, const BuiltinStyle& style) {
  const QByteArray text = BuiltinStyleXml(style).toUtf8();
  pugi::xml_node last = styles.last_child();
  styles.append_buffer(text.constData(), size_t(text.size()));
  return last ? last.next_sibling() : styles.first_child();
}

// The root declares the w prefix that the style fragments rely on. Styles without a size of their
// own, such as Normal, take the default of 24 half-points, or 12 pt.
QByteArray BlankStylesPart() {
  QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                             "<w:styles xmlns:w=\"%1\" xmlns:r=\"%2\">"
                             "<w:docDefaults><w:rPrDefault><w:rPr>"
                             "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
                             "w:eastAsia=\"Times New Roman\" w:cs=\"Times New Roman\"/>"
                             "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"en-US\"/>"
                             "</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr/></w:pPrDefault></w:docDefaults>")
                  .arg(QLatin1String(ns::w), QLatin1String(ns::r));
  for (const auto& s : BuiltinStyles()) x += BuiltinStyleXml(s);
  x += QStringLiteral("</w:styles>");
  return x.toUtf8();
}

}  // namespace word::ooxml
