/*
 * Delivers application events to the connected handler sets, synchronously and one after another.
 * A Raise method hands the event and a small lambda to Each, which walks the connections, passes
 * over those with that event switched off and sends whatever a handler throws to Report. Report
 * gives it to the sink if there is one and logs it otherwise. Connections are addressed by token,
 * so callers keep a number and not a pointer into the vector.
 */
#include "WordEventHandlers.h"

#include "SysUtilsU.h"

#include <QDebug>

#include <algorithm>

namespace word {

namespace {
// The enumerator's position picks the bit: Quit is 0 and gives 1, DocumentBeforeClose is 3 and
// gives 8.
unsigned Bit(AppEvent e) { return 1u << unsigned(e); }
}  // namespace

AppEvents::AppEvents() = default;

int AppEvents::Connect(AppEventHandlers handlers) {
  Connection c;
  // Tokens count up from 1 and are not reused after Disconnect, so a stale token cannot hit a
  // later connection.
  c.token = FNextToken++;
  c.handlers = std::move(handlers);
  FConnections.push_back(std::move(c));
  return FConnections.back().token;
}

void AppEvents::Disconnect(int token) {
  std::erase_if(FConnections, [token](const Connection& c) { return c.token == token; });
}

// An unknown token matches nothing and is ignored.
void AppEvents::SetHandlerEnabled(int token, AppEvent which, bool on) {
  for (auto& c : FConnections) {
    if (c.token != token) continue;
    if (on) c.disabled &= ~Bit(which);
    else c.disabled |= Bit(which);
  }
}

void AppEvents::SetErrorSink(ErrorSink sink) { FSink = std::move(sink); }

void AppEvents::Report(const std::exception& e) {
  if (FSink) {
    try {
      FSink(e);
    } catch (...) {
      // A failing sink must not turn a handler error into an API error.
    }
    // Returns even when the sink itself threw; the log is for the case without a sink.
    return;
  }
  qWarning().noquote() << "Word event handler raised" << ExceptionClassName(e) << ":"
                       << ExceptionMessage(e);
}

// Handlers may connect, disconnect or raise further events while running,
// so each round works on a snapshot of the connections; one that was
// disconnected meanwhile is skipped.
template <class F>
void AppEvents::Each(AppEvent which, F&& call) {
  const std::vector<Connection> snapshot = FConnections;
  for (const auto& c : snapshot) {
    if (c.disabled & Bit(which)) continue;
    // The snapshot's disabled bits may be out of date by now, so the live list is asked again: an
    // earlier handler of this round may have switched this one off.
    const bool stillConnected = std::any_of(FConnections.begin(), FConnections.end(), [&](const Connection& x) {
      return x.token == c.token && !(x.disabled & Bit(which));
    });
    if (!stillConnected) continue;
    try {
      call(c.handlers);
    } catch (const std::exception& e) {
      Report(e);
    } catch (...) {
      Report(Exception(QStringLiteral("Unknown exception in a Word event handler")));
    }
  }
}

void AppEvents::RaiseQuit() {
  Each(AppEvent::Quit, [](const AppEventHandlers& h) { if (h.Quit) h.Quit(); });
}

void AppEvents::RaiseDocumentChange() {
  Each(AppEvent::DocumentChange, [](const AppEventHandlers& h) { if (h.DocumentChange) h.DocumentChange(); });
}

void AppEvents::RaiseDocumentOpen(const DocumentPtr& doc) {
  Each(AppEvent::DocumentOpen, [&](const AppEventHandlers& h) { if (h.DocumentOpen) h.DocumentOpen(doc); });
}

bool AppEvents::RaiseDocumentBeforeClose(const DocumentPtr& doc) {
  // Later handlers still run after one sets the flag, and they may clear it again; the last value
  // counts.
  bool cancel = false;
  Each(AppEvent::DocumentBeforeClose,
       [&](const AppEventHandlers& h) { if (h.DocumentBeforeClose) h.DocumentBeforeClose(doc, cancel); });
  return cancel;
}

bool AppEvents::RaiseDocumentBeforeSave(const DocumentPtr& doc, bool& saveAsUi) {
  bool cancel = false;
  Each(AppEvent::DocumentBeforeSave,
       [&](const AppEventHandlers& h) { if (h.DocumentBeforeSave) h.DocumentBeforeSave(doc, saveAsUi, cancel); });
  return cancel;
}

void AppEvents::RaiseNewDocument(const DocumentPtr& doc) {
  Each(AppEvent::NewDocument, [&](const AppEventHandlers& h) { if (h.NewDocument) h.NewDocument(doc); });
}

void AppEvents::RaiseWindowActivate(const DocumentPtr& doc, const WindowPtr& window) {
  Each(AppEvent::WindowActivate,
       [&](const AppEventHandlers& h) { if (h.WindowActivate) h.WindowActivate(doc, window); });
}

void AppEvents::RaiseWindowSelectionChange(const SelectionPtr& selection) {
  Each(AppEvent::WindowSelectionChange,
       [&](const AppEventHandlers& h) { if (h.WindowSelectionChange) h.WindowSelectionChange(selection); });
}

}  // namespace word
