// Keyboard shortcuts every edit control should have: Ctrl+Backspace clears
// the whole edit, Ctrl+A selects all. The enhancer is a child of the edit, so
// it dies with it. Its key handlers run before the edit's own handling,
// which still runs afterwards.
#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;

class TZuEditControlKeyboardEnhancer : public QObject {
  Q_OBJECT
public:
  using TKeyEvent = std::function<void(QWidget* aSender, QKeyEvent* aKey)>;

  // aEdit: a QLineEdit, QPlainTextEdit or QTextEdit.
  explicit TZuEditControlKeyboardEnhancer(QWidget* aEdit);

  // The multicast key event: the enhancer's own handler first, then the
  // ones added here in order, then the edit's own key handling.
  void AddKeyHandler(TKeyEvent aHandler);

  QWidget* Edit() const { return FEdit; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void enhancerKeyDown(QWidget* aSender, QKeyEvent* aKey);

  QWidget* FEdit;
  std::vector<TKeyEvent> FKeyDown;
};
