// What the framework needs of the program that hosts it: the Word windows,
// their frames, notifications about windows, and a place to draw the add-in's
// controls and panes. The host program implements it; RecordingSite
// (testing/) does without drawing anything.
#pragma once

#include "WordFwd.h"

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

namespace addin {

struct AddinUi;
struct PaneKindDecl;
class TaskPane;

struct ISiteListener {
  virtual void WindowCreated(const word::WindowPtr& window) = 0;
  // Before the window's widgets go.
  virtual void WindowClosing(const word::WindowPtr& window) = 0;
  virtual void WindowActivated(const word::WindowPtr& window) = 0;

protected:
  ~ISiteListener() = default;
};

class IHostSite {
public:
  virtual QString Version() const = 0;
  // Visible document windows, in creation order.
  virtual QVector<word::WindowPtr> Windows() const = 0;
  // The window's frame; nullptr without a display.
  virtual QWidget* FrameOf(const word::WindowPtr& window) const = 0;
  virtual void AddListener(ISiteListener* listener) = 0;
  virtual void RemoveListener(ISiteListener* listener) = 0;
  // In every window, now and in later ones.
  virtual void Install(AddinUi* ui) = 0;
  virtual void Uninstall(AddinUi* ui) = 0;
  virtual void AttachPane(TaskPane* pane, const PaneKindDecl& kind) = 0;
  virtual void DetachPane(TaskPane* pane) = 0;

protected:
  ~IHostSite() = default;
};

// The default parent of dialogs: the host sets it to the active frame.
QPointer<QWidget> ApplicationWindow();
void SetApplicationWindow(QPointer<QWidget> window);

}  // namespace addin
