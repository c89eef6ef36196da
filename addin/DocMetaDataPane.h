// TPanDocMetaData: the right pane of a project's Word window. It registers
// itself as its working document's metadata pane when shown and on Word's
// open and activate events; a new document only decides its visibility.
// The metadata form it will host is not made yet: until then the pane
// hosts nothing and has no form.
//
// Main thread only.
#pragma once

#include "DocMetaDataFormIntfU.h"
#include "ProjectWindowPaneU.h"

class TPanDocMetaData : public TProjectWindowPane, public IDocMetaDataPane {
  Q_OBJECT
public:
  TPanDocMetaData();

  IDocMetaDataForm* GetDocMetaDataForm() override { return nullptr; }

protected:
  void Attach() override;
};
