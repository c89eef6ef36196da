// What InsertFile leaves out of an insert, named in the insert's report, and
// the even/odd header setting that travels with the headers (judged by
// python-docx: the even-page header still shows after the insert).
#include "DocFixture.h"
#include "OfficeTools.h"
#include "Package.h"
#include "SmallDocx.h"
#include "WordApi.h"
#include "XmlNames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace word;

namespace {

// Prints one JSON object with the document's odd/even setting and the header texts of each
// section. python-docx answers for a header that a section does not define with the one of the
// section before, and with an empty one when there is none before. The expected texts in the test
// below depend on this.
const char* kHeadersScript = R"PY(
import json, sys
import docx
d = docx.Document(sys.argv[1])
def text(h):
    return "\n".join(p.text for p in h.paragraphs)
print(json.dumps({
  "oddEven": bool(d.settings.odd_and_even_pages_header_footer),
  "sections": [{"default": text(s.header), "even": text(s.even_page_header)} for s in d.sections],
}))
)PY";

// With -c, the path after the script text arrives as sys.argv[1]. If the script fails, the exit
// code is reported here and the output parses to an empty object, so the checks on its values fail
// as well.
QJsonObject Headers(const QString& path) {
  const auto r = wordtest::RunProcess(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QLatin1String(kHeadersScript), path});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  return QJsonDocument::fromJson(r.out).object();
}

// The text goes into the XML as it is, without escaping, so it must not contain characters such as
// & or <.
QString Hdr(const char* text) { return QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(QLatin1String(text)); }

// A target of two sections: the first with its own header (no even one),
// the last empty and without headers, ready to take a file's last section.
QString Target(const QString& dir, bool evenAndOdd) {
  // The first paragraph carries the section properties, so it ends the first section. The empty
  // paragraph after it, with the empty sectPr of the body, forms the last section. rIdH1 refers to
  // the first entry of the header list.
  const QString path = dir + QStringLiteral("/target.docx");
  wordtest::WriteSmallDocx(path,
                           QStringLiteral("<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH1\"/>"
                                          "</w:sectPr></w:pPr><w:r><w:t>Own text</w:t></w:r></w:p><w:p/><w:sectPr/>"),
                           evenAndOdd ? QStringLiteral("<w:evenAndOddHeaders/>") : QString(), {Hdr("Own header")});
  return path;
}

// A file whose one section has a default header and, when evenAndOdd, an
// even one shown through the setting.
QString Source(const QString& dir, bool evenAndOdd) {
  // Both headers are handed to the writer in either case, but the even one is referenced from the
  // section only when evenAndOdd is set. The ids follow the order of the list: rIdH1 is the odd
  // header and rIdH2 the even one.
  const QString path = dir + QStringLiteral("/source.docx");
  const QString even = evenAndOdd ? QStringLiteral("<w:headerReference w:type=\"even\" r:id=\"rIdH2\"/>") : QString();
  wordtest::WriteSmallDocx(path,
                           QStringLiteral("<w:p><w:r><w:t>Inserted</w:t></w:r></w:p><w:sectPr>"
                                          "<w:headerReference w:type=\"default\" r:id=\"rIdH1\"/>%1</w:sectPr>").arg(even),
                           evenAndOdd ? QStringLiteral("<w:evenAndOddHeaders/>") : QString(),
                           {Hdr("Odd header"), Hdr("Even header")});
  return path;
}

TEST(MergeLeftOut, EvenPageHeadersStillShowAfterInsertFile) {
  QN_REQUIRE_TOOLS(wordtest::MissingPythonDocx());
  // One combination of the odd/even setting in target and source, with the even-page texts
  // expected in the two sections after the insert.
  struct Case {
    bool targetOn, sourceOn;
    const char* ownEven;       // what the target's own section shows on even pages
    const char* insertedEven;  // and the inserted one
  };
  // In each of these cases at least one side has the setting on, and the result is expected to
  // have it on. That is why a section that showed one header on all pages needs its text on even
  // pages too, once the setting reaches it from the other file.
  const Case cases[] = {
      // The setting comes with the headers; the target's own section keeps
      // its one header on every page.
      {false, true, "Own header", "Even header"},
      // The inserted section keeps one header for all pages (the target's
      // own section had no even header under its setting, and still has none).
      {true, false, "", "Odd header"},
      {true, true, "", "Even header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.targetOn << ", source " << c.sourceOn);
    // A new directory for each case, because Target and Source write under fixed names.
    QTemporaryDir dir;
    auto app = wordtest::NewApplication();
    DocumentPtr doc = app->Documents()->Open({.FileName = Target(dir.path(), c.targetOn)});
    RangePtr end = doc->Content();
    // The end of the content lies in the empty last section, so the file fills that section and
    // brings its headers. Inserted anywhere else, it would leave its section properties behind, as
    // the next test shows.
    end->Collapse(wd::wdCollapseEnd);
    end->InsertFile({.FileName = Source(dir.path(), c.sourceOn)});
    EXPECT_TRUE(doc->LastInsertReport().sectionPropertiesCarried);
    const QString out = dir.filePath(QStringLiteral("out.docx"));
    ASSERT_TRUE(doc->SaveAs({.FileName = out}));
    doc->Close();
    const QJsonObject v = Headers(out);
    EXPECT_TRUE(v.value(QStringLiteral("oddEven")).toBool());
    const QJsonArray sections = v.value(QStringLiteral("sections")).toArray();
    // Two and not three: the source's section takes the place of the empty last one. The check is
    // fatal because the lines below index both sections.
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0][QStringLiteral("default")].toString(), QStringLiteral("Own header"));
    EXPECT_EQ(sections[0][QStringLiteral("even")].toString(), QLatin1String(c.ownEven));
    EXPECT_EQ(sections[1][QStringLiteral("default")].toString(), QStringLiteral("Odd header"));
    // With the setting on in the target only, this is "Odd header" although the source has no even
    // header. An even header missing from the result would be read from the first section and give
    // an empty text.
    EXPECT_EQ(sections[1][QStringLiteral("even")].toString(), QLatin1String(c.insertedEven));
  }
}

