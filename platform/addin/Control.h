// The add-in's ribbon tab and command-bar menu as a model: one node per
// control, with the states the add-in decides (enabled, visible, caption).
// The host draws the tree in every window and hands clicks back; a click is
// checked against the current state here, so a stale drawing cannot run a
// disabled command.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>

namespace addin {

class AddinModule;
class IErrorFunnel;
struct KeyboardShortcut;

class Control : public QObject {
  Q_OBJECT
public:
  enum class Kind { Tab, Group, Button, Menu, Popup, MenuItem };

  Control(Kind kind, QString id, QString caption, IErrorFunnel* funnel, QObject* parent = nullptr);

  Kind kind() const { return FKind; }
  QString Id() const { return FId; }
  QString Caption() const { return FCaption; }  // "&" kept: drawn as the mnemonic
  void SetCaption(const QString& caption);
  QString ImageList() const { return FImageList; }
  int ImageIndex() const { return FImageIndex; }  // -1: no image
  // Menu items; display only.
  QString ShortcutText() const { return FShortcutText; }
  bool BeginGroup() const { return FBeginGroup; }
  bool Temporary() const { return FTemporary; }

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool on);
  bool Visible() const { return FVisible; }
  void SetVisible(bool on);

  std::function<void()> OnClick;
  const QVector<Control*>& Children() const { return FChildren; }

  Control& AddGroup(const QString& id, const QString& caption);
  Control& AddButton(const QString& id, const QString& caption, const QString& imageList = {}, int imageIndex = -1);
  Control& AddMenu(const QString& id, const QString& caption);
  Control& AddItem(const QString& tag, const QString& caption, const QString& shortcutText = {},
                   bool beginGroup = false, bool temporary = false);

  // Ignored unless enabled and visible; OnClick runs in the module's guard.
  void Click();
  // An id anywhere below (or this one), or a path of captions from this
  // node ("Quillnest/Panes/Toggle &Left Pane"), "&" optional.
  Control* Find(QStringView idOrCaptionPath);

  // Command-bar popups: the bar they sit on and the Office controls they
  // follow.
  QString BarName;
  QVector<int> PlaceAfterOfficeIds;

signals:
  // Enabled, Visible or Caption changed: every drawing follows.
  void changed();

private:
  Control& add(Kind kind, const QString& id, const QString& caption);
  Control* findId(QStringView id);
  Control* findPath(const QStringList& path, int at);

  Kind FKind;
  QString FId, FCaption, FImageList, FShortcutText;
  int FImageIndex = -1;
  bool FBeginGroup = false, FTemporary = false;
  bool FEnabled = true, FVisible = true;
  QVector<Control*> FChildren;
  IErrorFunnel* FFunnel;
};

using RibbonTab = Control;
using CommandBarPopup = Control;

// Everything the module declares for the host to draw.
struct AddinUi {
  AddinModule* module = nullptr;
  RibbonTab* ribbon = nullptr;
  CommandBarPopup* menu = nullptr;
  QVector<KeyboardShortcut*> shortcuts;
  std::function<QIcon(const QString& imageList, int index)> images;
  bool useRibbon = true;
};

// "Toggle &Left Pane" -> "Toggle Left Pane" ("&&" stays one "&").
QString StripMnemonic(QStringView caption);

}  // namespace addin
