// Observer registration and the observer iterator, including observers that
// leave the list while it is being walked.
#include "ModelTestSupport.h"
#include "QnProjectU.h"

#include <gtest/gtest.h>

using namespace qnmodeltest;

namespace {

// Writes its name to a log when told of a load, so the log shows who was called and in what order.
// OnLoaded then lets a test change the observer list from inside that call.
class TRecordingObserver : public TQnIgnoringProjectObserver {
public:
  // The base class is initialised before the members, so it gets aName before the move empties it.
  TRecordingObserver(QString aName, QStringList* aLog) : TQnIgnoringProjectObserver(aName), Name(std::move(aName)), Log(aLog) {}

  void AfterProjectLoaded(TQnProject* aPrj) override {
    *Log << Name;
    if (OnLoaded) OnLoaded(aPrj);
  }
  void OnRegisteredAsProjectObserver(TQnProject*) override { *Log << "registered " + Name; }
  void OnUnregisteredAsProjectObserver(TQnProject*) override { *Log << "unregistered " + Name; }

  QString Name;
  // Borrowed, so the list has to outlive the observer.
  QStringList* Log;
  std::function<void(TQnProject*)> OnLoaded;
};

// An entry of the list that is not an observer.
class TOtherEntry : public IQnInterface {};

class QnObserversTest : public ::testing::Test {
protected:
  std::shared_ptr<TRecordingObserver> Make(const QString& aName) {
    return std::make_shared<TRecordingObserver>(aName, &log);
  }
  // Tells every observer the project was loaded, in the given direction.
  void Walk(bool aBackwards) {
    TQnPrjObserverIterator it(&prj);
    it.Reset(aBackwards);
    while (aBackwards ? it.Prev() : it.Next()) it.CurrentItem()->AfterProjectLoaded(&prj);
  }
  QStringList log;
  // Declared after log and so destroyed before it, which keeps the log valid for observers that
  // the project still holds.
  TQnProject prj{"/p.qnprj", "", std::make_shared<TFakeDocsDb>()};
};

}  // namespace

TEST_F(QnObserversTest, RegisteringTwiceKeepsOneEntry) {
  auto a = Make("A");
  prj.RegisterObserver(a);
  prj.RegisterObserver(a);
  prj.RegisterObserver(nullptr);
  EXPECT_EQ(prj.Observers().size(), 1u);
  EXPECT_EQ(log, QStringList({"registered A"}));

  prj.UnregisterObserver(a);
  prj.UnregisterObserver(a);
  // The cast selects the overload that takes a raw pointer.
  prj.UnregisterObserver(static_cast<IQnProjectObserver*>(nullptr));
  EXPECT_TRUE(prj.Observers().empty());
  EXPECT_EQ(log, QStringList({"registered A", "unregistered A"})) << "told once, only while registered";
}

TEST_F(QnObserversTest, IteratorSkipsNonObserversBothWays) {
  // Pushed straight into the list, past RegisterObserver, to get entries it would not add. The
  // list ends up as other, A, null, other, B, other, with entries to skip at both ends and in the
  // middle.
  prj.Observers().push_back(std::make_shared<TOtherEntry>());
  prj.RegisterObserver(Make("A"));
  prj.Observers().push_back(nullptr);
  prj.Observers().push_back(std::make_shared<TOtherEntry>());
  prj.RegisterObserver(Make("B"));
  prj.Observers().push_back(std::make_shared<TOtherEntry>());
  log.clear();

  Walk(false);
  EXPECT_EQ(log, QStringList({"A", "B"}));
  log.clear();
  Walk(true);
  EXPECT_EQ(log, QStringList({"B", "A"}));
}

TEST_F(QnObserversTest, ObserversHeldWithoutOwnershipAreWalkedOnceEachBothWays) {
  // A view owned by its window registers a reference that does not own it.
  auto a = Make("A");
  auto b = Make("B");
  // This shared_ptr constructor stores the address but owns nothing. Both such references have the
  // same empty owner, so a and b can be told apart by address alone, and a weak_ptr made from
  // either would count as expired. The locals a and b must stay alive for the whole walk.
  prj.RegisterObserver(std::shared_ptr<IQnProjectObserver>(std::shared_ptr<void>(), a.get()));
  prj.RegisterObserver(Make("C"));
  prj.RegisterObserver(std::shared_ptr<IQnProjectObserver>(std::shared_ptr<void>(), b.get()));
  log.clear();

  Walk(false);
  EXPECT_EQ(log, QStringList({"A", "C", "B"}));
  log.clear();
  Walk(true);
  EXPECT_EQ(log, QStringList({"B", "C", "A"}));
}

