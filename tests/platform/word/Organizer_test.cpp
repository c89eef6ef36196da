// Application.OrganizerCopy for styles: replacing a style keeps the
// target's id, what a style builds on and the lists it uses come along,
// and the refusals.
#include "DocFixture.h"
#include "Fixtures.h"
#include "MergeSources.h"
#include "Package.h"
#include "PackageValidator.h"
#include "WordApi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;
namespace src = wordtest::sources;

namespace {

// Each test gets its own temporary directory and application, so files and open documents never
// carry over between tests.
class OrganizerTest : public ::testing::Test {
protected:
  QTemporaryDir dir;
  // The destination of a copy has to be a document open in this application; Refusals expects
  // NotAvailable for a path that is not open.
  ApplicationPtr app = wordtest::NewApplication();
  QString Path(const QString& name) const { return dir.filePath(name); }

  // The blank document whose "heading 1" has a localized id and is red.
  QString RedHeadingSource(const char* color = "FF0000") {
    auto pkg = ooxml::Package::Open(wordtest::fixtures::Blank());
    // The styles part is found through the main part's relationship, so this does not depend on
    // where the blank package stores it.
    const QString styles = pkg->RelatedPart(pkg->MainPart(), QStringLiteral(
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"));
    QByteArray xml = pkg->Bytes(styles);
    // The closing quote is part of the pattern, so longer ids that merely begin with Heading1 do
    // not match.
    xml.replace("w:styleId=\"Heading1\"", "w:styleId=\"berschrift1\"");
    const int at = xml.indexOf("w:styleId=\"berschrift1\"");
    // The nested searches go from the renamed id to its run properties and then to the first size
    // after them. The heading must have a size of its own, or the colour would land in a later
    // style.
    const int sz = xml.indexOf("<w:sz ", xml.indexOf("<w:rPr>", at));  // colour goes before the size
    xml.insert(sz, QByteArray("<w:color w:val=\"") + color + "\"/>");
    // The edits so far touched only the local byte array; this puts them into the package under
    // the same content type.
    pkg->PutPart(styles, pkg->ContentType(styles), xml);
    // The colour is part of the name, so the two sources of one test are separate files:
    // red-FF0000.docx and red-0000FF.docx.
    const QString path = Path(QStringLiteral("red-%1.docx").arg(QLatin1String(color)));
    pkg->SaveTo(path);
    return path;
  }

  // Saves the document and reads the styles back from the file, so the tests check what was
  // written and not the state in memory.
  static QByteArray Styles(const DocumentPtr& doc, const QString& path) {
    EXPECT_TRUE(doc->SaveAs({.FileName = path}));
    return src::PartOf(path, QStringLiteral("/word/styles.xml"));
  }
};

TEST_F(OrganizerTest, ReplacingAStyleKeepsTheTargetsId) {
  const QString source = RedHeadingSource();
  DocumentPtr doc = app->Documents()->Add();
  // The paragraph uses the style before the copy, so the check on its style name further down
  // covers text already tied to the replaced style.
  doc->Range(0, 0)->SetStyle(wd::wdStyleHeading1);
  app->OrganizerCopy(source, doc->FullName(), QStringLiteral("Heading 1"), wd::wdOrganizerObjectStyles);
  // Must be checked before Styles(), which saves the document.
  EXPECT_FALSE(doc->Saved());
  const QByteArray styles = Styles(doc, Path(QStringLiteral("out.docx")));
  // A count of one shows that the style was replaced; a second entry with this name would mean it
  // was added beside the old one.
  EXPECT_EQ(styles.count("w:val=\"heading 1\""), 1);
  EXPECT_FALSE(styles.contains("berschrift1"));
  const int at = styles.indexOf("w:styleId=\"Heading1\"");
  ASSERT_GE(at, 0);
  EXPECT_LT(styles.indexOf("FF0000", at), styles.indexOf("</w:style>", at));
  EXPECT_EQ(doc->Range(0, 0)->Style(), QStringLiteral("Heading 1"));
  const auto report = wordtest::ValidatePackage(Path(QStringLiteral("out.docx")));
  EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << report.ToString().toStdString();

  // A changed source file is read again.
  const QString blue = RedHeadingSource("0000FF");
  app->OrganizerCopy(blue, doc->FullName(), QStringLiteral("heading 1"), 0);
  EXPECT_TRUE(Styles(doc, Path(QStringLiteral("out2.docx"))).contains("0000FF"));
}

TEST_F(OrganizerTest, WhatAStyleBuildsOnAndItsListComeAlong) {
  const QString rich = Path(QStringLiteral("rich.docx"));
  src::WriteRich(rich);
  DocumentPtr source = app->Documents()->Open({.FileName = rich, .ReadOnly = true});
  DocumentPtr doc = app->Documents()->Add();
  app->OrganizerCopy(source->FullName(), doc->FullName(), QStringLiteral("My Quote A"), 0);
  app->OrganizerCopy(rich, doc->FullName(), QStringLiteral("My List"), 0);
  const QString out = Path(QStringLiteral("out.docx"));
  const QByteArray styles = Styles(doc, out);
  EXPECT_TRUE(styles.contains("w:styleId=\"MyQuote\""));
  // Neither copy asks for a style called My Base, so it has to arrive as a dependency.
  EXPECT_TRUE(styles.contains("w:styleId=\"MyBase\""));
  EXPECT_TRUE(styles.contains("w:styleId=\"MyList\""));
  const QByteArray numbering = src::PartOf(out, QStringLiteral("/word/numbering.xml"));
  // The trailing space keeps the count to list instances, leaving out longer tags such as
  // w:numbering and w:numId.
  EXPECT_EQ(numbering.count("<w:num "), 1);
  EXPECT_EQ(numbering.count("<w:abstractNum "), 1);
  const auto report = wordtest::ValidatePackage(out);
  EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << report.ToString().toStdString();
}

TEST_F(OrganizerTest, Refusals) {
  const QString rich = Path(QStringLiteral("rich.docx"));
  src::WriteRich(rich);
  DocumentPtr doc = app->Documents()->Add();
  // Each row has one thing wrong: an unknown style, an object kind other than styles, a
  // destination that is not open, a source file that does not exist.
  struct Case {
    QString source, destination, name;
    int object;
    WordError::Kind kind;
  } cases[] = {
      {rich, doc->FullName(), QStringLiteral("No Such Style"), 0, WordError::BadIndex},
      {rich, doc->FullName(), QStringLiteral("My Base"), 1, WordError::NotAvailable},
      {rich, Path(QStringLiteral("closed.docx")), QStringLiteral("My Base"), 0, WordError::NotAvailable},
      {Path(QStringLiteral("missing.docx")), doc->FullName(), QStringLiteral("My Base"), 0, WordError::FileNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    try {
      app->OrganizerCopy(c.source, c.destination, c.name, c.object);
      ADD_FAILURE() << "no error";
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.Message().toStdString();
    }
  }
  // One check after the loop covers all the rows: a refused copy must not leave the destination
  // marked as changed.
  EXPECT_TRUE(doc->Saved());
}

}  // namespace
