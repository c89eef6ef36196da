#include "WordAppEvents.h"

#include "ErrorFunnel.h"
#include "WordApi.h"

namespace addin {

namespace {
unsigned Bit(word::AppEvent which) { return 1u << unsigned(which); }
constexpr word::AppEvent kAll[] = {
    word::AppEvent::Quit,         word::AppEvent::DocumentChange,     word::AppEvent::DocumentOpen,
    word::AppEvent::DocumentBeforeClose, word::AppEvent::DocumentBeforeSave, word::AppEvent::NewDocument,
    word::AppEvent::WindowActivate, word::AppEvent::WindowSelectionChange,
};
}  // namespace

void WordAppEvents::SetAttached(word::AppEvent which, bool on) {
  if (on) FDetached &= ~Bit(which);
  else FDetached |= Bit(which);
  if (FToken) FApp->Events().SetHandlerEnabled(FToken, which, on);
}

bool WordAppEvents::Attached(word::AppEvent which) const { return !(FDetached & Bit(which)); }

// Each wrapper reads the slot when the event comes, so slots set after the
// connection take part too.
word::AppEventHandlers WordAppEvents::wrappers(IErrorFunnel* funnel) {
  word::AppEventHandlers h;
  h.Quit = [this, funnel] {
    if (Quit) GuardWith(funnel, QStringLiteral("Quit"), Quit);
  };
  h.DocumentChange = [this, funnel] {
    if (DocumentChange) GuardWith(funnel, QStringLiteral("DocumentChange"), DocumentChange);
  };
  h.DocumentOpen = [this, funnel](word::DocumentPtr doc) {
    if (DocumentOpen) GuardWith(funnel, QStringLiteral("DocumentOpen"), [&] { DocumentOpen(doc); });
  };
  h.DocumentBeforeClose = [this, funnel](word::DocumentPtr doc, bool& cancel) {
    if (DocumentBeforeClose)
      GuardWith(funnel, QStringLiteral("DocumentBeforeClose"), [&] { DocumentBeforeClose(doc, cancel); });
  };
  h.DocumentBeforeSave = [this, funnel](word::DocumentPtr doc, bool& saveAsUi, bool& cancel) {
    if (DocumentBeforeSave)
      GuardWith(funnel, QStringLiteral("DocumentBeforeSave"), [&] { DocumentBeforeSave(doc, saveAsUi, cancel); });
  };
  h.NewDocument = [this, funnel](word::DocumentPtr doc) {
    if (NewDocument) GuardWith(funnel, QStringLiteral("NewDocument"), [&] { NewDocument(doc); });
  };
  h.WindowActivate = [this, funnel](word::DocumentPtr doc, word::WindowPtr window) {
    if (WindowActivate) GuardWith(funnel, QStringLiteral("WindowActivate"), [&] { WindowActivate(doc, window); });
  };
  h.WindowSelectionChange = [this, funnel](word::SelectionPtr sel) {
    if (WindowSelectionChange)
      GuardWith(funnel, QStringLiteral("WindowSelectionChange"), [&] { WindowSelectionChange(sel); });
  };
  return h;
}

void WordAppEvents::Connect(const word::ApplicationPtr& app, IErrorFunnel* funnel) {
  Disconnect();
  if (!app) return;
  FApp = app;
  FToken = app->Events().Connect(wrappers(funnel));
  for (word::AppEvent e : kAll)
    if (!Attached(e)) FApp->Events().SetHandlerEnabled(FToken, e, false);
}

void WordAppEvents::Disconnect() {
  if (FToken) FApp->Events().Disconnect(FToken);
  FToken = 0;
  FApp.reset();
}

}  // namespace addin
