/*
 * Shows a Word document in a read-only text widget and sends typing, deletion, formatting and
 * selection to the document's own objects. Block n of the widget shows paragraph n + 1, and
 * characters are replaced one for one, so a position means the same in both. Commands run through
 * edit, which first sends a selection still waiting and shows the document's selection afterwards.
 * FApplying mutes the selection signals while the view changes itself, FSending keeps the view's
 * caret alone while a selection is being sent, and FSelectionPending marks a queued send.
 */
#include "DocumentView.h"

#include "WordApi.h"
#include "crash/CrashReporter.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>

namespace host {

namespace {

constexpr int kStyleProperty = QTextFormat::UserProperty + 1;

struct StyleLook {
  bool bold = false;
  qreal points = 0;  // 0: the base size
};

// The small style table of the view; unknown styles look like Normal.
StyleLook LookOf(const QString& style) {
  if (style == QLatin1String("Title")) return {false, 26};
  if (style == QLatin1String("Heading 1")) return {true, 16};
  if (style == QLatin1String("Heading 2")) return {true, 13};
  if (style == QLatin1String("Heading 3")) return {true, 12};
  // Must come after the exact names: "Heading 4" ends here as bold in the base size, while
  // headings 1 to 3 have sizes of their own.
  if (style.startsWith(QLatin1String("Heading "))) return {true, 0};
  return {};
}

// Red is in the lowest byte: 0x0000FF gives pure red, 0xFF0000 pure blue. The invalid colour
// returned for automatic and negative values tells the caller to leave the text colour unset.
QColor ColorOf(int bgr) {
  if (bgr == word::wd::wdColorAutomatic || bgr < 0) return {};
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

}  // namespace

// Gives exactly one visible character for each special one, so that positions in the view stay
// equal to positions in the document.
QChar EditorChar(QChar c) {
  switch (c.unicode()) {
    case 0x01: return QChar(0x25A3);  // shape or picture
    case 0x02: return QChar(0x00B9);  // note reference mark
    case 0x07: return QChar(0x00A4);  // end of cell
    case 0x0B: return QChar(0x21B5);  // line break
    case 0x0C: return QChar(0x21A1);  // page or section break
    case 0x0D: return QChar(0x00B6);  // a mark inside a paragraph's text
    case 0x13: return QChar(0x2983);  // field start
    case 0x14: return QChar(0x2502);  // field separator
    case 0x15: return QChar(0x2984);  // field end
    default: break;
  }
  // Catches the control characters without a case above, such as 0x0A, which the widget would
  // otherwise turn into a new block.
  if (c.unicode() < 0x20 && c != u'\t') return QChar(0x25A1);
  if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) return QChar(0x25A1);
  return c;
}

QString EditorText(const QString& wordText) {
  QString out(wordText.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < wordText.size(); ++i) out[i] = EditorChar(wordText[i]);
  return out;
}

QString DocumentView::UndoUnavailableText() { return QStringLiteral("Undo is not available in the Word stand-in"); }

DocumentView::DocumentView(word::DocumentPtr doc, QWidget* parent) : QTextEdit(parent), FDoc(std::move(doc)) {
  setObjectName(QStringLiteral("editor"));
  setProperty("windowClass", QStringLiteral("_WwG"));
  setReadOnly(true);  // every edit goes through Word
  // Has to follow setReadOnly, which sets interaction flags of its own.
  setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  // Making the widget read-only turns this off; it must be on for composed text to reach
  // inputMethodEvent.
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setUndoRedoEnabled(false);
  setFocusPolicy(Qt::StrongFocus);
  // pointSizeF is -1 for a font sized in pixels; 11 is used then.
  FBaseFontSize = int(font().pointSizeF() > 0 ? font().pointSizeF() : 11);
  connect(this, &QTextEdit::cursorPositionChanged, this, &DocumentView::userMovedSelection);
  connect(this, &QTextEdit::selectionChanged, this, &DocumentView::userMovedSelection);
  RedrawAll();
}

// ------------------------------------------------------------------ drawing

void DocumentView::appendParagraph(QTextCursor& cursor, int index, bool first) {
  auto para = FDoc->Paragraphs()->Item(index);
  const QString style = para->StyleName();
  const StyleLook look = LookOf(style);
  QTextBlockFormat block;
  block.setProperty(kStyleProperty, style);
  QTextCharFormat base;
  if (look.bold) base.setFontWeight(QFont::Bold);
  if (look.points > 0) base.setFontPointSize(look.points);
  // A text document has at least one block, so the first paragraph fills the block that is already
  // there. Inserting one would leave an empty block in front and shift every position by one.
  if (first) {
    cursor.setBlockFormat(block);
    cursor.setBlockCharFormat(base);
  } else {
    cursor.insertBlock(block, base);
  }
  QString text = para->Range()->Text();
  text.chop(1);  // the paragraph's mark is the block's end
  const QVector<word::RunInfo> runs = FDoc->ParagraphRuns(index);
  // The runs are used only when their lengths add up to the text's: 8 characters of runs for a
  // text of 10 would put everything behind them 2 positions off.
  qsizetype runLength = 0;
  for (const auto& r : runs) runLength += r.text.size();
  if (runLength != text.size()) {  // runs that do not cover the text: plain text keeps positions
    cursor.insertText(EditorText(text), base);
    return;
  }
  for (const auto& r : runs) {
    // Each run starts from the style's look and adds its own formatting to it.
    QTextCharFormat f = base;
    if (r.bold) f.setFontWeight(QFont::Bold);
    if (r.italic) f.setFontItalic(true);
    if (r.underline) f.setFontUnderline(true);
    if (const QColor c = ColorOf(r.color); c.isValid()) f.setForeground(c);
    cursor.insertText(EditorText(r.text), f);
  }
}

// Rebuilds from the start of the block holding fromPos to the end of the document. A position in
// block 2 redraws paragraphs 3 and up; one past the end finds no block and redraws everything.
void DocumentView::RedrawFrom(int fromPos) {
  if (FDoc->IsClosed()) return;
  // The old value is put back rather than false, so a redraw inside another guarded step does not
  // lift that step's guard.
  const bool wasApplying = std::exchange(FApplying, true);
  QTextDocument* d = document();
  const QTextBlock from = d->findBlock(qMax(0, fromPos));
  const int firstBlock = from.isValid() ? from.blockNumber() : 0;
  QTextCursor cursor(d);
  cursor.beginEditBlock();
  cursor.setPosition(d->findBlockByNumber(firstBlock).position());
  // This empties the block at firstBlock but does not remove it; appendParagraph reuses it for the
  // first paragraph drawn.
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  const int count = FDoc->Paragraphs()->Count();
  for (int i = firstBlock + 1; i <= count; ++i) appendParagraph(cursor, i, i == firstBlock + 1);
  cursor.endEditBlock();
  FApplying = wasApplying;
  // Removing and inserting text moved the caret, so the document's selection has to be shown
  // again.
  ShowWordSelection();
}

void DocumentView::RedrawAll() {
  // clear moves the caret, and without the guard that would be sent to the document as a selection
  // at 0. For a closed document RedrawFrom returns at once and the view stays empty.
  const bool wasApplying = std::exchange(FApplying, true);
  clear();
  FApplying = wasApplying;
  RedrawFrom(0);
}

void DocumentView::ShowWordSelection() {
  if (FDoc->IsClosed() || FSending) return;
  auto sel = FDoc->ActiveWindow()->Selection();
  // Positions in another story, such as a note, count from that story's own start and would mark
  // unrelated text here.
  if (sel->StoryType() != word::wd::wdMainTextStory) return;
  // characterCount includes the final block end: "ab" counts 3, and the last caret position is 2.
  const int last = qMax(0, document()->characterCount() - 1);
  const int s = qBound(0, sel->Start(), last), e = qBound(0, sel->End(), last);
  QTextCursor c = textCursor();
  // Compares the two ends regardless of direction. Setting an equal selection again would put the
  // anchor at the start, and a selection the user is extending backwards would turn round.
  if (qMin(c.anchor(), c.position()) == s && qMax(c.anchor(), c.position()) == e) return;
  const bool wasApplying = std::exchange(FApplying, true);
  c.setPosition(s);
  c.setPosition(e, QTextCursor::KeepAnchor);
  setTextCursor(c);
  FApplying = wasApplying;
}

void DocumentView::ApplyZoom() {
  if (FDoc->IsClosed()) return;
  const int percent = FDoc->ActiveWindow()->View()->Zoom()->Percentage();
  QFont f = font();
  // Computed from the base size each time, so repeated calls do not add up: base 11 at 150 percent
  // gives 16.5.
  f.setPointSizeF(FBaseFontSize * percent / 100.0);
  document()->setDefaultFont(f);
  const int scrolled = FDoc->ActiveWindow()->VerticalPercentScrolled();
  QScrollBar* bar = verticalScrollBar();
  // Read after the font change, since that changes the text's height and with it the bar's range.
  // With a range of 0 to 400, 25 percent gives 100.
  bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) * scrolled / 100);
}

