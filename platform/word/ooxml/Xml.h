// Parsing and writing the XML parts of a package, and the boundary between
// pugixml's UTF-8 and the API's QString.
#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <cstring>
#include <string>

namespace word::ooxml::xml {

// parse_ws_pcdata_single keeps a text node that is only white space, which
// the default options drop: <w:t xml:space="preserve"> </w:t> is a real space
// (pandoc writes every inter-word space it cannot merge that way).
// parse_doctype keeps a DOCTYPE visible so Parse can refuse it.
inline constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_declaration | pugi::parse_doctype;

// Parses bytes into doc. Malformed XML, a DOCTYPE or elements nested deeper
// than kMaxDepth (XmlWalk.h) raise WordError(Damaged) naming `what` (the
// part). Namespace prefixes are made canonical (Namespaces.h).
void Parse(pugi::xml_document& doc, const QByteArray& bytes, const QString& what);

// Serialises without indentation, with the standalone declaration Word writes.
QByteArray Serialize(const pugi::xml_document& doc);

// UTF-8 <-> QString.
inline QString Q(const char* s) { return QString::fromUtf8(s); }
inline std::string U8(const QString& s) { return s.toStdString(); }

// The attribute's value as QString ("" when missing).
inline QString Attr(const pugi::xml_node& node, const char* name) { return Q(node.attribute(name).value()); }
void SetAttr(pugi::xml_node node, const char* name, const QString& value);

// Sets the text of a w:t (or any text element), adding xml:space="preserve"
// when it starts or ends with white space, removing it otherwise.
void SetText(pugi::xml_node element, const QString& text);

// A subtree as compact XML text, for comparing definitions ("" for an
// empty node).
std::string Raw(const pugi::xml_node& node);

// The node has that qualified name ("w:p").
inline bool Is(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

// The first child element with that qualified name, or an empty node.
inline pugi::xml_node Child(const pugi::xml_node& parent, const char* name) { return parent.child(name); }

}  // namespace word::ooxml::xml
