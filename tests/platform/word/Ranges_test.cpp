// The main story's text model: ranges over positions that follow edits,
// the editing rules (end clamp, paragraph splits and merges, undeletable
// marks, tables), the index's work counters, and paragraphs.
#include "DocumentImpl.h"
#include "XmlNames.h"
#include "StoryIndex.h"
#include "TextEdit.h"
#include "WordApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace word;

namespace {

struct Fixture {
  ApplicationPtr app;
  DocumentPtr doc;
  Fixture() {
    ApplicationConfig cfg;
    cfg.sofficePath = QStringLiteral("-");
    app = Application::Create(cfg);
    doc = app->Documents()->Add();
  }
  QString Text() { return doc->Content()->Text(); }
  // The story walked afresh from the XML, to check the index kept in step.
  QString Rewalked() {
    auto impl = std::dynamic_pointer_cast<ooxml::DocumentImpl>(doc);
    return ooxml::StoryTextOf(ooxml::WalkStory(impl->Index().Body(), true));
  }
};

// A story index over a body given as XML (final section properties added).
struct Body {
  pugi::xml_document doc;
  ooxml::StoryIndex ix;
  explicit Body(const char* blocks) : ix(Parse(doc, blocks)) {}
  static pugi::xml_node Parse(pugi::xml_document& doc, const char* blocks) {
    const QByteArray xml = QByteArray("<w:document xmlns:w=\"") + ooxml::ns::w + "\"><w:body>" + blocks +
                           "<w:sectPr/></w:body></w:document>";
    EXPECT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size())));
    return doc.document_element().child("w:body");
  }
};

QString Esc(QString s) {
  return s.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QChar(0x0B), QLatin1String("\\v"))
      .replace(QChar(0x0C), QLatin1String("\\f")).replace(QLatin1Char('\t'), QLatin1String("\\t"));
}

TEST(Ranges, SemanticsTable) {
  struct Case {
    const char* name;
    const char* initial;  // set on the whole content first
    std::function<RangePtr(DocumentPtr)> op;  // returns the range to check
    const char* text;
    int start, end;
  } cases[] = {
      {"SetText expands", "", [](DocumentPtr d) { auto r = d->Content(); r->SetText("abc\r\ndef"); return r; },
       "abc\rdef\r", 0, 7},
      {"InsertAfter at story end clamps", "abc",
       [](DocumentPtr d) { auto r = d->Content(); r->InsertAfter("x"); return r; }, "abcx\r", 0, 4},
      {"Collapse end clamps before the final mark", "abc",
       [](DocumentPtr d) { auto r = d->Content(); r->Collapse(wd::wdCollapseEnd); return r; }, "abc\r", 3, 3},
      {"Collapse start", "abc",
       [](DocumentPtr d) { auto r = d->Range(1, 3); r->Collapse(std::nullopt); return r; }, "abc\r", 1, 1},
      {"collapsed Delete takes the next character", "abc",
       [](DocumentPtr d) { auto r = d->Range(1, 1); EXPECT_EQ(r->Delete(), 1); return r; }, "ac\r", 1, 1},
      {"Delete across a mark merges into the later paragraph", "abc\rdef",
       [](DocumentPtr d) { auto r = d->Range(2, 5); EXPECT_EQ(r->Delete(), 3); return r; }, "abef\r", 2, 2},
      {"Delete of everything keeps the final mark", "abc\rdef",
       [](DocumentPtr d) { auto r = d->Content(); EXPECT_EQ(r->Delete(), 7); return r; }, "\r", 0, 0},
      {"InsertParagraphAfter expands", "abc\rdef",
       [](DocumentPtr d) { auto r = d->Range(0, 3); r->InsertParagraphAfter(); return r; }, "abc\r\rdef\r", 0, 4},
      {"InsertBreak covers the break", "abc",
       [](DocumentPtr d) { auto r = d->Range(1, 2); r->InsertBreak(wd::wdLineBreak); return r; }, "a\vc\r", 1, 2},
      {"page break", "abc",
       [](DocumentPtr d) { auto r = d->Range(3, 3); r->InsertBreak(std::nullopt); return r; }, "abc\f\r", 3, 4},
      {"controls dropped, tab kept", "",
       [](DocumentPtr d) { auto r = d->Range(0, 0); r->SetText(QString::fromUtf16(u"a\u0001\tb\uFFFF")); return r; },
       "a\tb\r", 0, 3},
      {"other ranges follow an edit", "abc\rdef",
       [](DocumentPtr d) { auto r = d->Range(4, 7); d->Range(0, 0)->InsertAfter("XY"); return r; },
       "XYabc\rdef\r", 6, 9},
      {"a range inside a deleted span collapses to it", "abcdef",
       [](DocumentPtr d) { auto r = d->Range(2, 3); d->Range(1, 5)->Delete(); return r; }, "af\r", 1, 1},
      {"Range clamps past the end", "ab", [](DocumentPtr d) { return d->Range(1, 99); }, "ab\r", 1, 3},
      {"SetText inside a run splits it", "hello",
       [](DocumentPtr d) { auto r = d->Range(1, 4); r->SetText("\r"); return r; }, "h\ro\r", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.doc->Content()->SetText(QString::fromUtf8(c.initial));
    RangePtr r = c.op(f.doc);
    EXPECT_EQ(Esc(f.Text()), Esc(QString::fromUtf8(c.text)));
    EXPECT_EQ(Esc(f.Rewalked()), Esc(f.Text()));
    EXPECT_EQ(r->Start(), c.start);
    EXPECT_EQ(r->End(), c.end);
    EXPECT_EQ(r->Text(), f.Text().mid(c.start, c.end - c.start));
  }
}

TEST(Ranges, RefusalsAndErrors) {
  Fixture f;
  f.doc->Content()->SetText("abc");
  const int len = f.Text().size();
  try {
    f.doc->Range(len - 1, len)->Delete();
    FAIL() << "the final mark was deleted";
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::CommandFailed);
    EXPECT_EQ(e.Message(), QStringLiteral("The range cannot be deleted."));
  }
  EXPECT_THROW(f.doc->Range(0, 1)->Delete(wd::wdStory), WordError);
  EXPECT_THROW(f.doc->Range(-1, 2), WordError);
  EXPECT_THROW(f.doc->Range(0, 1)->Information(1), WordError);
  EXPECT_FALSE(f.doc->Range(0, 1)->Information(wd::wdWithInTable).toBool());
  RangePtr r = f.doc->Content();
  f.doc->Close(wd::wdDoNotSaveChanges);
  try {
    r->Text();
    FAIL();
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::ObjectDeleted);
  }
}

