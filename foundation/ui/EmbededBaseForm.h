// The base of forms embedded in task panes and tab windows: borderless and
// filling its parent's client area. It holds the project main window it was
// created for until it is destroyed.
#pragma once

#include "BaseForm.h"

#include <memory>

// Implemented by the add-in's project main window, one per Word window.
class IProjectMainWindow;

class TfrmEmbededBase : public TfrmBase {
  Q_OBJECT
public:
  TfrmEmbededBase(QWidget* aOwner, std::shared_ptr<IProjectMainWindow> AMainWin);
  ~TfrmEmbededBase() override;

  IProjectMainWindow* MainWin() const { return FMainWin.get(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::shared_ptr<IProjectMainWindow> FMainWin;
};
