// Section layout as JSON on the Word stand-in: written from a document,
// applied to another, the default for a node without one, and the rules
// for missing members and refused values.
#include "QnDocU.h"
#include "WordTestDocs.h"
#include "WordHelperU.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;

namespace {

// Moves page layout between Word documents, JSON arrays and node metadata, and checks each
// direction. DocSectionsInfoToJSON writes one element per section, JSONToDocSectionsInfo applies
// such an array, and the load and save helpers connect both to a node's Sections member. Most
// tests begin with the built-in default array and change one page setup in it, or with a
// three-section document laid out so that every section differs. JSON elements count from 0 and
// Word's sections from 1, so element i belongs to Item(i + 1).
QJsonArray DefaultSections() {
  return QJsonDocument::fromJson(QByteArray(TMSWordHelper::cDefaultSectionsInfo)).array();
}

// An index out of range or a missing member gives an empty object and not an error, because Qt's
// JSON lookups fall back that way.
QJsonObject PageSetupOf(const QJsonArray& sections, int i) {
  return sections.at(i).toObject().value(QStringLiteral("PageSetup")).toObject();
}

// Works on its own copy of the array. The element read from it is a copy too, so it has to be put
// back with replace; i must be an existing index.
QJsonArray WithPageSetup(QJsonArray sections, int i, const QJsonObject& pageSetup) {
  QJsonObject element = sections.at(i).toObject();
  element.insert(QStringLiteral("PageSetup"), pageSetup);
  sections.replace(i, element);
  return sections;
}

struct WordSectionsTest : testing::Test {
  // Declared before app, so the application is released before the directory and the files in it
  // are deleted.
  QTemporaryDir dir;
  ApplicationPtr app = wordtest::NewApplication();
  QString Path(const QString& name) { return dir.filePath(name); }

  DocumentPtr ThreeSections() { return wordtest::ThreeSectionDoc(app); }

  // Section 1 numbers its lines, section 2 is A4 landscape-sized, section
  // 3 has two columns.
  DocumentPtr LaidOut() {
    DocumentPtr d = ThreeSections();
    auto ln = d->Sections()->Item(1)->PageSetup()->LineNumbering();
    // Word's flags are integers here: -1 is on and 0 is off.
    ln->SetActive(-1);
    ln->SetCountBy(5);
    ln->SetDistanceFromText(18);
    auto ps2 = d->Sections()->Item(2)->PageSetup();
    ps2->SetPageWidth(841.9f);
    ps2->SetPageHeight(595.3f);
    // 35.4 has no exact float form, which lets the writing test tell a widened float from a
    // rounded decimal.
    ps2->SetLeftMargin(35.4f);
    auto tc = d->Sections()->Item(3)->PageSetup()->TextColumns();
    tc->SetCount(2);
    tc->SetEvenlySpaced(0);
    tc->SetSpacing(24);
    for (int i = 1; i <= 3; ++i) {
      // Item(1) is the header that the JSON calls Primary. The text is numbered by section, so a
      // header written to the wrong element is noticed.
      d->Sections()->Item(i)->Headers()->Item(1)->Range()->SetText(QStringLiteral("head %1").arg(i));
      d->Sections()->Item(i)->Footers()->Item(1)->Range()->SetText(QStringLiteral("foot %1").arg(i));
    }
    return d;
  }

