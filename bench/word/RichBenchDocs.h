// Generated .docx files for the compile benchmarks, written through the
// layer's package code: a heading, body paragraphs and, when asked, a list
// item with a footnote and a picture (each with its own part).
#pragma once

#include "BlankDocument.h"
#include "Package.h"
#include "XmlNames.h"

#include <QDateTime>
#include <QStringList>

#include <functional>

namespace wordbench {

// Generates small .docx packages with predictable content. GenerateRichDocs calls WriteRichDoc for
// each number; that starts from a blank package, adds the extra parts if wanted, and replaces the
// main part with the markup from RichBody, wrapped by WrapPart. One RichDocShape steers the whole
// run. The ids in the body have to match those in the numbering and footnotes parts, and the
// picture's relationship must exist before the body is built, since the body quotes its id.
struct RichDocShape {
  int paragraphs = 20;
  bool extras = true;  // the list item, the footnote and the picture
  // The text of body paragraph `para` of document `doc`.
  std::function<QString(int doc, int para)> text = [](int doc, int para) {
    // Paragraph 3 of document 0 gives "Paragraph 3 of document 0, with ...". A replacement
    // function must be callable and return text that is valid inside XML, because RichBody inserts
    // it unescaped.
    return QStringLiteral("Paragraph %1 of document %2, with some words to make it a line.").arg(para).arg(doc);
  };
};

inline QByteArray OnePixelPng() {
  return QByteArray::fromBase64(
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
}

inline QString WrapPart(const char* root, const QString& inner) {
  using namespace word::ooxml;
  // One arg() call fills all the places at once, so a percent sequence inside inner is not taken
  // for a placeholder. %1 serves both the opening and the closing tag.
  return QStringLiteral("<%1 xmlns:w=\"%2\" xmlns:r=\"%3\" xmlns:wp=\"%4\" xmlns:a=\"%5\" xmlns:pic=\"%6\">%7</%1>")
      .arg(QLatin1String(root), QLatin1String(ns::w), QLatin1String(ns::r), QLatin1String(ns::wp), QLatin1String(ns::a),
           QLatin1String(ns::pic), inner);
}

inline QString RichBody(int n, const RichDocShape& shape, const QString& imageRelId) {
  QString body =
      QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>Chapter %1</w:t></w:r></w:p>").arg(n);
  for (int i = 0; i < shape.paragraphs; ++i)
    body += QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(shape.text(n, i));
  // numId 1 and footnote 1 are defined in the parts WriteRichDoc adds under the same flag. Without
  // extras, imageRelId is not used.
  if (shape.extras)
    body += QStringLiteral(
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>item</w:t></w:r>"
        "<w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>"
        "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"9525\" cy=\"9525\"/><wp:docPr id=\"1\" name=\"p\"/><a:graphic>"
        "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill>"
        "<a:blip r:embed=\"%1\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>")
                .arg(imageRelId);
  // The section properties end the body. Concatenate uses this node of the first file as its
  // insertion point and skips it in the others.
  return body + QStringLiteral("<w:sectPr/>");
}

// Writes document n of the given shape to path.
inline void WriteRichDoc(const QString& path, int n, const RichDocShape& shape = {}) {
  using namespace word::ooxml;
  auto pkg = blank::Build(QStringLiteral("16.0"), false, false, QDateTime::currentDateTimeUtc());
  const QString main = pkg->MainPart();
  Relationships& rels = pkg->Rels(main);
  QString img;
  // Every document gets the same part names, list id and footnote id, so these collide when
  // several are merged into one.
  if (shape.extras) {
    pkg->PutPart(QStringLiteral("/word/media/image1.png"), QStringLiteral("image/png"), OnePixelPng());
    img = rels.AddInternal(rel::Type("image"), QStringLiteral("/word/media/image1.png"));
    // The body's list item points to w:num 1, which leads to abstractNum 0 and its decimal level
    // 0.
    pkg->PutPart(QStringLiteral("/word/numbering.xml"), ct::Wml("numbering+xml"),
                 WrapPart("w:numbering", QStringLiteral("<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\">"
                                                        "<w:numFmt w:val=\"decimal\"/></w:lvl></w:abstractNum>"
                                                        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"))
                     .toUtf8());
    rels.AddInternal(rel::Type("numbering"), QStringLiteral("/word/numbering.xml"));
    // Ids -1 and 0 go to the two separators, so the real note starts at 1, the id the body refers
    // to. Its text carries n, which tells the notes of different documents apart.
    pkg->PutPart(QStringLiteral("/word/footnotes.xml"), ct::Wml("footnotes+xml"),
                 WrapPart("w:footnotes",
                          QStringLiteral("<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p/></w:footnote>"
                                         "<w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p/></w:footnote>"
                                         "<w:footnote w:id=\"1\"><w:p><w:r><w:t>note %1</w:t></w:r></w:p></w:footnote>")
                              .arg(n))
                     .toUtf8());
    rels.AddInternal(rel::Type("footnotes"), QStringLiteral("/word/footnotes.xml"));
  }
  // Replaces the blank main part under its existing content type. This comes after the image is
  // added because img is written into the body.
  pkg->PutPart(main, pkg->ContentType(main),
               WrapPart("w:document", QStringLiteral("<w:body>%1</w:body>").arg(RichBody(n, shape, img))).toUtf8());
  pkg->SaveTo(path);
}

// count documents "doc<n>.docx" in dir, all of one shape.
inline QStringList GenerateRichDocs(const QString& dir, int count, const RichDocShape& shape = {}) {
  QStringList paths;
  for (int n = 0; n < count; ++n) {
    // Numbering starts at 0, so a count of 3 gives doc0 to doc2, with headings Chapter 0 to
    // Chapter 2. The list keeps that order, and a count of 0 returns it empty.
    paths << dir + QStringLiteral("/doc%1.docx").arg(n);
    WriteRichDoc(paths.back(), n, shape);
  }
  return paths;
}

}  // namespace wordbench
