// Canonical namespace prefixes. The code addresses elements by literal
// qualified names ("w:p", "r:id"), which is only right when the part binds
// the namespaces to those prefixes on its root. Word, pandoc, LibreOffice
// and python-docx all do; a part that binds them otherwise (another prefix,
// a default namespace, a re-declaration further down) is rewritten once,
// on parsing, to the canonical prefixes. A foreign namespace that uses one
// of our prefixes gets another free prefix. Prefix lists in mc: attributes
// (Ignorable, Requires, ...) follow the renaming.
#pragma once

#include <pugixml.hpp>

namespace word::ooxml {

// Returns whether anything was renamed.
bool MakePrefixesCanonical(pugi::xml_document& doc);

// Whether the declarations on one element (the part's root when isRoot)
// call for MakePrefixesCanonical: a walk that visits every element anyway
// asks this instead of walking the part again.
bool DeclarationsNeedWork(const pugi::xml_node& node, bool isRoot);

}  // namespace word::ooxml
