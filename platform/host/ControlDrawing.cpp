/*
 * Builds Qt actions, menus and ribbon pages from a tree of controls and keeps them in step with
 * it. Each element is made once, and Follow then reapplies caption, enabling and visibility
 * whenever a control it depends on signals a change. Clicks travel the other way, from the action
 * to the control. Callbacks hold controls through QPointer, so a drawing may outlive its control
 * and then keeps its last look.
 */
#include "ControlDrawing.h"

#include "RibbonPage.h"

#include <QPointer>
#include <QToolButton>

#include <memory>

namespace host {

using addin::Control;

namespace {

// Runs apply now and after every change of any of the controls, while
// receiver lives.
void Follow(QObject* receiver, std::initializer_list<Control*> controls, const std::function<void()>& apply) {
  // The first run sets the initial state. Later runs end with the receiver, because Qt drops a
  // connection when its context object is destroyed.
  apply();
  for (Control* c : controls)
    if (c) QObject::connect(c, &Control::changed, receiver, apply);
}

// For a ribbon button the parent is its group, so a hidden group hides its buttons too; menu items
// pass no parent.
bool Shown(const Control* c, const Control* parent) { return c->Visible() && (!parent || parent->Visible()); }

QString ActionText(const Control& c) {
  QString text = c.Caption();
  if (!c.ShortcutText().isEmpty()) text += u'\t' + c.ShortcutText();  // drawn in the menu's key column
  return text;
}

QAction* MakeAction(Control* control, Control* parent, const addin::AddinUi& ui, QObject* owner) {
  auto* action = new QAction(ControlIcon(*control, ui), ActionText(*control), owner);
  action->setObjectName(control->Id());
  action->setIconText(control->Caption());  // keeps the mnemonic on tool buttons
  QPointer<Control> c(control), p(parent);
  Follow(action, {control, parent}, [action, c, p] {
    // The parent can still signal after the control itself is gone.
    if (!c) return;
    action->setText(ActionText(*c));
    action->setIconText(c->Caption());
    action->setEnabled(c->Enabled());
    action->setVisible(Shown(c, p));
  });
  // Menus and popups only open their children, so no click is sent for them.
  if (control->kind() != Control::Kind::Menu && control->kind() != Control::Kind::Popup)
    QObject::connect(action, &QAction::triggered, action, [c] {
      if (c) c->Click();
    });
  return action;
}

void FillMenu(QMenu* menu, Control* control, const addin::AddinUi& ui) {
  for (Control* child : control->Children()) {
    if (child->BeginGroup()) {
      QAction* line = menu->addSeparator();
      QPointer<Control> c(child);
      // The line belongs to the child that begins the group and is shown or hidden with it.
      Follow(line, {child}, [line, c] {
        if (c) line->setVisible(c->Visible());
      });
    }
    // FillMenu and ControlMenu call each other here, one round for each level of nesting.
    if (child->kind() == Control::Kind::Menu || child->kind() == Control::Kind::Popup)
      menu->addMenu(ControlMenu(child, ui, menu));
    else
      menu->addAction(MakeAction(child, nullptr, ui, menu));
  }
}

}  // namespace

QIcon ControlIcon(const Control& control, const addin::AddinUi& ui) {
  if (control.ImageIndex() < 0 || !ui.images) return {};
  return ui.images(control.ImageList(), control.ImageIndex());
}

QAction* ControlAction(Control* control, const addin::AddinUi& ui, QObject* parent) {
  return MakeAction(control, nullptr, ui, parent);
}

QMenu* ControlMenu(Control* control, const addin::AddinUi& ui, QWidget* parent) {
  auto* menu = new QMenu(control->Caption(), parent);
  menu->setObjectName(control->Id());
  FillMenu(menu, control, ui);
  // This action stands for the menu wherever it is inserted, so enabling and visibility are set on
  // it and not on the menu widget, whose visibility means being open.
  QAction* own = menu->menuAction();
  own->setObjectName(control->Id());
  QPointer<Control> c(control);
  Follow(menu, {control}, [menu, own, c] {
    if (!c) return;
    menu->setTitle(c->Caption());
    own->setEnabled(c->Enabled());
    own->setVisible(c->Visible());
  });
  return menu;
}

RibbonPage* DrawRibbonTab(Control* tab, const addin::AddinUi& ui, QWidget* parent) {
  auto* page = new RibbonPage(tab->Id(), parent);
  for (Control* group : tab->Children()) {
    RibbonGroup* drawn = page->AddGroup(group->Id(), addin::StripMnemonic(group->Caption()));
    QPointer<Control> g(group);
    Follow(drawn, {group}, [page, drawn, g] {
      if (!g) return;
      drawn->SetCaption(addin::StripMnemonic(g->Caption()));
      page->SetGroupShown(drawn, g->Visible());
    });
    for (Control* c : group->Children()) {
      QAction* action = nullptr;
      if (c->kind() == Control::Kind::Menu) {
        // The menu's own action serves as the button's action, which is what lets the button drop
        // the menu down.
        action = ControlMenu(c, ui, page)->menuAction();
        action->setIcon(ControlIcon(*c, ui));
        action->setIconText(c->Caption());
      } else {
        action = MakeAction(c, group, ui, page);
      }
      QToolButton* button = drawn->AddAction(action);
      QPointer<Control> pc(c);
      // Holds the caption last measured. It is shared because Follow copies the callback into a
      // connection for each control, and all copies must compare against the same value.
      auto caption = std::make_shared<QString>(c->Caption());
      Follow(button, {c, group}, [drawn, button, action, pc, g, caption] {
        if (!pc) return;
        action->setIconText(pc->Caption());  // a menu's own action keeps its title only
        drawn->SetShown(button, Shown(pc, g));
        // Only a new caption can change the button's size here, so a change of enabling alone does
        // not trigger a new measurement.
        if (*caption != pc->Caption()) {
          *caption = pc->Caption();
          drawn->Remeasure();
        }
      });
    }
  }
  return page;
}

}  // namespace host