TEST(MergeLeftOut, InsertWithinASectionLeavesTheSettingAlone) {
  QTemporaryDir dir;
  auto app = wordtest::NewApplication();
  DocumentPtr doc = app->Documents()->Add();
  doc->Content()->SetText(QStringLiteral("before\rafter"));
  // The source has the setting on, so a setting that slipped through would be seen at the end. The
  // insert goes before existing text, so the file does not fill the last section.
  doc->Range(0, 0)->InsertFile({.FileName = Source(dir.path(), true)});
  EXPECT_FALSE(doc->LastInsertReport().sectionPropertiesCarried);
  EXPECT_EQ(doc->Sections()->Item(1)->PageSetup()->OddAndEvenPagesHeaderFooter(), 0);
}

// ---------------------------------------------------------------- notes

// Edits a package file in place.
void EditPackage(const QString& path, const std::function<void(ooxml::Package&, const QString& main)>& edit) {
  // The package is written back to the path it was read from. The callers save and close the
  // document before they edit its file, and open it again only through InsertFile.
  auto pkg = ooxml::Package::Open(path);
  const QString main = pkg->MainPart();
  edit(*pkg, main);
  pkg->SaveTo(path);
}

// Gives the root element of the part that the main part refers to by the given short relationship
// name. The part is marked dirty before the caller changes anything, so edits made through the
// returned node are written by SaveTo. The node is only a handle into the package's tree and must
// not be used after the package is gone.
pugi::xml_node Root(ooxml::Package& pkg, const QString& main, const char* rel) {
  const QString part = pkg.RelatedPart(main, ooxml::rel::Type(rel));
  pugi::xml_node root = pkg.Dom(part).document_element();
  pkg.MarkDirty(part);
  return root;
}

// A part alone would not be found from the document, so a relationship from the main part is added
// along with its content.
void AddPart(ooxml::Package& pkg, const QString& main, const QString& part, const QString& type, const QString& relType,
             const QByteArray& bytes) {
  pkg.PutPart(part, type, bytes);
  pkg.Rels(main).AddInternal(relType, part);
}

