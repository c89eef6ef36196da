// The document window's view state: the selection and Find as the callers
// drive them (highlight loops, the table-of-contents heading, cursor moves
// out of a note), the scroll position, the zoom kept in settings.xml, and
// what the host is told.
#include "DocFixture.h"
#include "DocumentImpl.h"
#include "Package.h"
#include "RawZip.h"
#include "StoryIndex.h"
#include "WordApi.h"
#include "XmlNames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;

namespace {

// Drives a document mainly through its public handles and checks, after a step, the selection's
// offsets, the calls recorded by a headless window host, or the document's Saved flag. Offsets
// count one for each character, paragraph and section marks included, so expected numbers can be
// read off the text. Selection, Find and Zoom handles are fetched afresh in many places and must
// still agree, since the state lives with the document and not in the handle. The host is attached
// before the document is added, and its log is emptied before a test body starts.
struct Fixture {
  ApplicationPtr app;
  DocumentPtr doc;
  std::shared_ptr<HeadlessWindowHost> host = std::make_shared<HeadlessWindowHost>();
  explicit Fixture(const QString& text = {}) {
    app = wordtest::NewApplication();
    app->SetWindowHost(host);
    doc = app->Documents()->Add();
    // The text goes in front of the final paragraph mark, so "Body" makes a story of five
    // characters whose last cursor position is 4.
    if (!text.isEmpty()) doc->Content()->SetText(text);
    // Drops what was recorded while the document was created and filled; tests can then compare
    // Calls() with a complete list of what they caused themselves.
    host->ClearCalls();
  }
  SelectionPtr Sel() { return doc->ActiveWindow()->Selection(); }
  // Way past the public API to the index and the package. The cast result is dereferenced
  // unchecked, so it relies on the application handing out DocumentImpl objects.
  ooxml::DocumentImpl& Impl() { return *std::dynamic_pointer_cast<ooxml::DocumentImpl>(doc); }
};

// Fields other than the text keep their defaults, which the cases below pin down: forward,
// ignoring case, matching inside words, and stopping at the story's end.
FindArgs Args(const QString& what) {
  FindArgs a;
  a.FindText = what;
  return a;
}

TEST(Find, CasesOfOneSearch) {
  // Offsets used below: "The" 0, "cat" 4, "the" 13, "Cat_x" 17, the last "cat" 23, and the final
  // mark 26. The underscore counts as a word character, so a whole-word search passes over 17.
  const QString text = QStringLiteral("The cat sat. the Cat_x cat");
  struct Case {
    const char* name;
    int selStart, selEnd;
    FindArgs args;
    int hit;  // -1: not found
  } cases[] = {
      {"case-insensitive by default", 0, 0, Args("CAT"), 4},
      {"from the selection's end", 4, 7, Args("cat"), 17},
      {"match case", 0, 0, [] { auto a = Args("Cat"); a.MatchCase = true; return a; }(), 17},
      {"whole word skips Cat_x", 5, 5, [] { auto a = Args("cat"); a.MatchWholeWord = true; return a; }(), 23},
      {"stop at the end", 24, 24, Args("the"), -1},
      {"wrap continues from the start", 24, 24, [] { auto a = Args("the"); a.Wrap = 1; return a; }(), 0},
      {"wdFindAsk stops", 24, 24, [] { auto a = Args("the"); a.Wrap = 2; return a; }(), -1},
      {"backward before the start", 17, 20, [] { auto a = Args("cat"); a.Forward = false; return a; }(), 4},
      {"backward wraps from the end", 2, 2,
       [] { auto a = Args("cat"); a.Forward = false; a.Wrap = 1; return a; }(), 23},
      {"empty text finds nothing", 0, 0, Args(""), -1},
      {"marks are text too", 0, 0, Args("cat\r"), 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A hit moves the selection and changes Found(), so each case needs a document of its own.
    Fixture f(text);
    SelectionPtr sel = f.Sel();
    sel->SetRange(c.selStart, c.selEnd);
    const bool found = sel->Find()->Execute(c.args);
    EXPECT_EQ(found, c.hit >= 0);
    EXPECT_EQ(f.Sel()->Find()->Found(), found);  // a new Find handle sees the result
    if (found) {
      EXPECT_EQ(sel->Start(), c.hit);
      // The hit covers the whole searched text, marks too: "cat\r" found at 23 ends at 27, past
      // the final paragraph mark.
      EXPECT_EQ(sel->End(), c.hit + int(c.args.FindText->size()));
    } else {
      EXPECT_EQ(sel->Start(), c.selStart);  // the selection stays
      EXPECT_EQ(sel->End(), c.selEnd);
    }
  }
}

// The highlight loop: select the start, then execute until nothing more is
// found; each hit comes once, in order.
TEST(Find, NthOccurrenceLoop) {
  Fixture f(QStringLiteral("one two one\rthree one"));
  f.doc->Range(0, 0)->Select();
  SelectionPtr sel = f.app->Selection();
  QList<int> hits;
  FindArgs a = Args("one");
  a.MatchWholeWord = true;
  // The loop ends only because the search stops: after the hit at 18 to 21 nothing follows and
  // Execute returns false. With wrapping it would start over at 0 and never finish.
  a.Wrap = wd::wdFindStop;
  while (sel->Find()->Execute(a)) hits << sel->Start();
  EXPECT_EQ(hits, (QList<int>{0, 8, 18}));
  EXPECT_FALSE(sel->Find()->Found());
}

TEST(Find, RefusesWhatItCannotDo) {
  Fixture f(QStringLiteral("abc"));
  FindPtr find = f.Sel()->Find();
  // One unsupported option is set per round on otherwise valid arguments, so a refusal can only
  // come from that option. "b" does occur in the text, which means ignoring the option would give
  // a hit and reach ADD_FAILURE.
  for (auto set : std::initializer_list<void (*)(FindArgs&)>{
           [](FindArgs& a) { a.MatchWildcards = true; }, [](FindArgs& a) { a.MatchSoundsLike = true; },
           [](FindArgs& a) { a.MatchAllWordForms = true; }, [](FindArgs& a) { a.Replace = 2; },
           [](FindArgs& a) { a.ReplaceWith = QStringLiteral("x"); }}) {
    FindArgs a = Args("b");
    set(a);
    try {
      find->Execute(a);
      ADD_FAILURE() << "accepted";
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), WordError::NotAvailable);
    }
  }
  FindArgs none = Args("b");  // no replacement asked for
  none.Replace = 0;
  none.ReplaceWith = QString();
  none.MatchKashida = true;
  // This also shows that the refused calls left the selection alone: had one of them moved it onto
  // "b", a search from 2 without wrapping would find nothing.
  EXPECT_TRUE(find->Execute(none));
}

