/*
 * Defers procedures to a later turn of the calling thread's event loop by wrapping each one in a
 * custom Qt event. Enqueue creates the thread's receiver on first use and posts to it; the
 * receiver checks the owner and passes the entry to runEntry, which picks the way exceptions are
 * handled. The receiver is thread-local, so an entry is posted and run on the same thread and
 * needs no lock.
 */
#include "uProcQueue.h"

#include "SysUtilsU.h"
#include "crash/CrashReporter.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace {

// One queued procedure travels inside its own event, so the event queue is
// the entry list: order is posting order, and dropping the receiver drops
// whatever is still pending.
class TQueueEntryEvent : public QEvent {
public:
  TQueueEntryEvent(TThreadProcedure proc, QObject* owner, QString callstack)
      : QEvent(ProcQueue::EventType()), Proc(std::move(proc)), HasOwner(owner != nullptr),
        Owner(owner), OriginalCallstack(std::move(callstack)) {}
  TThreadProcedure Proc;
  // A null QPointer cannot tell "no owner given" from "owner destroyed"; this flag keeps the two
  // apart.
  bool HasOwner;
  QPointer<QObject> Owner;
  QString OriginalCallstack;
};

void runEntry(TQueueEntryEvent& entry) {
  const QString where = QStringLiteral("ProcQueue");
  if (entry.OriginalCallstack.isEmpty()) {
    qn::RunGuarded(entry.Proc, where);
    return;
  }
  try {
    entry.Proc();
  } catch (Exception& e) {
    // The message is extended before reporting, so the report carries both the failure and the
    // place that queued it.
    e.SetMessage(e.Message() + ProcQueue::CallstackMarker() + entry.OriginalCallstack);
    qn::ReportException(e, where);
  } catch (...) {
    qn::ReportCurrentException(where);
  }
}

class TProcQueueReceiver : public QObject {
public:
  bool event(QEvent* e) override {
    if (e->type() != ProcQueue::EventType()) return QObject::event(e);
    auto* entry = static_cast<TQueueEntryEvent*>(e);
    if (!entry->HasOwner || entry->Owner) runEntry(*entry);
    return true;
  }
};

thread_local std::unique_ptr<TProcQueueReceiver> tReceiver;

}  // namespace

QEvent::Type ProcQueue::EventType() {
  static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
  return type;
}

const QString& ProcQueue::CallstackMarker() {
  static const QString marker = QStringLiteral(" [Original Callstack in ProcQueue.Enqueue]: ");
  return marker;
}

void ProcQueue::Enqueue(TThreadProcedure aProc, QObject* aOwner, bool aHandleException) {
  if (!tReceiver) tReceiver = std::make_unique<TProcQueueReceiver>();
  QString callstack;
  if (aHandleException) callstack = qn::CurrentCallStackText(1);
  QCoreApplication::postEvent(tReceiver.get(),
                              new TQueueEntryEvent(std::move(aProc), aOwner, std::move(callstack)));
}

// A later Enqueue on this thread simply creates a new receiver.
void ProcQueue::Finalize() { tReceiver.reset(); }
