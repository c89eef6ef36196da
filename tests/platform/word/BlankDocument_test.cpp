// The built-in blank document: its parts, page setup, styles, theme and
// properties, for each of the four native kinds.
#include "BlankDocument.h"
#include "BuiltinStyles.h"
#include "DocProps.h"
#include "Package.h"
#include "PackageValidator.h"
#include "XmlNames.h"
#include "ZipArchive.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word::ooxml;

namespace {

// A fixed time in UTC handed to Build, so the dates in the properties can be compared as exact
// text, whatever the clock or time zone of the machine.
const QDateTime kNow(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);

// pugixml gives an empty value for a missing node or attribute, so a gap in the document shows up
// as a failed comparison with "" and not as a crash.
QString Val(const pugi::xml_node& n, const char* attr = "w:val") { return QString::fromUtf8(n.attribute(attr).value()); }

// Compares the w:name, not the w:styleId, and minds case: "heading 1" is found, "Heading 1" is
// not. An empty node means there is no such style.
pugi::xml_node StyleNamed(pugi::xml_document& styles, const QString& name) {
  for (pugi::xml_node s : styles.document_element().children("w:style"))
    if (Val(s.child("w:name")) == name) return s;
  return {};
}

TEST(BlankDocument, EachKindValidatesWithItsContentType) {
  // The four combinations of macros and template, each with the content type its main part must
  // declare.
  struct Kind {
    bool macro, templ;
    const char* type;
  } kinds[] = {{false, false, ct::documentMain},
               {true, false, ct::documentMacro},
               {false, true, ct::templateMain},
               {true, true, ct::templateMacro}};
  QTemporaryDir dir;
  for (const Kind& k : kinds) {
    auto pkg = blank::Build(QStringLiteral("16.0"), k.macro, k.templ, kNow);
    EXPECT_EQ(pkg->ContentType(pkg->MainPart()), QLatin1String(k.type));
    // The flags become digits, b00 to b11, so no file overwrites another. The extension is .docx
    // for all four; what tells them apart is the content type inside.
    const QString path = dir.filePath(QStringLiteral("b%1%2.docx").arg(k.macro).arg(k.templ));
    pkg->SaveTo(path);
    const auto report = wordtest::ValidatePackage(path);
    EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << k.type << "\n" << report.ToString().toStdString();
  }
}

// A new document reads its styles, settings, font table and theme from a
// file, so a save copies them already compressed; its properties are its
// own.
TEST(BlankDocument, UnchangedPartsComeFromAFileAndPropertiesAreNew) {
  const QDateTime later = kNow.addDays(1);
  // Two builds with different times in one process: the second would fail if it reused the first
  // one's properties along with the shared file.
  for (const QDateTime& now : {kNow, later}) {
    auto pkg = blank::Build(QStringLiteral("16.0"), false, false, now);
    // A source path means that a file stands behind the package; a part that is not changed can
    // then be copied from it.
    EXPECT_FALSE(pkg->SourcePath().isEmpty());
    for (const char* part : {"/word/styles.xml", "/word/settings.xml", "/word/fontTable.xml", "/word/theme/theme1.xml"})
      EXPECT_FALSE(pkg->IsChanged(QLatin1String(part))) << part;
    EXPECT_TRUE(pkg->Bytes(QLatin1String(docprops::kCorePart)).contains(docprops::W3cdtf(now).toUtf8()));
  }
}

// The blank file's small parts are stored deflated, so every new document
// copies them small; a document's own small parts (its properties) are
// stored as they are, since deflating each costs more time than it saves.
TEST(BlankDocument, ItsSmallPartsTravelDeflatedIntoEveryNewDocument) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("new.docx"));
  blank::Build(QStringLiteral("16.0"), false, false, kNow)->SaveTo(path);
  const ZipReader zip(path);
  QHash<QString, qint64> index;
  // Maps each entry's name to its position, because sizes are asked for by position.
  for (qint64 i = 0; i < zip.Count(); ++i) index.insert(zip.Name(i), i);
  for (const char* entry : {"word/settings.xml", "word/fontTable.xml", "_rels/.rels", "word/_rels/document.xml.rels"}) {
    // Checked before the lookup, as value() gives 0 for an unknown name and would quietly measure
    // the first entry.
    ASSERT_TRUE(index.contains(QLatin1String(entry))) << entry;
    const qint64 i = index.value(QLatin1String(entry));
    // A stored entry has equal sizes, so strictly smaller shows that it was deflated.
    EXPECT_LT(zip.CompressedSize(i), zip.Size(i)) << entry;
  }
  // The default of -1 makes a missing entry fail the next check and not be taken for entry 0.
  const qint64 app = index.value(QStringLiteral("docProps/app.xml"), -1);
  ASSERT_GE(app, 0);
  EXPECT_EQ(zip.CompressedSize(app), zip.Size(app));
  const auto report = wordtest::ValidatePackage(path);
  EXPECT_TRUE(report.Ok()) << report.ToString().toStdString();
}

