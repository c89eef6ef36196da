// Word's events through the module: every slot with its arguments, the
// shared Cancel flag across connections, detaching and re-attaching.
#include "AddinFixture.h"

#include <QTemporaryDir>

using namespace addintest;

namespace {

class WordEventsTest : public AddinFixture {
protected:
  QTemporaryDir dir;
  // Leaves out the lines of the module's and panes' own methods, which begin with "On", such as
  // "OnCreate TTestLeft Document1". What remains are the traces of Word's events.
  QStringList Events() {
    QStringList out;
    for (const QString& l : AddinTrace())
      if (!l.startsWith("On")) out << l;
    return out;
  }
};

TEST_F(WordEventsTest, EverySlotGetsItsEventWithItsArguments) {
  ASSERT_EQ(Connect(), com::S_OK);
  auto doc = NewDocument();
  doc->Content()->InsertAfter("Hello world");
  app->Selection()->SetRange(2, 5);
  const QString path = dir.filePath("a.docx");
  // The 1 in the DocumentBeforeSave line is this true, and the 0 after it the Cancel flag as it
  // came in. The event still carries the old name; the close after it already shows a.docx.
  ASSERT_TRUE(doc->SaveFromUi(true, word::SaveAsArgs{path}));
  ASSERT_TRUE(doc->Close());
  auto opened = app->Documents()->Open({path});
  ASSERT_TRUE(app->Quit());
  EXPECT_EQ(Events(), (QStringList{
                          "WindowActivate Document1 Document1",
                          "DocumentChange",
                          "NewDocument Document1",
                          "WindowSelectionChange 2 5",
                          "DocumentBeforeSave Document1 1 0",
                          "DocumentBeforeClose a.docx 0",
                          "DocumentChange",  // no document left
                          "WindowActivate a.docx a.docx",
                          "DocumentChange",
                          "DocumentOpen a.docx",
                          "DocumentBeforeClose a.docx 0",
                          "Quit",
                      }));
}

TEST_F(WordEventsTest, CancelSetByTheFirstConnectionIsSeenByTheSecond) {
  ASSERT_EQ(Connect(), com::S_OK);
  addin::WordAppEvents second;
  QVector<bool> seen;
  second.DocumentBeforeClose = [&](word::DocumentPtr, bool& cancel) { seen << cancel; };
  second.DocumentBeforeSave = [&](word::DocumentPtr, bool& saveAsUi, bool& cancel) { seen << saveAsUi << cancel; };
  // Connected after the module, so its handlers run second and see the flag as the module left it.
  second.Connect(app, nullptr);
  auto doc = NewDocument();
  SetSwitch("CancelClose", 1);
  // The module sets Cancel, the second connection sees true, and the document stays open for the
  // save below.
  EXPECT_FALSE(doc->Close());
  EXPECT_FALSE(doc->IsClosed());
  SetSwitch("CancelSave", 1);
  EXPECT_FALSE(doc->SaveFromUi(false));
  EXPECT_EQ(seen, (QVector<bool>{true, false, true}));  // close: Cancel; save: SaveAsUI as passed, Cancel
  // The handlers write to seen, so they are taken off while it still exists.
  second.Disconnect();
}

TEST_F(WordEventsTest, ADetachedEventIsNotSeenAndReattachingBringsItBack) {
  ASSERT_EQ(Connect(), com::S_OK);
  auto doc = NewDocument();
  auto& events = Module().WordEvents();
  // Stays on for the whole test. The first save succeeding thus proves that the module's handler
  // was not called, and the second failing that it is back.
  SetSwitch("CancelSave", 1);
  events.SetAttached(word::AppEvent::DocumentBeforeSave, false);
  EXPECT_FALSE(events.Attached(word::AppEvent::DocumentBeforeSave));
  ClearTrace();
  const QString path = dir.filePath("b.docx");
  EXPECT_TRUE(doc->SaveFromUi(true, word::SaveAsArgs{path}));  // nobody cancels
  EXPECT_TRUE(Events().isEmpty());
  events.SetAttached(word::AppEvent::DocumentBeforeSave, true);
  EXPECT_FALSE(doc->SaveFromUi(false));
  // The last 0 is the flag on arrival: the handler traces it first and sets Cancel afterwards.
  EXPECT_EQ(Events(), QStringList{"DocumentBeforeSave b.docx 0 0"});
}

TEST_F(WordEventsTest, ADetachmentMadeBeforeConnectingHoldsAfterIt) {
  // Makes the module without connecting it, so there is an events object to change beforehand.
  Create();
  Module().WordEvents().SetAttached(word::AppEvent::NewDocument, false);
  ASSERT_EQ(Connect(), com::S_OK);
  NewDocument();
  EXPECT_TRUE(Events().filter("NewDocument").isEmpty());
  // Other events still arrive, so the missing one is due to its own detachment.
  EXPECT_FALSE(Events().filter("WindowActivate").isEmpty());
}

TEST_F(WordEventsTest, NoEventReachesTheModuleAfterDisconnection) {
  ASSERT_EQ(Connect(), com::S_OK);
  Disconnect();
  ClearTrace();
  NewDocument();
  EXPECT_TRUE(AddinTrace().isEmpty());
}

}  // namespace