// What the table-of-contents code does: go to the story's end, type a
// heading, centre it, start a new paragraph.
TEST(Selection, EndKeyTypeTextAndAlignment) {
  Fixture f(QStringLiteral("Body"));
  SelectionPtr sel = f.app->Selection();
  EXPECT_THROW(sel->EndKey(), WordError);  // lines need layout
  // The return value is the distance moved, here 0 to 4. The cursor stops before the final mark,
  // not after it.
  EXPECT_EQ(sel->EndKey(wd::wdStory), 4);
  EXPECT_EQ(sel->Start(), 4);
  EXPECT_EQ(sel->End(), 4);
  // The leading \r splits the paragraph, so nine characters go in at 4 and the cursor lands at 13,
  // behind "Contents" and before its mark.
  sel->TypeText(QStringLiteral("\rContents"));
  EXPECT_EQ(f.doc->Content()->Text(), QStringLiteral("Body\rContents\r"));
  EXPECT_EQ(sel->Start(), 13);
  EXPECT_EQ(sel->End(), 13);
  sel->ParagraphFormat()->SetAlignment(wd::wdAlignParagraphCenter);
  // The selection grows over the inserted mark, from 13-13 to 13-14, instead of moving into the
  // new paragraph.
  sel->InsertParagraphAfter();
  EXPECT_EQ(f.doc->Content()->Text(), QStringLiteral("Body\rContents\r\r"));
  EXPECT_EQ(sel->Start(), 13);
  EXPECT_EQ(sel->End(), 14);
  auto paras = f.doc->Paragraphs();
  EXPECT_EQ(paras->Item(1)->Range()->ParagraphFormat()->Alignment(), wd::wdAlignParagraphLeft);
  EXPECT_EQ(paras->Item(2)->Range()->ParagraphFormat()->Alignment(), wd::wdAlignParagraphCenter);
  f.doc->Range(0, 2)->Select();
  // Extending keeps the start and moves the end alone: from 2 to 14 is 12. The final mark at 14
  // stays outside, so the text ends with the mark of "Contents".
  EXPECT_EQ(sel->EndKey(wd::wdStory, wd::wdExtend), 12);
  EXPECT_EQ(sel->Start(), 0);
  EXPECT_EQ(sel->End(), 14);
  EXPECT_EQ(sel->Range()->Text(), QStringLiteral("Body\rContents\r"));
}