TEST_F(QnObserversTest, IteratorPositions) {
  TQnPrjObserverIterator it(&prj);
  // On an empty list neither direction finds an item, and the position stays usable.
  EXPECT_FALSE(it.Next());
  EXPECT_FALSE(it.Prev());
  EXPECT_EQ(it.CurrentItem(), nullptr);
  auto a = Make("A");
  auto b = Make("B");
  prj.RegisterObserver(a);
  prj.RegisterObserver(b);
  it.Reset(false);
  EXPECT_EQ(it.CurrentItem(), nullptr) << "before the first";
  ASSERT_TRUE(it.Next());
  EXPECT_EQ(it.CurrentItem(), a);
  ASSERT_TRUE(it.Next());
  EXPECT_EQ(it.CurrentItem(), b);
  EXPECT_FALSE(it.Next());
  EXPECT_EQ(it.CurrentItem(), nullptr) << "after the last";
  // Running off the end leaves the position one past the last entry, so a step back lands on B
  // again and not on A.
  ASSERT_TRUE(it.Prev());
  EXPECT_EQ(it.CurrentItem(), b);
  ASSERT_TRUE(it.Prev());
  EXPECT_EQ(it.CurrentItem(), a);
  EXPECT_FALSE(it.Prev());
}

TEST_F(QnObserversTest, AnObserverUnregisteringItselfDuringAWalk) {
  for (bool backwards : {false, true}) {
    SCOPED_TRACE(backwards ? "backwards" : "forwards");
    TQnProject p("/q.qnprj", "", std::make_shared<TFakeDocsDb>());
    QStringList calls;
    std::vector<std::shared_ptr<TRecordingObserver>> keep;
    for (const char* n : {"A", "B", "C", "D"}) {
      auto o = std::make_shared<TRecordingObserver>(n, &calls);
      keep.push_back(o);
      p.RegisterObserver(o);
    }
    // B leaves in the middle of its own call; only the project holds it.
    keep[1]->OnLoaded = [&p, self = keep[1].get()](TQnProject*) {
      // Captures a plain pointer, because a shared_ptr stored in B's own callback would keep B
      // alive for good. B also runs this very lambda, so the walk must hold B until the call
      // returns, even though the project has just let go of it.
      p.UnregisterObserver(self);
      self->Log->append("after " + self->Name);  // still alive here
    };
    // Drops the test's reference to B and leaves the project as its owner. The callback had to be
    // set before this.
    keep.erase(keep.begin() + 1);
    calls.clear();

    TQnPrjObserverIterator it(&p);
    it.Reset(backwards);
    while (backwards ? it.Prev() : it.Next()) it.CurrentItem()->AfterProjectLoaded(&p);
    const QStringList expected = backwards
                                     ? QStringList({"D", "C", "B", "unregistered B", "after B", "A"})
                                     : QStringList({"A", "B", "unregistered B", "after B", "C", "D"});
    EXPECT_EQ(calls, expected) << "every other observer is called once";
    EXPECT_EQ(p.Observers().size(), 3u);
  }
}

TEST_F(QnObserversTest, AnObserverRemovedByAnotherIsNotCalled) {
  auto a = Make("A");
  auto b = Make("B");
  auto c = Make("C");
  prj.RegisterObserver(a);
  prj.RegisterObserver(b);
  prj.RegisterObserver(c);
  // C goes while the walk is still at A, so the walk must look at the current list and not at a
  // copy taken when it began. For the same reason the observer that B adds at the end is reached
  // in the same pass.
  a->OnLoaded = [&](TQnProject*) { prj.UnregisterObserver(c); };
  b->OnLoaded = [&](TQnProject*) { prj.RegisterObserver(Make("New")); };
  log.clear();
  Walk(false);
  EXPECT_EQ(log, QStringList({"A", "unregistered C", "B", "registered New", "New"}));
}
