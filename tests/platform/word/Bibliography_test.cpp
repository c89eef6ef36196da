// Bibliography sources: adding, reading back, deleting, refusing what is
// not a source, and the round trip through a saved file and into another
// document (the way sources travel between documents and the project).
#include "DocFixture.h"
#include "Package.h"
#include "PackageValidator.h"
#include "WordApi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;

namespace {

// Sources are recognised by this namespace, not by their prefix; the tests below bind it to b, to
// x and to no prefix at all.
const char* const kNs = "http://schemas.openxmlformats.org/officeDocument/2006/bibliography";

// Spelled exactly as XML() gives a source back, with the b prefix and no white space, so tests can
// compare the strings directly. The tag and title go in as they are: the caller escapes & and <
// beforehand.
QString SourceXml(const QString& tag, const QString& title) {
  return QStringLiteral("<b:Source xmlns:b=\"%1\"><b:Tag>%2</b:Tag><b:SourceType>Book</b:SourceType>"
                        "<b:Author><b:Author><b:NameList><b:Person><b:Last>Smith</b:Last><b:First>Ann</b:First>"
                        "</b:Person></b:NameList></b:Author></b:Author><b:Title>%3</b:Title><b:Year>2001</b:Year>"
                        "</b:Source>")
      .arg(QLatin1String(kNs), tag, title);
}

struct Fixture {
  QTemporaryDir dir;
  ApplicationPtr app = wordtest::NewApplication();
  QStringList Xmls(DocumentPtr doc) {
    QStringList out;
    auto sources = doc->Bibliography()->Sources();
    // The collection counts from 1, so the last valid index is Count() itself.
    for (int i = 1; i <= sources->Count(); ++i) out << sources->Item(i)->XML();
    return out;
  }
};

TEST(Bibliography, SourcesSurviveSavingAndReopening) {
  Fixture f;
  DocumentPtr doc = f.app->Documents()->Add();
  auto sources = doc->Bibliography()->Sources();
  EXPECT_EQ(sources->Count(), 0);
  // Marks the new document as unchanged, so the check after the two additions shows that adding a
  // source sets it to changed.
  doc->SetSaved(true);
  sources->Add(SourceXml(QStringLiteral("Smi01"), QStringLiteral("Über Bücher &amp; &lt;Co&gt;")));
  sources->Add(SourceXml(QStringLiteral("Doe99"), QStringLiteral("Second")));
  EXPECT_FALSE(doc->Saved());
  ASSERT_EQ(sources->Count(), 2);
  EXPECT_EQ(sources->Item(1)->Tag(), QStringLiteral("Smi01"));
  EXPECT_EQ(sources->Item(2)->Tag(), QStringLiteral("Doe99"));
  const QStringList before = f.Xmls(doc);
  // The escapes must come back as escapes: a bare & or < in the returned text would no longer be
  // valid XML, and could not be added to another document.
  EXPECT_EQ(before[0], SourceXml(QStringLiteral("Smi01"), QStringLiteral("Über Bücher &amp; &lt;Co&gt;")));

  const QString path = f.dir.filePath(QStringLiteral("bib.docx"));
  ASSERT_TRUE(doc->SaveAs({.FileName = path}));
  doc->Close();
  const auto report = wordtest::ValidatePackage(path);
  EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << report.ToString().toStdString();
  // Stored as Word stores it: a customXml item with its datastore properties.
  auto pkg = ooxml::Package::Open(path);
  // Looked up through the main part's relationship, since the item's file name is not fixed. The
  // properties part is in turn found from the item, so a break in either link fails here.
  const QString item = pkg->RelatedPart(QStringLiteral("/word/document.xml"),
                                        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml"));
  ASSERT_FALSE(item.isEmpty());
  EXPECT_STREQ(pkg->Dom(item).document_element().name(), "b:Sources");
  const QString props = pkg->RelatedPart(
      item, QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXmlProps"));
  ASSERT_FALSE(props.isEmpty());
  EXPECT_EQ(pkg->ContentType(props),
            QStringLiteral("application/vnd.openxmlformats-officedocument.customXmlProperties+xml"));

  DocumentPtr again = f.app->Documents()->Open({.FileName = path});
  // The order of the sources is compared too. The reading comes before the Saved() check on
  // purpose: looking at sources must not mark a document as changed.
  EXPECT_EQ(f.Xmls(again), before);
  EXPECT_TRUE(again->Saved());

  // Into another document, as sources are carried between documents.
  DocumentPtr other = f.app->Documents()->Add();
  for (const QString& xml : f.Xmls(again)) other->Bibliography()->Sources()->Add(xml);
  EXPECT_EQ(f.Xmls(other), before);
}

// Each refusal is a WordError of kind OutOfRange, whether the text is not XML, is the wrong
// element or breaks a rule about tags or size.
TEST(Bibliography, RefusesWhatIsNotANewSource) {
  Fixture f;
  DocumentPtr doc = f.app->Documents()->Add();
  auto sources = doc->Bibliography()->Sources();
  // Gives the "repeated tag" case below something to collide with.
  sources->Add(SourceXml(QStringLiteral("Tag1"), QStringLiteral("One")));
  const struct {
    const char* name;
    QString xml;
  } cases[] = {
      {"malformed", QStringLiteral("<b:Source xmlns:b=\"%1\"><b:Tag>x</b:Source>").arg(QLatin1String(kNs))},
      {"not XML", QStringLiteral("just text")},
      {"wrong root", QStringLiteral("<b:Sources xmlns:b=\"%1\"/>").arg(QLatin1String(kNs))},
      {"another namespace", QStringLiteral("<b:Source xmlns:b=\"urn:other\"><b:Tag>t</b:Tag></b:Source>")},
      {"no tag", QStringLiteral("<b:Source xmlns:b=\"%1\"><b:Title>t</b:Title></b:Source>").arg(QLatin1String(kNs))},
      {"blank tag", QStringLiteral("<b:Source xmlns:b=\"%1\"><b:Tag> </b:Tag></b:Source>").arg(QLatin1String(kNs))},
      {"repeated tag", SourceXml(QStringLiteral("Tag1"), QStringLiteral("Again"))},
      {"over 1 MiB", SourceXml(QStringLiteral("Big"), QString(1 << 20, QLatin1Char('x')))},
  };
  // In the last case the title alone has 1 << 20 = 1048576 characters, so the markup around it
  // takes the source over 1 MiB.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      sources->Add(c.xml);
      ADD_FAILURE() << "accepted";
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), WordError::OutOfRange);
    }
  }
  // Still the one source from the start: a refused source leaves nothing behind in the list.
  EXPECT_EQ(sources->Count(), 1);
}

