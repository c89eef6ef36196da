// The Word compiler on a real project (contents made with the stand-in, a
// PDF and a folder among them), compiled invisibly into the working .docx
// and judged by LibreOffice, python-docx and the package validator.
#include "CompilerTestSupport.h"
#include "OfficeTools.h"
#include "PackageValidator.h"
#include "QnDocU.h"
#include "SmallDocx.h"

#include <QJsonArray>

using namespace compilertest;
using namespace wordtest;

namespace {

// The body blocks of a LibreOffice model.
QStringList Blocks(const QString& aModel) { return aModel.section(QStringLiteral("\n--notes"), 0, 0).split('\n'); }

// The blocks that say something: empty paragraphs dropped, page marks
// dropped, the table of contents' entries (a tab and a page number) dropped.
QStringList Said(const QString& aModel) {
  // Reduces a model to headings and text, so tests can compare whole documents without depending
  // on page layout or on the entries of the contents.
  QStringList out;
  for (QString b : Blocks(aModel)) {
    // The page mark has to go first: "^P|" becomes "P|" and is then dropped as an empty paragraph,
    // while "^H2|Chapter 1" stays as "H2|Chapter 1".
    if (b.startsWith(QLatin1Char('^'))) b.remove(0, 1);
    // Any block with a tab counts as a contents entry, so test texts must not contain tabs or they
    // would vanish here.
    if (b == QStringLiteral("P|") || b.contains(QLatin1Char('\t'))) continue;
    out << b;
  }
  return out;
}

// The paragraph styles python-docx reads, by text (the first paragraph
// with that text).
QString StyleOf(const QJsonObject& aView, const QString& aText) {
  // The match is on the whole text, so a contents entry such as "Chapter 1", a tab and a page
  // number is not taken for the heading "Chapter 1".
  for (const QJsonValue& p : aView.value(QStringLiteral("paragraphs")).toArray())
    if (p[QStringLiteral("text")].toString() == aText) return p[QStringLiteral("style")].toString();
  // A visible marker rather than an empty string, so that tests can assert that a paragraph is
  // missing.
  return QStringLiteral("(absent)");
}

// Each test builds its own project, compiles it with a fresh compiler and then reads back the
// saved working file, not the document in memory.
class CompileOutputTest : public ::testing::Test {
protected:
  // As a fixture member it is built before the test body runs and destroyed after it, so it
  // outlives the projects and compilers local to a test.
  TInstalledFakes Fakes;

  // The options are taken by value, so whatever happens to them during a run stays out of the
  // caller's copy. The result of CompileDocs is ignored, because these tests judge the file alone.
  static void Compile(TCompileProject& p, TQnDoc* aParent, TQnCompileOptions aOptions) {
    TNativeDocCompilerMSWord compiler(p.Lookup);
    compiler.CompileDocs(nullptr, p.Prj->NativeCompileOutput(), p.Prj.get(), p.Sources(aParent), aParent, aOptions,
                         false);
  }
  static QString Model(TCompileProject& p) {
    // This helper returns a value, where gtest's ASSERT macros cannot be used. A conversion error
    // is therefore recorded with EXPECT, and value(0) yields an empty string if no model came
    // back, so the caller's comparisons fail instead of reading out of range.
    QString error;
    const QStringList models = libreoffice::Models({p.WorkingFile()}, &error, true);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return models.value(0);
  }

