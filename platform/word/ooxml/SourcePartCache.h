// Parsed parts of inserted files, kept between merges and shared read-only.
// A project's documents mostly come from one template: their styles,
// numbering, settings and font tables are the same stored bytes, and a
// compile of a thousand chapters would otherwise inflate and parse the same
// styles a thousand times. A part is known by what its zip entry declares
// (CRC-32, size and compressed size, as Package::SameBytes judges parts); a
// part that changed since its file was read is parsed as usual.
#pragma once

#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace word::ooxml {

class Package;

namespace sourcecache {

// What keeps the shared documents handed out during one merge alive.
using Holder = std::vector<std::shared_ptr<const pugi::xml_document>>;

// The root element of part of pkg, for reading only: a shared parse of the
// same stored bytes when there is one, else the package's own DOM (parsed
// now, with the package's checks and errors). held keeps a shared document
// alive as long as the caller needs its nodes.
pugi::xml_node Root(Package& pkg, const QString& part, Holder& held);

}  // namespace sourcecache
}  // namespace word::ooxml
