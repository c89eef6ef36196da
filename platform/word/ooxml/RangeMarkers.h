// The zero-width markers that may stand between blocks at body level:
// the starts and ends of bookmarks, comment ranges, editing permissions and
// the other *RangeStart / *RangeEnd elements, and proofing marks. They hold
// no text and are no paragraphs (pandoc ends a body with a bookmark end
// after the last paragraph).
#pragma once

#include <pugixml.hpp>

#include <cstring>

namespace word::ooxml {

inline bool IsRangeStart(const pugi::xml_node& n) {
  const char* name = n.name();
  return std::strcmp(name, "w:bookmarkStart") == 0 || std::strcmp(name, "w:commentRangeStart") == 0 ||
         std::strcmp(name, "w:permStart") == 0 || std::strstr(name, "RangeStart") != nullptr;
}

inline bool IsRangeEnd(const pugi::xml_node& n) {
  const char* name = n.name();
  return std::strcmp(name, "w:bookmarkEnd") == 0 || std::strcmp(name, "w:commentRangeEnd") == 0 ||
         std::strcmp(name, "w:permEnd") == 0 || std::strstr(name, "RangeEnd") != nullptr;
}

inline bool IsRangeMarker(const pugi::xml_node& n) {
  return IsRangeStart(n) || IsRangeEnd(n) || std::strcmp(n.name(), "w:proofErr") == 0;
}

}  // namespace word::ooxml
