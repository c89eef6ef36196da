// Runs as Word writes them: a sentence typed one key at a time is saved as
// one run; runs an edit left side by side with the same look are joined at
// the save, in the paragraphs the user edited only; anything whose meaning
// depends on its run (fields, bookmarks between, tracked changes, unknown
// elements, other attributes) is never joined; a file opened and saved
// untouched keeps its runs byte for byte.
#include "BodyXml.h"
#include "DocFixture.h"
#include "SmallDocx.h"

#include <QTemporaryDir>

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace {

using word::DocumentPtr;

const QString kSentence = QStringLiteral("A typed sentence is saved as a single text run.");

// The saved body's paragraphs.
struct SavedBody {
  pugi::xml_document dom;
  std::vector<pugi::xml_node> paragraphs;
  explicit SavedBody(const QString& path) {
    const QByteArray xml = wordtest::PartXml(path, QStringLiteral("word/document.xml"));
    EXPECT_TRUE(dom.load_buffer(xml.constData(), size_t(xml.size())));
    for (pugi::xml_node p : dom.child("w:document").child("w:body").children("w:p")) paragraphs.push_back(p);
  }
};

// The element names of a paragraph's children after its properties, "w:"
// left out: "r bookmarkStart r".
QString Children(const pugi::xml_node& p) {
  QStringList names;
  for (pugi::xml_node c : p.children())
    if (QLatin1String(c.name()) != QLatin1String("w:pPr")) names << QString::fromUtf8(c.name()).remove(QStringLiteral("w:"));
  return names.join(u' ');
}

// The paragraph's text in the saved XML: every w:t, in order.
QString TextOf(const pugi::xml_node& p) {
  QString text;
  for (pugi::xpath_node t : p.select_nodes(".//w:t")) text += QString::fromUtf8(t.node().text().get());
  return text;
}

void TypeKeyByKey(const DocumentPtr& doc, const QString& text) {
  auto sel = doc->ActiveWindow()->Selection();
  for (QChar c : text) sel->TypeText(QString(c));
}

class RunCompactionTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
  QTemporaryDir dir;
};

TEST_F(RunCompactionTest, ASentenceTypedKeyByKeyIsSavedAsOneRun) {
  wordtest::DocFixture f;
  ASSERT_EQ(kSentence.size(), 47);
  TypeKeyByKey(f.doc, kSentence);
  // While typing the run keeps one text, not one per key.
  EXPECT_EQ(f.Body().child("w:p").select_nodes(".//w:t").size(), 1u);
  ASSERT_TRUE(f.doc->SaveAs({Path("typed.docx")}));
  SavedBody saved(Path("typed.docx"));
  ASSERT_FALSE(saved.paragraphs.empty());
  const pugi::xml_node p = saved.paragraphs.front();
  EXPECT_EQ(Children(p), "r");
  EXPECT_EQ(p.select_nodes("w:r/w:t").size(), 1u);
  EXPECT_EQ(TextOf(p), kSentence);
}

TEST_F(RunCompactionTest, RunsADeletionLeftSideBySideAreJoinedAtTheSave) {
  wordtest::DocFixture f;
  f.doc->Content()->SetText(QStringLiteral("one two three"));
  f.doc->Range(4, 7)->Font()->SetBold(-1);  // "one " | bold "two" | " three"
  ASSERT_EQ(Children(f.Body().child("w:p")), "r r r");
  f.doc->Range(4, 7)->Delete();  // "one " and " three" meet
  ASSERT_TRUE(f.doc->SaveAs({Path("joined.docx")}));
  SavedBody saved(Path("joined.docx"));
  ASSERT_FALSE(saved.paragraphs.empty());
  const pugi::xml_node p = saved.paragraphs.front();
  EXPECT_EQ(Children(p), "r");
  EXPECT_EQ(TextOf(p), "one  three");
  EXPECT_EQ(f.Text(), "one  three\r");
}

// Each row: one paragraph of another program's file, typed at its end; the
// children it has after the save.
struct Barrier {
  const char* name;
  const char* runs;      // the paragraph's content
  const char* children;  // after typing "!" at its end and saving
  const char* text;      // the saved w:t texts
};

