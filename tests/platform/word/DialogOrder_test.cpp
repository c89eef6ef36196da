// Save and Close from the host's user interface in Word's order: the event
// before any dialog, the Save As dialog only when SaveAsUI ends true, the
// "save changes?" prompt only for a modified document.
#include "WordApi.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;

namespace {

// Drives SaveFromUi and CloseFromUi with scripted answers and checks the order of events and
// prompts. The event handlers and both prompt callbacks append to one shared log, so a test
// compares the whole sequence as a list of strings. The handlers read the cancel and SaveAsUI
// flags when they fire, so a test sets those flags after SavedAndModified has done its own save
// and cleared the log, and before the call under test.
class DialogOrderTest : public ::testing::Test {
protected:
  void SetUp() override {
    app->SetWindowHost(std::make_shared<HeadlessWindowHost>());
    AppEventHandlers h;
    h.DocumentBeforeSave = [this](DocumentPtr, bool& ui, bool& cancel) {
      // Logs the flag as it arrives, before the next line may change it: a plain save that the
      // handler turns into a dialog still reads "BeforeSave 0".
      log << QStringLiteral("BeforeSave %1").arg(ui);
      if (setSaveAsUi) ui = true;
      cancel = cancelSave;
    };
    h.DocumentBeforeClose = [this](DocumentPtr, bool& cancel) {
      log << QStringLiteral("BeforeClose");
      cancel = cancelClose;
    };
    app->Events().Connect(h);
  }

  // An empty answer plays a cancelled dialog. The name is read when the prompt runs, so the log
  // shows the document's name before the save renames it.
  SaveTargetPrompt Target(std::optional<QString> answer) {
    return [this, answer](const DocumentPtr& d) {
      log << QStringLiteral("SaveAs dialog ") + d->Name();
      return answer;
    };
  }
  SaveChoicePrompt Ask(SavePrompt answer) {
    return [this, answer](const DocumentPtr& d) {
      log << QStringLiteral("Save changes? ") + d->Name();
      return answer;
    };
  }
  // A document written once to a.docx and modified since.
  DocumentPtr SavedAndModified() {
    auto doc = app->Documents()->Add();
    doc->Content()->InsertAfter("first");
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(doc->SaveAs({path}));
    // "second" now exists only in memory, so a test can reopen the file and tell whether a later
    // save wrote it.
    doc->Content()->InsertAfter(" second");
    log.clear();
    return doc;
  }

  QTemporaryDir dir;
  // Must stay below dir: members are initialised in declaration order, and this one calls dir.
  QString path = dir.filePath("a.docx");
  ApplicationPtr app = Application::Create();
  QStringList log;
  bool cancelSave = false, cancelClose = false, setSaveAsUi = false;
};

TEST_F(DialogOrderTest, ACancelledSaveAsNeverShowsTheDialogAndWritesNothing) {
  auto doc = SavedAndModified();
  // The time would show a rewrite with identical bytes; the bytes would show a change too quick
  // for the file time to register.
  const QDateTime before = QFileInfo(path).lastModified();
  const QByteArray bytes = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  cancelSave = true;
  EXPECT_FALSE(doc->SaveFromUi(true, Target(dir.filePath("b.docx"))));
  EXPECT_EQ(log, QStringList{"BeforeSave 1"});
  EXPECT_EQ(QFileInfo(path).lastModified(), before);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), bytes);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("b.docx")));
  EXPECT_FALSE(doc->Saved());
}

TEST_F(DialogOrderTest, AHandlerSettingSaveAsUiTurnsASaveIntoTheDialog) {
  auto doc = SavedAndModified();
  setSaveAsUi = true;
  const QString other = dir.filePath("b.docx");
  EXPECT_TRUE(doc->SaveFromUi(false, Target(other)));
  EXPECT_EQ(log, (QStringList{"BeforeSave 0", "SaveAs dialog a.docx"}));  // one event only
  EXPECT_TRUE(QFileInfo::exists(other));
  EXPECT_EQ(doc->Name(), "b.docx");
  EXPECT_TRUE(doc->Saved());
}

TEST_F(DialogOrderTest, ASaveWithoutTheDialogWritesInPlace) {
  auto doc = SavedAndModified();
  // The empty answer would cancel the save if the dialog were asked for, so success also shows
  // that it was not.
  EXPECT_TRUE(doc->SaveFromUi(false, Target(std::nullopt)));
  EXPECT_EQ(log, QStringList{"BeforeSave 0"});
  EXPECT_TRUE(doc->Saved());
}

