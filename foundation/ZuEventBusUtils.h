// The application's publish-and-subscribe bus. Subscriptions are per exact
// event class, optionally limited to a context text; every subscriber gets a
// copy of its own (the event's Clone()); the thread mode decides where the
// handler runs. The bus frees a posted event unless told the caller keeps it.
#pragma once

#include "SysUtilsU.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <vector>

// Where a subscriber's handler runs.
enum class TThreadMode {
  Posting,     // at once, on the posting thread
  Main,        // at once on the main thread, else queued to it
  Async,       // on a new thread
  Background,  // on a new thread when posted on the main thread, else at once
};

// The base of every event. Clone() makes the copy a subscriber receives.
class TZuEvent {
public:
  virtual ~TZuEvent() = default;
  virtual TZuEvent* Clone() const = 0;
};

// Gives an event class its Clone() through its copy constructor:
//   class TMyEvent : public TZuEventCopyable<TMyEvent> { ... };
template <class Derived, class Base = TZuEvent>
class TZuEventCopyable : public Base {
public:
  using Base::Base;
  TZuEvent* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
};

class TZuSubscription;

class TZuEventBus {
public:
  TZuEventBus();
  // Waits for handlers still running on other threads; queued main-thread
  // deliveries that have not run yet are dropped.
  virtual ~TZuEventBus();
  TZuEventBus(const TZuEventBus&) = delete;
  TZuEventBus& operator=(const TZuEventBus&) = delete;

  // Subscribes subscriber->method to events of exactly class E. A QObject
  // subscriber that is destroyed is skipped from then on; any other
  // subscriber must Unregister before it goes. A mode outside TThreadMode
  // raises Exception "Unknown thread mode".
  template <class E, class S>
  void RegisterSubscriber(S* subscriber, void (S::*method)(E&),
                          TThreadMode mode = TThreadMode::Posting, const QString& context = {}) {
    RegisterSubscriber<E>(subscriber, [subscriber, method](E& e) { (subscriber->*method)(e); },
                          mode, context);
  }
  template <class E, class S>
  void RegisterSubscriber(S* subscriber, std::function<void(E&)> handler,
                          TThreadMode mode = TThreadMode::Posting, const QString& context = {}) {
    static_assert(std::is_base_of_v<TZuEvent, E>, "events derive from TZuEvent");
    QObject* guard = nullptr;
    if constexpr (std::is_base_of_v<QObject, S>) guard = subscriber;
    AddSubscription(subscriber, guard, typeid(E), mode, context,
                    [h = std::move(handler)](TZuEvent& e) { h(static_cast<E&>(e)); });
  }

  // Removes every subscription of the subscriber. Handlers of it running on
  // other threads are waited for; none starts afterwards.
  void Unregister(const void* subscriber);
  bool IsRegistered(const void* subscriber) const;

  // Delivers a copy of AEvent to every active subscription of exactly its
  // class (and, when AContext is not empty, of that context). With
  // AEventOwner the bus frees AEvent afterwards, also when the post fails.
  // Copies are made before anything is delivered: a copy that fails raises
  // and nobody receives the event. A handler run on the posting thread that
  // raises does not keep the event from the others; the first such
  // exception is raised again once all have had it.
  void Post(TZuEvent* AEvent, const QString& AContext = {}, bool AEventOwner = true);

protected:
  // The copy a subscriber receives.
  virtual std::shared_ptr<TZuEvent> CopyEvent(const TZuEvent& event);
  // Hands one copy to one subscription according to its thread mode. Runs
  // on the posting thread and raises what a handler run at once raises.
  virtual void InvokeSubscriber(const std::shared_ptr<TZuSubscription>& subscription,
                                const std::shared_ptr<TZuEvent>& event);

private:
  void AddSubscription(const void* subscriber, QObject* guard, std::type_index eventClass,
                       TThreadMode mode, const QString& context,
                       std::function<void(TZuEvent&)> handler);

  mutable std::mutex FLock;
  std::vector<std::shared_ptr<TZuSubscription>> FSubscriptions;
  QThreadPool FThreads;
};
