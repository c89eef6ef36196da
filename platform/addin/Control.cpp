/*
 * Holds the command tree, finds nodes by id or caption path, and runs clicks. The Add methods all
 * pass through add, which hands each child its parent's error funnel and makes the parent its
 * owner, so a tree reports to one place and is freed with its top node.
 */
#include "Control.h"

#include "ErrorFunnel.h"

namespace addin {

QString StripMnemonic(QStringView caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      // "Save && &Close" gives "Save & Close": the pair yields one "&" and skips its second half,
      // while a lone "&" is dropped.
      if (i + 1 < caption.size() && caption[i + 1] == u'&') out += u'&', ++i;
      continue;
    }
    out += caption[i];
  }
  return out;
}

Control::Control(Kind kind, QString id, QString caption, IErrorFunnel* funnel, QObject* parent)
    : QObject(parent), FKind(kind), FId(std::move(id)), FCaption(std::move(caption)), FFunnel(funnel) {}

void Control::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  emit changed();
}

void Control::SetEnabled(bool on) {
  if (on == FEnabled) return;
  FEnabled = on;
  emit changed();
}

void Control::SetVisible(bool on) {
  if (on == FVisible) return;
  FVisible = on;
  emit changed();
}

Control& Control::add(Kind kind, const QString& id, const QString& caption) {
  auto* c = new Control(kind, id, caption, FFunnel, this);
  FChildren.push_back(c);
  return *c;
}

Control& Control::AddGroup(const QString& id, const QString& caption) { return add(Kind::Group, id, caption); }

Control& Control::AddButton(const QString& id, const QString& caption, const QString& imageList, int imageIndex) {
  Control& c = add(Kind::Button, id, caption);
  c.FImageList = imageList;
  c.FImageIndex = imageIndex;
  return c;
}

Control& Control::AddMenu(const QString& id, const QString& caption) { return add(Kind::Menu, id, caption); }

Control& Control::AddItem(const QString& tag, const QString& caption, const QString& shortcutText, bool beginGroup,
                          bool temporary) {
  Control& c = add(Kind::MenuItem, tag, caption);
  c.FShortcutText = shortcutText;
  c.FBeginGroup = beginGroup;
  c.FTemporary = temporary;
  return c;
}

void Control::Click() {
  // An empty std::function would throw when called, so a control without a handler ignores clicks.
  if (!FEnabled || !FVisible || !OnClick) return;
  GuardWith(FFunnel, QStringLiteral("Click %1").arg(FId.isEmpty() ? StripMnemonic(FCaption) : FId), OnClick);
}

Control* Control::findId(QStringView id) {
  // Nodes without an id are passed over, but their children are still searched; the first match in
  // depth-first order wins.
  if (!FId.isEmpty() && FId == id) return this;
  for (Control* c : FChildren)
    if (Control* hit = c->findId(id)) return hit;
  return nullptr;
}

Control* Control::findPath(const QStringList& path, int at) {
  if (StripMnemonic(FCaption) != StripMnemonic(path[at])) return nullptr;
  // With path "Panes/Left", the node captioned Panes matches at 0 and only its direct children are
  // tried at 1.
  if (at + 1 == path.size()) return this;
  for (Control* c : FChildren)
    if (Control* hit = c->findPath(path, at + 1)) return hit;
  return nullptr;
}

Control* Control::Find(QStringView idOrCaptionPath) {
  if (idOrCaptionPath.isEmpty()) return nullptr;
  // Ids come first and see the whole text, so one containing "/" can still be found, whereas a
  // caption containing "/" never matches a path piece.
  if (Control* hit = findId(idOrCaptionPath)) return hit;
  const QStringList path = idOrCaptionPath.toString().split(u'/');
  if (Control* hit = findPath(path, 0)) return hit;
  // A path may also start below this node.
  for (Control* c : FChildren)
    if (Control* hit = c->findPath(path, 0)) return hit;
  return nullptr;
}

}  // namespace addin