TEST(Selection, GoToSections) {
  Fixture f(QStringLiteral("A\rB\rC"));
  // Two section breaks: after "A" and after "B".
  ooxml::StoryIndex& ix = f.Impl().Index();
  for (int k : {0, 1}) {
    pugi::xml_node p = ix.Entry(k).node;
    // Paragraph properties have to be the first child of w:p, hence prepend and not append.
    pugi::xml_node ppr = p.child("w:pPr") ? p.child("w:pPr") : p.prepend_child("w:pPr");
    ppr.append_child("w:sectPr");
  }
  // The breaks were written straight into the XML, behind the index's back; without a rebuild the
  // offsets and mark characters would still be those of plain paragraphs.
  ix.RebuildAll();
  ASSERT_EQ(f.doc->Content()->Text(), QStringLiteral("A\fB\fC\r"));
  SelectionPtr sel = f.Sel();
  struct Case {
    std::optional<int> which, count;
    int from, to;
  } cases[] = {
      {wd::wdGoToFirst, std::nullopt, 5, 0}, {wd::wdGoToLast, std::nullopt, 0, 4},
      {wd::wdGoToNext, std::nullopt, 0, 2},  {wd::wdGoToNext, 5, 0, 4},
      {wd::wdGoToPrevious, std::nullopt, 5, 2}, {std::nullopt, 2, 0, 2},
      {wd::wdGoToFirst, 3, 0, 4},
  };
  // Sections start at 0, 2 and 4. A count without a direction is a section number (2 gives 2),
  // with First it counts from the first section (3 gives 4), and Next with 5 stops at the last
  // one. Previous from 5 gives 2, the start of the section before, not 4, the start of the current
  // one.
  for (const Case& c : cases) {
    sel->SetRange(c.from, c.from);
    RangePtr r = sel->GoTo(wd::wdGoToSection, c.which, c.count);
    EXPECT_EQ(r->Start(), c.to) << c.which.value_or(0) << " " << c.count.value_or(0);
    EXPECT_EQ(sel->Start(), c.to);
  }
  EXPECT_THROW(sel->GoTo(1 /* page */, wd::wdGoToNext), WordError);
}

TEST(Selection, FollowsEditsAndTellsHandlersAndHost) {
  Fixture f(QStringLiteral("hello world"));
  int changes = 0;
  f.app->Events().Connect({.WindowSelectionChange = [&](SelectionPtr s) {
    ++changes;
    EXPECT_EQ(s->Document(), f.doc);
  }});
  SelectionPtr sel = f.Sel();
  EXPECT_EQ(sel->StoryType(), wd::wdMainTextStory);
  EXPECT_EQ(sel->Start(), 0);
  sel->SetRange(6, 11);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(f.host->Calls(), QStringList{QStringLiteral("selectionChanged Document1")});
  // Three characters go in before the selection, so 6-11 becomes 9-14 and still covers "world".
  // The shift raises no selection event; the total further down depends on that.
  f.doc->Range(0, 0)->InsertAfter(QStringLiteral(">> "));
  EXPECT_EQ(sel->Start(), 9);
  EXPECT_EQ(sel->Range()->Text(), QStringLiteral("world"));
  EXPECT_THROW(sel->SetRange(0, 99), WordError);
  EXPECT_THROW(sel->SetRange(-1, 2), WordError);
  const int len = f.doc->Content()->End();
  sel->SetRange(len, len);  // nothing sits after the final mark
  EXPECT_EQ(sel->Start(), len - 1);

  // The host puts the cursor into a footnote; selecting a main-story range
  // brings it back.
  sel->SetStory(wd::wdFootnotesStory, 1, 3);
  EXPECT_EQ(sel->StoryType(), wd::wdFootnotesStory);
  EXPECT_EQ(sel->Start(), 1);
  // In a note the handle still reports story and offsets, but calls that need a main-story range
  // are refused.
  EXPECT_THROW(sel->Range(), WordError);
  EXPECT_THROW(sel->TypeText(QStringLiteral("x")), WordError);
  f.doc->Range(0, 0)->Select();
  EXPECT_EQ(sel->StoryType(), wd::wdMainTextStory);
  EXPECT_EQ(sel->End(), 0);
  // The four are SetRange(6, 11), SetRange(len, len), SetStory and Select. Neither the insertion
  // nor the two refused ranges count.
  EXPECT_EQ(changes, 4);
  EXPECT_TRUE(f.doc->Saved() == false);  // the edit above, not the selection

  f.doc->SetSaved(true);
  sel->SetRange(1, 2);
  sel->Find()->Execute(Args("world"));
  EXPECT_TRUE(f.doc->Saved());  // selecting and finding change nothing
  f.doc->Close();
  EXPECT_THROW(sel->Start(), WordError);
}

