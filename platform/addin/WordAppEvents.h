// The module's Word application events. Slots are set in the module's
// constructor (or later); at connection the framework hands wrappers of them
// to Word, each running its slot in the module's guard. Cancel and SaveAsUI
// are Word's shared flags: every connection sees what the earlier ones set,
// and a slot that throws leaves the flag as it was at the throw.
#pragma once

#include "WordEventHandlers.h"
#include "WordFwd.h"

#include <functional>

namespace addin {

class IErrorFunnel;

class WordAppEvents {
public:
  WordAppEvents() = default;
  WordAppEvents(const WordAppEvents&) = delete;
  WordAppEvents& operator=(const WordAppEvents&) = delete;
  ~WordAppEvents() { Disconnect(); }

  // Word's declaration order.
  std::function<void()> Quit;
  std::function<void()> DocumentChange;
  std::function<void(word::DocumentPtr)> DocumentOpen;
  std::function<void(word::DocumentPtr, bool& Cancel)> DocumentBeforeClose;
  std::function<void(word::DocumentPtr, bool& SaveAsUI, bool& Cancel)> DocumentBeforeSave;
  std::function<void(word::DocumentPtr)> NewDocument;
  std::function<void(word::DocumentPtr, word::WindowPtr)> WindowActivate;
  std::function<void(word::SelectionPtr)> WindowSelectionChange;

  // Detaches (off) or re-attaches one event; kept across connections.
  void SetAttached(word::AppEvent which, bool on);
  bool Attached(word::AppEvent which) const;

  // The framework's side.
  void Connect(const word::ApplicationPtr& app, IErrorFunnel* funnel);
  void Disconnect();
  bool Connected() const { return FToken != 0; }

private:
  word::AppEventHandlers wrappers(IErrorFunnel* funnel);

  word::ApplicationPtr FApp;
  int FToken = 0;
  unsigned FDetached = 0;  // bit per word::AppEvent
};

}  // namespace addin