  // Drafts: Part One (a folder) with two chapters, a PDF, an epilogue.
  static void Novel(TCompileProject& p, TQnBreakType aFirstBreak = TQnBreakType::btNoBreak) {
    // Depth decides the heading level: the chapters sit inside Part One and become level 2, while
    // the epilogue sits directly in Drafts and becomes level 1.
    TQnDoc* part = p.AddFolder(p.Drafts, QStringLiteral("Part One"));
    p.AddDocx(part, QStringLiteral("Chapter 1"), {QStringLiteral("The first text."), QStringLiteral("More of it.")},
              aFirstBreak);
    // This section break is there whatever aFirstBreak is, so every novel compiles to at least two
    // sections.
    p.AddDocx(part, QStringLiteral("Chapter 2"), {QStringLiteral("The second text.")},
              TQnBreakType::btSectionBreakNextPage);
    p.AddRaw(p.Drafts, QStringLiteral("Scan"), QStringLiteral(".pdf"), "%PDF-1.4\n%%EOF\n");
    p.AddDocx(p.Drafts, QStringLiteral("Epilogue"), {QStringLiteral("The end.")});
  }
};

TEST_F(CompileOutputTest, TitlesAreHeadingsOfTheirLevelTextsFollowInListOrderAndTheContentsComeFirst) {
  QN_REQUIRE_TOOLS(MissingSoffice() + MissingPythonDocx());
  TCompileProject p;
  Novel(p);
  Compile(p, p.Drafts, TCompileProject::AllOn(p.Drafts));
  const QString model = Model(p);
  // Neither "Part One" nor "Scan" is expected: the folder and the PDF add no title and no text,
  // yet the folder still pushes its chapters down to level 2.
  EXPECT_EQ(Said(model), QStringList({"H2|Chapter 1", "P|The first text.", "P|More of it.", "H2|Chapter 2",
                                      "P|The second text.", "H1|Epilogue", "P|The end."}))
      << model.toStdString();
  EXPECT_TRUE(model.endsWith(QStringLiteral("--toc yes")));
  // The first block that says something is the contents' first entry.
  const QStringList blocks = Blocks(model);
  // Searches the raw blocks, because Said would have dropped the very entry looked for.
  const auto first = std::find_if(blocks.begin(), blocks.end(), [](const QString& b) { return b != "P|"; });
  // Must be an ASSERT, since the next line dereferences the iterator.
  ASSERT_NE(first, blocks.end());
  EXPECT_TRUE(first->startsWith(QStringLiteral("P|Chapter 1\t"))) << model.toStdString();
  const QJsonObject view = pythondocx::View(p.WorkingFile());
  EXPECT_EQ(StyleOf(view, QStringLiteral("Chapter 1")), QStringLiteral("Heading 2"));
  EXPECT_EQ(StyleOf(view, QStringLiteral("Epilogue")), QStringLiteral("Heading 1"));
  EXPECT_EQ(StyleOf(view, QStringLiteral("What the working document showed before")), QStringLiteral("(absent)"));
  const ValidationReport report = ValidatePackage(p.WorkingFile());
  EXPECT_TRUE(report.Ok()) << report.ToString().toStdString();
}

TEST_F(CompileOutputTest, AtTheEndTheContentsFollowACentredHeadingAndTwoEmptyParagraphs) {
  QN_REQUIRE_TOOLS(MissingSoffice());
  TCompileProject p;
  Novel(p);
  TQnCompileOptions o = TCompileProject::AllOn(p.Drafts);
  o.TOCAtDocEnd = true;
  Compile(p, p.Drafts, o);
  const QString model = Model(p);
  const QStringList blocks = Blocks(model);
  // indexOf gives -1 when the heading is missing. Requiring more than 0 rejects that as well as a
  // heading placed before the texts, and keeps the offsets below meaningful.
  const int heading = int(blocks.indexOf(QStringLiteral("P|Table Of Content")));
  ASSERT_GT(heading, 0) << model.toStdString();
  // The heading of the contents is expected as "P|", an ordinary paragraph without a heading
  // level.
  EXPECT_EQ(Said(model), QStringList({"H2|Chapter 1", "P|The first text.", "P|More of it.", "H2|Chapter 2",
                                      "P|The second text.", "H1|Epilogue", "P|The end.", "P|Table Of Content"}))
      << model.toStdString();
  EXPECT_EQ(blocks.value(heading + 1), QStringLiteral("P|"));
  EXPECT_EQ(blocks.value(heading + 2), QStringLiteral("P|"));
  EXPECT_TRUE(blocks.value(heading + 3).startsWith(QStringLiteral("P|Chapter 1\t"))) << model.toStdString();
  EXPECT_TRUE(model.endsWith(QStringLiteral("--toc yes")));
  const QByteArray xml = PartXml(p.WorkingFile(), QStringLiteral("word/document.xml"));
  const qsizetype at = xml.indexOf("Table Of Content");
  // Searching backwards from the heading's text finds the end of the paragraph before it. The
  // slice from there to the text holds the heading's own properties, so centring elsewhere in the
  // document cannot satisfy the check.
  const qsizetype para = xml.lastIndexOf("</w:p>", at);
  EXPECT_TRUE(xml.mid(para, at - para).contains("<w:jc w:val=\"center\"/>")) << xml.mid(para, at - para).toStdString();
}

TEST_F(CompileOutputTest, BreaksBeforeDocumentsTheFirstOneTooAndDeepTitlesGetNormal) {
  QN_REQUIRE_TOOLS(MissingSoffice() + MissingPythonDocx());
  TCompileProject p;
  Novel(p, TQnBreakType::btPageBreak);
  TQnDoc* folder = p.Drafts;
  // Each folder goes into the one before, so afterwards folder is "Level 9" and its parent is
  // "Level 8".
  for (int level = 1; level <= 9; ++level) folder = p.AddFolder(folder, QStringLiteral("Level %1").arg(level));
  // A document inside "Level 8" is at depth 9, the last with a heading style in Word; the one
  // inside "Level 9" is at depth 10 and falls back to Normal.
  p.AddDocx(folder->Parent(), QStringLiteral("Nine down"), {QStringLiteral("Nine.")});
  p.AddDocx(folder, QStringLiteral("Ten down"), {QStringLiteral("Ten.")});
  TQnCompileOptions o = TCompileProject::AllOn(p.Drafts);
  // With the contents on, they would stand at the start and the page break would not be the first
  // thing in the body.
  o.GenerateTOC = false;
  Compile(p, p.Drafts, o);

  // The document starts with the page break (LibreOffice moves it onto the
  // next paragraph, leaving an empty one).
  const QByteArray xml = PartXml(p.WorkingFile(), QStringLiteral("word/document.xml"));
  EXPECT_TRUE(xml.contains("<w:body><w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>")) << xml.toStdString();
  const QString model = Model(p);
  const QStringList blocks = Blocks(model);
  EXPECT_EQ(blocks.mid(0, 2), QStringList({"P|", "^H2|Chapter 1"})) << model.toStdString();
  // The next-page section break: a new page and a new section.
  EXPECT_EQ(blocks.value(int(blocks.indexOf(QStringLiteral("H2|Chapter 2"))) - 1), QStringLiteral("^P|"));
  const QJsonObject view = pythondocx::View(p.WorkingFile());
  // Only Chapter 2's section break divides the document, giving two sections; the page break
  // before Chapter 1 adds none.
  EXPECT_EQ(view.value(QStringLiteral("sections")).toInt(), 2);
  EXPECT_EQ(StyleOf(view, QStringLiteral("Nine down")), QStringLiteral("Heading 9"));
  EXPECT_EQ(StyleOf(view, QStringLiteral("Ten down")), QStringLiteral("Normal"));
}

TEST_F(CompileOutputTest, WordExtensionsOfAnyCaseTakePartMacroDocumentsAndPdfsDoNot) {
  QN_REQUIRE_TOOLS(MissingSoffice());
  TCompileProject p;
  // The three extensions differ in one respect each: ".DOCX" only in case, ".docm" is a Word type
  // that is still left out, and ".pdf" is no Word type at all.
  p.AddDocx(p.Drafts, QStringLiteral("Capitals"), {QStringLiteral("Loud.")}, TQnBreakType::btNoBreak,
            QStringLiteral(".DOCX"));
  p.AddDocx(p.Drafts, QStringLiteral("Macros"), {QStringLiteral("Hidden.")}, TQnBreakType::btNoBreak,
            QStringLiteral(".docm"));
  p.AddRaw(p.Drafts, QStringLiteral("Scan"), QStringLiteral(".pdf"), "%PDF-1.4\n%%EOF\n");
  p.AddDocx(p.Drafts, QStringLiteral("Plain"), {QStringLiteral("Quiet.")});
  TQnCompileOptions o = TCompileProject::AllOn(p.Drafts);
  o.GenerateTOC = false;
  Compile(p, p.Drafts, o);
  // A document left out loses its title along with its text, so neither "Macros" nor "Scan" may
  // appear.
  EXPECT_EQ(Said(Model(p)), QStringList({"H1|Capitals", "P|Loud.", "H1|Plain", "P|Quiet."}));
}

TEST_F(CompileOutputTest, NothingToIncludeStillEmptiesAddsTheContentsAndSaves) {
  QN_REQUIRE_TOOLS(MissingSoffice());
  TCompileProject p;
  // The project has sources, but none that can be included, so the run must do its opening and
  // closing steps with nothing in between.
  TQnDoc* folder = p.AddFolder(p.Drafts, QStringLiteral("Only a folder"));
  p.AddRaw(folder, QStringLiteral("Scan"), QStringLiteral(".pdf"), "%PDF-1.4\n%%EOF\n");
  Compile(p, p.Drafts, TCompileProject::AllOn(p.Drafts));
  const QString model = Model(p);
  EXPECT_FALSE(model.contains(QStringLiteral("What the working document showed before"))) << model.toStdString();
  EXPECT_TRUE(model.endsWith(QStringLiteral("--toc yes")));
  EXPECT_TRUE(p.WorkingDoc->Saved());
}

TEST_F(CompileOutputTest, TheFirstDocumentsStylesAreCopiedFromWord2003On) {
  QN_REQUIRE_TOOLS(MissingPythonDocx());
  // Word 2003 is version 11.0, so the list holds a recent version, the lowest one that copies
  // styles and the one just below it.
  for (const QString& version : {QStringLiteral("16.0"), QStringLiteral("11.0"), QStringLiteral("10.0")}) {
    SCOPED_TRACE(version.toStdString());
    // A new project for each version keeps a style copied in one round from showing up in the
    // next.
    TCompileProject p(version);
    p.AddDocxWithStyle(p.Drafts, QStringLiteral("Styled"), QStringLiteral("Compiler Test Style"));
    TQnCompileOptions o = TCompileProject::AllOn(p.Drafts);
    o.IncludeTexts = false;  // the text would bring the style along
    o.GenerateTOC = false;
    Compile(p, p.Drafts, o);
    const QJsonArray styles = pythondocx::View(p.WorkingFile()).value(QStringLiteral("styles")).toArray();
    // One comparison covers both outcomes: the style must be present for 16.0 and 11.0 and absent
    // for 10.0.
    EXPECT_EQ(styles.contains(QStringLiteral("Compiler Test Style")), version != QStringLiteral("10.0"));
  }
}

TEST_F(CompileOutputTest, TheOutputDocumentGetsTheSavedFilesStatistics) {
  TCompileProject p;
  Novel(p);
  Compile(p, p.Drafts, TCompileProject::AllOn(p.Drafts));
  TQnDoc* output = p.Prj->NativeCompileOutput();
  // The file is opened again through a separate application object, so the expected numbers come
  // from what was saved.
  auto reader = NewApplication();
  word::DocumentPtr saved = reader->Documents()->Open({.FileName = p.WorkingFile()});
  const auto prop = [&](int aIndex) { return saved->BuiltInDocumentProperties(aIndex)->Value().toInt(); };
  // Guards against an empty match, as two zeros would also be equal. The titles and texts alone
  // have 16 words.
  EXPECT_GT(output->WordCount(), 10);
  EXPECT_EQ(output->WordCount(), prop(word::wd::wdPropertyWords));
  EXPECT_EQ(output->CharCount(), prop(word::wd::wdPropertyCharacters));
  EXPECT_EQ(output->ParagraphCount(), prop(word::wd::wdPropertyParas));
  EXPECT_EQ(output->PageCount(), prop(word::wd::wdPropertyPages));
  EXPECT_EQ(output->LineCount(), prop(word::wd::wdPropertyLines));
  saved->Close(0);
}

}  // namespace