TEST(BlankDocument, PageSetupIsLetterWithTheDefaultMargins) {
  auto pkg = blank::Build(QStringLiteral("16.0"), false, false, kNow);
  pugi::xml_node body = pkg->Dom(pkg->MainPart()).document_element().child("w:body");
  int paragraphs = 0;
  for (pugi::xml_node p : body.children("w:p")) {
    ++paragraphs;
    // No child at all, so not even paragraph properties are allowed.
    EXPECT_FALSE(p.first_child()) << "the paragraph is not empty";
  }
  EXPECT_EQ(paragraphs, 1);
  pugi::xml_node sectPr = body.child("w:sectPr");
  // The section properties of the last section must be the body's last child in WordprocessingML;
  // content after them would make the document invalid.
  EXPECT_EQ(sectPr, body.last_child());
  // Lengths are in twentieths of a point, 1440 to the inch: 12240 by 15840 is 8.5 by 11 inches,
  // and the side margins of 1800 are 1.25 inches.
  EXPECT_EQ(Val(sectPr.child("w:pgSz"), "w:w"), QStringLiteral("12240"));
  EXPECT_EQ(Val(sectPr.child("w:pgSz"), "w:h"), QStringLiteral("15840"));
  const pugi::xml_node mar = sectPr.child("w:pgMar");
  const std::pair<const char*, const char*> margins[] = {{"w:top", "1440"},  {"w:bottom", "1440"}, {"w:left", "1800"},
                                                         {"w:right", "1800"}, {"w:header", "708"}, {"w:footer", "708"},
                                                         {"w:gutter", "0"}};
  for (const auto& [attr, value] : margins) EXPECT_EQ(Val(mar, attr), QLatin1String(value)) << attr;
  EXPECT_EQ(Val(sectPr.child("w:cols"), "w:space"), QStringLiteral("720"));
  EXPECT_EQ(Val(sectPr.child("w:docGrid"), "w:linePitch"), QStringLiteral("360"));
}

