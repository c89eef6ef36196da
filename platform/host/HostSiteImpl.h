// The host's side of the add-in framework and of the Word layer: it shows a
// frame for every visible document (as Word's window host), tells the
// framework's listeners about windows (WindowCreated before the frame
// shows, WindowClosing before its widgets go, WindowActivated), draws every
// installed add-in UI in every frame, now and later, and docks the panes
// the framework attaches. The application window of dialogs follows the
// active frame.
#pragma once

#include "HostSite.h"
#include "PaneTypes.h"
#include "WindowHost.h"
#include "WordFwd.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

namespace host {

class FrameWindow;
class HostCommands;

class HostSite : public QObject, public addin::IHostSite {
  Q_OBJECT
public:
  HostSite(word::ApplicationPtr app, HostCommands& commands);
  ~HostSite() override;

  // What the Word application reports to (set as its window host).
  std::shared_ptr<word::WindowHost> WindowHost() const { return FWindowHost; }

  QString Version() const override;
  QVector<word::WindowPtr> Windows() const override;
  QWidget* FrameOf(const word::WindowPtr& window) const override;
  void AddListener(addin::ISiteListener* listener) override;
  void RemoveListener(addin::ISiteListener* listener) override;
  void Install(addin::AddinUi* ui) override;
  void Uninstall(addin::AddinUi* ui) override;
  void AttachPane(addin::TaskPane* pane, const addin::PaneKindDecl& kind) override;
  void DetachPane(addin::TaskPane* pane) override;

  // The add-in UIs drawn in every frame, in installation order.
  const QVector<addin::AddinUi*>& InstalledUis() const { return FInstalled; }
  QVector<FrameWindow*> Frames() const;
  FrameWindow* FrameFor(const word::DocumentPtr& doc) const;
  FrameWindow* ActiveFrame() const;

  // The last host message, shown in every frame's status bar (and in
  // frames made later).
  void ShowMessage(const QString& text);
  QString LastMessage() const { return FMessage; }

  // After a user close left no frame.
  std::function<void()> OnLastFrameClosed;

  // The Word layer's notifications (through WindowHost()).
  void documentOpened(const word::DocumentPtr& doc);
  void documentClosed(const word::DocumentPtr& doc);
  void contentChanged(const word::DocumentPtr& doc, int fromPos);
  void refreshAll();
  void selectionChanged(const word::WindowPtr& window);
  void viewChanged(const word::WindowPtr& window);
  void scrollIntoView(const word::WindowPtr& window, int start, int end, bool atStart);
  void setFocus(const word::WindowPtr& window);
  bool isForeground() const;

private:
  struct Entry {
    word::WindowPtr window;
    word::DocumentPtr doc;
    QPointer<FrameWindow> frame;
  };
  int indexOf(const word::WindowPtr& window) const;
  FrameWindow* frameOfWindow(const word::WindowPtr& window) const;
  void activated(const word::WindowPtr& window);
  void requestActivation(FrameWindow* frame);
  void frameActivated(FrameWindow* frame);
  template <class F>
  void tell(F&& f);

  word::ApplicationPtr FApp;
  HostCommands& FCommands;
  std::shared_ptr<word::WindowHost> FWindowHost;
  int FEventsToken = 0;
  QVector<Entry> FEntries;  // creation order
  QVector<addin::ISiteListener*> FListeners;
  QVector<addin::AddinUi*> FInstalled;
  QVector<QPair<QPointer<addin::TaskPane>, addin::PaneKindDecl>> FPanes;
  QString FMessage;
  QPointer<FrameWindow> FActive;
  QPointer<FrameWindow> FRequested;  // asked of the window system, not yet seen active
};

}  // namespace host
