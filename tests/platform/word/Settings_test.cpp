// Document-wide settings: revision tracking, footnote and endnote options
// (the stored names of every value, section properties before settings),
// the document-wide page setup flags, and a settings part created for a
// document that has none.
#include "DocFixture.h"
#include "PackageValidator.h"
#include "SmallDocx.h"
#include "WordApi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace word;

namespace {

// Changes settings through the object model, saves, and checks both the raw XML of the settings
// part and the values read after reopening. The fixture's SaveAs validates each package it writes
// and hands back the path, which Settings then reads. The Saved flag serves as a probe for writes:
// reading, setting a value already in force, or being refused must leave it true. Expected XML is
// matched as exact text, so element order and the absence of extra attributes count as well.
class SettingsTest : public ::testing::Test {
protected:
  // Declared before app so that it is destroyed after it: the fixture lets go of the application
  // first, then the folder with the saved files is removed.
  QTemporaryDir dir;
  ApplicationPtr app = wordtest::NewApplication();

  // Validator warnings fail the test just like errors. The checks are EXPECT because ASSERT needs
  // a void function, so the path comes back even when saving failed.
  QString SaveAs(DocumentPtr doc, const QString& name) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(doc->SaveAs({.FileName = path}));
    const auto report = wordtest::ValidatePackage(path);
    EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << report.ToString().toStdString();
    return path;
  }
  QByteArray Settings(const QString& path) { return wordtest::PartXml(path, QStringLiteral("word/settings.xml")); }
};

TEST_F(SettingsTest, TrackRevisions) {
  DocumentPtr doc = app->Documents()->Add();
  EXPECT_FALSE(doc->TrackRevisions());
  // Setting the value already in force must not mark the document as changed.
  doc->SetTrackRevisions(false);
  EXPECT_TRUE(doc->Saved());
  doc->SetTrackRevisions(true);
  EXPECT_TRUE(doc->TrackRevisions());
  EXPECT_FALSE(doc->Saved());
  const QString path = SaveAs(doc, QStringLiteral("track.docx"));
  EXPECT_TRUE(Settings(path).contains("<w:trackRevisions/>"));
  doc->Close();
  DocumentPtr again = app->Documents()->Open({.FileName = path});
  EXPECT_TRUE(again->TrackRevisions());
  again->SetTrackRevisions(false);
  const QString off = SaveAs(again, QStringLiteral("track-off.docx"));
  // Switching off removes the element instead of storing a false value, which is why the bare name
  // is searched for.
  EXPECT_FALSE(Settings(off).contains("trackRevisions"));
}

TEST_F(SettingsTest, ADocumentWithoutSettingsGetsAPartOnTheFirstChange) {
  const QString path = dir.filePath(QStringLiteral("bare.docx"));
  // The small package is written without settings content, so the reads that follow must fall back
  // to defaults.
  wordtest::WriteSmallDocx(path, QStringLiteral("<w:p><w:r><w:t>x</w:t></w:r></w:p><w:sectPr/>"));
  DocumentPtr doc = app->Documents()->Open({.FileName = path});
  EXPECT_FALSE(doc->TrackRevisions());
  EXPECT_EQ(doc->Content()->FootnoteOptions()->NumberStyle(), 0);
  EXPECT_TRUE(doc->Saved()) << "reads create nothing";
  doc->SetTrackRevisions(true);
  // Set after the revision flag on purpose: the element has to be inserted at its schema position,
  // in front of the one already there, not appended.
  doc->Sections()->Item(1)->PageSetup()->SetMirrorMargins(-1);
  const QString out = SaveAs(doc, QStringLiteral("bare-settings.docx"));
  // Schema order: mirrorMargins comes before trackRevisions.
  EXPECT_TRUE(Settings(out).contains("<w:mirrorMargins/><w:trackRevisions/>")) << Settings(out).constData();
  doc->Close();
  DocumentPtr again = app->Documents()->Open({.FileName = out});
  EXPECT_TRUE(again->TrackRevisions());
  EXPECT_EQ(again->Sections()->Item(1)->PageSetup()->MirrorMargins(), -1);
}