void DocumentView::ScrollTo(int start, int end, bool atStart) {
  const int last = qMax(0, document()->characterCount() - 1);
  QTextCursor c(document());
  c.setPosition(qBound(0, atStart ? start : end, last));
  const QRect r = cursorRect(c);
  QScrollBar* bar = verticalScrollBar();
  // A caret outside the visible part is brought to a third of the height from the top: top 900,
  // height 600 and bar at 0 give 700. A caret in sight does not scroll.
  if (r.top() < 0 || r.bottom() > viewport()->height()) bar->setValue(bar->value() + r.top() - viewport()->height() / 3);
}

// ---------------------------------------------------------------- selection

// Moves of the caret or selection are merged: one SetRange per pass of the
// event loop, however many steps a drag or a key repeat made.
void DocumentView::userMovedSelection() {
  // Moves the view makes itself came from the document and are not sent back.
  if (FApplying || FSelectionPending) return;
  FSelectionPending = true;
  QMetaObject::invokeMethod(this, &DocumentView::FlushSelection, Qt::QueuedConnection);
}

void DocumentView::FlushSelection() {
  // edit may have flushed before the queued call arrives; that call then finds the flag cleared
  // and does nothing.
  if (!FSelectionPending) return;
  FSelectionPending = false;
  if (FDoc->IsClosed()) return;
  const QTextCursor c = textCursor();
  const int s = qMin(c.anchor(), c.position()), e = qMax(c.anchor(), c.position());
  try {
    auto sel = FDoc->ActiveWindow()->Selection();
    // Nothing is sent when the document already has this selection.
    if (sel->StoryType() == word::wd::wdMainTextStory && sel->Start() == s && sel->End() == e) return;
    FSending = true;
    sel->SetRange(s, e);
    FSending = false;
  } catch (const word::WordError& err) {
    FSending = false;
    if (OnMessage) OnMessage(err.Message());
  } catch (const std::exception& err) {
    FSending = false;
    qn::ReportException(err, QStringLiteral("DocumentView.SetRange"));
  }
}

