/*
 * Builds the manager window in code, shows whether Word is running and switches the add-in through
 * FSwitch. The first show replaces the placeholder status with the real one. A button click runs
 * through RunClick into EnableAddinInteractive or DisableAddinInteractive, and ReportSwitch turns
 * the result into a notification or a message box. Exceptions from the switch pass through those
 * methods and are caught in RunClick.
 */
#include "AddinMgrManFormU.h"

#include "AddinMgrIconsU.h"
#include "SysUtilsU.h"
#include "WordProcessU.h"
#include "ZuLangUtilsU.h"
#include "ZuMsgBoxU.h"
#include "ZuNotificationWindowHelper.h"
#include "ZuUiUtils.h"
#include "zuChromePanelU.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

const QString TfrmMain::AddinProgId = QStringLiteral("Inkharbor.CoInkharbor");

namespace {

constexpr int kNotificationTimeout = 5000;

// The program's texts come from the language store; no built-in default.
QString Lng(const char* aName) { return LocalizedTextHook(QString::fromLatin1(aName), QString()); }

int S(int aDesignPixels) { return TfrmBase::ScaleControlSize(aDesignPixels); }

QPushButton* MakeButton(QWidget* aParent, const char* aName, const QString& aCaption, int aWidth, int aHeight) {
  auto* b = new QPushButton(aCaption, aParent);
  b->setObjectName(QString::fromLatin1(aName));
  b->setFixedSize(S(aWidth), S(aHeight));
  return b;
}

// A plain panel of fixed height holding one label, as the status lines are.
QLabel* LabelPanel(QWidget* aParent, const char* aPanelName, const char* aLabelName, const QString& aCaption) {
  // The layout needs this panel, but only the label is returned; CreateControls gets back to the
  // panel through the label's parentWidget().
  auto* panel = new QWidget(aParent);
  panel->setObjectName(QString::fromLatin1(aPanelName));
  panel->setFixedHeight(S(32));
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(aCaption, panel);
  label->setObjectName(QString::fromLatin1(aLabelName));
  layout->addWidget(label);
  return label;
}

}  // namespace

// Delegates with a switch that works on the registry steps and the real process check; the other
// constructor takes ownership of whatever switch it is given.
TfrmMain::TfrmMain(QWidget* parent)
    : TfrmMain(std::make_unique<TAddinSwitch>(AddinProgId, WordAddinRegistrySteps(), &IsWordProcessRunning),
               parent) {}

TfrmMain::TfrmMain(std::unique_ptr<TAddinSwitch> aSwitch, QWidget* parent)
    : TfrmBase(parent), FSwitch(std::move(aSwitch)) {
  setObjectName(QStringLiteral("frmMain"));
  // A main window of its own: on the taskbar, with the usual title buttons.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Quillnest Word Add-in Manager"));
  // The font has to be set before CreateControls, which copies font() to make the bold label.
  QFont f(QStringLiteral("Segoe UI"));
  f.setPixelSize(S(20));
  setFont(f);
  setWindowIcon(AddinEnableIcon());
  CreateControls();
  resize(S(739), S(350));
  // Centring depends on the window's size, so this follows resize().
  SetFormPosition(this, poDesktopCenter);
  FormCreate();
}

TfrmMain::~TfrmMain() = default;

// Every control gets a parent here, so Qt deletes them all with the form and the member pointers
// own nothing.
void TfrmMain::CreateControls() {
  auto* formLayout = new QVBoxLayout(this);
  formLayout->setContentsMargins(0, 0, 0, 0);
  formLayout->setSpacing(0);

  pnlClient = new TzuChromePanel(this);
  pnlClient->setObjectName(QStringLiteral("pnlClient"));
  pnlClient->SetFrameSides(TzuChromePanel::fsNone);
  auto* client = new QVBoxLayout(pnlClient);
  client->setContentsMargins(S(40), S(40), S(40), S(20));
  client->setSpacing(0);
  lblWordStatusLabel = LabelPanel(pnlClient, "pnlWordStatusLabel", "lblWordStatusLabel", QStringLiteral("Word Status:"));
  QFont bold = font();
  bold.setBold(true);
  lblWordStatusLabel->setFont(bold);
  client->addWidget(lblWordStatusLabel->parentWidget());
  // This placeholder stays until UpdateWordStatus succeeds; if the first process check throws, it
  // remains on screen behind the error message.
  lblWordStatus = LabelPanel(pnlClient, "pnlWordStatus", "lblWordStatus", QStringLiteral("Checking..."));
  client->addWidget(lblWordStatus->parentWidget());
  client->addSpacing(S(60));

  auto* row = new QWidget(pnlClient);
  row->setObjectName(QStringLiteral("pnlButtons"));
  row->setFixedHeight(S(40));
  auto* rowLayout = new QHBoxLayout(row);
  // At design size the row is 659 wide (739 less two margins of 40). The buttons take 100 + 200 +
  // 60 + 209 = 569, and the stretch at the end absorbs the other 90.
  rowLayout->setContentsMargins(S(100), 0, 0, 0);
  rowLayout->setSpacing(S(60));
  btnEnable = MakeButton(row, "btnEnable", QStringLiteral("&Enable Add-in"), 200, 39);
  btnEnable->setIcon(AddinEnableIcon());
  btnEnable->setToolTip(QStringLiteral("Enable Quillnest add-in so that it'll be auto-loaded by Word"));
  btnDisable = MakeButton(row, "btnDisable", QStringLiteral("&Disable Add-in"), 209, 39);
  btnDisable->setIcon(AddinDisableIcon());
  btnDisable->setToolTip(QStringLiteral("Disable Quillnest add-in so that it'll won't be auto-loaded by Word"));
  for (QPushButton* b : {btnEnable, btnDisable}) {
    b->setIconSize(QSize(S(32), S(32)));
    rowLayout->addWidget(b);
  }
  rowLayout->addStretch(1);
  client->addWidget(row);
  // Takes up the spare height, so the rows keep to the top: at design size 350 - 56 leaves 294, of
  // which margins, rows and spacing use 224 and this stretch 70.
  client->addStretch(1);
  formLayout->addWidget(pnlClient, 1);

  pnlBottom = new TzuChromePanel(this);
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  pnlBottom->SetColor1(QColor(242, 242, 242));
  pnlBottom->SetColor2(QColor(228, 228, 228));
  pnlBottom->SetFrameSides(TzuChromePanel::fsTop);
  pnlBottom->setFixedHeight(S(56));
  auto* bottom = new QHBoxLayout(pnlBottom);
  bottom->setContentsMargins(0, 0, S(40), S(20));
  bottom->addStretch(1);
  btnClose = MakeButton(pnlBottom, "btnClose", QStringLiteral("&Close"), 151, 36);
  // Right-aligned, it fills the bar's height less the bottom margin (36 at
  // design size), so rounding at other sizes never pushes it out of the bar.
  btnClose->setFixedHeight(pnlBottom->height() - S(20));
  bottom->addWidget(btnClose);
  formLayout->addWidget(pnlBottom);

  connect(btnEnable, &QPushButton::clicked, this, &TfrmMain::btnEnableClick);
  connect(btnDisable, &QPushButton::clicked, this, &TfrmMain::btnDisableClick);
  connect(btnClose, &QPushButton::clicked, this, &TfrmMain::btnCloseClick);
  btnEnable->setFocus();
}

