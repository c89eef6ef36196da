// The names OOXML packages are made of: namespace URIs with the prefixes our
// code uses, relationship types and content types.
#pragma once

#include <QString>

#include <vector>

namespace word::ooxml {

namespace ns {
inline constexpr const char* w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// The namespace of the strict variant of WordprocessingML. It has no row in CanonicalPrefixes, so
// CanonicalPrefixOf returns nullptr for it and not "w".
inline constexpr const char* wStrict = "http://purl.oclc.org/ooxml/wordprocessingml/main";
// Equals rel::base without its final slash. This one qualifies attributes such as r:id, while
// rel::base starts relationship types, so the two cannot be swapped.
inline constexpr const char* r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* wp = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline constexpr const char* a = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr const char* pic = "http://schemas.openxmlformats.org/drawingml/2006/picture";
inline constexpr const char* mc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr const char* w14 = "http://schemas.microsoft.com/office/word/2010/wordml";
inline constexpr const char* w15 = "http://schemas.microsoft.com/office/word/2012/wordml";
inline constexpr const char* v = "urn:schemas-microsoft-com:vml";
inline constexpr const char* o = "urn:schemas-microsoft-com:office:office";
inline constexpr const char* b = "http://schemas.openxmlformats.org/officeDocument/2006/bibliography";
inline constexpr const char* ds = "http://schemas.openxmlformats.org/officeDocument/2006/customXml";
inline constexpr const char* cp = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
// The final slash belongs to the URI here and in the next two: namespace names are compared
// character by character, so dropping it would make the lookup fail.
inline constexpr const char* dc = "http://purl.org/dc/elements/1.1/";
inline constexpr const char* dcterms = "http://purl.org/dc/terms/";
// From here to the end of the namespace no URI has a row in CanonicalPrefixes, so
// CanonicalPrefixOf gives nullptr for them.
inline constexpr const char* dcmitype = "http://purl.org/dc/dcmitype/";
inline constexpr const char* xsi = "http://www.w3.org/2001/XMLSchema-instance";
// The namespace of the elements inside a .rels part, not to be confused with r, which document
// parts use to refer to a relationship's id.
inline constexpr const char* packageRels = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr const char* contentTypes = "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr const char* extendedProps = "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
inline constexpr const char* docPropsVTypes = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
}  // namespace ns

// The fixed prefix of each namespace the code addresses by literal names
// ("w:p"); parts binding them otherwise are renamed to these on parsing.
struct CanonicalPrefix {
  // Both pointers refer to string literals, so nothing is freed and a prefix stays valid after the
  // lookup.
  const char* prefix;
  const char* uri;
};
const std::vector<CanonicalPrefix>& CanonicalPrefixes();
// The canonical prefix of a URI, or nullptr.
const char* CanonicalPrefixOf(const char* uri);

namespace rel {
// Must keep its final slash, as Type only joins: Type("styles") gives this text followed by
// "styles".
inline constexpr const char* base = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// Type does not use this base, so a strict relationship type never equals a result of Type, even
// when the last segment is the same.
inline constexpr const char* strictBase = "http://purl.oclc.org/ooxml/officeDocument/relationships/";
QString Type(const char* name);  // base + name
// Written out whole because it starts with package/2006 and not with base, so Type cannot build
// it.
inline constexpr const char* coreProperties =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr const char* vbaProject = "http://schemas.microsoft.com/office/2006/relationships/vbaProject";
}  // namespace rel

namespace ct {
// Ends with a dot, and Wml adds no suffix: the caller passes "styles+xml", not "styles".
inline constexpr const char* wmlBase = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
QString Wml(const char* name);  // wmlBase + name
inline constexpr const char* documentMain = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
inline constexpr const char* templateMain = "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
// The macro-enabled types lie outside wmlBase, so Wml cannot produce them. The template's ending
// differs too: macroEnabledTemplate, not macroEnabled.
inline constexpr const char* documentMacro = "application/vnd.ms-word.document.macroEnabled.main+xml";
inline constexpr const char* templateMacro = "application/vnd.ms-word.template.macroEnabledTemplate.main+xml";
inline constexpr const char* theme = "application/vnd.openxmlformats-officedocument.theme+xml";
inline constexpr const char* core = "application/vnd.openxmlformats-package.core-properties+xml";
inline constexpr const char* app = "application/vnd.openxmlformats-officedocument.extended-properties+xml";
inline constexpr const char* custom = "application/vnd.openxmlformats-officedocument.custom-properties+xml";
inline constexpr const char* itemProps = "application/vnd.openxmlformats-officedocument.customXmlProperties+xml";
inline constexpr const char* rels = "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr const char* xml = "application/xml";
// Whether a content type is one of the four main-part types above.
bool IsWordMain(const QString& type);
}  // namespace ct

}  // namespace word::ooxml
