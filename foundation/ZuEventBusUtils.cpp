/*
 * Delivers posted events to subscriber handlers on the thread each subscription asks for. Post
 * picks the matching subscriptions under the bus lock, copies the event once per target, then
 * hands each pair to InvokeSubscriber with the lock released, so a handler can itself post,
 * register or unregister. Unregister and the destructor take subscriptions out of the list first
 * and deactivate them afterwards, which waits for handlers on other threads. The bus's lock guards
 * the list; each subscription has a lock of its own for its active flag and running count.
 */
#include "ZuEventBusUtils.h"

#include "ZuMainThreadCallU.h"
#include "crash/CrashReporter.h"

#include <algorithm>
#include <condition_variable>
#include <exception>

// One subscriber method for one event class. Deliveries check that it is
// still active and count themselves in, so Unregister can wait for handlers
// running elsewhere before the subscriber goes away.
class TZuSubscription {
public:
  const void* Subscriber = nullptr;
  QPointer<QObject> Guard;
  // Tells a subscriber that never had a guard from one whose QObject is gone: Guard is null in
  // both cases.
  bool Guarded = false;
  std::type_index EventClass = typeid(void);
  TThreadMode Mode = TThreadMode::Posting;
  QString Context;
  std::function<void(TZuEvent&)> Handler;

  void Deliver(TZuEvent& event);
  void Deactivate();
  bool IsActive() const {
    std::lock_guard<std::mutex> g(FLock);
    return FActive;
  }

private:
  mutable std::mutex FLock;
  std::condition_variable FIdle;
  bool FActive = true;
  // Deliveries past the active check, on whatever thread, nested ones included.
  int FInFlight = 0;
};

namespace {
// The subscriptions whose handlers run on this thread right now, so that a
// handler may unregister its own subscriber without waiting for itself.
thread_local std::vector<const TZuSubscription*> tlRunning;

const QString kWhere = QStringLiteral("TZuEventBus subscriber");
}  // namespace

void TZuSubscription::Deliver(TZuEvent& event) {
  {
    std::lock_guard<std::mutex> g(FLock);
    if (!FActive) return;
    if (Guarded && Guard.isNull()) return;  // the subscriber object is gone
    ++FInFlight;
  }
  tlRunning.push_back(this);
  // Runs also when the handler raises; otherwise the count would stay up and a waiting Deactivate
  // would never return.
  struct TLeave {
    TZuSubscription* S;
    ~TLeave() {
      tlRunning.pop_back();
      std::lock_guard<std::mutex> g(S->FLock);
      --S->FInFlight;
      S->FIdle.notify_all();
    }
  } leave{this};
  Handler(event);
}

void TZuSubscription::Deactivate() {
  // Deliveries of this subscription on the calling thread cannot end before this method returns,
  // so they are not waited for. A handler that unregisters itself has own 1 and FInFlight 1 and
  // goes on at once; with a second delivery elsewhere FInFlight is 2 and it waits for 1.
  const int own = int(std::count(tlRunning.begin(), tlRunning.end(), this));
  std::unique_lock<std::mutex> g(FLock);
  FActive = false;
  FIdle.wait(g, [&] { return FInFlight <= own; });
}

TZuEventBus::TZuEventBus() {
  // Every asynchronous delivery gets a thread of its own at once.
  FThreads.setMaxThreadCount(256);
}

TZuEventBus::~TZuEventBus() {
  std::vector<std::shared_ptr<TZuSubscription>> all;
  {
    std::lock_guard<std::mutex> g(FLock);
    all.swap(FSubscriptions);
  }
  // Deactivation comes before the wait for the pool, so tasks still queued there find the
  // subscription inactive and end without calling a handler.
  for (auto& s : all) s->Deactivate();
  FThreads.waitForDone();
}

void TZuEventBus::AddSubscription(const void* subscriber, QObject* guard, std::type_index eventClass,
                                  TThreadMode mode, const QString& context,
                                  std::function<void(TZuEvent&)> handler) {
  switch (mode) {
    case TThreadMode::Posting:
    case TThreadMode::Main:
    case TThreadMode::Async:
    case TThreadMode::Background:
      break;
    default:
      throw Exception(QStringLiteral("Unknown thread mode"));
  }
  auto s = std::make_shared<TZuSubscription>();
  s->Subscriber = subscriber;
  s->Guard = guard;
  s->Guarded = guard != nullptr;
  s->EventClass = eventClass;
  s->Mode = mode;
  s->Context = context;
  s->Handler = std::move(handler);
  std::lock_guard<std::mutex> g(FLock);
  FSubscriptions.push_back(std::move(s));
}

