// The project manager pane's hold on its TfrmPrjMgr: the maker the add-in
// library installs (SetPrjMgrFormMaker) and the handle it hands the pane.
// The handle owns the form; an opening failure is shown to the user as an
// error box and reported to the pane as false.
#pragma once

#include "PrjMgrFormFactoryU.h"

// Makes a TfrmPrjMgr inside aParent for the window's main window.
std::unique_ptr<TPrjMgrFormHandle> MakePrjMgrFormHandle(QWidget* aParent, IProjectMainWindow* aMainWin);