TEST(Ranges, EditsClearSavedAndReadsDoNot) {
  Fixture f;
  f.doc->SetSaved(true);
  f.doc->Content()->Text();
  f.doc->Paragraphs()->Item(1)->Range()->Text();
  EXPECT_TRUE(f.doc->Saved());
  f.doc->Content()->InsertAfter("x");
  EXPECT_FALSE(f.doc->Saved());
}

// Random inserts and deletes against a plain string model: the story's text,
// slices and the XML walked afresh always agree.
TEST(Ranges, RandomEditsMatchAStringModel) {
  Fixture f;
  std::mt19937 rng(20240614);
  const QString alphabet = QStringLiteral("ab c\r\tXY\r");
  QString model = QStringLiteral("\r");
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(step);
    const int len = model.size();
    std::uniform_int_distribution<int> pos(0, len);
    int s = pos(rng), e = pos(rng);
    if (s > e) std::swap(s, e);
    if (rng() % 3 == 0) {
      QString text;
      for (int n = int(rng() % 6); n > 0; --n) text += alphabet[int(rng() % alphabet.size())];
      const int at = std::min(e, len - 1);
      f.doc->Range(s, e)->InsertAfter(text);
      model.insert(at, text);
    } else if (rng() % 2 == 0) {
      QString text;
      for (int n = int(rng() % 4); n > 0; --n) text += alphabet[int(rng() % alphabet.size())];
      f.doc->Range(s, e)->SetText(text);
      const int ce = std::min(e, len - 1), cs = std::min(s, ce);
      model.remove(cs, ce - cs);
      model.insert(std::min(cs, int(model.size()) - 1), text);
    } else {
      const int ce = std::min(e, len - 1), cs = std::min(s, ce);
      if (cs == ce) continue;
      f.doc->Range(s, e)->Delete();
      model.remove(cs, ce - cs);
    }
    ASSERT_EQ(Esc(f.Text()), Esc(model));
    const int a = int(rng() % model.size()), b = a + int(rng() % (model.size() - a + 1));
    ASSERT_EQ(f.doc->Range(a, b)->Text(), model.mid(a, b - a));
    ASSERT_EQ(f.doc->Paragraphs()->Count(), model.count(QLatin1Char('\r')));
  }
  EXPECT_EQ(Esc(f.Rewalked()), Esc(model));
}

// The blank-line helper walks the paragraphs from the last one, deletes
// blank ones and swallows the refusal to delete the final mark.
TEST(Ranges, BlankLinesAtTheEndGo) {
  Fixture f;
  f.doc->Content()->SetText("Text\r\r\r");
  auto paras = f.doc->Paragraphs();
  ASSERT_EQ(paras->Count(), 4);
  for (int i = paras->Count(); i >= 1; --i) {
    RangePtr r = paras->Item(i)->Range();
    if (r->Text().size() > 1) break;
    if (r->Information(wd::wdWithInTable).toBool()) continue;
    try {
      r->Delete();
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), WordError::CommandFailed);
    }
  }
  EXPECT_EQ(Esc(f.Text()), QStringLiteral("Text\\r\\r"));
}

