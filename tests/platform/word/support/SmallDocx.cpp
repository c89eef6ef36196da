/*
 * Assembles a minimal Word package from XML fragments and hands its parts to RawZip, which turns
 * them into the bytes written to the file. Each optional part has to appear in three places that
 * agree with one another: the content types, the document's relationships and the entry list.
 * PartXml goes the other way and fetches one part of a package through ReadEntries.
 */
#include "SmallDocx.h"

#include "RawZip.h"

#include <QFile>

namespace wordtest {

namespace {

const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

}  // namespace

void WriteSmallDocx(const QString& path, const QString& bodyXml, const QString& settingsXml,
                    const QStringList& headersXml) {
  // Decides all three places for the settings part together, so an empty settingsXml leaves no
  // Override or relationship pointing at a missing part.
  const bool settings = !settingsXml.isEmpty();
  QByteArray types =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/word/document.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>";
  if (settings)
    types += "<Override PartName=\"/word/settings.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>";
  // The loops over headersXml must number alike: the first header is header1.xml here, the target
  // of rIdH1 in the relationships, and headersXml[0] in the entry list.
  for (qsizetype n = 1; n <= headersXml.size(); ++n)
    types += "<Override PartName=\"/word/header" + QByteArray::number(n) +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>";
  types += "</Types>";
  const QByteArray rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"word/document.xml\"/></Relationships>";
  QByteArray docRels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  // Targets are relative to the folder of document.xml, so settings.xml means word/settings.xml.
  // The Id rId1 cannot clash with the headers, whose Ids start with rIdH.
  if (settings)
    docRels += "<Relationship Id=\"rId1\" "
               "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
               "Target=\"settings.xml\"/>";
  for (qsizetype n = 1; n <= headersXml.size(); ++n)
    docRels += "<Relationship Id=\"rIdH" + QByteArray::number(n) +
               "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
               "Target=\"header" + QByteArray::number(n) + ".xml\"/>";
  docRels += "</Relationships>";
  // The root declares the prefixes w and r, so bodyXml can use both as they are, for example
  // r:id="rIdH1" in a header reference. Any other prefix has to be declared inside bodyXml itself.
  const QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"" + QByteArray(kW) +
                         "\" xmlns:r=\"" + QByteArray(kR) + "\"><w:body>" + bodyXml.toUtf8() +
                         "</w:body></w:document>";
  QVector<RawEntry> entries{{QStringLiteral("[Content_Types].xml"), types},
                            {QStringLiteral("_rels/.rels"), rels},
                            {QStringLiteral("word/_rels/document.xml.rels"), docRels},
                            {QStringLiteral("word/document.xml"), doc}};
  if (settings)
    entries.push_back({QStringLiteral("word/settings.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:settings "
                                                            "xmlns:w=\"" + QByteArray(kW) + "\">" +
                                                                settingsXml.toUtf8() + "</w:settings>"});
  // Unlike the document, a header root declares only w; a fragment that uses r: must declare it.
  for (qsizetype n = 1; n <= headersXml.size(); ++n)
    entries.push_back({QStringLiteral("word/header%1.xml").arg(n),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:hdr xmlns:w=\"" + QByteArray(kW) + "\">" +
                           headersXml[n - 1].toUtf8() + "</w:hdr>"});
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(RawZip(entries));
}

// The entry name is matched exactly, without a leading slash, as in "word/document.xml". With
// repeated names the first one wins, and an empty part gives the same result as a missing one.
QByteArray PartXml(const QString& path, const QString& entry) {
  for (const RawEntry& e : ReadEntries(path))
    if (e.name == entry) return e.data;
  return {};
}

}  // namespace wordtest
