// The Word compiler's run on a real project: Cancel, a missing working
// document, a content Word cannot read, names from the project file that
// must not reach a path, and the table of contents going into the working
// document whatever document is active.
#include "CompilerTestSupport.h"
#include "ModalResults.h"
#include "QnDocU.h"
#include "QnProjectOperatorU.h"
#include "TobrinUtils.h"

#include <QDirIterator>
#include <QSet>

using namespace compilertest;

namespace {

// Presses Cancel once while the document at CancelAtIndex is shown.
class TCancellingView : public ICompileProgressView {
public:
  // A plain pointer that owns nothing. It must be set before the run, because ShowModal uses it
  // without a check, and the compiler must outlive the run.
  TNativeDocCompilerBase* Compiler = nullptr;
  // Indexes count from 0, so -1 matches no document and the view never cancels.
  int CancelAtIndex = -1;
  // Runs the whole compile before returning, as a modal dialog would. The result is read only
  // afterwards, since a Cancel during the run changes it.
  int ShowModal(QWidget*, const std::function<void()>& aRun) override {
    aRun();
    return Compiler->ModalResult();
  }
  void CompilingChanged(bool) override {}
  void ShowProgress(const TQnDoc&, int aIndex, int) override {
    // Cancel arrives while the document is being announced, before its content is in, which is how
    // the tests can tell whether the current document is still finished.
    if (aIndex == CancelAtIndex) Compiler->CancelClick();
  }
  void ProcessEvents() override {}
  void ModalResultSet(int) override {}
};

// Everything below the temporary folder, as relative paths.
QSet<QString> TempEntries() {
  // Hidden entries and subfolders are included, so a leftover private folder or a file deep inside
  // one makes two snapshots differ.
  QSet<QString> out;
  const QDir temp(TZuHelper::GetTempDir());
  for (QDirIterator it(temp.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
       it.hasNext();)
    out.insert(temp.relativeFilePath(it.next()));
  return out;
}

class CompileRunTest : public ::testing::Test {
protected:
  // Declared before P, so it is constructed first and destroyed last; the project can rely on the
  // fakes throughout its life.
  TInstalledFakes Fakes;
  TCompileProject P;

  QString Text() { return P.WorkingDoc->Content()->Text(); }
  TQnCompileOptions Options() { return TCompileProject::AllOn(P.Drafts); }
};

TEST_F(CompileRunTest, CancelOnTheThirdOfTenKeepsTheThirdEndsInFullAndTheNextCompileIsComplete) {
  for (int i = 1; i <= 10; ++i)
    P.AddDocx(P.Drafts, QStringLiteral("Title %1").arg(i), {QStringLiteral("Text %1.").arg(i)});
  TNativeDocCompilerMSWord compiler(P.Lookup);
  auto view = std::make_shared<TCancellingView>();
  view->Compiler = &compiler;
  // Index 2 is the third document, "Title 3".
  view->CancelAtIndex = 2;
  compiler.SetProgressView(view);
  TQnCompileOptions o = Options();
  const TQnDocList sources = P.Sources(P.Drafts);
  // A cancelled run returns false, but it still ends in an orderly way, as the checks below show.
  EXPECT_FALSE(compiler.CompileDocs(nullptr, P.Prj->NativeCompileOutput(), P.Prj.get(), sources, P.Drafts, o, true));
  EXPECT_EQ(compiler.ModalResult(), mrCancel);
  EXPECT_TRUE(Text().contains(QStringLiteral("Text 3.")));
  EXPECT_FALSE(Text().contains(QStringLiteral("Title 4")));
  // EndCompile in full: contents, statistics, save.
  EXPECT_EQ(P.WorkingDoc->TablesOfContents()->Count(), 1);
  EXPECT_GT(P.Prj->NativeCompileOutput()->WordCount(), 0);
  EXPECT_TRUE(P.WorkingDoc->Saved());
  // The exact list matters: screen updating is switched off once and on once, with no extra
  // switching for single documents.
  EXPECT_EQ(Fakes.Host->Switches, QList<bool>({false, true}));

  // The same compiler and view are used again, so the second run also shows that the earlier
  // mrCancel does not carry over.
  view->CancelAtIndex = -1;
  EXPECT_TRUE(compiler.CompileDocs(nullptr, P.Prj->NativeCompileOutput(), P.Prj.get(), sources, P.Drafts, o, true));
  EXPECT_TRUE(Text().contains(QStringLiteral("Text 10.")));
  // The first run already put "Text 3." into this document; finding it once shows that the second
  // run emptied the document before filling it.
  EXPECT_EQ(Text().count(QStringLiteral("Text 3.")), 1);
}

TEST_F(CompileRunTest, WithoutAWorkingDocumentTheRunFailsWithTheMessageAndRestoresScreenAndCursor) {
  P.AddDocx(P.Drafts, QStringLiteral("Lonely"), {QStringLiteral("Alone.")});
  // The lookup now has no document to hand out, although the project has a source to compile.
  P.Lookup->Doc = nullptr;
  TNativeDocCompilerMSWord compiler(P.Lookup);
  TQnCompileOptions o = Options();
  // Written as try and catch because EXPECT_THROW would check only the type, while the message
  // with the project's file name matters here too.
  try {
    compiler.CompileDocs(nullptr, P.Prj->NativeCompileOutput(), P.Prj.get(), P.Sources(P.Drafts), P.Drafts, o,
                         false);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("Failed retrieving working Word document for project: ") + P.Prj->FileName());
  }
  EXPECT_EQ(P.Lookup->Asked, QStringList({P.Prj->FileName()}));
  EXPECT_TRUE(Fakes.Host->ScreenUpdating);
  // Depth 0 alone would also hold if the busy cursor had never been shown; together with one call
  // it shows that the cursor was set and then put back.
  EXPECT_EQ(Fakes.Services->BusyDepth, 0);
  EXPECT_EQ(Fakes.Services->BusyCalls, 1);
  EXPECT_FALSE(compiler.Compiling());
}

TEST_F(CompileRunTest, AContentWordCannotReadEndsTheRunSavedAndLeavesNoFileBehind) {
  // Taken after the fixture has built P, so anything that left in the temporary folder is in both
  // snapshots.
  const QSet<QString> before = TempEntries();
  P.AddDocx(P.Drafts, QStringLiteral("Good"), {QStringLiteral("Fine text.")});
  // The unreadable document stands between two good ones, so the test can tell what was kept
  // before the failure from what was skipped after it.
  P.AddRaw(P.Drafts, QStringLiteral("Broken"), QStringLiteral(".docx"), "this is no zip at all");
  P.AddDocx(P.Drafts, QStringLiteral("Never"), {QStringLiteral("Not reached.")});
  TNativeDocCompilerMSWord compiler(P.Lookup);
  TQnCompileOptions o = Options();
  // The error must reach the caller, yet the checks below expect the same closing work as after a
  // normal run: document saved, screen and cursor restored.
  EXPECT_THROW(compiler.CompileDocs(nullptr, P.Prj->NativeCompileOutput(), P.Prj.get(), P.Sources(P.Drafts),
                                    P.Drafts, o, false),
               word::WordError);
  EXPECT_TRUE(Text().contains(QStringLiteral("Fine text.")));
  EXPECT_FALSE(Text().contains(QStringLiteral("Not reached.")));
  EXPECT_TRUE(P.WorkingDoc->Saved());
  EXPECT_TRUE(Fakes.Host->ScreenUpdating);
  EXPECT_EQ(Fakes.Services->BusyDepth, 0);
  EXPECT_EQ(TempEntries(), before);
}

// Joined unchanged, the first title and extension give "../../escaped/../x", which from a folder
// directly inside the temporary one leads to "x" beside the temporary folder. "../up.docx" climbs
// one level, so it would land either in the temporary folder, where the snapshots differ, or
// beside it, where the last loop looks.
TEST_F(CompileRunTest, NamesFromTheProjectFileStayInsideAPrivateFolderThatGoesAway) {
  const QSet<QString> before = TempEntries();
  const QDir temp(TZuHelper::GetTempDir());
  // The first document's styles are copied whatever its type, through a
  // file named after its title and extension.
  P.AddRaw(P.Drafts, QStringLiteral("../../escaped"), QStringLiteral("/../x"), "not a document");
  P.AddDocx(P.Drafts, QStringLiteral("../up"), {QStringLiteral("Climbing.")}, TQnBreakType::btNoBreak,
            QStringLiteral(".docx"));
  TNativeDocCompilerMSWord compiler(P.Lookup);
  TQnCompileOptions o = Options();
  compiler.CompileDocs(nullptr, P.Prj->NativeCompileOutput(), P.Prj.get(), P.Sources(P.Drafts), P.Drafts, o, false);
  // The awkward title must not cost the document its place: its text is still compiled.
  EXPECT_TRUE(Text().contains(QStringLiteral("Climbing.")));
  EXPECT_EQ(TempEntries(), before);
  // Beside the temporary folder, inside the test's own platform folder.
  for (const QString& outside : {QStringLiteral("x"), QStringLiteral("escaped"), QStringLiteral("up.docx")})
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("../") + outside))) << outside.toStdString();
}

