// A modal window that shows a text in a plain-text editor, so that a long
// cell text can be read, selected and copied. Edits are never handed back.
#pragma once

#include "BaseForm.h"

class QPlainTextEdit;
class QToolButton;
class QWidget;

class TfrmZuModalTextEditor : public TfrmBase {
  Q_OBJECT
public:
  TfrmZuModalTextEditor(QWidget* aOwner, const QString& aText);

  QPlainTextEdit* memText = nullptr;
  QToolButton* btnCancel = nullptr;
  QWidget* pnlClient = nullptr;
  QWidget* pnlBottomBar = nullptr;

  void reject() override;

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  // Esc without a modifier cancels; true when the key was used so.
  bool FormKeyDown(QKeyEvent* aEvent);
  void btnCancelClick();
};

// Shows the text modally over the main form and returns the modal result
// (mrCancel however the window is closed).
int ShowModalTextEditor(const QString& aText);
