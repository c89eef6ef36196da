// Word's application events. Handlers run synchronously on the main thread,
// in connection order, all of them, sharing one Cancel flag. An exception a
// handler throws never reaches the API caller: it goes to the error sink.
#pragma once

#include "WordFwd.h"

#include <functional>
#include <exception>
#include <vector>

namespace word {

// Declaration order is Word's.
struct AppEventHandlers {
  std::function<void()> Quit{};
  std::function<void()> DocumentChange{};
  std::function<void(DocumentPtr)> DocumentOpen{};
  std::function<void(DocumentPtr, bool& Cancel)> DocumentBeforeClose{};
  std::function<void(DocumentPtr, bool& SaveAsUI, bool& Cancel)> DocumentBeforeSave{};
  std::function<void(DocumentPtr)> NewDocument{};
  std::function<void(DocumentPtr, WindowPtr)> WindowActivate{};
  std::function<void(SelectionPtr)> WindowSelectionChange{};
};

enum class AppEvent {
  Quit,
  DocumentChange,
  DocumentOpen,
  DocumentBeforeClose,
  DocumentBeforeSave,
  NewDocument,
  WindowActivate,
  WindowSelectionChange,
};

class AppEvents {
public:
  using ErrorSink = std::function<void(const std::exception&)>;

  AppEvents();

  // Returns a token for Disconnect and SetHandlerEnabled (never 0).
  int Connect(AppEventHandlers handlers);
  void Disconnect(int token);
  // Detaches (on=false) or re-attaches one event of one connection.
  void SetHandlerEnabled(int token, AppEvent which, bool on);
  // Receives handler exceptions; the default logs them with qWarning. An
  // empty function restores the default.
  void SetErrorSink(ErrorSink sink);

  // Raising (the implementation does this; mocks of Application may too).
  void RaiseQuit();
  void RaiseDocumentChange();
  void RaiseDocumentOpen(const DocumentPtr& doc);
  // Returns Cancel.
  bool RaiseDocumentBeforeClose(const DocumentPtr& doc);
  // SaveAsUI is in-out as in Word; returns Cancel.
  bool RaiseDocumentBeforeSave(const DocumentPtr& doc, bool& saveAsUi);
  void RaiseNewDocument(const DocumentPtr& doc);
  void RaiseWindowActivate(const DocumentPtr& doc, const WindowPtr& window);
  void RaiseWindowSelectionChange(const SelectionPtr& selection);

private:
  struct Connection {
    int token = 0;
    AppEventHandlers handlers;
    unsigned disabled = 0;  // bit per AppEvent
  };
  template <class F>
  void Each(AppEvent which, F&& call);
  void Report(const std::exception& e);

  std::vector<Connection> FConnections;
  int FNextToken = 1;
  ErrorSink FSink;
};

}  // namespace word