TEST_F(SettingsTest, DocumentWideFlagsApplyToEverySection) {
  DocumentPtr doc = app->Documents()->Add();
  doc->Content()->SetText(QStringLiteral("ab"));
  // The break between "a" and "b" gives two sections; collections count from 1.
  doc->Range(1, 1)->InsertBreak(wd::wdSectionBreakNextPage);
  // Each flag is set through one section and read through both, which shows the value is held once
  // for the document.
  doc->Sections()->Item(1)->PageSetup()->SetOddAndEvenPagesHeaderFooter(-1);
  doc->Sections()->Item(2)->PageSetup()->SetGutterPos(1);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(doc->Sections()->Item(i)->PageSetup()->OddAndEvenPagesHeaderFooter(), -1);
    EXPECT_EQ(doc->Sections()->Item(i)->PageSetup()->GutterPos(), 1);
  }
  doc->Sections()->Item(2)->PageSetup()->SetGutterPos(2);  // right: this section only
  // Gutter value 1 is shared by the document while 2 belongs to a section. Moving section 2 from 1
  // to 2 clears the shared flag, so section 1 drops from 1 to 0 although it was not addressed.
  EXPECT_EQ(doc->Sections()->Item(1)->PageSetup()->GutterPos(), 0);
  EXPECT_EQ(doc->Sections()->Item(2)->PageSetup()->GutterPos(), 2);
}

// One row of the round-trip table. The setter and getter are stored as functions so that four
// properties on two kinds of notes run through the same test body.
struct NoteCase {
  const char* name;
  bool endnotes;
  std::function<void(NoteOptionsPtr, int)> set;
  std::function<int(NoteOptionsPtr)> get;
  int value;
  const char* stored;  // what settings.xml holds afterwards
};

// The options object arrives as a shared pointer, so these wrappers act on the document behind it
// even though the parameter is a copy.
const auto kLocation = [](NoteOptionsPtr o, int v) { o->SetLocation(v); };
const auto kRule = [](NoteOptionsPtr o, int v) { o->SetNumberingRule(v); };
const auto kStart = [](NoteOptionsPtr o, int v) { o->SetStartingNumber(v); };
const auto kStyle = [](NoteOptionsPtr o, int v) { o->SetNumberStyle(v); };
const auto kGetLocation = [](NoteOptionsPtr o) { return o->Location(); };
const auto kGetRule = [](NoteOptionsPtr o) { return o->NumberingRule(); };
const auto kGetStart = [](NoteOptionsPtr o) { return o->StartingNumber(); };
const auto kGetStyle = [](NoteOptionsPtr o) { return o->NumberStyle(); };

// A row's value must differ from the default of its kind, or the setter writes nothing and the
// Saved check fails. That is why 0 (decimal) is tried on endnotes, whose default style is 2, and 2
// (lower roman) on footnotes, whose default is 0.
const NoteCase kNoteCases[] = {
    {"footnote beneath text", false, kLocation, kGetLocation, 1, R"(<w:pos w:val="beneathText"/>)"},
    {"endnote section end", true, kLocation, kGetLocation, 0, R"(<w:pos w:val="sectEnd"/>)"},
    {"restart each section", false, kRule, kGetRule, 1, R"(<w:numRestart w:val="eachSect"/>)"},
    {"restart each page", true, kRule, kGetRule, 2, R"(<w:numRestart w:val="eachPage"/>)"},
    {"start at 7", false, kStart, kGetStart, 7, R"(<w:numStart w:val="7"/>)"},
    {"upper roman", false, kStyle, kGetStyle, 1, R"(<w:numFmt w:val="upperRoman"/>)"},
    {"lower roman", false, kStyle, kGetStyle, 2, R"(<w:numFmt w:val="lowerRoman"/>)"},
    {"upper letter", true, kStyle, kGetStyle, 3, R"(<w:numFmt w:val="upperLetter"/>)"},
    {"lower letter", true, kStyle, kGetStyle, 4, R"(<w:numFmt w:val="lowerLetter"/>)"},
    {"chicago", false, kStyle, kGetStyle, 9, R"(<w:numFmt w:val="chicago"/>)"},
    {"decimal endnotes", true, kStyle, kGetStyle, 0, R"(<w:numFmt w:val="decimal"/>)"},
};

TEST_F(SettingsTest, NoteOptionsTable) {
  for (const NoteCase& c : kNoteCases) {
    SCOPED_TRACE(c.name);
    DocumentPtr doc = app->Documents()->Add();
    // Fetches new options at each use, so a value read back comes from the document and not from
    // the object that set it.
    auto options = [&](DocumentPtr d) {
      return c.endnotes ? d->Content()->EndnoteOptions() : d->Content()->FootnoteOptions();
    };
    c.set(options(doc), c.value);
    EXPECT_EQ(c.get(options(doc)), c.value);
    EXPECT_FALSE(doc->Saved());
    const QString path = SaveAs(doc, QStringLiteral("notes.docx"));
    // Rounds share the name notes.docx; this document and the reopened one are closed so that
    // neither is still open on the file when the next round overwrites it.
    doc->Close();
    const QByteArray settings = Settings(path);
    EXPECT_TRUE(settings.contains(c.endnotes ? "<w:endnotePr>" : "<w:footnotePr>")) << settings.constData();
    EXPECT_TRUE(settings.contains(c.stored)) << settings.constData();
    DocumentPtr again = app->Documents()->Open({.FileName = path});
    EXPECT_EQ(c.get(options(again)), c.value);
    again->Close();
  }
}

