// The editing area of a frame: a view of one document's main story. Each
// Word paragraph is one block (its text without the mark), styled by a
// small table and its runs; each special character shows as one
// placeholder, so a position here is the same position in Word. Nothing is
// edited here directly: keys, paste and commands become Word calls, and the
// view redraws from what Word reports. A refused edit (WordError) shows in
// the status bar and the view is read again; nothing escapes a handler.
#pragma once

#include "WordFwd.h"

#include <QTextEdit>

#include <functional>

namespace host {

// The character the view shows for one character of Word's text.
QChar EditorChar(QChar wordChar);
// Word's text as the view shows it (placeholders for special characters).
QString EditorText(const QString& wordText);

class DocumentView : public QTextEdit {
  Q_OBJECT
public:
  explicit DocumentView(word::DocumentPtr doc, QWidget* parent = nullptr);

  word::DocumentPtr Document() const { return FDoc; }
  // Where messages for the status bar go.
  std::function<void(const QString&)> OnMessage;

  // Redraws from the paragraph holding fromPos to the end.
  void RedrawFrom(int fromPos);
  void RedrawAll();
  // Moves the visible cursor to Word's selection (no echo back to Word).
  void ShowWordSelection();
  void ApplyZoom();
  void ScrollTo(int start, int end, bool atStart);
  // Sends the user's pending caret or selection move to Word now.
  void FlushSelection();

  // The user's commands, each through the Word API.
  void TypeText(const QString& text);
  void DeleteBackward();
  void DeleteForward();
  void ToggleBold();
  void ToggleItalic();
  void ToggleUnderline();
  void SetStyle(const QString& name);
  void PasteText(const QString& text);
  // Ctrl+Z: the stand-in keeps no undo.
  void Undo();

  static QString UndoUnavailableText();

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  bool canInsertFromMimeData(const QMimeData*) const override { return false; }

private:
  // Runs one edit; a WordError goes to the status bar and the view is read
  // again; anything else is reported as a fault, never rethrown.
  void edit(const char* what, const std::function<void()>& f);
  void userMovedSelection();
  void toggle(int (*get)(word::Font&), void (*set)(word::Font&, int));
  void appendParagraph(QTextCursor& cursor, int index, bool first);

  word::DocumentPtr FDoc;
  bool FApplying = false;       // the view is being changed from Word
  bool FSelectionPending = false;
  bool FSending = false;        // our own SetRange: its echo is ignored
  int FBaseFontSize = 11;
};

}  // namespace host
