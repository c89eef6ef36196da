/*
 * Shows small popups that stack up from the bottom-right corner and remove themselves.
 * TDesktopAlert::Execute makes a form, whose constructor enters it in the shared list, places it
 * and starts its timer. The timer or a click calls close(), which deletes the form, and the
 * destructor takes it off the list again.
 */
#include "DesktopAlertU.h"

#include "ZuClockTimerU.h"

#include <QGuiApplication>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int cMargin = 8;

// The popups on screen, oldest first; a new one goes above the last.
QList<QPointer<TDesktopAlertForm>>& OpenAlerts() {
  static QList<QPointer<TDesktopAlertForm>> alerts;
  return alerts;
}

QColor AccentOf(TDesktopAlertKind aKind) {
  switch (aKind) {
    case TDesktopAlertKind::Info: return QColor(52, 120, 204);
    case TDesktopAlertKind::Warning: return QColor(230, 150, 20);
    case TDesktopAlertKind::Error: return QColor(200, 45, 45);
    case TDesktopAlertKind::Success: return QColor(50, 160, 70);
  }
  // Reached only by a value outside the enumeration, which gets the Info colour.
  return QColor(52, 120, 204);
}

// Starts at the bottom edge and moves above the highest visible alert. With an available area of
// 1920 by 1040 at 0,0, bottom is 1039 - 8 = 1031, so the first alert has its top at 1031 - 120 =
// 911; the next ends at 911 - 8 = 903 and starts at 783. Both have x = 1919 - 8 - 330 = 1581. A
// gap left by a closed lower alert is not refilled while a higher one is open.
void PlaceAboveOthers(QWidget* aForm) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  int bottom = area.bottom() - cMargin;
  for (const QPointer<TDesktopAlertForm>& a : OpenAlerts())
    if (a && a != aForm && a->isVisible()) bottom = std::min(bottom, a->geometry().top() - cMargin);
  aForm->move(area.right() - cMargin - aForm->width(), bottom - aForm->height());
}

}  // namespace

QString DesktopAlertKindName(TDesktopAlertKind aKind) {
  switch (aKind) {
    case TDesktopAlertKind::Info: return QStringLiteral("alert-info");
    case TDesktopAlertKind::Warning: return QStringLiteral("alert-warning");
    case TDesktopAlertKind::Error: return QStringLiteral("alert-error");
    case TDesktopAlertKind::Success: return QStringLiteral("alert-success");
  }
  return {};
}

TDesktopAlertForm::TDesktopAlertForm(TDesktopAlertKind aKind, const QString& aHeader, const QString& aMessage,
                                     int aShowTimeMs)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FKind(aKind),
      FHeader(new QLabel(aHeader, this)),
      FMessage(new QLabel(aMessage, this)),
      FTimer(new qn::TClockTimer(this)) {
  setObjectName(QStringLiteral("DesktopAlert"));
  // close() alone frees the form, so neither the timer nor the click handler deletes it.
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setProperty("qnPopupKind", DesktopAlertKindName(aKind));
  setProperty("qnPopupTitle", aHeader);
  setProperty("qnPopupText", aMessage);
  // The size must be fixed before placing, since PlaceAboveOthers computes the position from width
  // and height.
  setFixedSize(cWidth, cHeight);
  QFont bold = FHeader->font();
  bold.setBold(true);
  FHeader->setFont(bold);
  FHeader->setObjectName(QStringLiteral("lblHeader"));
  FMessage->setObjectName(QStringLiteral("lblMessage"));
  FMessage->setWordWrap(true);
  FMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Clicks on the texts close the alert too.
  FHeader->setAttribute(Qt::WA_TransparentForMouseEvents);
  FMessage->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 10, 12, 10);
  layout->addWidget(FHeader);
  layout->addWidget(FMessage, 1);
  OpenAlerts() << this;
  PlaceAboveOthers(this);
  FTimer->Start(aShowTimeMs, [this] { close(); });
}

TDesktopAlertForm::~TDesktopAlertForm() {
  // The pointer still compares equal here because guarded pointers are cleared later, in the base
  // destructors. The second call sweeps out entries that are already null.
  OpenAlerts().removeAll(QPointer<TDesktopAlertForm>(this));
  OpenAlerts().removeAll(QPointer<TDesktopAlertForm>());
}

void CloseAllDesktopAlerts() {
  // Works on a copy because each destructor changes the shared list. Direct deletion is used since
  // close() would leave the freeing to a later turn of the event loop.
  const QList<QPointer<TDesktopAlertForm>> open = OpenAlerts();
  for (const QPointer<TDesktopAlertForm>& alert : open) delete alert.data();
}

QString TDesktopAlertForm::HeaderText() const { return FHeader->text(); }

QString TDesktopAlertForm::MessageText() const { return FMessage->text(); }

void TDesktopAlertForm::mousePressEvent(QMouseEvent* /*aEvent*/) { close(); }

void TDesktopAlertForm::paintEvent(QPaintEvent* /*aEvent*/) {
  QPainter p(this);
  // A one-pixel outline reaches one pixel past its rectangle, so 329 by 119 fills the 330 by 120
  // form exactly.
  const QRect r = rect().adjusted(0, 0, -1, -1);
  p.fillRect(r, QColor(250, 250, 250));
  // The accent strip is painted before the outline, which therefore stays whole on the left side.
  p.fillRect(QRect(0, 0, 5, height()), AccentOf(FKind));
  p.setPen(QColor(160, 160, 160));
  p.drawRect(r);
}

TDesktopAlertForm* TDesktopAlert::Execute(const QString& aMessage) {
  auto* form = new TDesktopAlertForm(FKind, HeaderText, aMessage, ShowTimeMs);
  form->show();
  // The guarded pointer becomes null when the popup deletes itself; a second call only replaces it
  // and leaves the earlier popup open.
  FLast = form;
  return form;
}
