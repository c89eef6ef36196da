// Rule B of the merge: when a file is inserted into an empty document, its
// own core properties (title, subject, creator, keywords, description,
// category, created) and custom properties replace the document's, so
// storing the document back keeps the file's metadata. Properties the
// file lacks are removed from the document, so nothing of an earlier
// document lingers.
#pragma once

#include <QByteArray>

#include <pugixml.hpp>

#include <memory>
#include <optional>

namespace word::ooxml {

class Package;

namespace docpropsmerge {

struct Properties {
  std::shared_ptr<pugi::xml_document> core;  // the source's core.xml, or null
  std::optional<QByteArray> custom;          // the source's custom.xml
};

// Reads the source's properties (raises Damaged for a malformed part).
Properties Read(Package& src);
// Replaces the target's (cannot fail for want of input: all was read).
void Replace(Package& dst, const Properties& props);

}  // namespace docpropsmerge
}  // namespace word::ooxml
