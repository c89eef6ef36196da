// The compiler's driver on its own: which steps run in which order, what a
// failing step leaves behind, the Cancel rule and the copies a run keeps.
#include "CompilerTestSupport.h"
#include "ModalResults.h"
#include "NativeDocCompilerBaseU.h"
#include "QnDocU.h"

#include <stdexcept>

using namespace compilertest;

namespace {

// Takes every document whose extension is not ".skip"; logs the steps.
class TRecordingCompiler : public TNativeDocCompilerBase {
public:
  // Steps in call order. A document's step reads "title<previous title", with "nil" when the
  // driver passed no previous document.
  QStringList Log;
  // While it is empty nothing fails: no step is an empty string, and none starts with '<' as long
  // as the titles are not empty.
  QString FailIn;  // "begin", "end" or a title
  // Taken from the run's own options at the begin step, so a test can see afterwards which value
  // the run worked with.
  bool TitlesAtBegin = false;

protected:
  void BeginCompile() override {
    TitlesAtBegin = Options().IncludeTitles;
    Note(QStringLiteral("begin"));
  }
  void EndCompile() override { Note(QStringLiteral("end")); }
  bool ShouldIncludeDoc(TQnDoc* aDoc) override { return aDoc->Ext() != QStringLiteral(".skip"); }
  bool CompileDoc(TQnDoc* aDoc, TQnDoc* aPrevDoc) override {
    Note(aDoc->Title() + QLatin1Char('<') + (aPrevDoc ? aPrevDoc->Title() : QStringLiteral("nil")));
    return true;
  }

private:
  // The step is logged before it can throw, so a failing step still shows in Log. A document
  // matches by its title up to the '<': "b" hits "b<a" but not "c<b", and "d1" does not hit
  // "d10<d9".
  void Note(const QString& aStep) {
    Log << aStep;
    if (aStep == FailIn || aStep.startsWith(FailIn + QLatin1Char('<')))
      throw std::runtime_error(aStep.toStdString() + " failed");
  }
};

// The progress dialog as the driver sees it: it runs the compile at once
// and can press Cancel while a given document is shown.
class TScriptedView : public ICompileProgressView {
public:
  // Must be set before CancelAtIndex can match, since ShowProgress calls it without a check.
  TNativeDocCompilerBase* Compiler = nullptr;
  // Zero-based position in the whole list; -1 matches no document.
  int CancelAtIndex = -1;
  int CancelPresses = 1;
  // Called after CompileDocs has been entered but before the compile itself, the moment at which a
  // caller could still change what it passed in.
  std::function<void()> BeforeRun;
  QStringList Log;
  // The last result reported wins: ShowModal reads it after aRun has returned.
  int Result = mrNone;

  int ShowModal(QWidget*, const std::function<void()>& aRun) override {
    Log << QStringLiteral("shown");
    if (BeforeRun) BeforeRun();
    aRun();
    return Result;
  }
  void CompilingChanged(bool aCompiling) override { Log << (aCompiling ? "compiling" : "idle"); }
  // The index counts skipped documents too. The line is logged before Cancel is pressed, so
  // whatever the press causes comes after it in Log.
  void ShowProgress(const TQnDoc& aDoc, int aIndex, int aCount) override {
    Log << QStringLiteral("%1 %2/%3").arg(aDoc.Title()).arg(aIndex + 1).arg(aCount);
    if (aIndex == CancelAtIndex)
      for (int i = 0; i < CancelPresses; ++i) Compiler->CancelClick();
  }
  void ProcessEvents() override {}
  void ModalResultSet(int aModalResult) override {
    Log << QStringLiteral("result %1").arg(aModalResult);
    Result = aModalResult;
  }
};

class CompilerDriverTest : public ::testing::Test {
protected:
  // Declared first, so the fakes are installed before the documents are made and removed after
  // those are destroyed.
  TInstalledFakes Fakes;
  TQnDoc Root;
  // Owns the documents; the lists hold plain pointers to them. Declared after Root, so they are
  // destroyed before it.
  std::vector<std::unique_ptr<TQnDoc>> Docs;
  TQnCompileOptions Options;