// ------------------------------------------------------------------ editing

void DocumentView::edit(const char* what, const std::function<void()>& f) {
  // The command may end in the destruction of this view, so members are touched afterwards only
  // while self is set.
  QPointer<DocumentView> self(this);
  try {
    // The command works on the document's selection, which must first catch up with the one the
    // user sees.
    FlushSelection();
    f();
    if (self) ShowWordSelection();
    return;
  } catch (const word::WordError& err) {
    if (self && OnMessage) OnMessage(err.Message());
  } catch (const std::exception& err) {
    qn::ReportException(err, QStringLiteral("DocumentView.") + QLatin1String(what));
  } catch (...) {
    qn::ReportUnknownException(QStringLiteral("DocumentView.") + QLatin1String(what));
  }
  // Reached only after a failure: the command may have been carried out in part, so the whole text
  // is drawn anew from the document.
  if (self && !FDoc->IsClosed()) RedrawAll();
}

void DocumentView::TypeText(const QString& text) {
  edit("TypeText", [&] { FDoc->ActiveWindow()->Selection()->TypeText(text); });
}

void DocumentView::PasteText(const QString& text) {
  QString t = text;
  // Pairs are replaced first; otherwise "a\r\nb" would become two paragraph marks instead of one.
  t.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(u'\n', u'\r');
  TypeText(t);
}