// Appending paragraph after paragraph never rebuilds the index, and each
// append recomputes only a few starts.
TEST(Ranges, AppendsCostConstantWork) {
  Fixture f;
  const int n = 300;
  for (int i = 0; i < n; ++i) {
    RangePtr r = f.doc->Content();
    r->Collapse(wd::wdCollapseEnd);
    r->InsertAfter(QStringLiteral("line %1\r").arg(i));
  }
  EXPECT_EQ(f.doc->Paragraphs()->Count(), n + 1);
  const IndexStats st = f.doc->Stats();
  EXPECT_EQ(st.fullRebuilds, 1);
  EXPECT_LE(st.startsRecomputed, qint64(4 * n));
  EXPECT_LE(st.parasWalked, qint64(4 * n + 2));
}

// Tables: cell and row marks stay; a fully covered table goes.
TEST(Ranges, TablesKeepTheirMarks) {
  Body body("<w:p><w:r><w:t>before</w:t></w:r></w:p>"
            "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>a1</w:t></w:r></w:p></w:tc>"
            "<w:tc><w:p/></w:tc></w:tr></w:tbl>"
            "<w:p><w:r><w:t>after</w:t></w:r></w:p>");
  ooxml::StoryIndex& ix = body.ix;
  ASSERT_EQ(Esc(ix.Text()), QStringLiteral("before\\ra1\\r\x07\\r\x07\\r\x07" "after\\r"));
  // Only the empty cell's mark: nothing to delete.
  const int cell2 = 10;
  EXPECT_THROW(ooxml::edit::DeleteRange(ix, cell2, cell2 + 2, true), WordError);
  // Part of the table: text goes, structure stays.
  ooxml::edit::DeleteRange(ix, 3, 9, false);
  EXPECT_EQ(Esc(ix.Text()), QStringLiteral("bef\\r\\r\x07\\r\x07\\r\x07" "after\\r"));
  // The whole table: removed.
  ooxml::edit::DeleteRange(ix, 4, 10, false);
  EXPECT_EQ(Esc(ix.Text()), QStringLiteral("bef\\rafter\\r"));
  EXPECT_EQ(ooxml::StoryTextOf(ooxml::WalkStory(ix.Body(), true)), ix.Text());
}

// Text typed after a note reference or a picture gets a run of its own:
// LibreOffice loses text that shares a run with a note reference.
TEST(Ranges, TextAfterAReferenceGetsItsOwnRun) {
  Body body("<w:p><w:r><w:t>note</w:t></w:r>"
            "<w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/><w:b/><w:vertAlign w:val=\"superscript\"/>"
            "</w:rPr><w:footnoteReference w:id=\"2\"/><w:t>tail</w:t></w:r></w:p>"
            "<w:p><w:r><w:drawing/></w:r></w:p>");
  ooxml::StoryIndex& ix = body.ix;
  ooxml::edit::InsertText(ix, 5, QStringLiteral("X"));
  ooxml::edit::InsertText(ix, 12, QStringLiteral("Y"));
  EXPECT_EQ(ix.Text(), QStringLiteral("note\x02Xtail\r\x01Y\r"));
  EXPECT_EQ(ooxml::StoryTextOf(ooxml::WalkStory(ix.Body(), true)), ix.Text());
  const pugi::xml_node p1 = ix.Body().child("w:p");
  const pugi::xml_node ref = p1.child("w:r").next_sibling("w:r");
  EXPECT_TRUE(ref.child("w:footnoteReference"));
  EXPECT_FALSE(ref.child("w:t")) << "the reference run holds only the reference";
  const pugi::xml_node added = ref.next_sibling("w:r");
  QString addedText;
  for (pugi::xml_node t : added.children("w:t")) addedText += QString::fromUtf8(t.text().get());
  EXPECT_EQ(addedText, QStringLiteral("Xtail"));
  EXPECT_TRUE(added.child("w:rPr").child("w:b"));
  EXPECT_FALSE(added.child("w:rPr").child("w:rStyle"));
  EXPECT_FALSE(added.child("w:rPr").child("w:vertAlign"));
  const pugi::xml_node picture = p1.next_sibling("w:p").child("w:r");
  EXPECT_FALSE(picture.child("w:t"));
  EXPECT_STREQ(picture.next_sibling("w:r").child("w:t").text().get(), "Y");
}

}  // namespace
