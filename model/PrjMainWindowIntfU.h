// What the model asks of a project's main window (one per working document
// of an open project, implemented in the add-in layer): showing a document in
// a tab. The add-in's full main-window interface extends this one.
#pragma once

#include "QnInterfaceU.h"

class QWidget;
class TQnDoc;

class IPrjMainWindowDocTabs : public virtual IQnInterface {
public:
  // Activates the tab that shows aDoc; false when no tab shows it.
  virtual bool ActivateDocumentTabWindow(TQnDoc* aDoc) = 0;
  // Opens a new document tab for aDoc and returns its form.
  virtual QWidget* AddDocumentTab(TQnDoc* aDoc) = 0;
};
