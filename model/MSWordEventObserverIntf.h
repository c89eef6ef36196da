// The listener of Word's document events that the host keeps (a Word editor
// tab registers itself through IHostApp), and the host's list of them.
#pragma once

#include "QnInterfaceU.h"
#include "WordFwd.h"

#include <algorithm>
#include <memory>
#include <vector>

class IMSWordEventObserver : public virtual IQnInterface {
public:
  // Word is about to close a document that is no project's working
  // document; a listener may set aCancel.
  virtual void OnBeforeWordDocumentClose(const word::DocumentPtr& aDoc, bool aIsActiveDoc, bool& aCancel) = 0;
  virtual void OnWordDocumentOpened(const word::DocumentPtr& aDoc) = 0;
  virtual void OnWordQuit() = 0;
  virtual void OnWordWindowActivated(const word::DocumentPtr& aDoc, const word::WindowPtr& aWindow) = 0;
  // A working document is about to be saved without Word's Save As dialog.
  virtual void OnBeforeWordDocumentSave(const word::DocumentPtr& aDoc, bool aSaveAsUI) = 0;
  virtual void OnWordSelectionChanged(const word::SelectionPtr& aSelection) = 0;
};

using IMSWordEventObserverPtr = std::shared_ptr<IMSWordEventObserver>;

// The host's listeners in registration order (which is notification
// order), each once. A listener stays alive while it is listed.
class TMSWordEventListenerList {
public:
  // Ignores nil and a listener already listed (same object).
  void Add(const IMSWordEventObserverPtr& aListener) {
    if (aListener && !Contains(aListener)) FItems.push_back(aListener);
  }
  // Ignores nil and a listener that is not listed.
  void Remove(const IMSWordEventObserverPtr& aListener) {
    FItems.erase(std::remove(FItems.begin(), FItems.end(), aListener), FItems.end());
  }
  bool Contains(const IMSWordEventObserverPtr& aListener) const {
    return std::find(FItems.begin(), FItems.end(), aListener) != FItems.end();
  }
  int Count() const { return int(FItems.size()); }
  void Clear() { FItems.clear(); }
  // Calls aNotify for each listener of the moment, so that a listener may
  // add or remove listeners (itself too) while it is told.
  template <class F>
  void ForEach(F&& aNotify) const {
    const std::vector<IMSWordEventObserverPtr> snapshot = FItems;
    for (const auto& listener : snapshot) aNotify(*listener);
  }

private:
  std::vector<IMSWordEventObserverPtr> FItems;
};