TEST(MergeLeftOut, TheReportNamesWhatThisInsertLeftOut) {
  using Edit = std::function<void(ooxml::Package&, const QString&)>;
  // An edit made to the source file before the insert, and the note it must cause.
  struct Case {
    const char* name;
    Edit edit;
    const char* note;  // a phrase of the one note expected ("" for none)
  };
  // Source and target come from the same application, so the unedited file must give no note at
  // all. Each of the other cases changes one thing, which lets the test demand exactly one note.
  const Case cases[] = {
      {"same template", [](ooxml::Package&, const QString&) {}, ""},
      {"theme",
       [](ooxml::Package& p, const QString& m) { Root(p, m, "theme").attribute("name").set_value("Other Theme"); },
       "theme"},
      {"document defaults",
       [](ooxml::Package& p, const QString& m) {
         Root(p, m, "styles").child("w:docDefaults").append_child("w:pPrDefault").append_child("w:pPr").append_child("w:jc").append_attribute("w:val") = "both";
       },
       "default font and paragraph settings"},
      {"settings",
       [](ooxml::Package& p, const QString& m) {
         // The existing element is removed first so that only the new one counts. The value is in
         // twentieths of a point, so 1440 makes 72 points, or one inch.
         pugi::xml_node s = Root(p, m, "settings");
         s.remove_child("w:defaultTabStop");
         s.prepend_child("w:defaultTabStop").append_attribute("w:val") = 1440;
       },
       "default tab stops"},
      {"embedded fonts",
       [](ooxml::Package& p, const QString& m) {
         // The note must name the font itself, so the expected phrase is the quoted font name.
         pugi::xml_node f = Root(p, m, "fontTable").append_child("w:font");
         f.append_attribute("w:name") = "Own Font";
         f.append_child("w:embedRegular").append_attribute("r:id") = "rIdF1";
       },
       "\"Own Font\""},
      {"macros",
       [](ooxml::Package& p, const QString& m) {
         // The content is just the word "macro" and no real macro project; the case is about the
         // part being there.
         AddPart(p, m, QStringLiteral("/word/vbaProject.bin"), QStringLiteral("application/vnd.ms-office.vbaProject"),
                 QLatin1String(ooxml::rel::vbaProject), QByteArray("macro", 5));
       },
       "macros"},
      {"glossary",
       [](ooxml::Package& p, const QString& m) {
         AddPart(p, m, QStringLiteral("/word/glossary/document.xml"), ooxml::ct::Wml("document.glossary+xml"),
                 ooxml::rel::Type("glossaryDocument"),
                 QByteArray("<w:glossaryDocument xmlns:w=\"") + ooxml::ns::w + "\"><w:docParts/></w:glossaryDocument>");
       },
       "glossary"},
      {"custom XML",
       [](ooxml::Package& p, const QString& m) {
         AddPart(p, m, QStringLiteral("/customXml/item1.xml"), QLatin1String(ooxml::ct::xml), ooxml::rel::Type("customXml"),
                 "<data><x/></data>");
       },
       "custom XML"},
      {"a style the target defines otherwise",
       [](ooxml::Package& p, const QString& m) {
         // Bold is added to Normal, a style that source and target both have. The target keeps its
         // own definition, so the difference must be reported with the style's name.
         pugi::xml_node styles = Root(p, m, "styles");
         for (pugi::xml_node s : styles.children("w:style"))
           if (std::string(s.attribute("w:styleId").value()) == "Normal") s.append_child("w:rPr").append_child("w:b");
       },
       "\"Normal\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    auto app = wordtest::NewApplication();
    const QString file = dir.filePath(QStringLiteral("source.docx"));
    {
      // The block ends the life of the document handle before the file is edited on disk.
      DocumentPtr d = app->Documents()->Add();
      d->Content()->SetText(QStringLiteral("Inserted text"));
      ASSERT_TRUE(d->SaveAs({.FileName = file}));
      d->Close();
    }
    EditPackage(file, c.edit);
    DocumentPtr doc = app->Documents()->Add();
    doc->Content()->InsertFile({.FileName = file});
    const QStringList notes = doc->LastInsertReport().notes;
    // An empty phrase starts with its terminating zero, so this picks the case without a note.
    if (!*c.note) {
      EXPECT_TRUE(notes.isEmpty()) << notes.join('\n').toStdString();
    } else {
      // Fatal because notes[0] is read next. It also catches an edit that causes a second,
      // unexpected note.
      ASSERT_EQ(notes.size(), 1) << notes.join('\n').toStdString();
      EXPECT_TRUE(notes[0].contains(QLatin1String(c.note))) << notes[0].toStdString();
    }
  }
}

// Headings that take the target's style lose the source's outline numbering:
// the report says so.
TEST(MergeLeftOut, HeadingsThatLoseTheirNumberingAreNamed) {
  QTemporaryDir dir;
  auto app = wordtest::NewApplication();
  const QString file = dir.filePath(QStringLiteral("numbered.docx"));
  {
    DocumentPtr d = app->Documents()->Add();
    d->Content()->SetText(QStringLiteral("Chapter\rtext"));
    // Only the first paragraph becomes a heading. The numbering is added later to the style and
    // not to the paragraph, so it is lost when the target's style is used.
    d->Paragraphs()->Item(1)->Range()->SetStyle(wd::wdStyleHeading1);
    ASSERT_TRUE(d->SaveAs({.FileName = file}));
    d->Close();
  }
  EditPackage(file, [](ooxml::Package& p, const QString& m) {
    for (pugi::xml_node s : Root(p, m, "styles").children("w:style"))
      if (std::string(s.attribute("w:styleId").value()) == "Heading1") {
        // The numbering reference goes into the paragraph properties the style already has.
        // pugixml ignores calls on a missing node, so without those properties this would change
        // nothing and the checks at the end would fail.
        pugi::xml_node num = s.child("w:pPr").prepend_child("w:numPr");
        num.append_child("w:numId").append_attribute("w:val") = 7;
      }
  });
  DocumentPtr doc = app->Documents()->Add();
  // The text leaves an empty paragraph after "Own", which is where the file is inserted. "Own"
  // takes Heading 1, so the target has that style in use with its own definition.
  doc->Content()->SetText(QStringLiteral("Own\r"));
  doc->Paragraphs()->Item(1)->Range()->SetStyle(wd::wdStyleHeading1);
  RangePtr end = doc->Content();
  end->Collapse(wd::wdCollapseEnd);
  end->InsertFile({.FileName = file});
  // The notes are joined because this insert may cause more than one; the checks ask only that the
  // style name and the phrase appear among them.
  const QString all = doc->LastInsertReport().notes.join('\n');
  EXPECT_TRUE(all.contains(QStringLiteral("\"Heading 1\""))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("list numbering"))) << all.toStdString();
}

}  // namespace
