/*
 * Turns a request with MB_ option flags into a Qt message box, runs it modally and gives back the
 * ID answer of the clicked button. The link between the two ends is a dynamic property: CreateBox
 * writes the answer id on each button it adds, and AnswerOf reads it from whichever button was
 * clicked. Present ties them together and owns the box in between.
 */
#include "ZuQtMsgBoxPresenterU.h"

#include "ZuUiUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {
// The Qt standard button can't identify the answer by itself: Retry stands for both IDRETRY and
// IDTRYAGAIN, and Ignore for both IDIGNORE and IDCONTINUE.
const char* const kAnswerProperty = "qnAnswerId";

struct TButtonKind {
  int Id;
  QMessageBox::StandardButton Button;
  const char* Text;  // replaces the standard text when set
};

// Keep one row per id: CreateBox does not stop at the first match, so a second row with the same
// id would add a second button.
const TButtonKind kButtons[] = {
    {IDOK, QMessageBox::Ok, nullptr},         {IDCANCEL, QMessageBox::Cancel, nullptr},
    {IDABORT, QMessageBox::Abort, nullptr},   {IDRETRY, QMessageBox::Retry, nullptr},
    {IDIGNORE, QMessageBox::Ignore, nullptr}, {IDYES, QMessageBox::Yes, nullptr},
    {IDNO, QMessageBox::No, nullptr},         {IDTRYAGAIN, QMessageBox::Retry, "Try Again"},
    {IDCONTINUE, QMessageBox::Ignore, "Continue"},
};

QMessageBox::Icon IconOf(int options) {
  // The icon bits form one number, not separate flags: MB_ICONEXCLAMATION (0x30) contains the bits
  // of MB_ICONHAND (0x10) and MB_ICONQUESTION (0x20), so the masked value is compared as a whole.
  switch (options & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

QWidget* OwnerWindow() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  if (QWidget* w = QApplication::activeWindow()) return w;
  return MainForm();
}
}  // namespace

QMessageBox* TQtMsgBoxPresenter::CreateBox(const TMsgBoxRequest& request) {
  auto* box = new QMessageBox(IconOf(request.Options), request.Caption, request.Message,
                              QMessageBox::NoButton, OwnerWindow());
  // With Qt's automatic format, a message that looks like markup would be rendered as rich text
  // instead of being shown literally.
  box->setTextFormat(Qt::PlainText);
  if (request.Options & MB_TOPMOST) box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  const QList<int> ids = MsgBoxButtons(request.Options);
  const int defaultId = MsgBoxDefaultButton(request.Options);
  for (int id : ids) {
    for (const TButtonKind& kind : kButtons) {
      if (kind.Id != id) continue;
      QPushButton* b = box->addButton(kind.Button);
      if (kind.Text) b->setText(QString::fromLatin1(kind.Text));
      b->setProperty(kAnswerProperty, id);
      if (id == defaultId) box->setDefaultButton(b);
      // Esc answers Cancel where there is one, and OK on a lone OK button.
      if (id == IDCANCEL || ids == QList<int>{IDOK}) box->setEscapeButton(b);
    }
  }
  return box;
}

int TQtMsgBoxPresenter::AnswerOf(const QMessageBox* box) {
  // Null until a button has been clicked, which gives the answer 0.
  const QAbstractButton* clicked = box->clickedButton();
  return clicked ? clicked->property(kAnswerProperty).toInt() : 0;
}

int TQtMsgBoxPresenter::Present(const TMsgBoxRequest& request) {
  std::unique_ptr<QMessageBox> box(CreateBox(request));
  // The result of exec is ignored because it is in Qt's button numbering, not an answer id.
  box->exec();
  return AnswerOf(box.get());
}
