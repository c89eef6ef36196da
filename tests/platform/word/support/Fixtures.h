// Documents the tests read, generated at run time by real writers (no binary
// blobs in the repository): pandoc from a Markdown text, LibreOffice from
// that, python-docx from its default template, and the layer's own blank.
// Each is made once into the build tree (under a lock, since test programs
// run in parallel) and reused while what it is made from stays the same;
// the layer's own blank is made afresh by every test program.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace wordtest::fixtures {

QString Dir();

// The path of the fixture, or "" with the reason when its tool is missing.
QString Pandoc(QString* reason);
QString LibreOffice(QString* reason);
QString PythonDocx(QString* reason);
// The paths of the fixtures the outside writers made (pandoc, LibreOffice,
// python-docx, in that order); the reasons of those missing are appended to
// *missing, each followed by "; ".
QStringList Written(QString* missing);
// The layer's blank document (Documents.Add, SaveAs).
QString Blank();

// A small PNG (made with QImage).
QByteArray Png();
// The Markdown the pandoc fixture is made from.
QString Markdown();

}  // namespace wordtest::fixtures
