/*
 * Posts application events on a bus and checks who receives them and with what data. Subscribers
 * register a method or a lambda per event class; Post takes over a heap-allocated event, and a
 * handler is given a clone of it. The handlers have run by the time Post returns, so the tests
 * check the results right after it. The last test calls Clone directly, without a bus.
 */
#include "AppEvents.h"

#include "QnDocU.h"
#include "QnProjectU.h"
#include "WordApi.h"

#include <gtest/gtest.h>

namespace {

// A pane that keeps what it received (copies of the copies, to outlive
// the delivery) and where the bus put it.
struct TPane {
  // Compared by address only. The events may be gone once delivery ends, so these pointers must
  // not be followed; the values needed later are copied into the lists below.
  std::vector<const TZuEvent*> Received;
  std::vector<TQnSender> Senders;
  std::vector<TQnDoc*> Docs;
  std::vector<TQnProject*> Projects;
  std::vector<TQnDocProps> Props;
  void OnDocModified(TAfterDocModifiedEvent& e) {
    Received.push_back(&e);
    Senders.push_back(e.Sender());
    Docs.push_back(e.Doc());
    Projects.push_back(e.Project());
    Props.push_back(e.ModifiedProps());
  }
  int Trashed = 0;
  void OnDocTrashed(TAfterDocTrashedEvent&) { ++Trashed; }
};

TEST(AppEvents, APostedDocModifiedEventReachesEachSubscriberAsItsOwnCopy) {
  TAppEventBus bus;
  TPane outline, metadata;
  bus.RegisterSubscriber(&outline, &TPane::OnDocModified);
  bus.RegisterSubscriber(&metadata, &TPane::OnDocModified);
  // A second subscription of the same pane, for another event class. Trashed staying 0 shows that
  // a modified event does not reach it.
  bus.RegisterSubscriber(&outline, &TPane::OnDocTrashed);

  TQnProject prj(QStringLiteral("/p/a.qnprj"), QString(), nullptr);
  TQnProject* project = &prj;
  TQnDoc& doc = *prj.RootDoc();
  // Only the address of this variable matters: it stands for whoever sent the event.
  int sender = 0;
  auto* posted = new TAfterDocModifiedEvent(&sender, project, &doc, TQnDocProps{TQnDocProp::dpTitle});
  bus.Post(posted);  // the bus owns and frees it; ASan reports a second free or a leak

  for (TPane* pane : {&outline, &metadata}) {
    ASSERT_EQ(pane->Received.size(), 1u);
    EXPECT_NE(pane->Received[0], posted) << "a copy, not the posted event";
    EXPECT_EQ(pane->Senders[0], &sender);
    EXPECT_EQ(pane->Docs[0], &doc);
    EXPECT_EQ(pane->Projects[0], project);
    EXPECT_EQ(pane->Props[0], TQnDocProps{TQnDocProp::dpTitle});
  }
  EXPECT_NE(outline.Received[0], metadata.Received[0]) << "each subscriber has its own copy";
  EXPECT_EQ(outline.Trashed, 0) << "delivery is by exact class";
}

TEST(AppEvents, EachEventClassReachesOnlyItsSubscribers) {
  TAppEventBus bus;
  QStringList got;
  int owner = 0;
  // The event class is given as a template argument because it cannot be deduced from a lambda.
  bus.RegisterSubscriber<TAfterDocTrashedEvent, int>(&owner, [&](TAfterDocTrashedEvent& e) {
    got << QStringLiteral("trashed %1").arg(e.Doc() ? "doc" : "none");
  });
  bus.RegisterSubscriber<TOnWordDocumentOpen, int>(&owner, [&](TOnWordDocumentOpen& e) {
    got << QStringLiteral("open %1").arg(e.WordDoc() ? "doc" : "none");
  });
  bus.RegisterSubscriber<TOnNewWordDocumentCreated, int>(&owner, [&](TOnNewWordDocumentCreated&) { got << "new"; });
  bus.RegisterSubscriber<TOnWordDocumentWindowActivate, int>(&owner, [&](TOnWordDocumentWindowActivate& e) {
    got << QStringLiteral("activate %1").arg(e.WordWindow() ? "window" : "none");
  });

  TQnDoc doc;
  bus.Post(new TAfterDocTrashedEvent(nullptr, nullptr, &doc));
  bus.Post(new TOnNewWordDocumentCreated(nullptr, nullptr));
  bus.Post(new TOnWordDocumentOpen(nullptr, nullptr));
  bus.Post(new TOnWordDocumentWindowActivate(nullptr, nullptr, nullptr));
  // Nobody subscribed to the base class, so this post adds no text to the list. The four earlier
  // ones appear in the order they were posted, not the order of registration.
  bus.Post(new TBaseAppEvent(nullptr));
  EXPECT_EQ(got, (QStringList{"trashed doc", "new", "open none", "activate none"}));
}

TEST(AppEvents, WordEventsCarryTheDocumentAndWindowTheyWerePostedWith) {
  TAppEventBus bus;
  word::ApplicationPtr app = word::Application::Create();
  word::DocumentPtr doc = app->Documents()->Add();
  word::WindowPtr window = doc->ActiveWindow();
  // Without a window the final comparison would also pass on two null pointers, so the test stops
  // here.
  ASSERT_NE(window, nullptr);
  word::DocumentPtr seenDoc;
  word::WindowPtr seenWindow;
  int owner = 0;
  bus.RegisterSubscriber<TOnWordDocumentWindowActivate, int>(&owner, [&](TOnWordDocumentWindowActivate& e) {
    seenDoc = e.WordDoc();
    seenWindow = e.WordWindow();
  });
  bus.Post(new TOnWordDocumentWindowActivate(&owner, doc, window));
  EXPECT_EQ(seenDoc, doc);
  EXPECT_EQ(seenWindow, window);
  doc->Close(0);
}

TEST(AppEvents, ACopyCarriesEveryProperty) {
  int sender = 0;
  TQnDoc doc;
  const TAfterDocModifiedEvent e(&sender, nullptr, &doc, TQnDocProps{TQnDocProp::dpNotes, TQnDocProp::dpTags});
  // Clone returns an object the caller owns; the smart pointer frees it. A clone cut down to a
  // base class would make the cast below give null.
  std::unique_ptr<TZuEvent> copy(e.Clone());
  auto* c = dynamic_cast<TAfterDocModifiedEvent*>(copy.get());
  ASSERT_NE(c, nullptr) << "the copy keeps the class";
  EXPECT_EQ(c->Sender(), &sender);
  EXPECT_EQ(c->Doc(), &doc);
  EXPECT_EQ(c->ModifiedProps(), (TQnDocProps{TQnDocProp::dpNotes, TQnDocProp::dpTags}));
}

}  // namespace