  // Goes through a real file, so what is read afterwards comes from what was saved and not from
  // memory. The document passed in is closed and must not be used again.
  DocumentPtr Reopen(const DocumentPtr& d, const QString& name) {
    // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(d->SaveAs({.FileName = Path(name)}));
    d->Close();
    return app->Documents()->Open({.FileName = Path(name)});
  }
};

TEST_F(WordSectionsTest, EverySectionIsWrittenWithItsHeadersAndFooters) {
  DocumentPtr d = LaidOut();
  const auto sections = TMSWordHelper::DocSectionsInfoToJSON(d);
  // Stops the test here, since the optional is dereferenced on the next line.
  ASSERT_TRUE(sections);
  ASSERT_EQ(sections->size(), 3);
  for (int i = 0; i < 3; ++i) {
    const QJsonObject element = sections->at(i).toObject();
    const QString header = element.value(QStringLiteral("Headers")).toObject().value(QStringLiteral("Primary")).toString();
    EXPECT_EQ(header, d->Sections()->Item(i + 1)->Headers()->Item(1)->Range()->Text());
    // Equality alone would also hold for two empty texts; the prefix proves the header set in
    // LaidOut arrived. The closing mark belongs to the text.
    EXPECT_TRUE(header.startsWith(QStringLiteral("head "))) << header.toStdString();
    EXPECT_TRUE(header.endsWith(QLatin1Char('\r')));
    const QString footer = element.value(QStringLiteral("Footers")).toObject().value(QStringLiteral("Primary")).toString();
    EXPECT_EQ(footer, d->Sections()->Item(i + 1)->Footers()->Item(1)->Range()->Text());
    EXPECT_TRUE(footer.startsWith(QStringLiteral("foot "))) << footer.toStdString();
    // LaidOut never fills these two kinds, yet their members must be present in every element.
    for (const char* k : {"FirstPage", "EvenPages"}) {
      EXPECT_TRUE(element.value(QStringLiteral("Headers")).toObject().contains(QLatin1String(k)));
      EXPECT_TRUE(element.value(QStringLiteral("Footers")).toObject().contains(QLatin1String(k)));
    }
  }
  const QJsonObject ps1 = PageSetupOf(*sections, 0), ps2 = PageSetupOf(*sections, 1), ps3 = PageSetupOf(*sections, 2);
  EXPECT_EQ(ps1.value(QStringLiteral("LineNumbering")).toObject().value(QStringLiteral("Active")).toInt(), -1);
  EXPECT_EQ(ps1.value(QStringLiteral("LineNumbering")).toObject().value(QStringLiteral("CountBy")).toInt(), 5);
  EXPECT_EQ(ps2.value(QStringLiteral("PageWidth")).toDouble(), double(d->Sections()->Item(2)->PageSetup()->PageWidth()));
  EXPECT_NE(ps2.value(QStringLiteral("PageWidth")).toDouble(), ps1.value(QStringLiteral("PageWidth")).toDouble());
  // Lengths are Word's floats widened.
  EXPECT_EQ(ps2.value(QStringLiteral("LeftMargin")).toDouble(), double(35.4f));
  EXPECT_EQ(ps3.value(QStringLiteral("TextColumns")).toObject().value(QStringLiteral("Count")).toInt(), 2);
  // A real JSON boolean, unlike Active above, which keeps Word's -1.
  EXPECT_TRUE(ps1.value(QStringLiteral("TwoPagesOnOne")).isBool());
  // Counts the members, so one added to or dropped from the writer is noticed even if no other
  // check names it.
  EXPECT_EQ(ps1.size(), 23);
}

TEST_F(WordSectionsTest, AppliedToAnotherDocumentTheLayoutSurvivesSaving) {
  const QJsonArray written = *TMSWordHelper::DocSectionsInfoToJSON(LaidOut());
  DocumentPtr other = ThreeSections();
  EXPECT_TRUE(TMSWordHelper::JSONToDocSectionsInfo(app, other, written));
  // Headers and footers are never applied.
  EXPECT_FALSE(other->Sections()->Item(1)->Headers()->Item(1)->Range()->Text().contains(QStringLiteral("head")));
  DocumentPtr again = Reopen(other, QStringLiteral("applied.docx"));
  const QJsonArray readBack = *TMSWordHelper::DocSectionsInfoToJSON(again);
  ASSERT_EQ(readBack.size(), 3);
  // Compares the whole page setup object, so every written member has to survive being applied,
  // saved and read again.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PageSetupOf(readBack, i), PageSetupOf(written, i)) << i;
}

TEST_F(WordSectionsTest, TheDefaultOnABlankLetterDocumentWritesNothing) {
  DocumentPtr d = Reopen(app->Documents()->Add(), QStringLiteral("blank.docx"));
  // Precondition for the check below: only a document that starts out as saved can show that
  // loading changed nothing.
  ASSERT_TRUE(d->Saved());
  TQnDoc node;
  // The node has no metadata, so the default is filled in first, applied, and also stored in the
  // node.
  EXPECT_TRUE(TMSWordHelper::LoadWordDocSectionsInfo(&node, app, d));
  EXPECT_TRUE(d->Saved());
  const QJsonObject meta = QJsonDocument::fromJson(node.DocMetaData().toUtf8()).object();
  EXPECT_EQ(meta.value(QStringLiteral("Sections")).toArray(), DefaultSections());
}

TEST_F(WordSectionsTest, AMissingMemberIsAppliedAsZero) {
  DocumentPtr d = app->Documents()->Add();
  QJsonObject ps = PageSetupOf(DefaultSections(), 0);
  ps.remove(QStringLiteral("LeftMargin"));
  ps.remove(QStringLiteral("TextColumns"));
  // LeftMargin falls to 0 and does not keep the document's own margin. Leaving out the whole
  // TextColumns object is accepted as well.
  EXPECT_TRUE(TMSWordHelper::JSONToDocSectionsInfo(app, d, WithPageSetup(DefaultSections(), 0, ps)));
  EXPECT_EQ(d->Sections()->Item(1)->PageSetup()->LeftMargin(), 0.0f);
  EXPECT_EQ(d->Sections()->Item(1)->PageSetup()->TopMargin(), 72.0f);
}

TEST_F(WordSectionsTest, ColumnWidthAndSpacingApplyOnlyToSeveralColumns) {
  DocumentPtr d = ThreeSections();
  // Read before anything is applied, as the value a single column has to keep.
  const float oneColumnSpacing = d->Sections()->Item(1)->PageSetup()->TextColumns()->Spacing();
  QJsonArray sections;
  // Both elements carry the same Width and Spacing and differ only in Count, so the first must
  // ignore the 30 and the second must take it.
  for (int count : {1, 2}) {
    QJsonObject ps = PageSetupOf(DefaultSections(), 0);
    ps.insert(QStringLiteral("TextColumns"),
              QJsonObject{{QStringLiteral("Count"), count}, {QStringLiteral("EvenlySpaced"), 0},
                          {QStringLiteral("LineBetween"), -1}, {QStringLiteral("Width"), 200},
                          {QStringLiteral("Spacing"), 30}});
    sections.append(QJsonObject{{QStringLiteral("PageSetup"), ps}});
  }
  EXPECT_TRUE(TMSWordHelper::JSONToDocSectionsInfo(app, d, sections));  // shorter than the document: fine
  auto one = d->Sections()->Item(1)->PageSetup()->TextColumns();
  auto two = d->Sections()->Item(2)->PageSetup()->TextColumns();
  EXPECT_EQ(one->Count(), 1);
  EXPECT_EQ(one->Spacing(), oneColumnSpacing);
  EXPECT_EQ(two->Count(), 2);
  EXPECT_EQ(two->Spacing(), 30.0f);
  EXPECT_EQ(two->LineBetween(), -1);
}

TEST_F(WordSectionsTest, ARefusedValueStopsLoadingWithTheEarlierSectionsApplied) {
  DocumentPtr d = ThreeSections();
  QJsonArray sections = DefaultSections();
  QJsonObject first = PageSetupOf(sections, 0);
  first.insert(QStringLiteral("LeftMargin"), 100);
  // Copied before the first element is replaced, so it keeps the default margin and only its page
  // width is out of range.
  QJsonObject impossible = PageSetupOf(sections, 0);
  impossible.insert(QStringLiteral("PageWidth"), 1.0e7);
  sections = WithPageSetup(sections, 0, first);
  // The default holds a single element, so the two appended ones land on sections 2 and 3.
  sections.append(QJsonObject{{QStringLiteral("PageSetup"), impossible}});
  sections.append(QJsonObject{{QStringLiteral("PageSetup"), first}});
  TQnDoc node;
  node.SaveJSONAsDocMetaData(QJsonObject{{QStringLiteral("Sections"), sections}});
  EXPECT_FALSE(TMSWordHelper::LoadWordDocSectionsInfo(&node, app, d));
  // Sections are applied in order with no undo: section 1 keeps its 100, section 2 is refused, and
  // section 3 is never reached.
  EXPECT_EQ(d->Sections()->Item(1)->PageSetup()->LeftMargin(), 100.0f);
  EXPECT_NE(d->Sections()->Item(3)->PageSetup()->LeftMargin(), 100.0f);
}

TEST_F(WordSectionsTest, EmptyMetadataAndAnEmptyArrayGetTheDefault) {
  // No metadata, an empty array, and an object where an array belongs all lead to the default. A
  // neighbouring member such as Other must survive.
  struct Case {
    const char* metadata;
    bool keepsOther;
  } cases[] = {{"", false}, {R"({"Sections":[],"Other":1})", true}, {R"({"Sections":{}})", false}};
  for (const auto& c : cases) {
    TQnDoc node;
    node.SetDocMetaData(QString::fromLatin1(c.metadata));
    TMSWordHelper::EnsureDefaultSectionsInfo(&node);
    const QJsonObject meta = QJsonDocument::fromJson(node.DocMetaData().toUtf8()).object();
    EXPECT_EQ(meta.value(QStringLiteral("Sections")).toArray(), DefaultSections()) << c.metadata;
    EXPECT_EQ(meta.contains(QStringLiteral("Other")), c.keepsOther) << c.metadata;
    EXPECT_FALSE(node.DocMetaData().contains(QLatin1Char('\n'))) << "stored compactly";
  }
  // A node with sections keeps them.
  TQnDoc node;
  // One element is enough to count as having sections, even with an empty page setup, and the text
  // stays exactly as it was.
  node.SetDocMetaData(QStringLiteral(R"({"Sections":[{"PageSetup":{}}]})"));
  TMSWordHelper::EnsureDefaultSectionsInfo(&node);
  EXPECT_EQ(node.DocMetaData(), QStringLiteral(R"({"Sections":[{"PageSetup":{}}]})"));
}

TEST_F(WordSectionsTest, StoredFromAFileBesideTheOtherMetadata) {
  DocumentPtr d = LaidOut();
  ASSERT_TRUE(d->SaveAs({.FileName = Path(QStringLiteral("laid.docx"))}));
  // Taken while the document is still open, as the handle is of no use after Close.
  const QJsonArray expected = *TMSWordHelper::DocSectionsInfoToJSON(d);
  d->Close();
  TQnDoc node;
  node.SetDocMetaData(QStringLiteral(R"({"TrackRevisions":true})"));
  TMSWordHelper::SaveWordDocSectionsInfoToQnDoc(&node, app, Path(QStringLiteral("laid.docx")));
  // The test closed its own copy above, so zero shows that the helper also closed the one it
  // opened.
  EXPECT_EQ(app->Documents()->Count(), 0);
  const QJsonObject meta = QJsonDocument::fromJson(node.DocMetaData().toUtf8()).object();
  EXPECT_EQ(meta.value(QStringLiteral("Sections")).toArray(), expected);
  EXPECT_TRUE(meta.value(QStringLiteral("TrackRevisions")).toBool());
  EXPECT_THROW(TMSWordHelper::SaveWordDocSectionsInfoToQnDoc(&node, app, Path(QStringLiteral("missing.docx"))),
               EOleException);
  // The failed open comes before any change to the node, so the metadata of the earlier save is
  // still complete.
  EXPECT_EQ(QJsonDocument::fromJson(node.DocMetaData().toUtf8()).object(), meta);
}

}  // namespace
