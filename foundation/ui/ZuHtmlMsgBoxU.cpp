/*
 * Shows an HTML message in a modal window and returns the result of the button that closed it.
 * ShowHtmlMsgBox creates the form, and ShowHtmlMessage fills it through Prepare before handing it
 * to ShowModalEx. The cleaned HTML source and the style sheet are kept in fields and the text
 * panel is refilled from both, so a copy hands out the stored markup. Ctrl+C arrives either
 * through the event filter on the panel or through the form's own key handler. Clicked links go to
 * the caller's handler, or to the shell when there is none.
 */
#include "ZuHtmlMsgBoxU.h"

#include "ModalResults.h"
#include "ZuHclUtilsU.h"
#include "ZuHintModuleU.h"
#include "ZuIdledAction.h"
#include "ZuShellUtilsU.h"
#include "ZuStrUtils.h"
#include "ZuSysUtilsSystem.h"
#include "ZuUiUtils.h"
#include "crash/CrashReporter.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <memory>

namespace {
const QString kDefaultCss = QStringLiteral("a {\r\n  color: #0088cc;\r\n}");

// C with Ctrl and no other modifier.
bool isCopyKey(const QKeyEvent* e) {
  // The keypad flag is masked out first so it cannot spoil the match; Ctrl+Shift+C leaves Shift in
  // the mask and is refused.
  return e->key() == Qt::Key_C && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}
}

// The closing SetHtmlMessage call needs pnlMsg to exist and reads FCss, which is why FCss is set
// in the initialiser list.
TfrmZuHtmlMsgBox::TfrmZuHtmlMsgBox(QWidget* aOwner) : TfrmBase(aOwner), FCss(kDefaultCss) {
  QVBoxLayout* outer = SetUpDesignedForm(QStringLiteral("frmZuHtmlMsgBox"), QStringLiteral("Attention"), 659, 308,
                                         QStringLiteral("Segoe UI"), 18);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
  auto* middle = new QHBoxLayout();
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);

  pnlIcons = new QWidget(this);
  pnlIcons->setObjectName(QStringLiteral("pnlIcons"));
  // Icon width plus the layout's left margin, scaled separately so the sum still fits both parts
  // after rounding: 50 + 20 = 70 unscaled.
  pnlIcons->setFixedWidth(ScaleControlSize(50) + ScaleControlSize(20));
  auto* icons = new QVBoxLayout(pnlIcons);
  icons->setContentsMargins(ScaleControlSize(20), ScaleControlSize(13), 0, 0);
  imgShowIcon = new QLabel(pnlIcons);
  imgShowIcon->setObjectName(QStringLiteral("imgShowIcon"));
  imgShowIcon->setFixedSize(ScaleControlSize(50), ScaleControlSize(48));
  imgShowIcon->setAlignment(Qt::AlignCenter);
  icons->addWidget(imgShowIcon);
  icons->addStretch(1);
  middle->addWidget(pnlIcons);

  pnlMsg = new QTextBrowser(this);
  pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
  QFont msgFont(QStringLiteral("Segoe UI"));
  msgFont.setPixelSize(ScaleControlSize(16));
  pnlMsg->setFont(msgFont);
  pnlMsg->setToolTip(QStringLiteral("[Ctrl + C] to copy the message to clipboard"));
  // QTextBrowser would otherwise load a clicked link into itself and replace the message;
  // anchorClicked is emitted all the same.
  pnlMsg->setOpenLinks(false);
  pnlMsg->setFrameShape(QFrame::NoFrame);
  pnlMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  pnlMsg->setContextMenuPolicy(Qt::CustomContextMenu);
  pnlMsg->installEventFilter(this);
  connect(pnlMsg, &QTextBrowser::anchorClicked, this, &TfrmZuHtmlMsgBox::linkClicked);
  auto* msgBox = new QVBoxLayout();
  msgBox->setContentsMargins(0, ScaleControlSize(20), ScaleControlSize(30), ScaleControlSize(5));
  msgBox->addWidget(pnlMsg);
  middle->addLayout(msgBox, 1);
  outer->addLayout(middle, 1);

  pnlBottom = new QWidget(this);
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  // 40 for the buttons and 20 for the bottom margin, before scaling.
  pnlBottom->setFixedHeight(ScaleControlSize(60));
  auto* bottom = new QHBoxLayout(pnlBottom);
  bottom->setContentsMargins(0, 0, ScaleControlSize(30), ScaleControlSize(20));
  bottom->setSpacing(ScaleControlSize(10));
  bottom->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("&OK"), pnlBottom);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), pnlBottom);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  for (QPushButton* b : {btnOK, btnCancel}) {
    b->setFixedSize(ScaleControlSize(109), ScaleControlSize(40));
    bottom->addWidget(b);
  }
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  outer->addWidget(pnlBottom);

  QStyle* st = style();
  // Prepare indexes this list with the integer value of the message type, so the order must follow
  // TNotificationType.
  IconList = {st->standardIcon(QStyle::SP_MessageBoxInformation), st->standardIcon(QStyle::SP_DialogApplyButton),
              st->standardIcon(QStyle::SP_MessageBoxCritical), st->standardIcon(QStyle::SP_MessageBoxWarning)};

  pmMsg = new QMenu(this);
  pmMsg->setObjectName(QStringLiteral("pmMsg"));
  pmiCopyMessage = pmMsg->addAction(QStringLiteral("&Copy Message"));
  pmiCopyMessage->setObjectName(QStringLiteral("pmiCopyMessage"));
  connect(pmiCopyMessage, &QAction::triggered, this, &TfrmZuHtmlMsgBox::copyMessage);
  // A scroll area reports this position in viewport coordinates, so it is mapped from the viewport
  // and not from the panel.
  connect(pnlMsg, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { pmMsg->popup(pnlMsg->viewport()->mapToGlobal(pos)); });

  SetHtmlMessage(QStringLiteral("Your message text here."));
}

