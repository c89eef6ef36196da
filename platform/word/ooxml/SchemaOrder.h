// Children Word requires in schema order. A child we add goes after the
// last existing sibling that comes earlier in the sequence and before the
// first one that comes later; siblings we do not know count as coming after
// all known ones. Existing children are
// never re-ordered (inputs may be out of order already and stay as they are).
#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace word::ooxml {

class SchemaOrder {
public:
  // Qualified names in order; names sharing one rank are given as "a|b".
  explicit SchemaOrder(std::vector<const char*> sequence);

  // Rank of a qualified name; unknown names rank after every known one.
  int Rank(const char* qname) const;
  // Inserts a new child element named qname at its place.
  pugi::xml_node Insert(pugi::xml_node parent, const char* qname) const;
  // The existing child named qname, or a new one inserted at its place.
  pugi::xml_node Ensure(pugi::xml_node parent, const char* qname) const;
  // Whether parent's children that we know are in order (for the validator).
  bool IsOrdered(const pugi::xml_node& parent, std::string* firstOffender = nullptr) const;

  static const SchemaOrder& PPr();
  static const SchemaOrder& RPr();
  static const SchemaOrder& SectPr();
  static const SchemaOrder& Settings();

private:
  std::vector<std::pair<std::string, int>> FRanks;
  int FUnknown = 0;
};

}  // namespace word::ooxml
