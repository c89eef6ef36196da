// TfrmOpenPrj: the modal "Select A Quillnest Project" dialog around the
// recent-projects frame. A project chosen in the frame closes it with OK;
// its file name is kept for the caller.
//
// Main thread only.
#pragma once

#include "BaseForm.h"

#include <QString>

class TEventFontSizeScaleChanged;
class TfraOpenPrj;

class TfrmOpenPrj : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmOpenPrj(QWidget* aParent = nullptr);
  ~TfrmOpenPrj() override;

  // Shows the dialog modally over aParent (the active window's project
  // manager pane, or nil); true when a project was chosen, whose file is
  // then in aFileName.
  static bool Execute(QWidget* aParent, QString& aFileName);

  TfraOpenPrj* Frame() const { return FFrame; }
  QString ChosenFileName() const { return FFileName; }
  // The frame's rows and font at the current scale.
  void UpdateFontSize(int aBaseFontSize, int aScaledFontSize, float aScale) override;
  void EventFontSizeScaleChanged(TEventFontSizeScaleChanged&);

protected:
  void showEvent(QShowEvent* aEvent) override;

private:
  TfraOpenPrj* FFrame;
  QString FFileName;
};