const Barrier kBarriers[] = {
    {"runs that look alike join", "<w:r><w:t>a</w:t></w:r><w:r><w:t>b</w:t></w:r>", "r", "ab!"},
    {"tabs and breaks join too", "<w:r><w:t>a</w:t></w:r><w:r><w:tab/></w:r><w:r><w:br/><w:t>b</w:t></w:r>", "r", "ab!"},
    {"other properties", "<w:r><w:rPr><w:b/></w:rPr><w:t>a</w:t></w:r><w:r><w:t>b</w:t></w:r>", "r r", "ab!"},
    {"other attributes", "<w:r w:rsidR=\"00A1\"><w:t>a</w:t></w:r><w:r w:rsidR=\"00B2\"><w:t>b</w:t></w:r>", "r r",
     "ab!"},
    {"a bookmark between",
     "<w:r><w:t>a</w:t></w:r><w:bookmarkStart w:id=\"7\" w:name=\"here\"/><w:r><w:t>b</w:t></w:r>"
     "<w:bookmarkEnd w:id=\"7\"/>",
     "r bookmarkStart r bookmarkEnd", "ab!"},
    {"a proofing mark between", "<w:r><w:t>a</w:t></w:r><w:proofErr w:type=\"spellStart\"/><w:r><w:t>b</w:t></w:r>",
     "r proofErr r", "ab!"},
    {"a field",
     "<w:r><w:t>a</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">"
     " PAGE </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r>"
     "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t>b</w:t></w:r>",
     "r r r r r r r", "a1b!"},
    {"a tracked insertion",
     "<w:r><w:t>a</w:t></w:r><w:ins w:id=\"3\" w:author=\"Ann\" w:date=\"2024-01-01T00:00:00Z\"><w:r><w:t>b</w:t></w:r>"
     "</w:ins><w:r><w:t>c</w:t></w:r>",
     "r ins r", "abc!"},
    {"a tracked property change",
     "<w:r><w:rPr><w:rPrChange w:id=\"4\" w:author=\"Ann\"><w:rPr/></w:rPrChange></w:rPr><w:t>a</w:t></w:r>"
     "<w:r><w:rPr><w:rPrChange w:id=\"4\" w:author=\"Ann\"><w:rPr/></w:rPrChange></w:rPr><w:t>b</w:t></w:r>",
     "r r", "ab!"},
    {"a rendered page break", "<w:r><w:t>a</w:t></w:r><w:r><w:lastRenderedPageBreak/><w:t>b</w:t></w:r>", "r r",
     "ab!"},
    {"a symbol", "<w:r><w:sym w:font=\"Symbol\" w:char=\"F0B7\"/></w:r><w:r><w:t>b</w:t></w:r>", "r r", "b!"},
    {"a hyperlink's runs", "<w:hyperlink w:anchor=\"x\"><w:r><w:t>a</w:t></w:r><w:r><w:t>b</w:t></w:r></w:hyperlink>"
                           "<w:r><w:t>c</w:t></w:r>",
     "hyperlink r", "abc!"},
};

TEST_F(RunCompactionTest, OnlyRunsThatCertainlyLookAlikeAreJoined) {
  QString body;
  for (const Barrier& b : kBarriers) body += QStringLiteral("<w:p>%1</w:p>").arg(QLatin1String(b.runs));
  body += QStringLiteral("<w:p><w:r><w:t>last</w:t></w:r></w:p>");
  wordtest::WriteSmallDocx(Path("foreign.docx"), body);
  auto app = wordtest::NewApplication();
  DocumentPtr doc = app->Documents()->Open({Path("foreign.docx")});
  for (int i = 1; i <= int(std::size(kBarriers)); ++i) {
    const int end = doc->Paragraphs()->Item(i)->Range()->End() - 1;
    doc->Range(end, end)->InsertAfter(QStringLiteral("!"));
  }
  ASSERT_TRUE(doc->SaveAs({Path("typed.docx")}));
  SavedBody saved(Path("typed.docx"));
  ASSERT_EQ(saved.paragraphs.size(), std::size(kBarriers) + 1);
  for (size_t i = 0; i < std::size(kBarriers); ++i) {
    SCOPED_TRACE(kBarriers[i].name);
    EXPECT_EQ(Children(saved.paragraphs[i]), kBarriers[i].children);
    EXPECT_EQ(TextOf(saved.paragraphs[i]), kBarriers[i].text);
  }
}

TEST_F(RunCompactionTest, AFileSavedUntouchedKeepsItsRunsAndAnEditCompactsOnlyItsParagraph) {
  const QString split = QStringLiteral("<w:p><w:r><w:t>Hel</w:t></w:r><w:r><w:t>lo</w:t></w:r></w:p>");
  wordtest::WriteSmallDocx(Path("other.docx"), split + split);
  const QByteArray before = wordtest::PartXml(Path("other.docx"), QStringLiteral("word/document.xml"));
  auto app = wordtest::NewApplication();
  {
    DocumentPtr doc = app->Documents()->Open({Path("other.docx")});
    ASSERT_TRUE(doc->Save());
    doc->Close();
  }
  EXPECT_EQ(wordtest::PartXml(Path("other.docx"), QStringLiteral("word/document.xml")), before);

  DocumentPtr doc = app->Documents()->Open({Path("other.docx")});
  const int end2 = doc->Paragraphs()->Item(2)->Range()->End() - 1;
  doc->Range(end2, end2)->InsertAfter(QStringLiteral(" again"));
  ASSERT_TRUE(doc->Save());
  SavedBody saved(Path("other.docx"));
  ASSERT_EQ(saved.paragraphs.size(), 2u);
  EXPECT_EQ(Children(saved.paragraphs[0]), "r r");
  EXPECT_EQ(Children(saved.paragraphs[1]), "r");
  EXPECT_EQ(TextOf(saved.paragraphs[1]), "Hello again");
}

}  // namespace