TEST_F(CompileRunTest, TheContentsGoIntoTheWorkingDocumentWhileAnotherDocumentIsActive) {
  P.AddDocx(P.Drafts, QStringLiteral("Heading"), {QStringLiteral("Body.")});
  word::DocumentPtr other = P.App->Documents()->Add();
  other->Content()->SetText(QStringLiteral("Someone else's letter"));
  other->Activate();
  // Without this the test could pass for the wrong reason, with the working document being the
  // active one.
  ASSERT_EQ(P.App->ActiveDocument(), other);
  // Both rounds compile into the same working document, so a count of one in the second round also
  // shows that the first round's contents were removed.
  for (bool atEnd : {false, true}) {
    SCOPED_TRACE(atEnd);
    TNativeDocCompilerMSWord compiler(P.Lookup);
    TQnCompileOptions o = Options();
    o.TOCAtDocEnd = atEnd;
    compiler.CompileDocs(nullptr, P.Prj->NativeCompileOutput(), P.Prj.get(), P.Sources(P.Drafts), P.Drafts, o,
                         false);
    EXPECT_EQ(P.WorkingDoc->TablesOfContents()->Count(), 1);
    EXPECT_EQ(other->TablesOfContents()->Count(), 0);
    // The trailing "\r" is the final paragraph mark that Word keeps in every document; nothing
    // else may have been added.
    EXPECT_EQ(other->Content()->Text(), QStringLiteral("Someone else's letter\r"));
  }
}

