// What the project main window calls of the metadata pane and of the form
// inside it. The form is made later; these declarations let the main
// window build against it now.
#pragma once

#include "QnInterfaceU.h"

class QWidget;
class IQnProjectObserver;

// The metadata form shown inside the metadata pane.
class IDocMetaDataForm : public virtual IQnInterface {
public:
  // The form as an observer of its window's project. It stays registered
  // until it unregisters itself, which it does before it is destroyed.
  virtual IQnProjectObserver* ProjectObserver() = 0;
  // The pane was left: pending edits are taken.
  virtual void HandlePaneExit() = 0;
};

// The metadata pane: its form, or nil before it was made.
class IDocMetaDataPane : public virtual IQnInterface {
public:
  virtual IDocMetaDataForm* GetDocMetaDataForm() = 0;
};
