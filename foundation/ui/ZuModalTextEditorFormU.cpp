/*
 * Builds a form with a text editor above a bar holding a Cancel button, and runs it modally. The
 * button, a plain Esc and reject() all end in done(mrCancel). Keys pass through FormKeyDown by two
 * routes, the event filter on the editor and the form's own keyPressEvent, so Esc works wherever
 * the focus is.
 */
#include "ZuModalTextEditorFormU.h"

#include "ModalResults.h"
#include "ZuUiUtils.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

TfrmZuModalTextEditor::TfrmZuModalTextEditor(QWidget* aOwner, const QString& aText) : TfrmBase(aOwner) {
  setObjectName(QStringLiteral("frmZuModalTextEditor"));
  setWindowTitle(QStringLiteral("Text Viewer/Editor"));
  resize(ScaleControlSize(784), ScaleControlSize(486));
  QFont formFont(QStringLiteral("Tahoma"));
  formFont.setPixelSize(ScaleControlSize(18));
  setFont(formFont);
  SetFormPosition(this, poMainFormCenter);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  pnlClient = new QWidget(this);
  pnlClient->setObjectName(QStringLiteral("pnlClient"));
  auto* client = new QVBoxLayout(pnlClient);
  client->setContentsMargins(0, 0, 0, 0);
  memText = new QPlainTextEdit(pnlClient);
  memText->setObjectName(QStringLiteral("memText"));
  QFont memoFont(QStringLiteral("Segoe UI"));
  memoFont.setPixelSize(ScaleControlSize(18));
  memText->setFont(memoFont);
  memText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memText->setTabChangesFocus(false);  // tabs are typed into the text
  memText->setPlainText(aText);
  // Without the filter the editor would get Esc before the form could act on it.
  memText->installEventFilter(this);
  client->addWidget(memText);
  // The stretch of 1 gives all extra height to the editor; the bar below keeps its fixed height.
  outer->addWidget(pnlClient, 1);

  pnlBottomBar = new QWidget(this);
  pnlBottomBar->setObjectName(QStringLiteral("pnlBottomBar"));
  pnlBottomBar->setFixedHeight(ScaleControlSize(36));
  auto* bar = new QHBoxLayout(pnlBottomBar);
  bar->setContentsMargins(0, 0, ScaleControlSize(20), 0);
  bar->addStretch(1);
  btnCancel = new QToolButton(pnlBottomBar);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setText(QStringLiteral("&Cancel"));
  btnCancel->setAutoRaise(true);
  btnCancel->setFixedSize(ScaleControlSize(100), ScaleControlSize(36));
  connect(btnCancel, &QToolButton::clicked, this, [this] { btnCancelClick(); });
  bar->addWidget(btnCancel);
  outer->addWidget(pnlBottomBar);
}

void TfrmZuModalTextEditor::btnCancelClick() { done(mrCancel); }

// Calls done() directly so that closing by way of reject() returns the same result as the button.
void TfrmZuModalTextEditor::reject() { done(mrCancel); }

// True means the key is used up and must go no further, which holds for Esc with any modifiers.
// Cancelling goes through the button's click, so there is one path to follow.
bool TfrmZuModalTextEditor::FormKeyDown(QKeyEvent* aEvent) {
  if (aEvent->key() != Qt::Key_Escape) return false;
  // Esc with a modifier is swallowed: only a plain Esc cancels.
  if ((aEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) btnCancel->click();
  return true;
}

bool TfrmZuModalTextEditor::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // The form sees keys before its editor does.
  if (aWatched == memText && aEvent->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(aEvent)))
    return true;
  return TfrmBase::eventFilter(aWatched, aEvent);
}

// Gets keys pressed while the focus is outside the editor, and those the editor leaves unhandled.
// An Esc taken by the filter does not arrive here a second time.
void TfrmZuModalTextEditor::keyPressEvent(QKeyEvent* event) {
  if (FormKeyDown(event)) return;
  TfrmBase::keyPressEvent(event);
}

int ShowModalTextEditor(const QString& aText) {
  // The form goes when this function returns, and the edited text with it.
  std::unique_ptr<TfrmZuModalTextEditor> form(new TfrmZuModalTextEditor(nullptr, aText));
  return ShowModalEx(form.get(), nullptr);
}
