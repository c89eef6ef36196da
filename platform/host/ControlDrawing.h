// Drawing of an add-in's control model: ribbon pages (a toolbar per tab,
// groups as captioned sections) and menus (items with their shortcut text
// and group lines). Every drawn element follows its control's changed
// signal: hidden controls are absent, disabled ones greyed. A click goes
// back to the control, which ignores it unless enabled and visible, so a
// stale drawing cannot run a disabled command.
#pragma once

#include "Control.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace host {

// The icon of a control from the module's image provider (none without).
QIcon ControlIcon(const addin::Control& control, const addin::AddinUi& ui);

// An action drawing one button or menu item.
QAction* ControlAction(addin::Control* control, const addin::AddinUi& ui, QObject* parent);

// A menu holding the control's children: items, nested menus and group
// lines; its menuAction() follows the control itself.
QMenu* ControlMenu(addin::Control* control, const addin::AddinUi& ui, QWidget* parent);

// A ribbon tab drawn as one toolbar: each group a section headed by its
// caption, buttons as tool buttons with icon and mnemonic, menus as tool
// buttons that pop up their menu.
QToolBar* RibbonPage(addin::Control* tab, const addin::AddinUi& ui, QWidget* parent);

}  // namespace host