TEST(BlankDocument, StylesAreWordsBuiltIns) {
  auto pkg = blank::Build(QStringLiteral("16.0"), false, false, kNow);
  pugi::xml_document& styles = pkg->Dom(QStringLiteral("/word/styles.xml"));
  const pugi::xml_node normal = StyleNamed(styles, QStringLiteral("Normal"));
  EXPECT_EQ(Val(normal, "w:default"), QStringLiteral("1"));
  EXPECT_EQ(Val(normal, "w:styleId"), QStringLiteral("Normal"));
  // Font sizes in half-points for headings 1 to 9: 32 is 16 pt, and 22 is 11 pt from heading 5 on.
  const int sizes[9] = {32, 28, 26, 24, 22, 22, 22, 22, 22};
  for (int n = 1; n <= 9; ++n) {
    const pugi::xml_node h = StyleNamed(styles, QStringLiteral("heading %1").arg(n));
    ASSERT_TRUE(h) << n;
    EXPECT_EQ(Val(h, "w:styleId"), QStringLiteral("Heading%1").arg(n));
    EXPECT_EQ(Val(h.child("w:basedOn")), QStringLiteral("Normal"));
    EXPECT_EQ(Val(h.child("w:next")), QStringLiteral("Normal"));
    // Outline levels count from 0, so heading 1 has level 0 and heading 9 level 8.
    EXPECT_EQ(Val(h.child("w:pPr").child("w:outlineLvl")), QString::number(n - 1));
    // An on/off element without a value means on, so its presence is what is tested.
    EXPECT_TRUE(h.child("w:pPr").child("w:keepNext"));
    EXPECT_EQ(Val(h.child("w:rPr").child("w:sz")), QString::number(sizes[n - 1]));
    const pugi::xml_node toc = StyleNamed(styles, QStringLiteral("toc %1").arg(n));
    ASSERT_TRUE(toc) << n;
    EXPECT_EQ(Val(toc, "w:styleId"), QStringLiteral("TOC%1").arg(n));
    // Each level is indented by 240 more, which is 12 pt: toc 3 gets 480. For toc 1 the attribute
    // must be there with "0", as a missing one would read as "".
    EXPECT_EQ(Val(toc.child("w:pPr").child("w:ind"), "w:left"), QString::number((n - 1) * 240));
    const pugi::xml_node tab = toc.child("w:pPr").child("w:tabs").child("w:tab");
    EXPECT_EQ(Val(tab), QStringLiteral("right"));
    EXPECT_EQ(Val(tab, "w:leader"), QStringLiteral("dot"));
    // The right tab for the page numbers sits at the text's right edge: page width 12240 less two
    // margins of 1800 is 8640. A change to the page setup has to change this as well.
    EXPECT_EQ(Val(tab, "w:pos"), QStringLiteral("8640"));
  }
  EXPECT_EQ(Val(StyleNamed(styles, QStringLiteral("Title")).child("w:pPr").child("w:jc")), QStringLiteral("center"));
  EXPECT_EQ(Val(StyleNamed(styles, QStringLiteral("footnote text")).child("w:rPr").child("w:sz")), QStringLiteral("20"));
  EXPECT_EQ(Val(StyleNamed(styles, QStringLiteral("footnote reference")), "w:type"), QStringLiteral("character"));
  EXPECT_EQ(Val(StyleNamed(styles, QStringLiteral("Hyperlink")).child("w:rPr").child("w:color")), QStringLiteral("0000FF"));
  // The document defaults apply wherever no style sets a value; 24 half-points is 12 pt.
  const pugi::xml_node fonts = styles.document_element().child("w:docDefaults").child("w:rPrDefault").child("w:rPr");
  EXPECT_EQ(Val(fonts.child("w:rFonts"), "w:ascii"), QStringLiteral("Times New Roman"));
  EXPECT_EQ(Val(fonts.child("w:sz")), QStringLiteral("24"));
}

TEST(BlankDocument, BuiltinStylesAreFoundByNameAndNumber) {
  // The lookup by name ignores case: "Heading 3" finds the style whose stored name is "heading 3".
  // ASSERT is used because the next line dereferences the result.
  ASSERT_TRUE(FindBuiltinStyle(QStringLiteral("Heading 3")));
  EXPECT_EQ(FindBuiltinStyle(QStringLiteral("Heading 3"))->id, QStringLiteral("Heading3"));
  // Built-in styles have negative numbers. Heading n is -1 - n, so -4 is heading 3, and toc n is
  // -19 - n, so -20 to -28 are toc 1 to 9.
  EXPECT_EQ(FindBuiltinStyle(-4)->name, QStringLiteral("heading 3"));
  EXPECT_EQ(FindBuiltinStyle(-20)->name, QStringLiteral("toc 1"));
  EXPECT_EQ(FindBuiltinStyle(-28)->name, QStringLiteral("toc 9"));
  EXPECT_EQ(FindBuiltinStyle(-63)->name, QStringLiteral("Title"));
  EXPECT_EQ(FindBuiltinStyle(-86)->name, QStringLiteral("Hyperlink"));
  EXPECT_EQ(FindBuiltinStyle(-30)->name, QStringLiteral("footnote text"));
  EXPECT_EQ(FindBuiltinStyle(-38)->name, QStringLiteral("footnote reference"));
  // An unknown name or number gives a null pointer, not an exception, so callers have to test the
  // result before using it.
  EXPECT_EQ(FindBuiltinStyle(QStringLiteral("no such style")), nullptr);
  EXPECT_EQ(FindBuiltinStyle(-999), nullptr);

  pugi::xml_document doc;
  pugi::xml_node styles = doc.append_child("w:styles");
  // The styles root is empty here: a style can be appended without the ones it refers to being
  // present. The new node is returned for further changes.
  const pugi::xml_node added = AppendBuiltinStyle(styles, *FindBuiltinStyle(-2));
  EXPECT_STREQ(added.name(), "w:style");
  EXPECT_STREQ(added.attribute("w:styleId").value(), "Heading1");
}

