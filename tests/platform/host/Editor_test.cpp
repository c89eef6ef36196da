// The editing area as a view of the Word model: a user's keys, the bold key
// and the style box edit a document with a footnote, a table, an image and
// a custom XML part through the Word API; what the editor does not show is
// kept byte for byte, and outside readers read the result.
#include "HostFixture.h"

#include "BodyXml.h"
#include "DocumentView.h"
#include "MergeSources.h"
#include "OfficeTools.h"
#include "Package.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest/QTest>

#include <pugixml.hpp>
#include <sstream>

namespace hosttest {
namespace {

using word::ooxml::Package;

const QString kCustomXml = "/customXml/item1.xml";
const QByteArray kCustomBytes = "<?xml version=\"1.0\"?><project xmlns=\"urn:quillnest:test\"><id>7</id></project>";

// A document made with the Word layer: a footnote and an image (the rich
// merge source), a table put in, and a custom XML part of its own.
QString MakeFixture(const QString& dir) {
  const QString path = dir + "/fixture.docx";
  wordtest::sources::WritePlain(path, {});
  wordtest::sources::WriteRich(path);
  auto app = word::Application::Create();
  auto doc = app->Documents()->Open({path});
  wordtest::InsertBodyXml(doc, "<w:tbl " QN_WNS "><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>"
                               "<w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>"
                               "<w:tr><w:tc><w:p><w:r><w:t>cell one</w:t></w:r></w:p></w:tc>"
                               "<w:tc><w:p><w:r><w:t>cell two</w:t></w:r></w:p></w:tc></w:tr></w:tbl>");
  doc->Save();
  doc->Close();
  auto pkg = Package::Open(path);
  pkg->PutPart(kCustomXml, "application/xml", kCustomBytes);
  pkg->Rels("/word/document.xml")
      .AddInternal("http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml", kCustomXml);
  pkg->MarkDirty("/word/_rels/document.xml.rels");
  pkg->SaveTo(path);
  return path;
}

// The body's paragraphs and tables as XML text, one per element.
QStringList BodyElements(const QString& path) {
  auto pkg = Package::Open(path);
  pugi::xml_document& dom = pkg->Dom("/word/document.xml");
  QStringList out;
  for (pugi::xml_node n : dom.child("w:document").child("w:body").children()) {
    std::ostringstream s;
    n.print(s, "", pugi::format_raw);
    out << QString::fromStdString(s.str());
  }
  return out;
}

class EditorTest : public HostFixture {
public:
  void SetUp() override {
    HostFixture::SetUp();
    ASSERT_TRUE(dir.isValid());
  }
  // The host started with the file given on its command line.
  host::FrameWindow* StartWith(const QString& path) {
    host::HostOptions o;
    o.startupDocument = false;
    o.files << path;
    Start(o);
    return Frame();
  }
  QTemporaryDir dir;
};

TEST_F(EditorTest, TypingEnterBackspaceBoldAndAStyleRoundTripThroughWord) {
  const QString path = MakeFixture(dir.path());
  const QString before = dir.filePath("before.docx");
  ASSERT_TRUE(QFile::copy(path, before));
  const QStringList bodyBefore = BodyElements(before);

  host::FrameWindow* f = StartWith(path);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(ActivateFrame(f));
  host::DocumentView* ed = f->Editor();
  ed->setFocus();
  auto doc = f->Document();

  // The caret at the end of the first paragraph, as a click would put it.
  const int end1 = doc->Paragraphs()->Item(1)->Range()->End() - 1;
  QTextCursor c = ed->textCursor();
  c.setPosition(end1);
  ed->setTextCursor(c);
  QTest::keyClick(ed, Qt::Key_Return);
  QTest::keyClicks(ed, "New words");
  QTest::keyClick(ed, Qt::Key_Backspace);
  EXPECT_EQ(doc->Paragraphs()->Item(2)->Range()->Text(), "New word\r");
  EXPECT_EQ(ed->document()->findBlockByNumber(1).text(), "New word");

  // Select the new paragraph's text; Ctrl+B; "Heading 1" from the style box.
  const int s2 = doc->Paragraphs()->Item(2)->Range()->Start();
  c.setPosition(s2);
  c.setPosition(s2 + 8, QTextCursor::KeepAnchor);
  ed->setTextCursor(c);
  QTest::keyClick(ed, Qt::Key_B, Qt::ControlModifier);
  emit f->StyleBox()->activated(f->StyleBox()->findText("Heading 1"));
  EXPECT_EQ(doc->Paragraphs()->Item(2)->StyleName(), "Heading 1");
  EXPECT_EQ(doc->Range(s2, s2 + 8)->Font()->Bold(), -1);
  EXPECT_TRUE(ed->document()->findBlockByNumber(1).begin().fragment().charFormat().fontWeight() >= QFont::Bold);

  // Ctrl+Z has nothing to undo here, and says so.
  QTest::keyClick(ed, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f->Message(), host::DocumentView::UndoUnavailableText());

  QTest::keyClick(ed, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(doc->Saved());
  EXPECT_TRUE(reports.empty());

  // Every part but the body and the properties is the same byte for byte.
  auto a = Package::Open(before), b = Package::Open(path);
  QStringList partsA = a->PartNames(), partsB = b->PartNames();
  partsA.sort();
  partsB.sort();
  EXPECT_EQ(partsA, partsB);
  EXPECT_TRUE(partsB.contains(kCustomXml));
  for (const QString& part : partsA) {
    if (part == "/word/document.xml" || part.startsWith("/docProps/")) continue;
    EXPECT_TRUE(Package::SameBytes(*a, part, *b, part)) << part.toStdString();
  }
  // The untouched paragraphs (and the table) keep their XML.
  QStringList bodyAfter = BodyElements(path);
  ASSERT_EQ(bodyAfter.size(), bodyBefore.size() + 1);
  bodyAfter.removeAt(1);
  EXPECT_EQ(bodyAfter.mid(1), bodyBefore.mid(1));

  // Outside readers: python-docx and LibreOffice.
  QN_REQUIRE_TOOLS(wordtest::MissingPythonDocx());
  const auto py = wordtest::RunProcess(
      wordtest::Python3(),
      {"-c",
       "import docx,sys\n"
       "d=docx.Document(sys.argv[1])\n"
       "p=[p for p in d.paragraphs if p.text=='New word'][0]\n"
       "print(p.style.name+'|'+str(any(r.bold for r in p.runs)))",
       path});
  EXPECT_EQ(py.exitCode, 0) << py.err.toStdString();
  EXPECT_EQ(py.out.trimmed(), "Heading 1|True");
  QN_REQUIRE_TOOLS(wordtest::MissingSoffice());
  QString error;
  const QStringList texts = wordtest::libreoffice::Texts({path}, &error);
  ASSERT_EQ(texts.size(), 1) << error.toStdString();
  EXPECT_TRUE(texts[0].contains("New word")) << texts[0].toStdString();
}

TEST_F(EditorTest, ASentenceTypedKeyByKeyIsSavedAsOneRunThatLibreOfficeReadsUnchanged) {
  const QString sentence = "Each key went to Word, yet the run stays whole.";
  ASSERT_EQ(sentence.size(), 47);
  const QString path = dir.filePath("typed.docx");
  {
    auto app = word::Application::Create();
    auto blank = app->Documents()->Add();
    ASSERT_TRUE(blank->SaveAs({path}));
    blank->Close();
  }
  host::FrameWindow* f = StartWith(path);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(ActivateFrame(f));
  host::DocumentView* ed = f->Editor();
  ed->setFocus();
  QTest::keyClicks(ed, sentence);
  QTest::keyClick(ed, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(f->Document()->Saved());
  EXPECT_TRUE(reports.empty());

  auto pkg = Package::Open(path);
  const pugi::xml_node p = pkg->Dom("/word/document.xml").child("w:document").child("w:body").child("w:p");
  const auto runs = p.select_nodes("w:r");
  ASSERT_EQ(runs.size(), 1u);
  const auto texts = runs.first().node().select_nodes("w:t");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(QString::fromUtf8(texts.first().node().text().get()), sentence);

  QN_REQUIRE_TOOLS(wordtest::MissingSoffice());
  QString error;
  const QStringList exported = wordtest::libreoffice::Texts({path}, &error);
  ASSERT_EQ(exported.size(), 1) << error.toStdString();
  EXPECT_EQ(exported[0].trimmed(), sentence);
}

TEST_F(EditorTest, TheSelectedTextIsWordsTextForAnyRange) {
  const QString path = MakeFixture(dir.path());
  host::FrameWindow* f = StartWith(path);
  ASSERT_NE(f, nullptr);
  host::DocumentView* ed = f->Editor();
  auto doc = f->Document();
  const int end = doc->Content()->End();
  ASSERT_EQ(ed->document()->characterCount(), end);  // one block end per paragraph mark
  // A paragraph's last character (its mark, or a cell's or row's end mark)
  // is the end of its block in the view.
  QSet<int> marks;
  for (int i = 1; i <= doc->Paragraphs()->Count(); ++i) marks << doc->Paragraphs()->Item(i)->Range()->End() - 1;
  QRandomGenerator rng(20261217);
  for (int i = 0; i < 200; ++i) {
    int s = rng.bounded(end), e = rng.bounded(end);
    if (s > e) std::swap(s, e);
    QTextCursor c(ed->document());
    c.setPosition(s);
    c.setPosition(e, QTextCursor::KeepAnchor);
    QString shown = c.selectedText();
    shown.replace(QChar::ParagraphSeparator, u'\r');
    const QString text = doc->Range(s, e)->Text();
    QString expected;
    for (int k = 0; k < text.size(); ++k) expected += marks.contains(s + k) ? QChar(u'\r') : host::EditorChar(text[k]);
    ASSERT_EQ(shown, expected) << s << ".." << e;
  }
}

TEST_F(EditorTest, ARefusedEditShowsWordsMessageAndTheViewStaysInStep) {
  Start();
  host::FrameWindow* f = Frame();
  ASSERT_TRUE(ActivateFrame(f));
  host::DocumentView* ed = f->Editor();
  ed->setFocus();
  QTest::keyClicks(ed, "Kept");
  // Delete at the end of the story would take the final paragraph mark.
  QTest::keyClick(ed, Qt::Key_Delete);
  EXPECT_FALSE(f->Message().isEmpty());
  EXPECT_EQ(ed->toPlainText(), "Kept");
  EXPECT_EQ(f->Document()->Content()->Text(), "Kept\r");
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(Host().Running());
}

TEST_F(EditorTest, PastedTextIsTypedThroughWord) {
  Start();
  host::FrameWindow* f = Frame();
  ASSERT_TRUE(ActivateFrame(f));
  host::DocumentView* ed = f->Editor();
  ed->setFocus();
  QApplication::clipboard()->setText("first\nsecond");
  QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f->Document()->Content()->Text(), "first\rsecond\r");
  EXPECT_EQ(ed->toPlainText(), "first\nsecond");
  EXPECT_EQ(f->StatusSaved(), "Modified");
}

}  // namespace
}  // namespace hosttest
