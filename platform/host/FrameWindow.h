// The frame of one visible document, as Word 2013 and later show one
// top-level window per document:
//   QMainWindow (windowClass "OpusApp", title "<Name> - Word stand-in")
//    ├─ ribbon (QTabWidget of RibbonPages: "Home" with its File and Font
//    │  groups, and one page per add-in tab), Word 12 and later; or a menu
//    │  bar (&File &Edit &View &Tools &Help and the add-in popups after the
//    │  Office menus they name), before 12
//    ├─ top region
//    ├─ left region │ document frame ("_WwF") holding the editor ("_WwG") │ right region
//    └─ status bar: full name, "Saved"/"Modified", the last host message
// The host's own key bindings yield to an add-in shortcut with the same keys.
#pragma once

#include "PaneTypes.h"
#include "WordFwd.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenuBar;
class QShortcut;
class QTabWidget;

namespace addin {
struct AddinUi;
class TaskPane;
}  // namespace addin

namespace host {

class DocumentView;
class HostCommands;
class RegionWidget;

class FrameWindow : public QMainWindow {
  Q_OBJECT
public:
  FrameWindow(word::DocumentPtr doc, int wordMajorVersion, HostCommands& commands);
  ~FrameWindow() override;

  static QString TitleFor(const QString& name);

  word::DocumentPtr Document() const { return FDoc; }
  word::WindowPtr Window() const { return FWindow; }
  DocumentView* Editor() const { return FEditor; }
  QWidget* DocumentFrame() const { return FDocFrame; }
  RegionWidget* Region(addin::PanePosition position) const;
  QTabWidget* Ribbon() const { return FRibbon; }  // null in menu mode
  QMenuBar* Menus() const { return FMenus; }       // null in ribbon mode
  QComboBox* StyleBox() const { return FStyleBox; }
  // The host's own command by name ("New", "Open", "Save", "SaveAs",
  // "Close", "Exit", "Bold", "Italic", "Underline", "Undo").
  QAction* HostAction(const QString& name) const { return FHostActions.value(name); }

  void Install(addin::AddinUi* ui);
  void Uninstall(addin::AddinUi* ui);
  void AttachPane(addin::TaskPane* pane, const addin::PaneKindDecl& kind);
  bool DetachPane(addin::TaskPane* pane);

  void ShowMessage(const QString& text);
  QString Message() const;
  void UpdateStatus();
  QString StatusName() const;
  QString StatusSaved() const;

  // Raised and made the active window (raising is skipped where the
  // platform has no stacking, as offscreen).
  void BringToFront();

  // The host closes the frame itself: no user close command is raised.
  void CloseFromHost();

  // Told when the user activates this frame.
  std::function<void(FrameWindow*)> OnActivated;

protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;

private:
  struct Installed;
  QAction* hostAction(const QString& name, const QString& text, const QKeySequence& keys,
                      const std::function<void()>& run);
  void buildRibbon();
  void buildMenus();
  void yieldHostKeys();

  word::DocumentPtr FDoc;
  word::WindowPtr FWindow;
  HostCommands& FCommands;
  bool FRibbonMode;
  bool FClosingFromHost = false;

  QTabWidget* FRibbon = nullptr;
  QMenuBar* FMenus = nullptr;
  QComboBox* FStyleBox = nullptr;
  RegionWidget* FRegions[3] = {};
  QWidget* FDocFrame = nullptr;
  DocumentView* FEditor = nullptr;
  QLabel* FName = nullptr;
  QLabel* FSaved = nullptr;
  QLabel* FMessage = nullptr;
  QHash<QString, QAction*> FHostActions;
  QHash<QAction*, QKeySequence> FHostKeys;
  std::vector<std::unique_ptr<Installed>> FInstalled;
};

}  // namespace host
