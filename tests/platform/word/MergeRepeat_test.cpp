// Inserting many files one after the other, as a compile does: what each
// insert leaves behind does not pile up in the document, and files that
// share their stored definitions (one template) still each bring their own
// when those differ.
#include "DocFixture.h"
#include "Fixtures.h"
#include "MergeSources.h"
#include "Package.h"
#include "PackageValidator.h"
#include "WordApi.h"
#include "XmlNames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace word;
namespace src = wordtest::sources;

namespace {

const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A file from the blank fixture with the given body and, when not empty,
// the given styles part.
void WriteFile(const QString& path, const QString& body, const QString& styles = {}) {
  using namespace word::ooxml;
  auto pkg = Package::Open(wordtest::fixtures::Blank());
  const QString main = pkg->MainPart();
  QString inner = body;
  if (inner.contains(QLatin1String("%IMG%"))) {
    pkg->PutPart(QStringLiteral("/word/media/image1.png"), QStringLiteral("image/png"), wordtest::fixtures::Png());
    inner.replace(QLatin1String("%IMG%"), pkg->Rels(main).AddInternal(rel::Type("image"), QStringLiteral("/word/media/image1.png")));
  }
  pkg->PutPart(main, pkg->ContentType(main),
               QStringLiteral("<w:document xmlns:w=\"%1\" xmlns:r=\"%2\" xmlns:wp=\"%3\" xmlns:a=\"%4\" xmlns:pic=\"%5\">"
                              "<w:body>%6<w:sectPr/></w:body></w:document>")
                   .arg(QLatin1String(kW), QLatin1String(ns::r), QLatin1String(ns::wp), QLatin1String(ns::a),
                        QLatin1String(ns::pic), inner)
                   .toUtf8());
  if (!styles.isEmpty()) {
    const QString part = pkg->RelatedPart(main, rel::Type("styles"));
    pkg->PutPart(part, pkg->ContentType(part),
                 QStringLiteral("<w:styles xmlns:w=\"%1\">%2</w:styles>").arg(QLatin1String(kW), styles).toUtf8());
  }
  pkg->SaveTo(path);
}

const QString kPicture = QStringLiteral(
    "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"9525\" cy=\"9525\"/><wp:docPr id=\"1\" name=\"p\"/><a:graphic>"
    "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill>"
    "<a:blip r:embed=\"%IMG%\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>");

pugi::xml_node Body(pugi::xml_document& doc, const QString& path) {
  const QByteArray xml = src::PartOf(path, QStringLiteral("/word/document.xml"));
  EXPECT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size())));
  return doc.document_element().child("w:body");
}

// Each file ends in a paragraph holding only a picture; a new paragraph
// follows each insert (Enter after the picture). Every picture keeps its
// own paragraph and no empty run is left behind: an empty run per insert
// made the last paragraph, and every later insert into it, grow with the
// number of files.
TEST(MergeRepeatTest, InsertsEndingInAPictureLeaveNoEmptyRunsBehind) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("picture-last.docx"));
  WriteFile(file, QStringLiteral("<w:p><w:r><w:t>text</w:t></w:r></w:p>") + kPicture);
  ApplicationPtr app = wordtest::NewApplication();
  DocumentPtr doc = app->Documents()->Add();
  constexpr int kFiles = 6;
  for (int i = 0; i < kFiles; ++i) {
    RangePtr end = doc->Content();
    end->Collapse(wd::wdCollapseEnd);
    end->InsertFile({.FileName = file});
    end->Collapse(wd::wdCollapseEnd);
    end->InsertParagraphAfter();
  }
  const QString out = dir.filePath(QStringLiteral("out.docx"));
  ASSERT_TRUE(doc->SaveAs({.FileName = out}));
  const auto report = wordtest::ValidatePackage(out);
  EXPECT_TRUE(report.Ok()) << report.ToString().toStdString();
  pugi::xml_document xml;
  int pictures = 0, emptyRuns = 0;
  for (pugi::xml_node p : Body(xml, out).children("w:p")) {
    int inThis = 0;
    for (pugi::xml_node r : p.children("w:r")) {
      if (r.child("w:drawing")) ++inThis;
      bool content = false;
      for (pugi::xml_node c : r.children()) content = content || std::string(c.name()) != "w:rPr";
      if (!content) ++emptyRuns;
    }
    EXPECT_LE(inThis, 1);
    pictures += inThis;
  }
  EXPECT_EQ(pictures, kFiles);
  EXPECT_EQ(emptyRuns, 0);
}

// Files made from one template store the same styles part; the definitions
// read for one insert serve the next. A file whose styles differ, even in
// a detail, brings its own.
TEST(MergeRepeatTest, EachFileBringsItsOwnStyleDefinitions) {
  QTemporaryDir dir;
  auto styles = [](const char* look) {
    return QStringLiteral("<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
                          "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"Special\"><w:name w:val=\"Special\"/>"
                          "<w:rPr>%1</w:rPr></w:style>")
        .arg(QLatin1String(look));
  };
  const QString para = QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"Special\"/></w:pPr><w:r><w:t>%1</w:t></w:r></w:p>");
  struct Case {
    const char* name;
    const char* look;
    const char* expected;
  } cases[] = {{"bold-1", "<w:b/>", "w:b"}, {"italic", "<w:i/>", "w:i"}, {"bold-2", "<w:b/>", "w:b"},
               {"caps", "<w:caps/>", "w:caps"}, {"italic-2", "<w:i/>", "w:i"}};
  ApplicationPtr app = wordtest::NewApplication();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".docx"));
    WriteFile(file, para.arg(QLatin1String(c.name)), styles(c.look));
    DocumentPtr doc = app->Documents()->Add({.Visible = false});
    doc->Content()->InsertFile({.FileName = file});
    const QString out = dir.filePath(QStringLiteral("out-%1.docx").arg(QLatin1String(c.name)));
    ASSERT_TRUE(doc->SaveAs({.FileName = out}));
    doc->Close();
    const QByteArray xml = src::PartOf(out, QStringLiteral("/word/styles.xml"));
    pugi::xml_document d;
    ASSERT_TRUE(d.load_buffer(xml.constData(), size_t(xml.size())));
    const pugi::xml_node special = d.document_element().find_child_by_attribute("w:style", "w:styleId", "Special");
    ASSERT_TRUE(special);
    EXPECT_TRUE(special.child("w:rPr").child(c.expected));
    EXPECT_EQ(std::distance(special.child("w:rPr").begin(), special.child("w:rPr").end()), 1);
  }
}

}  // namespace