void TfrmMain::FormCreate() {}

// Qt also sends a show event when a minimized window is restored, so FShowPending limits FormShow
// to the first one. It is cleared beforehand so that a show event arriving while FormShow has a
// message box open does not start it again.
void TfrmMain::showEvent(QShowEvent* event) {
  TfrmBase::showEvent(event);
  if (!FShowPending) return;
  FShowPending = false;
  FormShow();
}

// Runs inside a Qt event handler, which an exception must not leave, so a failed check ends in a
// message box and the window stays usable.
void TfrmMain::FormShow() {
  try {
    // The hour-glass while the process list is read, the normal cursor
    // again also when reading it failed.
    const bool busy = SetBusyCursor(true);
    // Declared inside the try block, so unwinding restores the cursor before the handler opens its
    // message box. When SetBusyCursor(true) returned false, the cursor is left alone.
    const auto restore = qScopeGuard([busy] {
      if (busy) SetBusyCursor(false);
    });
    UpdateWordStatus();
  } catch (const std::exception& e) {
    MsgBoxErr(ExceptionMessage(e));
  }
}

// Swallows a plain Escape so that it never reaches TfrmBase; Escape with a modifier, such as
// Shift+Escape, and other keys are passed on.
void TfrmMain::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  TfrmBase::keyPressEvent(event);
}

bool TfrmMain::IsWordRunning() const { return FSwitch->IsWordRunning(); }

QString TfrmMain::GetWordStatusText() const {
  return IsWordRunning() ? Lng("lngWordRunning") : Lng("lngWordNotRunning");
}

void TfrmMain::UpdateWordStatus() { lblWordStatus->setText(GetWordStatusText()); }

// Returns true for Done alone. WordRunning has its own fixed text and uses neither name passed in;
// Failed leaves the switch statement and shows aFailureText.
bool TfrmMain::ReportSwitch(TAddinSwitchResult aResult, const char* aSuccessText, const char* aFailureText) {
  switch (aResult) {
    case TAddinSwitchResult::WordRunning:
      MsgBox(Lng("lngWordRunningMsgBox"), QString(), true, MB_ICONWARNING | MB_OK);
      return false;
    case TAddinSwitchResult::Done:
      ShowNotification(Lng(aSuccessText), ntSuccess, kNotificationTimeout, true);
      return true;
    case TAddinSwitchResult::Failed:
      break;
  }
  MsgBoxErr(Lng(aFailureText));
  return false;
}

// An exception from Enable() is not handled here, so a caller other than RunClick has to catch it.
bool TfrmMain::EnableAddinInteractive() {
  return ReportSwitch(FSwitch->Enable(), "lngAddinEnabled", "lngFailedEnablingAddin");
}

void TfrmMain::DisableAddinInteractive() {
  ReportSwitch(FSwitch->Disable(), "lngAddinDisabled", "lngFailedDisableAddin");
}

// A switch can fail in two ways: a Failed result shows the failure text alone, through
// ReportSwitch, while an exception ends up here and adds a blank line and its own message. The
// click handlers pass the same text name for both, so the two read alike.
void TfrmMain::RunClick(const std::function<void()>& aWork, const char* aFailureText) {
  try {
    aWork();
  } catch (const std::exception& e) {
    // The registry refused a write: say which switch failed and why.
    MsgBoxErr(Lng(aFailureText) + QStringLiteral("\n\n") + ExceptionMessage(e));
  }
}

void TfrmMain::btnEnableClick() {
  RunClick([this] { EnableAddinInteractive(); }, "lngFailedEnablingAddin");
}

void TfrmMain::btnDisableClick() {
  RunClick([this] { DisableAddinInteractive(); }, "lngFailedDisableAddin");
}

// Takes the same path as the title bar's close button, through a close event.
void TfrmMain::btnCloseClick() { close(); }
