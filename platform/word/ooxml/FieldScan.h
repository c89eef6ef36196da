// Complex fields (w:fldChar begin ... separate ... end, possibly spanning
// paragraphs) and simple fields (w:fldSimple) of a story, read in document
// order: which fields there are, what their codes say, and which
// paragraphs each one touches.
#pragma once

#include <QString>

#include <pugixml.hpp>

#include <functional>
#include <vector>

namespace word::ooxml::fields {

struct Field {
  QString code;                        // the field code, as written
  std::vector<pugi::xml_node> paras;   // the w:p elements it touches, in order
};

// Every field under container, outer fields before the fields they hold.
std::vector<Field> Scan(const pugi::xml_node& container);

// The field's type: the code's first word, upper case ("TOC", "PAGEREF").
QString TypeOf(const QString& code);

}  // namespace word::ooxml::fields
