// Drawing of an add-in's control model: ribbon pages (groups of buttons
// named below them) and menus (items with their shortcut text
// and group lines). Every drawn element follows its control's changed
// signal: hidden controls are absent, disabled ones greyed. A click goes
// back to the control, which ignores it unless enabled and visible, so a
// stale drawing cannot run a disabled command.
#pragma once

#include "Control.h"

#include <QAction>
#include <QMenu>

namespace host {

class RibbonPage;

// The icon of a control from the module's image provider (none without).
QIcon ControlIcon(const addin::Control& control, const addin::AddinUi& ui);

// An action drawing one button or menu item.
QAction* ControlAction(addin::Control* control, const addin::AddinUi& ui, QObject* parent);

// A menu holding the control's children: items, nested menus and group
// lines; its menuAction() follows the control itself.
QMenu* ControlMenu(addin::Control* control, const addin::AddinUi& ui, QWidget* parent);

// A ribbon tab drawn as a ribbon page: each group its buttons (icon and
// mnemonic) with its name below them, a menu as a button that drops its
// menu down. Buttons and groups the add-in hides take no room.
RibbonPage* DrawRibbonTab(addin::Control* tab, const addin::AddinUi& ui, QWidget* parent);

}  // namespace host