void TfrmZuHtmlMsgBox::SetHtmlMessage(const QString& aHtml) {
  FHtmlMessage = TZuHclUtils::RemoveControlCharactersFromHtml(aHtml, false, true);
  applyHtml();
}

// setHtml parses the text anew with the current default style sheet, so a change to FCss shows
// only after a call here.
void TfrmZuHtmlMsgBox::applyHtml() {
  pnlMsg->document()->setDefaultStyleSheet(FCss);
  pnlMsg->setHtml(FHtmlMessage);
}

// An empty title or style sheet keeps the present one, while the message, icon and link handler
// are replaced on each call, even by an empty handler.
void TfrmZuHtmlMsgBox::Prepare(const QString& AHtmlMessage, TNotificationType aMsgType, const QString& aTitle,
                               const QString& aCssCode, bool aCssCodeAppend, TUrlClickHandler AUrlClickHandler) {
  if (!aTitle.isEmpty()) setWindowTitle(aTitle);
  FIconIndex = int(aMsgType);
  LoadImageFromImageList(IconList, imgShowIcon, FIconIndex);
  // Appending builds on the sheet already there, so a second call adds to the result of the first.
  // By CSS order an appended rule for "a" overrides the default link colour.
  if (!aCssCode.isEmpty()) FCss = aCssCodeAppend ? AddWithSeparator(FCss, aCssCode, QStringLiteral("\r\n")) : aCssCode;
  // The style sheet applies when the HTML is set, so it goes first.
  SetHtmlMessage(AHtmlMessage);
  FUrlClickHandler = std::move(AUrlClickHandler);
}

