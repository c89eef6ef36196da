// Source documents for the merge tests, written by the test itself: the
// layer's blank document with a body, styles, a list, a footnote, an image,
// an external link, a comment with its reply state and author, a bookmark
// with a cross-reference, a header and a page setup of its own, and core
// and custom properties. tag makes texts and names distinguishable.
#pragma once

#include <QByteArray>
#include <QString>

namespace wordtest::sources {

struct RichOptions {
  QString tag = QStringLiteral("A");
  bool withImage = true;
  bool breakImage = false;       // the image relationship targets a missing part
  bool breakRelId = false;       // a hyperlink refers to an id the part does not define
};

// Writes the document to path.
void WriteRich(const QString& path, const RichOptions& options = {});

// A plain document with the given paragraphs (Normal style, nothing else).
void WritePlain(const QString& path, const QStringList& paragraphs);

// The bytes of one part of a saved package ("" when missing).
QByteArray PartOf(const QString& path, const QString& part);
// The part names of a saved package.
QStringList PartsOf(const QString& path);

}  // namespace wordtest::sources