TEST(BlankDocument, SettingsThemeAndProperties) {
  // A version other than the 16.0 of the other tests, so the AppVersion checked below must follow
  // the argument and cannot be a constant.
  auto pkg = blank::Build(QStringLiteral("11.0"), false, false, kNow);
  const QString main = pkg->MainPart();
  pugi::xml_node settings = pkg->Dom(pkg->RelatedPart(main, rel::Type("settings"))).document_element();
  EXPECT_EQ(Val(settings.child("w:zoom"), "w:percent"), QStringLiteral("100"));
  EXPECT_EQ(Val(settings.child("w:defaultTabStop")), QStringLiteral("720"));
  // The first compatibility setting stays at 15 although the version passed in is 11.0.
  EXPECT_EQ(Val(settings.child("w:compat").child("w:compatSetting")), QStringLiteral("15"));

  const QString themePart = pkg->RelatedPart(main, rel::Type("theme"));
  EXPECT_EQ(pkg->ContentType(themePart), QLatin1String(ct::theme));
  pugi::xml_node theme = pkg->Dom(themePart).document_element().child("a:themeElements");
  EXPECT_EQ(QString::fromUtf8(theme.child("a:fontScheme").child("a:majorFont").child("a:latin").attribute("typeface").value()),
            QStringLiteral("Calibri Light"));
  EXPECT_EQ(QString::fromUtf8(theme.child("a:fontScheme").child("a:minorFont").child("a:latin").attribute("typeface").value()),
            QStringLiteral("Calibri"));
  int colours = 0;
  for (pugi::xml_node c = theme.child("a:clrScheme").first_child(); c; c = c.next_sibling()) ++colours;
  // A DrawingML colour scheme has twelve entries: two dark, two light, six accents and two for
  // links.
  EXPECT_EQ(colours, 12);
  for (const char* list : {"a:fillStyleLst", "a:lnStyleLst", "a:effectStyleLst", "a:bgFillStyleLst"}) {
    int n = 0;
    for (pugi::xml_node c = theme.child("a:fmtScheme").child(list).first_child(); c; c = c.next_sibling()) ++n;
    // DrawingML asks for at least three styles in each of these lists, for subtle, moderate and
    // intense formatting.
    EXPECT_EQ(n, 3) << list;
  }

  pugi::xml_node core = pkg->Dom(QLatin1String(docprops::kCorePart)).document_element();
  EXPECT_EQ(QString::fromUtf8(core.child("cp:revision").text().get()), QStringLiteral("1"));
  // The Z marks UTC; kNow's 5:06:07 appears unshifted.
  EXPECT_EQ(QString::fromUtf8(core.child("dcterms:created").text().get()), QStringLiteral("2026-03-04T05:06:07Z"));
  EXPECT_EQ(QString::fromUtf8(core.child("dcterms:modified").text().get()), QStringLiteral("2026-03-04T05:06:07Z"));
  // Two checks, because a missing element also reads as empty text: the title has to be present
  // and have no content.
  EXPECT_TRUE(core.child("dc:title") && !*core.child("dc:title").text().get());
  pugi::xml_node app = pkg->Dom(QLatin1String(docprops::kAppPart)).document_element();
  EXPECT_EQ(QString::fromUtf8(app.child("Application").text().get()), QStringLiteral("Quillnest"));
  EXPECT_EQ(QString::fromUtf8(app.child("AppVersion").text().get()), QStringLiteral("11.0000"));
  EXPECT_EQ(QString::fromUtf8(app.child("Pages").text().get()), QStringLiteral("1"));
  EXPECT_EQ(QString::fromUtf8(app.child("Words").text().get()), QStringLiteral("0"));
  // The version is written with four digits after the point, and a version without a point is
  // accepted too: "12" becomes "12.0000".
  EXPECT_EQ(docprops::AppVersion(QStringLiteral("16.0")), QStringLiteral("16.0000"));
  EXPECT_EQ(docprops::AppVersion(QStringLiteral("12")), QStringLiteral("12.0000"));
}

}  // namespace
