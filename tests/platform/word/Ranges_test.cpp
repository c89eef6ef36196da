// The main story's text model: ranges over positions that follow edits,
// the editing rules (end clamp, paragraph splits and merges, undeletable
// marks, tables), the index's work counters, and paragraphs.
#include "DocFixture.h"
#include "DocumentImpl.h"
#include "XmlNames.h"
#include "StoryIndex.h"
#include "BodyXml.h"
#include "PackageValidator.h"
#include "TextEdit.h"
#include "WordApi.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <sstream>
#include <random>

using namespace word;

namespace {

struct Fixture {
  ApplicationPtr app;
  DocumentPtr doc;
  Fixture() {
    app = wordtest::NewApplication();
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

// The blank-line helper as the caller runs it: walks the paragraphs from
// the last one, stops at one with text (or a cell or row mark, two
// characters), keeps blank ones in tables, deletes the others and swallows
// the refusal to delete the final mark.
void DeleteBlankLinesAtEnd(const DocumentPtr& doc) {
  auto paras = doc->Paragraphs();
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
}

TEST(Ranges, BlankLinesAtTheEndGo) {
  Fixture f;
  f.doc->Content()->SetText("Text\r\r\r");
  ASSERT_EQ(f.doc->Paragraphs()->Count(), 4);
  DeleteBlankLinesAtEnd(f.doc);
  EXPECT_EQ(Esc(f.Text()), QStringLiteral("Text\\r\\r"));
}

// Appending paragraph after paragraph never rebuilds the index, and each
// append recomputes only a few starts.
TEST(Ranges, AppendsCostConstantWork) {
  Fixture f;
  const int n = 1000;
  for (int i = 0; i < n; ++i) {
    RangePtr r = f.doc->Content();
    r->Collapse(wd::wdCollapseEnd);
    r->InsertAfter(QStringLiteral("line %1\r").arg(i));
  }
  EXPECT_EQ(f.doc->Paragraphs()->Count(), n + 1);
  const IndexStats st = f.doc->Stats();
  EXPECT_LE(st.fullRebuilds, 2);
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

// The blank-line helper on a document ending in a table and three blank
// paragraphs: the blanks go, the final mark's refusal is swallowed, and the
// walk stops at the table's row end (its text is two characters long).
TEST(Ranges, BlankLinesAfterATable) {
  Fixture f;
  f.doc->Content()->SetText("Text\r");
  wordtest::InsertBodyXml(
      f.doc, "<w:tbl " QN_WNS "><w:tr><w:tc><w:p/><w:p/></w:tc></w:tr></w:tbl><w:p " QN_WNS "/><w:p " QN_WNS "/>");
  ASSERT_EQ(Esc(f.Text()), QStringLiteral("Text\\r\\r\\r\x07\\r\x07\\r\\r\\r"));
  DeleteBlankLinesAtEnd(f.doc);
  EXPECT_EQ(Esc(f.Text()), QStringLiteral("Text\\r\\r\\r\x07\\r\x07\\r"));
  EXPECT_EQ(Esc(f.Rewalked()), Esc(f.Text()));
}

// Random edits of every kind on a document with a table, a section break,
// a hyperlink and a field: after each, slices equal the text, paragraphs
// partition the story, the final mark is there and the XML walked afresh
// agrees; every 100 edits the file saves, validates and reopens the same.
TEST(Ranges, RandomEditsKeepTheInvariants) {
  Fixture f;
  f.doc->Content()->SetText("Opening paragraph with words\rSecond one\r");
  wordtest::InsertBodyXml(
      f.doc,
      "<w:p " QN_WNS "><w:r><w:t>link: </w:t></w:r><w:hyperlink><w:r><w:t>here</w:t></w:r></w:hyperlink>"
      "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>7</w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t> after</w:t></w:r></w:p>"
      "<w:p " QN_WNS "><w:pPr><w:sectPr/></w:pPr><w:r><w:t>end of section one</w:t></w:r></w:p>"
      "<w:tbl " QN_WNS "><w:tr><w:tc><w:p><w:r><w:t>a1</w:t></w:r></w:p></w:tc>"
      "<w:tc><w:p><w:r><w:t>b1</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
      "<w:p " QN_WNS "><w:r><w:t>Closing words</w:t></w:r></w:p>");
  QTemporaryDir dir;
  std::mt19937 rng(424242);
  const QString alphabet = QStringLiteral("ab c\rXY\t");
  auto randomText = [&](int max) {
    QString t;
    for (int n = int(rng() % (max + 1)); n > 0; --n) t += alphabet[int(rng() % alphabet.size())];
    return t;
  };
  for (int step = 1; step <= 2000; ++step) {
    SCOPED_TRACE(step);
    const int len = f.Text().size();
    int s = int(rng() % len), e = int(rng() % len);
    if (s > e) std::swap(s, e);
    RangePtr r = f.doc->Range(s, e);
    try {
      switch (rng() % 8) {
        case 0: r->InsertAfter(randomText(5)); break;
        case 1: r->SetText(randomText(4)); break;
        case 2: r->Delete(); break;
        case 3: r->InsertParagraphAfter(); break;
        case 4: r->InsertBreak(rng() % 2 ? wd::wdLineBreak : wd::wdPageBreak); break;
        case 5: r->SetStyle(rng() % 2 ? -2 : -1); break;
        case 6: r->Font()->SetBold(rng() % 2 ? -1 : 0); break;
        default: r->ParagraphFormat()->SetAlignment(int(rng() % 4)); break;
      }
    } catch (const WordError& err) {
      ASSERT_EQ(err.kind(), WordError::CommandFailed) << err.Message().toStdString();  // undeletable marks
    }
    const QString text = f.Text();
    ASSERT_TRUE(text.endsWith(QLatin1Char('\r')));
    const int a = int(rng() % text.size()), b = a + int(rng() % (text.size() - a + 1));
    ASSERT_EQ(f.doc->Range(a, b)->Text(), text.mid(a, b - a));
    auto paras = f.doc->Paragraphs();
    int at = 0;
    for (int i = 1; i <= paras->Count(); ++i) {
      RangePtr p = paras->Item(i)->Range();
      ASSERT_EQ(p->Start(), at);
      at = p->End();
    }
    ASSERT_EQ(at, text.size());
    if (step % 100 == 0) {
      ASSERT_EQ(Esc(f.Rewalked()), Esc(text));
      const QString path = dir.filePath(QStringLiteral("step%1.docx").arg(step));
      ASSERT_TRUE(f.doc->SaveAs({.FileName = path}));
      const auto report = wordtest::ValidatePackage(path);
      ASSERT_TRUE(report.Ok()) << report.ToString().toStdString();
      auto app = wordtest::NewApplication();
      DocumentPtr reopened = app->Documents()->Open({.FileName = path});
      ASSERT_EQ(Esc(reopened->Content()->Text()), Esc(text));
      reopened->Close();
    }
  }
}

// Statistics of a document with a table: cell marks and row ends are not
// characters, empty cells are not paragraphs.
TEST(Ranges, StatisticsCountTables) {
  Fixture f;
  f.doc->Content()->SetText("Before it.\r");
  wordtest::InsertBodyXml(f.doc, "<w:tbl " QN_WNS "><w:tr><w:tc><w:p><w:r><w:t>a b</w:t></w:r></w:p></w:tc><w:tc><w:p/></w:tc>"
                   "<w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc></w:tr></w:tbl>");
  f.doc->SetSaved(true);
  EXPECT_EQ(f.doc->ComputeStatistics(wd::wdStatisticWords), 5);
  EXPECT_EQ(f.doc->ComputeStatistics(wd::wdStatisticCharacters), 12);
  EXPECT_EQ(f.doc->ComputeStatistics(wd::wdStatisticCharactersWithSpaces), 14);
  EXPECT_EQ(f.doc->ComputeStatistics(wd::wdStatisticParagraphs), 3);
  EXPECT_TRUE(f.doc->Saved());
}

// Enter at the end of a heading: the new paragraph is in the heading's
// next style (Normal); Enter inside it keeps the heading on both sides.
TEST(Ranges, EnterAfterAHeadingGivesItsNextStyle) {
  Fixture f;
  f.doc->Content()->SetText("Title");
  f.doc->Content()->SetStyle(-2);
  RangePtr end = f.doc->Range(5, 5);
  end->InsertParagraphAfter();
  end->InsertAfter("body");
  auto paras = f.doc->Paragraphs();
  EXPECT_EQ(paras->Item(1)->StyleName(), QStringLiteral("Heading 1"));
  EXPECT_EQ(paras->Item(2)->StyleName(), QStringLiteral("Normal"));
  f.doc->Range(2, 2)->SetText("\r");
  EXPECT_EQ(Esc(f.Text()), QStringLiteral("Ti\\rtle\\rbody\\r"));
  EXPECT_EQ(f.doc->Paragraphs()->Item(1)->StyleName(), QStringLiteral("Heading 1"));
  EXPECT_EQ(f.doc->Paragraphs()->Item(2)->StyleName(), QStringLiteral("Heading 1"));
}

// Deleting across paragraphs never leaves half a bookmark or comment range:
// an anchor whose partner stays moves to the join point, a pair wholly
// inside goes.
TEST(Ranges, DeletingParagraphsKeepsPairedAnchorsWhole) {
  Fixture f;
  f.doc->Content()->SetText("start\r");
  wordtest::InsertBodyXml(
      f.doc,
      "<w:p " QN_WNS "><w:bookmarkStart w:id=\"1\" w:name=\"kept\"/><w:r><w:t>one</w:t></w:r></w:p>"
      "<w:p " QN_WNS "><w:bookmarkStart w:id=\"2\" w:name=\"inside\"/><w:r><w:t>two</w:t></w:r>"
      "<w:bookmarkEnd w:id=\"2\"/><w:commentRangeStart w:id=\"5\"/></w:p>"
      "<w:p " QN_WNS "><w:r><w:t>three</w:t></w:r><w:bookmarkEnd w:id=\"1\"/><w:commentRangeEnd w:id=\"5\"/></w:p>");
  ASSERT_EQ(Esc(f.Text()), QStringLiteral("start\\rone\\rtwo\\rthree\\r\\r"));
  f.doc->Range(3, 14)->Delete();  // "rt\rone\rtwo\r": the text joins "three"
  EXPECT_EQ(Esc(f.Text()), QStringLiteral("stathree\\r\\r"));
  std::ostringstream xml;
  std::dynamic_pointer_cast<ooxml::DocumentImpl>(f.doc)->Index().Body().print(xml, "", pugi::format_raw);
  const std::string body = xml.str();
  for (const char* kept : {"w:name=\"kept\"", "<w:bookmarkEnd w:id=\"1\"/>", "<w:commentRangeStart w:id=\"5\"/>",
                           "<w:commentRangeEnd w:id=\"5\"/>"})
    EXPECT_NE(body.find(kept), std::string::npos) << kept << "\n" << body;
  EXPECT_EQ(body.find("inside"), std::string::npos) << body;
  EXPECT_EQ(body.find("w:id=\"2\""), std::string::npos) << body;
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
