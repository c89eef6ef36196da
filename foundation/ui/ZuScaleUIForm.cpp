/*
 * Builds a small dialog whose buttons step the user's UI scale factor and show it as a percentage.
 * The constructor lays out the widgets in code, wires the clicks and loads the stored factor. From
 * then on each step or reset click ends in SetScale, which clamps the value and passes it to the
 * scale helper, the parameter store, the read-only field and the event bus. The dialog's own sizes
 * are computed once, while it is being constructed.
 */
#include "ZuScaleUIForm.h"

#include "BaseForm.h"
#include "ZuUIScaleHelperU.h"
#include "ZuUiUtils.h"
#include "crash/CrashReporter.h"
#include "params/ParamStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {
// Turns a design size into the size for the current scale; sizes and font heights in this dialog
// go through it so that they stay in proportion.
int S(int designSize) { return TfrmBase::ScaleControlSize(designSize); }

// The desktop's icon when its theme has one, else a plain glyph.
QToolButton* GlyphButton(QWidget* parent, const QString& name, const QString& themeIcon,
                         const QString& glyph, const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  // Tested first because fromTheme returns a null icon for an unknown name, which would leave the
  // button blank.
  if (QIcon::hasThemeIcon(themeIcon)) {
    b->setIcon(QIcon::fromTheme(themeIcon));
    b->setIconSize(QSize(S(32), S(32)));
  } else {
    b->setText(glyph);
    QFont f = b->font();
    // Set in pixels, like the button's size, so the glyph keeps its proportion to the button
    // whatever the screen's point size is.
    f.setPixelSize(S(36));
    b->setFont(f);
  }
  b->setFixedSize(S(120), S(64));
  b->setToolTip(hint);
  // The button shows only an icon or a symbol, so the hint also serves as the name that screen
  // readers announce.
  b->setAccessibleName(hint);
  return b;
}
}  // namespace

// The helper and the bus are borrowed and must outlive the dialog. Either may be null, in which
// case SetScale skips that step.
TfrmZuScaleUI::TfrmZuScaleUI(QWidget* AOwner, TZuUIScaleHelper* aUiScaleHelper, TZuEventBus* AEventBus,
                             QWidget*)
    : QDialog(AOwner), FUiScaleHelper(aUiScaleHelper), FEventBus(AEventBus) {
  setWindowTitle(QStringLiteral("Change UI Scale"));
  // This replaces the whole set of window flags, so a button not listed here, such as maximize, is
  // not requested.
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  SetFormPosition(this, poMainFormCenter);
  resize(S(742), S(307));
  QFont f(QStringLiteral("Segoe UI"));
  f.setPixelSize(S(20));
  setFont(f);

  lblHelp = new QLabel(QStringLiteral("Change the scale of the user interface only for this app"), this);
  lblHelp->setObjectName(QStringLiteral("lblHelp"));
  lblHelp->setWordWrap(true);
  QFont helpFont = f;
  helpFont.setPixelSize(S(25));
  lblHelp->setFont(helpFont);

  auto* pnlControls = new QWidget(this);
  pnlControls->setObjectName(QStringLiteral("pnlControls"));
  pnlControls->setFixedHeight(S(64));
  btnDecrease = GlyphButton(pnlControls, QStringLiteral("btnDecrease"), QStringLiteral("zoom-out"),
                            QStringLiteral("\u2212"), QStringLiteral("Decrease"));
  btnIncrease = GlyphButton(pnlControls, QStringLiteral("btnIncrease"), QStringLiteral("zoom-in"),
                            QStringLiteral("+"), QStringLiteral("Increase"));
  btnReset = GlyphButton(pnlControls, QStringLiteral("btnReset"), QStringLiteral("edit-undo"),
                         QStringLiteral("\u21BA"), QStringLiteral("Reset"));
  edtScale = new QLineEdit(pnlControls);
  edtScale->setObjectName(QStringLiteral("edtScale"));
  // The factor is changed only through the buttons; ShowScale writes the text.
  edtScale->setReadOnly(true);
  edtScale->setFrame(false);
  edtScale->setFixedSize(S(105), S(64));
  edtScale->setAlignment(Qt::AlignCenter);
  auto* controls = new QHBoxLayout(pnlControls);
  controls->setContentsMargins(0, 0, 0, 0);
  controls->setSpacing(0);
  // The casts give the braced list a single element type; with a mix of pointer types the loop
  // would not compile.
  for (QWidget* w : {static_cast<QWidget*>(btnDecrease), static_cast<QWidget*>(btnIncrease),
                     static_cast<QWidget*>(btnReset), static_cast<QWidget*>(edtScale)})
    controls->addWidget(w);
  controls->addStretch();

  auto* pnlBottomBar = new QWidget(this);
  pnlBottomBar->setObjectName(QStringLiteral("pnlBottomBar"));
  pnlBottomBar->setFixedHeight(S(50));
  btnClose = new QPushButton(QIcon::fromTheme(QStringLiteral("window-close"),
                                              style()->standardIcon(QStyle::SP_DialogCloseButton)),
                             QStringLiteral("Close"), pnlBottomBar);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setFixedSize(S(162), S(50));
  // Push buttons in a dialog are auto-default, so without this Enter could press Close while the
  // user is stepping the scale.
  btnClose->setAutoDefault(false);
  auto* bottom = new QHBoxLayout(pnlBottomBar);
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->addStretch();
  bottom->addWidget(btnClose);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHelp);
  layout->addWidget(pnlControls);
  layout->addStretch();
  layout->addWidget(pnlBottomBar);

  // A click must not let an exception out of the event loop.
  auto guarded = [this](void (TfrmZuScaleUI::*handler)()) {
    // The slot runs long after guarded has returned, so it keeps its own copy of the handler
    // pointer.
    return [this, handler] { qn::RunGuarded([&] { (this->*handler)(); }, QStringLiteral("TfrmZuScaleUI")); };
  };
  connect(btnDecrease, &QToolButton::clicked, this, guarded(&TfrmZuScaleUI::btnDecreaseClick));
  connect(btnIncrease, &QToolButton::clicked, this, guarded(&TfrmZuScaleUI::btnIncreaseClick));
  connect(btnReset, &QToolButton::clicked, this, guarded(&TfrmZuScaleUI::btnResetClick));
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

  // Assigned directly, not through SetScale, so that opening the dialog neither stores nor
  // announces anything.
  FScale = ReadCustomUiScale();
  ShowScale();
}

