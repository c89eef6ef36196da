// The compile progress dialog over real compile runs of the Word compiler:
// the progress while a document is appended, Cancel seen between
// documents (by button and by Esc), a second press while cancelling, the
// button's text after the run, a failed run reaching the crash reporter
// with the dialog still closing.
#include "CompilerTestSupport.h"
#include "ModalResults.h"
#include "NativeDocCompilerFormU.h"
#include "QnDocU.h"
#include "QnLinkLabel.h"

#include "crash/CrashReporter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace compilertest;

namespace {

// Records what the progress form shows at the moment each document is reported, since its texts
// move on during the run and change again at its end. The fixture compiles five documents, stores
// one such record per zero-based index and can run an action at a chosen index. Cancel tests queue
// their input from that action, so it takes effect only when the run next handles events. They
// then compare the records with the text that reached the working document.
struct TSeen {
  QString Progress;
  QString FileName;
  QString Button;
  int Bar = -1;
  int BarMax = -1;
  int Icon = -1;
  bool Visible = false;
};

class CompileProgressTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (int i = 1; i <= 5; ++i)
      P.AddDocx(P.Drafts, QStringLiteral("Title %1").arg(i), {QStringLiteral("Text %1.").arg(i)});
    QObject::connect(&Form, &TfrmNativeDocCompilerBase::ProgressShown, &Form, [this](int aIndex, int) {
      Seen[aIndex] = {Form.lblProgress->text(), Form.lblFileName->text(), Form.btnCancel->text(),
                      Form.ProgressBar->value(), Form.ProgressBar->maximum(), Form.FileImageIndex(),
                      Form.isVisible()};
      // Runs after the record is stored, so the record shows the form as it was before the action.
      if (aIndex == ActAt && Act) Act();
    });
  }
  bool Compile() {
    TQnCompileOptions o = TCompileProject::AllOn(P.Drafts);
    return Form.CompileDocs(nullptr, P.Prj->NativeCompileOutput(), P.Prj.get(), P.Sources(P.Drafts), P.Drafts, o,
                            true);
  }
  // Queues a Cancel press: it is seen only when the run lets events through.
  void QueueCancelPress() {
    QMetaObject::invokeMethod(Form.btnCancel, &QPushButton::click, Qt::QueuedConnection);
  }
  QString Text() { return P.WorkingDoc->Content()->Text(); }

  TInstalledFakes Fakes;
  TCompileProject P;
  // Declared after the project because it is built from the project's lookup, and for the same
  // reason destroyed before it.
  TfrmNativeDocCompilerMSWord Form{P.Lookup};
  QMap<int, TSeen> Seen;
  int ActAt = -1;
  std::function<void()> Act;
};

TEST_F(CompileProgressTest, AFullRunShowsEachDocumentAndEndsWithCloseAndOk) {
  EXPECT_EQ(Form.windowTitle(), "Compiling Project...");
  EXPECT_EQ(Form.lblFileLabel->text(), "Current Document:");
  EXPECT_EQ(Form.lblProgress->text(), "Total Progress: Not Started");
  EXPECT_EQ(Form.size(), QSize(TfrmBase::ScaleControlSize(583), TfrmBase::ScaleControlSize(238)));
  EXPECT_TRUE(Compile());
  ASSERT_EQ(Seen.size(), 5);
  // The signal's index starts at 0 while the texts and the bar count from 1, so index 2 goes with
  // "3 of 5" and a bar value of 3.
  const TSeen third = Seen[2];
  EXPECT_EQ(third.Progress, "Total Progress: 3 of 5 documents.");
  EXPECT_EQ(third.FileName, "Title 3.docx");
  EXPECT_EQ(third.Button, "&Cancel");
  EXPECT_EQ(third.Bar, 3);
  EXPECT_EQ(third.BarMax, 5);
  EXPECT_GE(third.Icon, 0);
  EXPECT_TRUE(third.Visible) << "the run goes on inside the shown dialog";
  EXPECT_FALSE(Form.isVisible()) << "the run's modal result closed it";
  EXPECT_EQ(Form.btnCancel->text(), "&Close");
  EXPECT_EQ(Form.Driver().ModalResult(), mrOk);
  EXPECT_TRUE(Text().contains(QStringLiteral("Text 5.")));

  // The kept form runs again.
  Seen.clear();
  // The cleared map has to fill up with five entries again, and the count has to restart at 1, so
  // nothing of the first run may linger in the form.
  EXPECT_TRUE(Compile());
  EXPECT_EQ(Seen.size(), 5);
  EXPECT_EQ(Seen[0].Progress, "Total Progress: 1 of 5 documents.");
}