void DocumentView::DeleteBackward() {
  edit("Delete", [&] {
    auto sel = FDoc->ActiveWindow()->Selection();
    const int s = sel->Start(), e = sel->End();
    // A selection is deleted as it stands; a bare caret at 5 deletes the range 4 to 5, and at 0
    // nothing happens.
    if (s != e) FDoc->Range(s, e)->Delete();
    else if (s > 0) FDoc->Range(s - 1, s)->Delete();
  });
}

void DocumentView::DeleteForward() {
  edit("Delete", [&] {
    auto sel = FDoc->ActiveWindow()->Selection();
    const int s = sel->Start(), e = sel->End();
    // A bare caret at 5 deletes the range 5 to 6.
    FDoc->Range(s, s != e ? e : s + 1)->Delete();
  });
}

// get and set are plain function pointers, so the lambdas passed in must not capture anything.
// Both work on the same font object of the selection's range.
void DocumentView::toggle(int (*get)(word::Font&), void (*set)(word::Font&, int)) {
  edit("Font", [&] {
    auto font = FDoc->ActiveWindow()->Selection()->Range()->Font();
    set(*font, get(*font) == -1 ? 0 : -1);  // mixed or off: on
  });
}

void DocumentView::ToggleBold() {
  toggle([](word::Font& f) { return f.Bold(); }, [](word::Font& f, int v) { f.SetBold(v); });
}
void DocumentView::ToggleItalic() {
  toggle([](word::Font& f) { return f.Italic(); }, [](word::Font& f, int v) { f.SetItalic(v); });
}
void DocumentView::ToggleUnderline() {
  toggle([](word::Font& f) { return f.Underline(); }, [](word::Font& f, int v) { f.SetUnderline(v ? 1 : 0); });
}

void DocumentView::SetStyle(const QString& name) {
  edit("SetStyle", [&] { FDoc->ActiveWindow()->Selection()->Range()->SetStyle(name); });
}

void DocumentView::Undo() {
  if (OnMessage) OnMessage(UndoUnavailableText());
}

void DocumentView::keyPressEvent(QKeyEvent* e) {
  // Redo takes the same way as undo and only shows the message. The shortcuts are tested before
  // the plain keys so that they are never taken for text.
  if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) return Undo();
  if (e->matches(QKeySequence::Paste)) return PasteText(QApplication::clipboard()->text());
  if (e->matches(QKeySequence::Cut)) {
    QTextEdit::copy();
    return DeleteBackward();
  }
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return TypeText(QStringLiteral("\r"));
    case Qt::Key_Backspace: return DeleteBackward();
    case Qt::Key_Delete: return DeleteForward();
    default: break;
  }
  // Shift is already reflected in the event's text, and the keypad flag only tells where a digit
  // was typed; with another modifier held the key goes to the base class.
  const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  const QString text = e->text();
  // Escape and similar keys carry a control character as text, which isPrint turns away; tab is
  // let through by name.
  if (mods == Qt::NoModifier && !text.isEmpty() && (text[0].isPrint() || text[0] == u'\t')) return TypeText(text);
  QTextEdit::keyPressEvent(e);  // moves and selections only: the view is read-only
}

void DocumentView::inputMethodEvent(QInputMethodEvent* e) {
  // Only committed text is sent. The base class is not called, so text still being composed does
  // not appear in the view.
  if (!e->commitString().isEmpty()) TypeText(e->commitString());
  e->accept();
}

}  // namespace host
