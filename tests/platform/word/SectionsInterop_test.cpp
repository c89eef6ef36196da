// Outside judges of sections: python-docx and LibreOffice read the section
// breaks, page setups and inherited headers the layer writes. Both
// documents go through one LibreOffice start.
#include "DocFixture.h"
#include "OfficeTools.h"
#include "PackageValidator.h"
#include "SmallDocx.h"
#include "WordApi.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>

using namespace word;

namespace {

// python-docx's view of each section: page size and margins in points,
// orientation and start type as Word's numbers, the primary header's and
// footer's text and whether the header is linked to the previous section.
const char* kSectionsScript = R"PY(
import json, sys
import docx
d = docx.Document(sys.argv[1])
pt = lambda v: v.pt if v is not None else None
out = []
for s in d.sections:
    out.append({
        "width": pt(s.page_width), "height": pt(s.page_height), "left": pt(s.left_margin),
        "header_distance": pt(s.header_distance),
        "orientation": int(s.orientation), "start": int(s.start_type),
        "linked": s.header.is_linked_to_previous,
        "header": "\n".join(p.text for p in s.header.paragraphs),
        "footer": "\n".join(p.text for p in s.footer.paragraphs),
    })
print(json.dumps(out))
)PY";

// Runs the script with the document's path as its argument and parses the JSON it prints. On a
// non-zero exit code the process's error output goes to *error. Output that is no JSON array gives
// an empty array, so callers check the size first and print error with it. On success *error is
// left as it was.
QJsonArray PythonDocxSections(const QString& path, QString* error) {
  const auto r = wordtest::RunProcess(wordtest::Python3(),
                                      {QStringLiteral("-c"), QLatin1String(kSectionsScript), path}, 60000);
  if (r.exitCode != 0) *error = QString::fromUtf8(r.err);
  return QJsonDocument::fromJson(r.out).array();
}

// An ODF length ("8.5in", "21.59cm", "215.9mm", "612pt") in points.
double Points(const QString& length) {
  // Factors to points for two-letter units, which is why chopped(2) below removes any of them. For
  // example "21.59cm" gives 21.59 * 72 / 2.54 = 612, the same as "8.5in".
  static const std::pair<const char*, double> units[] = {{"in", 72.0}, {"cm", 72.0 / 2.54}, {"mm", 72.0 / 25.4},
                                                         {"pt", 1.0}};
  for (const auto& [unit, factor] : units)
    if (length.endsWith(QLatin1String(unit))) return length.chopped(2).toDouble() * factor;
  // A length with no listed unit, or a missing attribute read as an empty string, gives -1. No
  // expected width comes near that, so the comparison fails instead of passing by chance.
  return -1;
}

// One section as LibreOffice laid it out: the page width in points and the trimmed header text,
// both taken from the section's master page.
struct LoSection {
  double width = 0;
  QString header;
};

// Joins the character data below a node in document order by calling itself on each child that is
// not plain text. Nothing is put between paragraphs, so a header of two paragraphs would read as
// one string.
QString TextOf(const pugi::xml_node& n) {
  QString out;
  for (pugi::xml_node p : n.children()) {
    if (p.type() == pugi::node_pcdata) out += QString::fromUtf8(p.value());
    else out += TextOf(p);
  }
  return out;
}