int TfrmZuHtmlMsgBox::ShowHtmlMessage(QWidget* aParentForm, const QString& AHtmlMessage, TNotificationType aMsgType,
                                      const QString& aTitle, const QString& aCssCode, bool aCssCodeAppend,
                                      bool aShowBallonHint, TUrlClickHandler AUrlClickHandler, bool aForceStayOnTop) {
  Prepare(AHtmlMessage, aMsgType, aTitle, aCssCode, aCssCodeAppend, std::move(AUrlClickHandler));
  if (aShowBallonHint) {
    // The queued procedure may run after the box is gone; the QPointer is then null and the hint
    // is dropped.
    QPointer<QTextBrowser> panel(pnlMsg);
    // Queued before ShowModalEx, since that call returns only once the box has closed.
    QueueIdleProc([panel] {
      if (!panel) return;
      const QString hint = panel->toolTip();
      // Cleared only after the text was read; the panel then has no ordinary tooltip to show
      // beside the balloon.
      panel->setToolTip({});
      TZuHintModule::GetInst().ShowTooltip(panel, hint, 0, true, 3, false, 0, 200);
    });
  }
  return ShowModalEx(this, aParentForm, aForceStayOnTop);
}

bool TfrmZuHtmlMsgBox::handleCopyKey(QKeyEvent* aEvent) {
  if (!isCopyKey(aEvent)) return false;
  copyMessage();
  return true;
}

bool TfrmZuHtmlMsgBox::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == pnlMsg) {
    // The panel would copy its selection as rendered text: the box copies
    // the markup instead, before the panel sees the key.
    if (aEvent->type() == QEvent::ShortcutOverride || aEvent->type() == QEvent::KeyPress) {
      if (isCopyKey(static_cast<QKeyEvent*>(aEvent))) {
        // Qt sends ShortcutOverride ahead of the key press, and accepting it keeps shortcuts from
        // taking the key. Copying waits for KeyPress, or the clipboard would be written twice.
        if (aEvent->type() == QEvent::KeyPress) copyMessage();
        aEvent->accept();
        return true;
      }
    }
  }
  return TfrmBase::eventFilter(aWatched, aEvent);
}

// Sees keys the focused child left unhandled, for instance when a button has the focus.
void TfrmZuHtmlMsgBox::keyPressEvent(QKeyEvent* aEvent) {
  if (handleCopyKey(aEvent)) return;
  TfrmBase::keyPressEvent(aEvent);
}

void TfrmZuHtmlMsgBox::copyMessage() {
  // Called from Qt's event handling, which exceptions must not pass through, so a failed copy is
  // reported and the box stays open.
  try {
    SetClipboardTextRetry(HtmlMessage());
  } catch (const std::exception& e) {
    qn::ReportException(e, QStringLiteral("copying the HTML message"));
  }
}

void TfrmZuHtmlMsgBox::linkClicked(const QUrl& aUrl) {
  const QString href = aUrl.toString();
  try {
    // A handler replaces the shell call altogether; what either of them throws is caught below.
    if (FUrlClickHandler)
      FUrlClickHandler(href);
    else
      ShellOpenFile(href, true, true);
  } catch (const std::exception& e) {
    qn::ReportException(e, QStringLiteral("HTML message link click"));
  }
}

int ShowHtmlMsgBox(QWidget* aOwner, const QString& aHtmlMessage, TNotificationType aMsgType, const QString& aTitle,
                   const QString& aCssCode, bool aCssCodeAppend, bool aShowBallonHint,
                   TUrlClickHandler aUrlClickHandler, int aHeight, bool aForceStayOnTop) {
  // Frees the form on every way out, exceptions included. Deleting it also removes it from
  // aOwner's children, so the owner does not free it again.
  std::unique_ptr<TfrmZuHtmlMsgBox> form(new TfrmZuHtmlMsgBox(aOwner));
  // Taken as given, without ScaleControlSize; 0 or less keeps the designed height.
  if (aHeight > 0) form->resize(form->width(), aHeight);
  return form->ShowHtmlMessage(aOwner, aHtmlMessage, aMsgType, aTitle, aCssCode, aCssCodeAppend, aShowBallonHint,
                               std::move(aUrlClickHandler), aForceStayOnTop);
}
