// A manuscript as the split and merge benchmarks see one: headings on three
// levels over body paragraphs of about 350 characters, with a few tables
// and pictures placed in the body. The text goes in through the layer's
// API; tables and pictures are written into the package directly (the API
// has no calls that make them).
#pragma once

#include "WordBenchDocs.h"

#include "Package.h"
#include "Relationships.h"
#include "XmlNames.h"

#include <QRandomGenerator>

#include <pugixml.hpp>

namespace wordbench {

// Heading h's outline level: 1 every tenth heading (the first included),
// else alternately 2 and 3.
inline int ManuscriptLevel(int h) { return h % 10 == 0 ? 1 : (h % 2 ? 2 : 3); }

inline void AppendXml(pugi::xml_node aAfter, const QString& aXml) {
  pugi::xml_document frag;
  const QByteArray utf8 = aXml.toUtf8();
  frag.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default | pugi::parse_fragment);
  for (pugi::xml_node n = frag.last_child(); n; n = n.previous_sibling())
    aAfter.parent().insert_copy_after(n, aAfter);
}

inline QString TableXml(int seed) {
  QString rows;
  for (int r = 0; r < 3; ++r) {
    rows += QStringLiteral("<w:tr>");
    for (int c = 0; c < 3; ++c)
      rows += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"3000\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:t>cell %1.%2.%3</w:t></w:r></w:p></w:tc>")
                  .arg(seed).arg(r).arg(c);
    rows += QStringLiteral("</w:tr>");
  }
  return QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"3000\"/>"
                        "<w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>") +
         rows + QStringLiteral("</w:tbl>");
}

inline QString PictureXml(int id, const QString& relId) {
  return QStringLiteral(
             "<w:p><w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
             "<wp:extent cx=\"952500\" cy=\"952500\"/><wp:docPr id=\"%1\" name=\"Picture %1\"/>"
             "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
             "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"%1\" name=\"picture%1.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
             "<pic:blipFill><a:blip r:embed=\"%2\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
             "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"952500\" cy=\"952500\"/></a:xfrm>"
             "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
             "</wp:inline></w:drawing></w:r></w:p>")
      .arg(id)
      .arg(relId);
}

// A .docx of `headings` headings (levels by ManuscriptLevel), each followed
// by `body` Normal paragraphs; `extras` tables and as many pictures (64 KB of
// incompressible bytes each) spread evenly, each after the first body
// paragraph of its heading.
inline QString MakeManuscript(const QString& name, int headings, int body, int extras) {
  const QString path = QDir(Folder().path()).filePath(name);
  if (QFileInfo::exists(path)) return path;
  const QString textOnly = MakeDocument(QStringLiteral("text-") + name, headings, body, &ManuscriptLevel);
  auto pkg = word::ooxml::Package::Open(textOnly);
  const QString main = pkg->MainPart();
  pugi::xml_node bodyNode = pkg->Dom(main).document_element().child("w:body");
  std::vector<pugi::xml_node> paras;
  for (pugi::xml_node p = bodyNode.child("w:p"); p; p = p.next_sibling("w:p")) paras.push_back(p);
  QRandomGenerator rng(7);
  for (int k = 0; k < extras && body > 0; ++k) {
    const int h = int((qint64(k) * headings + headings / 2) / std::max(1, extras));
    const QString media = QStringLiteral("/word/media/bench%1.png").arg(k + 1);
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    rng.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    pkg->PutPart(media, QStringLiteral("image/png"), bytes);
    const QString relId = pkg->Rels(main).AddInternal(word::ooxml::rel::Type("image"), media);
    pugi::xml_node after = paras[size_t(h * (body + 1) + 1)];
    AppendXml(after, TableXml(k) + PictureXml(9000 + k, relId));
  }
  pkg->MarkDirty(main);
  pkg->SaveTo(path);
  QFile::remove(textOnly);
  return path;
}

}  // namespace wordbench
