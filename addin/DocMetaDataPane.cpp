/*
 * Titles the metadata pane, starts it hidden and passes its registration method to
 * AttachToWorkingDocument.
 */
#include "DocMetaDataPane.h"

#include "AdxPaneInstanceMgrU.h"

TPanDocMetaData::TPanDocMetaData() {
  SetCaption(QStringLiteral("Document Metadata"));
  SetInitiallyVisible(false);
}

void TPanDocMetaData::Attach() { AttachToWorkingDocument(&TAdxPaneInstanceMgr::RegisterMetaDataPane); }