TEST_F(DialogOrderTest, ANeverSavedDocumentsSaveRaisesSaveAsUiAndAsksForAFile) {
  auto doc = app->Documents()->Add();
  EXPECT_FALSE(doc->SaveFromUi(false, Target(std::nullopt)));  // the dialog cancelled
  // The caller passed false, yet the handler sees 1: a document without a file needs the dialog,
  // and the event already says so.
  EXPECT_EQ(log, (QStringList{"BeforeSave 1", "SaveAs dialog Document1"}));
  EXPECT_TRUE(doc->Path().isEmpty());
  log.clear();
  EXPECT_TRUE(doc->SaveFromUi(false, Target(path)));
  EXPECT_EQ(log, (QStringList{"BeforeSave 1", "SaveAs dialog Document1"}));
  EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(DialogOrderTest, AModifiedDocumentsCloseRaisesTheEventBeforeThePrompt) {
  auto doc = SavedAndModified();
  EXPECT_TRUE(doc->CloseFromUi(Ask(SavePrompt::DontSave), Target(std::nullopt)));
  EXPECT_EQ(log, (QStringList{"BeforeClose", "Save changes? a.docx"}));
  EXPECT_TRUE(doc->IsClosed());
}

TEST_F(DialogOrderTest, ARefusedCloseShowsNoPrompt) {
  auto doc = SavedAndModified();
  cancelClose = true;
  // DontSave would let the close go through if the prompt were reached, so the refusal can only
  // come from the event.
  EXPECT_FALSE(doc->CloseFromUi(Ask(SavePrompt::DontSave), Target(std::nullopt)));
  EXPECT_EQ(log, QStringList{"BeforeClose"});
  EXPECT_FALSE(doc->IsClosed());
}

TEST_F(DialogOrderTest, CancelAtThePromptKeepsTheDocumentOpen) {
  auto doc = SavedAndModified();
  EXPECT_FALSE(doc->CloseFromUi(Ask(SavePrompt::Cancel), Target(std::nullopt)));
  EXPECT_FALSE(doc->IsClosed());
  EXPECT_FALSE(doc->Saved());
}

TEST_F(DialogOrderTest, ACancelledSaveAtThePromptKeepsTheDocumentOpen) {
  struct Case { const char* name; bool cancelByHandler; };
  // The document has no file, so answering Save leads to the dialog: the first case cancels there,
  // the second already in BeforeSave.
  for (const Case& c : {Case{"dialog cancelled", false}, Case{"handler cancelled", true}}) {
    SCOPED_TRACE(c.name);
    auto doc = app->Documents()->Add();
    doc->Content()->InsertAfter("text");
    cancelSave = c.cancelByHandler;
    EXPECT_FALSE(doc->CloseFromUi(Ask(SavePrompt::Save), Target(std::nullopt)));
    EXPECT_FALSE(doc->IsClosed());
    doc->Close();
  }
}

TEST_F(DialogOrderTest, SaveAtThePromptWritesOnceAndCloses) {
  auto doc = SavedAndModified();
  EXPECT_TRUE(doc->CloseFromUi(Ask(SavePrompt::Save), Target(std::nullopt)));
  // The file already exists, so the save goes in place: one event with 0 and no dialog entry.
  EXPECT_EQ(log, (QStringList{"BeforeClose", "Save changes? a.docx", "BeforeSave 0"}));
  EXPECT_TRUE(doc->IsClosed());
  auto again = app->Documents()->Open({path});
  EXPECT_TRUE(again->Content()->Text().contains("second"));
}

TEST_F(DialogOrderTest, DontSaveClosesWithoutWriting) {
  auto doc = SavedAndModified();
  EXPECT_TRUE(doc->CloseFromUi(Ask(SavePrompt::DontSave), Target(std::nullopt)));
  auto again = app->Documents()->Open({path});
  // The file still holds only the text from the first save.
  EXPECT_FALSE(again->Content()->Text().contains("second"));
}

TEST_F(DialogOrderTest, AnUnmodifiedDocumentClosesWithoutAPrompt) {
  auto doc = SavedAndModified();
  ASSERT_TRUE(doc->Save());
  log.clear();
  // Cancel would keep the document open if the prompt appeared, so a true result shows that it was
  // skipped.
  EXPECT_TRUE(doc->CloseFromUi(Ask(SavePrompt::Cancel), Target(std::nullopt)));
  EXPECT_EQ(log, QStringList{"BeforeClose"});
}

}  // namespace