TEST_F(CompileProgressTest, ACancelPressWhileTheThirdIsAppendedStopsBeforeTheFourth) {
  ActAt = 2;
  Act = [this] { QueueCancelPress(); };
  EXPECT_FALSE(Compile());
  EXPECT_EQ(Seen[2].Progress, "Total Progress: 3 of 5 documents.");
  // Asked with contains, because reading Seen[3] would insert an empty entry into the map.
  EXPECT_FALSE(Seen.contains(3));
  EXPECT_TRUE(Text().contains(QStringLiteral("Text 3.")));
  EXPECT_FALSE(Text().contains(QStringLiteral("Title 4")));
  EXPECT_EQ(Form.Driver().ModalResult(), mrCancel);
  EXPECT_EQ(Form.btnCancel->text(), "&Close");
  EXPECT_FALSE(Form.isVisible());
  EXPECT_TRUE(P.WorkingDoc->Saved()) << "the run still ends in full";
}

TEST_F(CompileProgressTest, EscPressesCancel) {
  ActAt = 1;
  Act = [this] {
    // The key event is posted to the form, not to the button, so the form itself has to turn Esc
    // into Cancel. The event queue takes ownership of the event.
    QCoreApplication::postEvent(&Form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  };
  EXPECT_FALSE(Compile());
  EXPECT_TRUE(Text().contains(QStringLiteral("Text 2.")));
  EXPECT_FALSE(Text().contains(QStringLiteral("Title 3")));
  EXPECT_EQ(Form.Driver().ModalResult(), mrCancel);
}

TEST_F(CompileProgressTest, ASecondPressWhileCancellingEndsWithCancelOnceTheRunEnds) {
  ActAt = 2;
  bool visibleAfterSecondPress = false;
  Act = [&] {
    QueueCancelPress();
    QueueCancelPress();
    // Queued behind both presses, so it looks at the form after they have been handled. It writes
    // to a local through a reference, which holds because the run handles its events before
    // Compile returns.
    QMetaObject::invokeMethod(&Form, [&] { visibleAfterSecondPress = Form.isVisible(); }, Qt::QueuedConnection);
  };
  EXPECT_FALSE(Compile());
  EXPECT_TRUE(visibleAfterSecondPress) << "the dialog waits for the run";
  EXPECT_EQ(Form.Driver().ModalResult(), mrCancel);
  EXPECT_FALSE(Text().contains(QStringLiteral("Title 4")));
  // The table of contents is still made after the cancel.
  EXPECT_EQ(P.WorkingDoc->TablesOfContents()->Count(), 1) << "the run still ends in full";
  EXPECT_FALSE(Form.isVisible());
}

TEST_F(CompileProgressTest, AFailedRunGoesToTheCrashReporterAndTheDialogStillCloses) {
  QList<qn::TCrashReport> reports;
  const qn::TCrashHandler previous = qn::SetCrashHandler([&](const qn::TCrashReport& r) { reports << r; });
  // Without a document in the lookup the run cannot get its working document and fails.
  P.Lookup->Doc = nullptr;
  Compile();
  // Put back before the first ASSERT, which could leave the test early. The handler refers to the
  // local list and must not stay installed beyond it.
  qn::SetCrashHandler(previous);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].Message.startsWith("Failed retrieving working Word document for project: "))
      << reports[0].Message.toStdString();
  EXPECT_FALSE(Form.isVisible());
  EXPECT_FALSE(Form.Compiling());
  EXPECT_EQ(Form.btnCancel->text(), "&Close");
  // A null override cursor means that the failed run has left no busy cursor behind.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