// The sections LibreOffice made of a document, from its flat ODF: each
// body paragraph whose style starts a page style opens one; it records the
// page style's width and header text. The first paragraph opens the first
// one, on the default page style unless its style names another.
std::vector<LoSection> LoSections(const QString& fodt) {
  // The load result is not tested here. A file that cannot be read leaves an empty tree, the walk
  // finds no paragraph, and the caller's check of the section count fails.
  pugi::xml_document doc;
  doc.load_file(fodt.toUtf8().constData());
  const pugi::xml_node root = doc.document_element();
  // Two lookups by style name, filled in one pass: page layout to width in points, and paragraph
  // style to the master page it starts. They must be complete before the masters are built and the
  // body is walked.
  std::map<std::string, double> layoutWidth;
  std::map<std::string, std::string> masterOfStyle;
  for (const char* holder : {"office:automatic-styles", "office:styles"})
    for (pugi::xml_node s : root.child(holder).children()) {
      if (std::string(s.name()) == "style:page-layout")
        layoutWidth[s.attribute("style:name").value()] =
            Points(QString::fromUtf8(s.child("style:page-layout-properties").attribute("fo:page-width").value()));
      // An attribute that is present but empty is stored too. It starts no page style, so the walk
      // below tests for the empty value again.
      if (s.attribute("style:master-page-name"))
        masterOfStyle[s.attribute("style:name").value()] = s.attribute("style:master-page-name").value();
    }
  // Joins each master page with the width of its layout and the text of its header. A layout name
  // that was not found gives width 0, because operator[] adds a zero entry.
  std::map<std::string, LoSection> masters;
  for (pugi::xml_node m : root.child("office:master-styles").children("style:master-page"))
    masters[m.attribute("style:name").value()] = {layoutWidth[m.attribute("style:page-layout-name").value()],
                                                  TextOf(m.child("style:header")).trimmed()};
  std::vector<LoSection> out;
  // A std::function because the lambda calls itself. It goes down into everything that is not a
  // paragraph or heading, so paragraphs inside lists, tables or text sections are met in document
  // order, while a paragraph's own content is not searched.
  std::function<void(const pugi::xml_node&)> walk = [&](const pugi::xml_node& parent) {
    for (pugi::xml_node c : parent.children()) {
      const std::string name = c.name();
      if (name == "text:p" || name == "text:h") {
        const auto it = masterOfStyle.find(c.attribute("text:style-name").value());
        // Every paragraph whose style names a master page opens a section, even when it names the
        // same master as the one before. Paragraphs without one belong to the section already
        // open.
        if (it != masterOfStyle.end() && !it->second.empty()) out.push_back(masters[it->second]);
        else if (out.empty()) out.push_back(masters["Standard"]);
      } else {
        walk(c);
      }
    }
  };
  walk(root.child("office:body").child("office:text"));
  return out;
}

// Builds a paragraph that ends a section, since w:sectPr in a paragraph's properties describes the
// section closing there. Both arguments go in as raw markup and must already be valid XML. An
// empty sectPr gives a section with no settings or header reference of its own.
QString Para(const char* text, const char* sectPr) {
  return QStringLiteral("<w:p><w:pPr><w:sectPr>%2</w:sectPr></w:pPr><w:r><w:t>%1</w:t></w:r></w:p>")
      .arg(QLatin1String(text), QLatin1String(sectPr));
}

