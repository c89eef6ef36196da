/*
 * Finds Word's editing window once, in the constructor, and keeps a white widget laid over it.
 * Showing moves the sheet into that window; from then on each timer tick restores its place in the
 * stacking order and its rectangle. While the sheet is hidden a tick changes nothing, so the timer
 * can keep running.
 */
#include "WordWindowCoverU.h"

#include "WindowMessages.h"
#include "WordHelperU.h"

#include <QPalette>

namespace {
constexpr int cUpdateSizeInterval = 150;  // ms
}

TfrmWordWindowCover::TfrmWordWindowCover(word::ApplicationPtr aWordApp, QWidget* aWordTopWindow)
    : QWidget(nullptr, Qt::FramelessWindowHint), FWordApp(std::move(aWordApp)) {
  setObjectName(QStringLiteral("frmWordWindowCover"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  QWidget* editor = nullptr;
  // When the lookup fails FEditorWindow stays null, and ShowCover shows a parentless sheet whose
  // geometry is left alone.
  if (aWordTopWindow && TMSWordHelper::GetWordEditorParentWindowHandle(aWordTopWindow, FWordApp, editor))
    FEditorWindow = editor;
  FTimer = new addin::WindowTimer(nullptr, this);
  FTimer->Interval = cUpdateSizeInterval;
  FTimer->OnTimer = [this] { UpdateSize(); };
  FTimer->SetEnabled(true);
}

TfrmWordWindowCover::~TfrmWordWindowCover() = default;

void TfrmWordWindowCover::ShowCover() {
  if (FEditorWindow && parentWidget() != FEditorWindow) {
    // A child window keeps its flags: the frameless flag is for the time the
    // sheet has no parent.
    setParent(FEditorWindow, Qt::Widget);
  }
  // Has to follow setParent, which hides the widget, and precede fitToEditor, which returns early
  // for a hidden sheet.
  show();
  raise();
  fitToEditor();
}

void TfrmWordWindowCover::HideCover() { hide(); }

bool TfrmWordWindowCover::GetIsActive() const {
  return isVisible() && FEditorWindow && parentWidget() == FEditorWindow;
}

void TfrmWordWindowCover::UpdateSize() {
  if (isVisible() && parentWidget()) {
    const QObjectList& siblings = parentWidget()->children();
    // The last widget child is drawn on top.
    for (auto it = siblings.crbegin(); it != siblings.crend(); ++it) {
      auto* w = qobject_cast<QWidget*>(*it);
      // Non-widget children and separate windows such as dialogs are not part of this stacking
      // order.
      if (!w || w->isWindow()) continue;
      if (w != this) raise();
      break;
    }
  }
  fitToEditor();
}

void TfrmWordWindowCover::fitToEditor() {
  if (!isVisible() || !FEditorWindow) return;
  // The editing window's screen rectangle in the parent's client coordinates.
  QRect target(FEditorWindow->mapToGlobal(QPoint(0, 0)), FEditorWindow->size());
  // With the editing window as parent the round trip gives (0, 0).
  if (QWidget* parent = parentWidget()) target.moveTopLeft(parent->mapFromGlobal(target.topLeft()));
  if (geometry() != target) setGeometry(target);
}
