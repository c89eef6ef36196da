// TfrmWordWindowCover: a plain white sheet laid over Word's editing area of
// one Word window, so that a tab showing something other than the working
// document hides the document underneath. It is a child of the editing
// window's frame and follows its size on a 150 ms timer.
//
// Main thread only.
#pragma once

#include "WordFwd.h"

#include <QPointer>
#include <QWidget>

namespace addin {
class WindowTimer;
}

class TfrmWordWindowCover : public QWidget {
  Q_OBJECT
public:
  // aWordTopWindow: the Word window whose editing window is covered; that
  // window is looked up once, here.
  TfrmWordWindowCover(word::ApplicationPtr aWordApp, QWidget* aWordTopWindow);
  ~TfrmWordWindowCover() override;

  // Becomes a child of the editing window (when known), shows, comes to
  // the front and takes the editing window's rectangle.
  void ShowCover();
  void HideCover();
  // Shown and a child of the editing window.
  bool GetIsActive() const;

  // The editing window found at creation; nil when there was none.
  QWidget* EditorWindow() const { return FEditorWindow; }
  // One pass of the timer: back to the front and resized when needed.
  void UpdateSize();

private:
  void fitToEditor();

  word::ApplicationPtr FWordApp;
  QPointer<QWidget> FEditorWindow;
  addin::WindowTimer* FTimer;  // owned as a child
};