TEST(SectionsInterop, BreaksPageSetupsAndInheritedHeadersAsOthersReadThem) {
  QN_REQUIRE_TOOLS(wordtest::MissingSoffice() + wordtest::MissingPythonDocx());
  QTemporaryDir dir;
  auto app = wordtest::NewApplication();

  // (a) Made through the layer: three sections split by breaks it inserted.
  DocumentPtr made = app->Documents()->Add();
  // Offsets: "one" is 0 to 2, its mark 3, "two" 4 to 6, its mark 7. Each break replaces a
  // paragraph mark, and the later one is placed first so the earlier offsets stay valid.
  made->Content()->SetText(QStringLiteral("one\rtwo\rthree"));
  made->Range(7, 8)->InsertBreak(wd::wdSectionBreakOddPage);
  made->Range(3, 4)->InsertBreak(wd::wdSectionBreakNextPage);
  // Each section gets a different width: 612 stays on the first, 500 is set on the second, and
  // landscape turns the third's 612 by 792 into 792 by 612. A setup written to the wrong section
  // would therefore show.
  made->Sections()->Item(2)->PageSetup()->SetPageWidth(500);
  made->Sections()->Item(2)->PageSetup()->SetLeftMargin(36);
  made->Sections()->Item(3)->PageSetup()->SetOrientation(1);
  // Set on section 1 only. Sections 2 and 3 have no header of their own and must show this one by
  // inheritance.
  made->Sections()->Item(1)->Headers()->Item(1)->Range()->SetText(QStringLiteral("Running head"));
  const QString madePath = dir.filePath(QStringLiteral("made.docx"));
  ASSERT_TRUE(made->SaveAs({.FileName = madePath}));
  made->Close();

  // (b) Own headers on sections 1 and 3; section 2 inherits. Its header is
  // then changed through section 2, which changes the shared one.
  const QString craftedIn = dir.filePath(QStringLiteral("crafted-in.docx"));
  // rIdH1 and rIdH2 refer to the two header bodies passed last, so section 3 starts with "H3".
  // Section 2 has an empty w:sectPr and thus inherits "H1" from section 1.
  wordtest::WriteSmallDocx(
      craftedIn,
      Para("one", "<w:headerReference w:type=\"default\" r:id=\"rIdH1\"/>") + Para("two", "") +
          QStringLiteral("<w:p><w:r><w:t>three</w:t></w:r></w:p><w:sectPr><w:headerReference w:type=\"default\" "
                         "r:id=\"rIdH2\"/></w:sectPr>"),
      {}, {QStringLiteral("<w:p><w:r><w:t>H1</w:t></w:r></w:p>"), QStringLiteral("<w:p><w:r><w:t>H3</w:t></w:r></w:p>")});
  DocumentPtr crafted = app->Documents()->Open({.FileName = craftedIn});
  crafted->Sections()->Item(2)->Headers()->Item(1)->Range()->SetText(QStringLiteral("Shared"));
  crafted->Sections()->Item(2)->PageSetup()->SetPageWidth(500);
  const QString craftedPath = dir.filePath(QStringLiteral("crafted.docx"));
  ASSERT_TRUE(crafted->SaveAs({.FileName = craftedPath}));
  crafted->Close();

  for (const QString& p : {madePath, craftedPath}) {
    // Warnings count as failures too, so the other programs are not asked about a package that is
    // merely tolerated.
    const auto report = wordtest::ValidatePackage(p);
    EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << report.ToString().toStdString();
  }

  QString error;
  const QJsonArray a = PythonDocxSections(madePath, &error);
  ASSERT_EQ(a.size(), 3) << error.toStdString();
  const double widths[] = {612, 500, 792};
  // The start type belongs to the section after the break: 2 is a new page, 4 an odd page. The
  // first section has the default 2.
  const int starts[] = {2, 2, 4};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    const QJsonObject s = a[i].toObject();
    EXPECT_DOUBLE_EQ(s.value("width").toDouble(), widths[i]);
    EXPECT_EQ(s.value("start").toInt(), starts[i]);
    EXPECT_EQ(s.value("header").toString(), QStringLiteral("Running head"));
    // Only the first section may hold a header reference. A copy of the header in section 2 or 3
    // would have the right text but would not be linked.
    EXPECT_EQ(s.value("linked").toBool(), i > 0);
    // The file holds 708 twips, and 708 / 20 is 35.4. It is read from the XML here, so the
    // widening of a Single to 35.4000015258789 does not appear.
    EXPECT_NEAR(s.value("header_distance").toDouble(), 35.4, 1e-9);
  }
  EXPECT_DOUBLE_EQ(a[1].toObject().value("left").toDouble(), 36);
  EXPECT_EQ(a[2].toObject().value("orientation").toInt(), 1);

  const QJsonArray b = PythonDocxSections(craftedPath, &error);
  ASSERT_EQ(b.size(), 3) << error.toStdString();
  const char* headers[] = {"Shared", "Shared", "H3"};
  // Section 2 must still be linked after its header was changed: the text went into the header
  // part it shares with section 1. Section 3 keeps its own part and its old text.
  const bool linked[] = {false, true, false};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b[i].toObject().value("header").toString(), QLatin1String(headers[i])) << i + 1;
    EXPECT_EQ(b[i].toObject().value("linked").toBool(), linked[i]) << i + 1;
  }

  QTemporaryDir out;
  error = wordtest::libreoffice::Convert({madePath, craftedPath}, QStringLiteral("fodt:OpenDocument Text Flat XML"),
                                         out.path());
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  // In the crafted file only section 2 was given a width, so section 3 is back at 612.
  const struct {
    QString fodt;
    std::vector<std::pair<double, QString>> expected;
  } lo[] = {
      {out.filePath(QStringLiteral("made.fodt")), {{612, "Running head"}, {500, "Running head"}, {792, "Running head"}}},
      {out.filePath(QStringLiteral("crafted.fodt")), {{612, "Shared"}, {500, "Shared"}, {612, "H3"}}},
  };
  for (const auto& l : lo) {
    SCOPED_TRACE(l.fodt.toStdString());
    const std::vector<LoSection> seen = LoSections(l.fodt);
    ASSERT_EQ(seen.size(), l.expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      // The width has been converted to another unit and back, so half a point of difference is
      // allowed.
      EXPECT_NEAR(seen[i].width, l.expected[i].first, 0.5) << i;
      EXPECT_EQ(seen[i].header, l.expected[i].second) << i;
    }
  }
  // Only one path is passed, so its text is entry 0. Blank lines are dropped, which leaves the
  // three paragraphs whatever spacing the page changes add.
  const QStringList texts = wordtest::libreoffice::Texts({madePath}, &error);
  EXPECT_EQ(texts.value(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
}

}  // namespace
