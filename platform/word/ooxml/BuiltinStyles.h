// The definitions of Word's built-in styles the layer creates: the blank
// document's style table, and the single source for every style added
// later (SetStyle of a missing heading, a table of contents, ...). Names
// are Word's stored (lower-case) names, ids are the ones Word writes.
#pragma once

#include <QString>

#include <pugixml.hpp>

#include <vector>

namespace word::ooxml {

struct BuiltinStyle {
  QString id;       // "Heading1"
  QString name;     // "heading 1"
  int type = 1;     // 1 paragraph, 2 character, 3 table, 4 numbering
  int wdId = 0;     // WdBuiltinStyle number, 0 when the style has none
  bool isDefault = false;
  QString basedOn;  // style ids
  QString next;
  int uiPriority = 0;
  bool qFormat = false;
  bool semiHidden = false;
  QString pPr;      // inner XML of w:pPr / w:rPr / w:tblPr ("" for none)
  QString rPr;
  QString tblPr;
};

const std::vector<BuiltinStyle>& BuiltinStyles();
// By stored name, case-insensitive; nullptr when not built in.
const BuiltinStyle* FindBuiltinStyle(const QString& name);
const BuiltinStyle* FindBuiltinStyle(int wdId);
// The w:style element as text (namespace prefix w, undeclared).
QString BuiltinStyleXml(const BuiltinStyle& style);
// Appends the style to a w:styles element.
pugi::xml_node AppendBuiltinStyle(pugi::xml_node styles, const BuiltinStyle& style);
// The whole styles part of the blank document.
QByteArray BlankStylesPart();

}  // namespace word::ooxml
