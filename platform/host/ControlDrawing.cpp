#include "ControlDrawing.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace host {

using addin::Control;

namespace {

// Runs apply now and after every change of any of the controls, while
// receiver lives.
void Follow(QObject* receiver, std::initializer_list<Control*> controls, const std::function<void()>& apply) {
  apply();
  for (Control* c : controls)
    if (c) QObject::connect(c, &Control::changed, receiver, apply);
}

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
    if (!c) return;
    action->setText(ActionText(*c));
    action->setIconText(c->Caption());
    action->setEnabled(c->Enabled());
    action->setVisible(Shown(c, p));
  });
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
      Follow(line, {child}, [line, c] {
        if (c) line->setVisible(c->Visible());
      });
    }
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

QToolBar* RibbonPage(Control* tab, const addin::AddinUi& ui, QWidget* parent) {
  auto* bar = new QToolBar(tab->Caption(), parent);
  bar->setObjectName(tab->Id());
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bool first = true;
  for (Control* group : tab->Children()) {
    QPointer<Control> g(group);
    if (!first) {
      QAction* line = bar->addSeparator();
      Follow(line, {group}, [line, g] {
        if (g) line->setVisible(g->Visible());
      });
    }
    first = false;
    auto* caption = new QLabel(group->Caption(), bar);
    caption->setObjectName(group->Id());
    caption->setStyleSheet(QStringLiteral("color: palette(mid); padding: 0 4px;"));
    QAction* captionAction = bar->addWidget(caption);
    Follow(caption, {group}, [caption, captionAction, g] {
      if (!g) return;
      caption->setText(addin::StripMnemonic(g->Caption()));
      captionAction->setVisible(g->Visible());
    });
    for (Control* c : group->Children()) {
      if (c->kind() == Control::Kind::Menu) {
        QMenu* menu = ControlMenu(c, ui, bar);
        QAction* own = menu->menuAction();
        own->setIcon(ControlIcon(*c, ui));
        own->setIconText(c->Caption());
        bar->addAction(own);
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(own)))
          button->setPopupMode(QToolButton::InstantPopup);
        QPointer<Control> mc(c);
        Follow(own, {c, group}, [own, mc, g] {
          if (mc) own->setVisible(Shown(mc, g));
        });
      } else {
        bar->addAction(MakeAction(c, group, ui, bar));
      }
    }
  }
  return bar;
}

}  // namespace host