TEST(Bibliography, ADamagedCustomXmlItemDoesNotHideTheSources) {
  wordtest::DocFixture f;
  auto& s = f.impl->S();
  // The broken part is put straight into the package, as Add would refuse such text. The
  // relationship that follows is what makes it a candidate when sources are looked for; without it
  // the part would go unnoticed and the test would prove nothing.
  s.pkg->PutPart(QStringLiteral("/customXml/item7.xml"), QStringLiteral("application/xml"), "<broken");
  s.pkg->Rels(s.mainPart).AddInternal(
      QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml"),
      QStringLiteral("/customXml/item7.xml"));
  auto sources = f.doc->Bibliography()->Sources();
  // A customXml item that cannot be parsed counts as holding no sources and raises no error.
  // Adding then has to store the new source elsewhere, leaving the broken bytes alone.
  EXPECT_EQ(sources->Count(), 0);
  sources->Add(SourceXml(QStringLiteral("Ok1"), QStringLiteral("Fine")));
  EXPECT_EQ(sources->Count(), 1);
  EXPECT_EQ(s.pkg->Bytes(QStringLiteral("/customXml/item7.xml")), QByteArray("<broken"));  // left as it was
}

TEST(Bibliography, OtherPrefixesAreNormalisedAndDeletingWorksBackwards) {
  Fixture f;
  DocumentPtr doc = f.app->Documents()->Add();
  auto sources = doc->Bibliography()->Sources();
  // A default namespace here and the prefix x in the next line mean the same to an XML parser as b
  // does.
  sources->Add(QStringLiteral("<Source xmlns=\"%1\"><Tag>Plain</Tag></Source>").arg(QLatin1String(kNs)));
  sources->Add(QStringLiteral("<x:Source xmlns:x=\"%1\"><x:Tag>Pre</x:Tag></x:Source>").arg(QLatin1String(kNs)));
  ASSERT_EQ(sources->Count(), 2);
  // The text returned is rewritten with the b prefix and its declaration, not echoed as it was
  // given.
  EXPECT_EQ(sources->Item(1)->XML(), QStringLiteral("<b:Source xmlns:b=\"%1\"><b:Tag>Plain</b:Tag></b:Source>").arg(QLatin1String(kNs)));
  EXPECT_EQ(sources->Item(2)->Tag(), QStringLiteral("Pre"));

  // Held across the deletion to show that an old handle raises an error instead of returning stale
  // text. Going from the last index down keeps the remaining indexes valid while the list shrinks.
  SourcePtr first = sources->Item(1);
  // Emptying the list from the last source to the first.
  for (int i = sources->Count(); i >= 1; --i) sources->Item(i)->Delete();
  EXPECT_EQ(sources->Count(), 0);
  EXPECT_THROW(first->XML(), WordError);
  // In an empty list even index 1 is out of range, and it raises an error, not a null pointer.
  EXPECT_THROW(sources->Item(1), WordError);
}

}  // namespace