TEST_F(CompileRunTest, EachBreakTypeGivesItsBreakBeforeTheDocument) {
  struct Case {
    TQnBreakType breakType;
    int sections;
    int secondSectionStart;  // -1: no second section
    bool pageBreak;
  };
  for (const Case& k : {Case{TQnBreakType::btNoBreak, 1, -1, false}, Case{TQnBreakType::btPageBreak, 1, -1, true},
                        Case{TQnBreakType::btSectionBreakNextPage, 2, 2 /* new page */, false},
                        Case{TQnBreakType::btSectioinBreakContinuous, 2, 0 /* continuous */, false}}) {
    SCOPED_TRACE(int(k.breakType));
    // A project of its own for each case, instead of the fixture's P, so documents from earlier
    // cases do not pile up.
    TCompileProject p;
    p.AddDocx(p.Drafts, QStringLiteral("First"), {QStringLiteral("One.")});
    // The break under test belongs to the second document and is expected before it, between
    // "One." and the title "Second".
    p.AddDocx(p.Drafts, QStringLiteral("Second"), {QStringLiteral("Two.")}, k.breakType);
    TNativeDocCompilerMSWord compiler(p.Lookup);
    TQnCompileOptions o = TCompileProject::AllOn(p.Drafts);
    o.GenerateTOC = false;
    compiler.CompileDocs(nullptr, p.Prj->NativeCompileOutput(), p.Prj.get(), p.Sources(p.Drafts), p.Drafts, o, false);
    // The form feeds expected below are the section breaks plus the page break: no break gives 1 -
    // 1 + 0 = 0, a page break 1 - 1 + 1 = 1, and either section break 2 - 1 + 0 = 1.
    const word::SectionsPtr sections = p.WorkingDoc->Sections();
    EXPECT_EQ(sections->Count(), k.sections);
    // Items count from 1, and the second one is asked for only where the case expects it to exist.
    if (k.secondSectionStart >= 0) {
      EXPECT_EQ(sections->Item(2)->PageSetup()->SectionStart(), k.secondSectionStart);
    }
    // Word's text shows page and section breaks alike as a form feed.
    EXPECT_EQ(p.WorkingDoc->Content()->Text().count(QChar(0x0C)), k.sections - 1 + (k.pageBreak ? 1 : 0));
  }
}

TEST_F(CompileRunTest, TheProjectOperatorCompilesWithTheCompilerTheApplicationHandsOut) {
  P.AddDocx(P.Drafts, QStringLiteral("One"), {QStringLiteral("First.")});
  P.AddDocx(P.Drafts, QStringLiteral("Two"), {QStringLiteral("Second.")});
  // The working file, read before anything is compiled, supplies the bytes of a real document for
  // the project's default template.
  QFile blank(P.WorkingFile());
  ASSERT_TRUE(blank.open(QIODevice::ReadOnly));
  P.Prj->DefaultDocumentTemplate().setData(blank.readAll());
  TNativeDocCompilerMSWord compiler(P.Lookup);
  // Only the address is stored, so the compiler has to stay alive until the operator's call below
  // has returned.
  Fakes.Services->Compiler = &compiler;
  TQnProjectOperator op;
  TQnCompileOptions o = op.ReadCompileOptions(P.Db.get());
  // The parent is set by hand after the options have been read from the project's database.
  o.ParentDoc = P.Drafts;
  TQnDoc* output = P.Prj->NativeCompileOutput();
  // The expected result is false even though both texts arrive, so the return value here does not
  // tell whether the compile did its work.
  EXPECT_FALSE(op.CompileDocs(nullptr, nullptr, P.Prj.get(), output, P.Drafts, o, false));
  EXPECT_TRUE(Text().contains(QStringLiteral("First.")));
  EXPECT_TRUE(Text().contains(QStringLiteral("Second.")));
  // The two titles and two texts make four words, so a count above 3 needs all of them.
  EXPECT_GT(output->WordCount(), 3);
  EXPECT_TRUE(P.Db->DocIdExists(output->DocId()));
}

}  // namespace