  // Documents named by their titles; "x.skip" does not take part.
  TQnDocList List(const QStringList& aTitles) {
    TQnDocList list;
    for (const QString& t : aTitles) {
      auto doc = std::make_unique<TQnDoc>(&Root);
      // "b.skip" gives the title "b" and the extension ".skip"; "a" gives "a" and ".docx".
      doc->SetTitle(t.section(QLatin1Char('.'), 0, 0));
      doc->SetExt(t.contains(QLatin1Char('.')) ? QStringLiteral(".skip") : QStringLiteral(".docx"));
      list.Add(doc.get());
      // Moving the unique_ptr does not move the document, so the pointer already in the list stays
      // valid when the vector grows.
      Docs.push_back(std::move(doc));
    }
    return list;
  }
  static QStringList Ten() {
    QStringList t;
    for (int i = 1; i <= 10; ++i) t << QStringLiteral("d%1").arg(i);
    return t;
  }
};

// A visible run with a view is asked for, so the empty logs show that the list is checked before
// the dialog, the steps and the busy cursor come into play.
TEST_F(CompilerDriverTest, AnEmptyListAnswersFalseAndDoesNothingElse) {
  TRecordingCompiler c;
  auto view = std::make_shared<TScriptedView>();
  c.SetProgressView(view);
  EXPECT_FALSE(c.CompileDocs(nullptr, nullptr, nullptr, TQnDocList(), nullptr, Options, true));
  EXPECT_TRUE(c.Log.isEmpty());
  EXPECT_TRUE(view->Log.isEmpty());
  EXPECT_EQ(Fakes.Services->BusyCalls, 0);
}

TEST_F(CompilerDriverTest, AnInvisibleRunWalksTheListWithThePreviousItemWhetherOrNotItTookPart) {
  TRecordingCompiler c;
  // The answer is false although the run completes: without a dialog, success has to be read from
  // ModalResult.
  EXPECT_FALSE(c.CompileDocs(nullptr, nullptr, nullptr, List({"a", "b.skip", "c", "d"}), nullptr, Options, false));
  // "b" is not compiled, yet "c" receives it as its previous document, so a compiler must not
  // assume that aPrevDoc was part of the output.
  EXPECT_EQ(c.Log, QStringList({"begin", "a<nil", "c<b", "d<c", "end"}));
  EXPECT_EQ(c.ModalResult(), mrOk);
  EXPECT_FALSE(c.Compiling());
  // One call for the whole run, not one per document, and the depth of 0 shows that it was undone.
  EXPECT_EQ(Fakes.Services->BusyCalls, 1);
  EXPECT_EQ(Fakes.Services->BusyDepth, 0);
}

TEST_F(CompilerDriverTest, AnInvisibleRunShowsNoProgressEvenWithAView) {
  TRecordingCompiler c;
  auto view = std::make_shared<TScriptedView>();
  c.SetProgressView(view);
  c.CompileDocs(nullptr, nullptr, nullptr, List({"a", "b"}), nullptr, Options, false);
  // The checks look for the dialog and the progress line, not for an empty log; other notices to
  // the view are left open here.
  EXPECT_FALSE(view->Log.contains(QStringLiteral("shown")));
  EXPECT_FALSE(view->Log.contains(QStringLiteral("a 1/2")));
}

TEST_F(CompilerDriverTest, AVisibleRunShowsEachTakingDocumentAndAnswersTheDialogsResult) {
  TRecordingCompiler c;
  auto view = std::make_shared<TScriptedView>();
  view->Compiler = &c;
  c.SetProgressView(view);
  EXPECT_TRUE(c.CompileDocs(nullptr, nullptr, nullptr, List({"a", "b.skip", "c"}), nullptr, Options, true));
  // "c" is 3/3, not 2/2, because the count covers the skipped "b" as well. The result is set after
  // the run has gone idle, and it is what ShowModal then hands back.
  EXPECT_EQ(view->Log, QStringList({"shown", "compiling", "a 1/3", "c 3/3", "idle", "result 1"}));
}

TEST_F(CompilerDriverTest, AFailingStepStillEndsTheRunAndReachesTheCaller) {
  struct Case {
    QString failIn;
    QStringList log;
  };
  // A failure in "begin" skips the documents but still reaches "end"; one in "b" keeps "c" from
  // being compiled; one in "end" is logged once, so the end step is not run a second time.
  for (const Case& k : {Case{"begin", {"begin", "end"}}, Case{"b", {"begin", "a<nil", "b<a", "end"}},
                        Case{"end", {"begin", "a<nil", "b<a", "c<b", "end"}}}) {
    SCOPED_TRACE(k.failIn.toStdString());
    TRecordingCompiler c;
    c.FailIn = k.failIn;
    EXPECT_THROW(c.CompileDocs(nullptr, nullptr, nullptr, List({"a", "b", "c"}), nullptr, Options, false),
                 std::runtime_error);
    EXPECT_EQ(c.Log, k.log);
    EXPECT_FALSE(c.Compiling());
    // The modal result is mrOk even after a failure, so the exception is what tells a caller that
    // the run went wrong.
    EXPECT_EQ(c.ModalResult(), mrOk);
    EXPECT_EQ(Fakes.Services->BusyDepth, 0);
  }
}

TEST_F(CompilerDriverTest, CancelOnTheThirdOfTenAppendsTheThirdEndsTheRunAndTheNextRunIsComplete) {
  TRecordingCompiler c;
  auto view = std::make_shared<TScriptedView>();
  view->Compiler = &c;
  // Index 2 is the third document, d3.
  view->CancelAtIndex = 2;
  c.SetProgressView(view);
  const TQnDocList ten = List(Ten());
  EXPECT_FALSE(c.CompileDocs(nullptr, nullptr, nullptr, ten, nullptr, Options, true));
  // Cancel is pressed while d3 is shown, and d3 is still compiled; d4 is not. The end step runs as
  // in a complete run.
  EXPECT_EQ(c.Log, QStringList({"begin", "d1<nil", "d2<d1", "d3<d2", "end"}));
  EXPECT_EQ(c.ModalResult(), mrCancel);

  // The flag of the cancelled run does not stop the next one.
  c.Log.clear();
  view->CancelAtIndex = -1;
  EXPECT_TRUE(c.CompileDocs(nullptr, nullptr, nullptr, ten, nullptr, Options, true));
  // Begin, ten documents and end make 12 steps.
  EXPECT_EQ(c.Log.size(), 12);
  EXPECT_EQ(c.Log.last(), QStringLiteral("end"));
  EXPECT_EQ(c.ModalResult(), mrOk);
}

TEST_F(CompilerDriverTest, TheCancelButtonClosesOutsideARunAndASecondPressEndsTheDialogWithCancel) {
  TRecordingCompiler c;
  auto view = std::make_shared<TScriptedView>();
  view->Compiler = &c;
  c.SetProgressView(view);
  // With no run going on, a press closes the dialog with mrOk and does not mark anything as
  // cancelled.
  c.CancelClick();
  EXPECT_EQ(c.ModalResult(), mrOk);
  EXPECT_FALSE(c.Cancelled());

  view->CancelAtIndex = 0;
  view->CancelPresses = 2;
  // Drops whatever the press outside the run has logged, so that the comparison below covers the
  // run alone.
  view->Log.clear();
  EXPECT_FALSE(c.CompileDocs(nullptr, nullptr, nullptr, List({"a", "b"}), nullptr, Options, true));
  // The second press closes the dialog at once; the run still ends as usual.
  EXPECT_EQ(view->Log, QStringList({"shown", "compiling", "a 1/2", "result 2", "idle", "result 2"}));
  EXPECT_EQ(c.Log, QStringList({"begin", "a<nil", "end"}));
}

TEST_F(CompilerDriverTest, TheRunWorksOnItsOwnCopiesOfTheListAndTheOptions) {
  TRecordingCompiler c;
  auto view = std::make_shared<TScriptedView>();
  view->Compiler = &c;
  c.SetProgressView(view);
  TQnDocList list = List({"a", "b"});
  Options.IncludeTitles = true;
  // Changes the caller's list and options while CompileDocs is already active but no step has run;
  // a run that kept references would see no documents and no titles.
  view->BeforeRun = [&] {
    list.Clear();
    Options.IncludeTitles = false;
  };
  c.CompileDocs(nullptr, nullptr, nullptr, list, nullptr, Options, true);
  EXPECT_EQ(c.Log, QStringList({"begin", "a<nil", "b<a", "end"}));
  EXPECT_TRUE(c.TitlesAtBegin);
}

TEST_F(CompilerDriverTest, ACompileAskedForDuringARunIsRefused) {
  const TQnDocList inner = List({"x"});
  // Starts as true, so the false expected below can come from nothing but the inner call.
  bool innerResult = true;
  // Asked for from inside a run (as from the events processed per document).
  class TReenteringCompiler : public TRecordingCompiler {
  public:
    std::function<void()> OnFirst;
  protected:
    bool CompileDoc(TQnDoc* aDoc, TQnDoc* aPrevDoc) override {
      // The hook is emptied before it is called. If the inner run did get as far as a document, it
      // would find no hook and could not recurse without end.
      if (OnFirst) std::exchange(OnFirst, nullptr)();
      return TRecordingCompiler::CompileDoc(aDoc, aPrevDoc);
    }
  } r;
  r.OnFirst = [&] { innerResult = r.CompileDocs(nullptr, nullptr, nullptr, inner, nullptr, Options, false); };
  r.CompileDocs(nullptr, nullptr, nullptr, List({"a", "b"}), nullptr, Options, false);
  EXPECT_FALSE(innerResult);
  // The outer run goes on undisturbed after the refusal, and "x" appears nowhere.
  EXPECT_EQ(r.Log, QStringList({"begin", "a<nil", "b<a", "end"}));
}

}  // namespace
