// OPC part names: "/word/document.xml". Zip entries carry them without the
// leading slash; comparison is ASCII case-insensitive.
#pragma once

#include <QString>

namespace word::ooxml::partname {

// "/word/document.xml" from the zip entry "word/document.xml".
QString FromEntry(const QString& entry);
QString ToEntry(const QString& part);
// The key parts are compared by (ASCII lower case).
QString Key(const QString& part);
// "/word/" for "/word/document.xml"; "/" for "/x.xml" and for the package.
QString Folder(const QString& part);
// "/word/_rels/document.xml.rels"; the package's own is "/_rels/.rels"
// (source "/" or empty).
QString RelsPartOf(const QString& source);
// The source part of a .rels part, or "" when it is not one ("/" for the
// package relationships).
QString SourceOfRels(const QString& relsPart);
// A relationship target resolved against its source part: URI-decoded,
// relative to the source's folder unless absolute, "." and ".." folded.
// Returns "" when it climbs above the package root.
QString Resolve(const QString& source, const QString& target);
// The relative reference from source's folder to part ("media/image1.png",
// "../customXml/item1.xml").
QString Relative(const QString& source, const QString& part);
// The extension without dot, lower case ("xml").
QString Extension(const QString& part);
// Why an entry name cannot be a part name ("" when it can).
QString EntryProblem(const QString& entry);

}  // namespace word::ooxml::partname