TEST(Window, ScrollZoomAndHostCalls) {
  Fixture f(QStringLiteral("text"));
  WindowPtr w = f.doc->ActiveWindow();
  f.doc->SetSaved(true);
  EXPECT_EQ(w->VerticalPercentScrolled(), 0);
  w->SetVerticalPercentScrolled(40);
  EXPECT_EQ(w->VerticalPercentScrolled(), 40);
  EXPECT_THROW(w->SetVerticalPercentScrolled(101), WordError);
  EXPECT_EQ(w->View()->Zoom()->Percentage(), 100);
  w->View()->Zoom()->SetPercentage(150);
  EXPECT_EQ(w->View()->Zoom()->Percentage(), 150);
  EXPECT_THROW(w->View()->Zoom()->SetPercentage(9), WordError);
  EXPECT_THROW(w->View()->Zoom()->SetPercentage(501), WordError);
  w->ScrollIntoView(f.doc->Range(1, 3), false);
  w->ScrollIntoView(f.doc->Range(2, 2));
  EXPECT_TRUE(f.doc->Saved());  // view state only
  // Only successful changes reach the host: one viewChanged for the scroll and one for the zoom,
  // none for the refused values. The last number is the start flag, 0 for the explicit false and 1
  // when it is left out.
  EXPECT_EQ(f.host->Calls(), (QStringList{QStringLiteral("viewChanged Document1"),
                                          QStringLiteral("viewChanged Document1"),
                                          QStringLiteral("scrollIntoView Document1 1 3 0"),
                                          QStringLiteral("scrollIntoView Document1 2 2 1")}));
  auto other = f.app->Documents()->Add();
  EXPECT_THROW(w->ScrollIntoView(other->Content()), WordError);
}

// The zoom travels with the file; a zoom without a percent reads as 100.
TEST(Window, ZoomIsSavedInSettings) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("zoom.docx"));
  {
    // The scope ends the first application before the file is opened, so 75 can only come from the
    // saved package.
    Fixture f(QStringLiteral("text"));
    f.doc->ActiveWindow()->View()->Zoom()->SetPercentage(75);
    ASSERT_TRUE(f.doc->SaveAs({.FileName = path}));
  }
  Fixture g;
  DocumentPtr doc = g.app->Documents()->Open({.FileName = path});
  EXPECT_EQ(doc->ActiveWindow()->View()->Zoom()->Percentage(), 75);
  auto& impl = *std::dynamic_pointer_cast<ooxml::DocumentImpl>(doc);
  ooxml::Package& pkg = *impl.S().pkg;
  const QString settings = pkg.RelatedPart(impl.S().mainPart, ooxml::rel::Type("settings"));
  pugi::xml_node zoom = pkg.Dom(settings).document_element().child("w:zoom");
  ASSERT_TRUE(zoom);
  // Edits the open document's XML directly. The zoom read afterwards gives 100 without a reopen,
  // so the percentage is taken from the settings part on each read and not from a cached value.
  zoom.remove_attribute("w:percent");
  zoom.append_attribute("w:val") = "bestFit";
  EXPECT_EQ(doc->ActiveWindow()->View()->Zoom()->Percentage(), 100);
}

TEST(Window, ContentChangesReachTheHostUnlessScreenUpdatingIsOff) {
  Fixture f(QStringLiteral("abc"));
  f.doc->Range(1, 1)->InsertAfter(QStringLiteral("x"));
  // While updating is off the insertion is not reported and not queued either; switching it on
  // again sends a single refreshAll in its place.
  f.app->SetScreenUpdating(false);
  f.doc->Range(0, 0)->InsertAfter(QStringLiteral("y"));
  f.app->SetScreenUpdating(true);
  EXPECT_EQ(f.host->Calls(), (QStringList{QStringLiteral("contentChanged Document1 1"), QStringLiteral("refreshAll")}));
}

}  // namespace