void TZuEventBus::Unregister(const void* subscriber) {
  std::vector<std::shared_ptr<TZuSubscription>> removed;
  {
    std::lock_guard<std::mutex> g(FLock);
    // A stable partition keeps the remaining subscriptions in registration order, the order in
    // which Post delivers.
    auto keep = std::stable_partition(FSubscriptions.begin(), FSubscriptions.end(),
                                      [&](const auto& s) { return s->Subscriber != subscriber; });
    removed.assign(keep, FSubscriptions.end());
    FSubscriptions.erase(keep, FSubscriptions.end());
  }
  for (auto& s : removed) s->Deactivate();
}

bool TZuEventBus::IsRegistered(const void* subscriber) const {
  std::lock_guard<std::mutex> g(FLock);
  return std::any_of(FSubscriptions.begin(), FSubscriptions.end(),
                     [&](const auto& s) { return s->Subscriber == subscriber; });
}

std::shared_ptr<TZuEvent> TZuEventBus::CopyEvent(const TZuEvent& event) {
  std::shared_ptr<TZuEvent> copy(event.Clone());
  // A class that inherits its parent's Clone() would yield a parent object, and the handler's
  // static_cast to the exact event class would then be wrong.
  if (!copy || std::type_index(typeid(*copy)) != std::type_index(typeid(event)))
    throw EInvalidCast(QStringLiteral("The event class %1 cannot be copied")
                           .arg(QString::fromLatin1(typeid(event).name())));
  return copy;
}

void TZuEventBus::InvokeSubscriber(const std::shared_ptr<TZuSubscription>& subscription,
                                   const std::shared_ptr<TZuEvent>& event) {
  if (!subscription->Subscriber) return;
  // Holds both shared pointers by value, since it may run after Post has returned and after the
  // subscription has left the list.
  auto deliverLater = [subscription, event] {
    qn::RunGuarded([&] { subscription->Deliver(*event); }, kWhere);
  };
  switch (subscription->Mode) {
    case TThreadMode::Posting:
      subscription->Deliver(*event);
      return;
    case TThreadMode::Main:
      if (qn::IsMainThread())
        subscription->Deliver(*event);
      else
        qn::QueueToMainThread(deliverLater, kWhere);
      return;
    case TThreadMode::Async:
      FThreads.start(deliverLater);
      return;
    case TThreadMode::Background:
      if (qn::IsMainThread())
        FThreads.start(deliverLater);
      else
        subscription->Deliver(*event);
      return;
  }
  throw Exception(QStringLiteral("Unknown thread mode"));
}

void TZuEventBus::Post(TZuEvent* AEvent, const QString& AContext, bool AEventOwner) {
  // Taken before anything can raise, so a failing CopyEvent frees an owned event too.
  std::unique_ptr<TZuEvent> owned(AEventOwner ? AEvent : nullptr);
  if (!AEvent) return;
  const std::type_index eventClass(typeid(*AEvent));

  // A snapshot: a subscription added by a handler during this post does not get the event, and one
  // removed meanwhile is turned away in Deliver.
  std::vector<std::shared_ptr<TZuSubscription>> targets;
  {
    std::lock_guard<std::mutex> g(FLock);
    for (const auto& s : FSubscriptions)
      if (s->EventClass == eventClass && (AContext.isEmpty() || s->Context == AContext))
        targets.push_back(s);
  }
  std::vector<std::shared_ptr<TZuEvent>> copies;
  copies.reserve(targets.size());
  for (size_t i = 0; i < targets.size(); ++i) copies.push_back(CopyEvent(*AEvent));

  // Only one exception can be raised again, so later ones are reported instead of lost.
  std::exception_ptr first;
  for (size_t i = 0; i < targets.size(); ++i) {
    try {
      InvokeSubscriber(targets[i], copies[i]);
    } catch (...) {
      if (!first)
        first = std::current_exception();
      else
        qn::ReportCurrentException(kWhere);
    }
  }
  if (first) std::rethrow_exception(first);
}