TEST_F(SettingsTest, NoteOptionDefaultsAndRefusals) {
  DocumentPtr doc = app->Documents()->Add();
  NoteOptionsPtr f = doc->Content()->FootnoteOptions(), e = doc->Content()->EndnoteOptions();
  // Order in both lists: location, numbering rule, starting number, number style. The two kinds
  // differ in location (0 and 1) and style (0 and 2).
  EXPECT_EQ((std::vector<int>{f->Location(), f->NumberingRule(), f->StartingNumber(), f->NumberStyle()}),
            (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ((std::vector<int>{e->Location(), e->NumberingRule(), e->StartingNumber(), e->NumberStyle()}),
            (std::vector<int>{1, 0, 1, 2}));
  // Applying what is there already writes nothing.
  f->SetLocation(0), f->SetNumberingRule(0), f->SetStartingNumber(1), f->SetNumberStyle(0);
  e->SetLocation(1), e->SetNumberingRule(0), e->SetStartingNumber(1), e->SetNumberStyle(2);
  EXPECT_TRUE(doc->Saved());
  // Each value lies just outside what its setter takes. Number styles are a set with gaps, not a
  // range: 0 to 4 and 9 are accepted elsewhere in these tests, 5 is not.
  for (const auto& op : std::initializer_list<std::function<void()>>{
           [&] { f->SetNumberStyle(5); }, [&] { f->SetLocation(2); }, [&] { e->SetNumberingRule(3); },
           [&] { f->SetStartingNumber(-1); }}) {
    try {
      op();
      ADD_FAILURE();
    } catch (const WordError& err) {
      EXPECT_EQ(err.kind(), WordError::OutOfRange);
    }
  }
  // A refused value must be rejected before anything is written, so the document still counts as
  // saved.
  EXPECT_TRUE(doc->Saved());
}

// A section's own note properties come before the settings; a change
// goes to both, and to no section that had none.
TEST_F(SettingsTest, SectionNotePropertiesComeFirst) {
  const QString path = dir.filePath(QStringLiteral("sections.docx"));
  // Section one carries only a number format, section two has no note properties, and the settings
  // hold both a format and a starting number.
  wordtest::WriteSmallDocx(
      path,
      QStringLiteral("<w:p><w:pPr><w:sectPr><w:footnotePr><w:numFmt w:val=\"upperRoman\"/></w:footnotePr>"
                     "</w:sectPr></w:pPr><w:r><w:t>one</w:t></w:r></w:p><w:p><w:r><w:t>two</w:t></w:r></w:p>"
                     "<w:sectPr/>"),
      QStringLiteral("<w:footnotePr><w:numFmt w:val=\"lowerLetter\"/><w:numStart w:val=\"3\"/></w:footnotePr>"));
  DocumentPtr doc = app->Documents()->Open({.FileName = path});
  EXPECT_EQ(doc->Content()->FootnoteOptions()->NumberStyle(), 1);
  // The fallback works property by property: the section supplies the style (1), and the starting
  // number it lacks comes from the settings (3).
  EXPECT_EQ(doc->Content()->FootnoteOptions()->StartingNumber(), 3);
  // "one" and its mark take 0 to 3, so 5 lies inside "two". Content() spans both sections yet
  // answers for the first.
  EXPECT_EQ(doc->Range(5, 5)->FootnoteOptions()->NumberStyle(), 4) << "the second section has none of its own";
  EXPECT_EQ(doc->Content()->FootnoteOptions()->NumberStyle(), 1);
  doc->Content()->FootnoteOptions()->SetNumberStyle(9);
  const QString out = SaveAs(doc, QStringLiteral("sections-saved.docx"));
  const QByteArray body = wordtest::PartXml(out, QStringLiteral("word/document.xml"));
  // Exactly one match: the first section's upperRoman was replaced, and the last section got no
  // element although Content() covers it.
  EXPECT_EQ(body.count(R"(<w:numFmt w:val="chicago"/>)"), 1) << body.constData();
  // In the settings only the format changes from lowerLetter; the starting number beside it is
  // kept.
  EXPECT_TRUE(Settings(out).contains(R"(<w:numFmt w:val="chicago"/><w:numStart w:val="3"/>)"))
      << Settings(out).constData();
}

}  // namespace