void TfrmZuScaleUI::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  btnIncrease->setFocus(Qt::ActiveWindowFocusReason);
}

void TfrmZuScaleUI::ShowScale() {
  // Repeated steps of 0.1f leave small float errors, so the product is rounded: a factor of 1.1f
  // is about 1.10000002, gives about 110.000002 and is shown as 110%.
  edtScale->setText(QStringLiteral("%1%").arg(RoundHalfEven(double(FScale) * 100)));
}

void TfrmZuScaleUI::SetScale(float aValue) {
  // Compared before clamping, so a press at either end posts the unchanged
  // factor once more; subscribers applying the same scale again is harmless.
  if (aValue == FScale) return;
  FScale = qBound(MinCustomUiScale, aValue, MaxCustomUiScale);
  // The helper and the store get the new factor before the event is posted, so a subscriber that
  // reads either of them while handling it finds the new value.
  if (FUiScaleHelper) FUiScaleHelper->SetUserCustomScale(FScale);
  qn::TParamStore::Instance().SetFloat(confCustomUiScale, FScale);
  ShowScale();
  SetBusyCursor(true);
  // Restoring the cursor in a destructor also covers an exception thrown while posting, which
  // would otherwise leave the busy cursor on.
  struct TRestoreCursor {
    ~TRestoreCursor() { SetBusyCursor(false); }
  } restore;
  if (FEventBus) FEventBus->Post(new TEventUserCustomScaleChanged(this, FScale));
}

// One click moves ten percentage points. At the lower end, 0.8 - 0.1 asks for about 0.7 and
// SetScale brings it back to 0.8.
void TfrmZuScaleUI::btnDecreaseClick() { SetScale(FScale - 0.1f); }
void TfrmZuScaleUI::btnIncreaseClick() { SetScale(FScale + 0.1f); }
void TfrmZuScaleUI::btnResetClick() { SetScale(1); }

int ShowScaleUIDialog(TZuUIScaleHelper* aUiScaleHelper, TZuEventBus* AEventBus, QWidget* aParentForm,
                      bool aStayOnTop) {
  // Created without an owner, so the unique_ptr alone frees it, also when showing it throws.
  auto dialog = std::make_unique<TfrmZuScaleUI>(nullptr, aUiScaleHelper, AEventBus, aParentForm);
  return ShowModalEx(dialog.get(), aParentForm, aStayOnTop);
}
