// Small .docx packages written byte by byte from a body given as XML, for
// the cases the layer itself does not write (an empty w:sectPr as pandoc
// writes it, no settings part, a table, note properties in a section).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace wordtest {

// bodyXml goes inside <w:body>; settingsXml, when not empty, is the content
// of <w:settings> in a settings part related from the document; each of
// headersXml is the content of a <w:hdr> in word/header<n>.xml, related
// from the document with the Id "rIdH<n>" (n from 1).
void WriteSmallDocx(const QString& path, const QString& bodyXml, const QString& settingsXml = {},
                    const QStringList& headersXml = {});

// The XML of a part of a package file ("" when it is missing).
QByteArray PartXml(const QString& path, const QString& entry);

}  // namespace wordtest
