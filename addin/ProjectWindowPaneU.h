// What the add-in's three panes share: they hear of Word's opened, created
// and activated documents on the application event bus, and their close
// button only hides them (the close is vetoed and message 1025, posted to
// the pane itself, hides its region once the click has returned).
//
// Main thread only.
#pragma once

#include "TaskPane.h"
#include "WordFwd.h"

class TAdxPaneInstanceMgr;
class TWordDocInfo;

class TProjectWindowPane : public addin::TaskPane {
  Q_OBJECT
public:
  // Posted to the pane by its own close button.
  static constexpr uint32_t cWM_HIDE_PANE = addin::WM_USER + 1;  // 1025

  ~TProjectWindowPane() override;

protected:
  enum class TWordDocEvent { WindowActivated, Opened, Created };

  // Subscribes to the bus events; unsubscribes.
  void OnCreate() override;
  void OnDestroy() override;
  void OnADXCloseButtonClick(bool& aCloseForm) override;
  bool WindowMessage(uint32_t aMsg, intptr_t aWParam, const addin::MessageArg& aLParam) override;

  // One of the three bus events arrived: by default a new document only
  // decides the pane's visibility, the others attach.
  virtual void WordDocumentEvent(TWordDocEvent aEvent);
  // After the pane was shown: attach.
  void OnADXAfterShow() override { Attach(); }
  // Takes up the window's document (AttachToWorkingDocument); nothing here.
  virtual void Attach() {}
  // Message 1025: the region is hidden.
  virtual void HidePaneRegion();

  // When the window's document is a project's working document, the pane is
  // shown and registered for it by aRegister, and the document's registry
  // entry is returned ("wordDocInfo is nil!" when it is missing); else the
  // pane is hidden and nil returned.
  using TRegisterPane = TWordDocInfo* (TAdxPaneInstanceMgr::*)(const word::ApplicationPtr&,
                                                               const word::DocumentPtr&, addin::TaskPane*);
  TWordDocInfo* AttachToWorkingDocument(TRegisterPane aRegister);
  // The same registration for a working document, leaving the pane's
  // visibility as it is; nil for any other document.
  TWordDocInfo* RegisterForWorkingDocument(TRegisterPane aRegister);

private:
  void unsubscribe();
  bool FSubscribed = false;
};
