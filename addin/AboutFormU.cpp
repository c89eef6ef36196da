/*
 * Builds the About dialog in code and answers the few actions it offers. The constructor sets up
 * the base form first, fills one tab page from the application object, the settings and the
 * localized texts, and puts the Close button below the tabs. Clicks on the link labels leave
 * through lambdas, while a double-click on the version and the F1 key arrive through the two
 * overridden event handlers. ShowAboutDialog runs the whole life of one dialog: construct,
 * position, show modally, destroy.
 */
#include "AboutFormU.h"

#include "LocalizedConstU.h"
#include "QnAppSettingsU.h"
#include "QnAppU.h"
#include "QnLinkLabel.h"
#include "TobrinUtils.h"
#include "ZuShellUtilsU.h"
#include "ZuSysUtilsSystem.h"
#include "ZuUiUtils.h"
#include "clock/Clock.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Right alignment puts the caption's end next to the value in the grid's second column, whatever
// the caption's length.
QLabel* Caption(const QString& aText, QWidget* aParent) {
  auto* l = new QLabel(aText, aParent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// Gives the label only its name and link look; the caller must connect clicked, or a click does
// nothing.
TQnLinkLabel* Link(const QString& aName, const QString& aText, QWidget* aParent) {
  auto* l = new TQnLinkLabel(aText, aParent);
  l->setObjectName(aName);
  l->setStyleSheet(QStringLiteral("color: #1f5fbf; text-decoration: underline;"));
  return l;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* aParent) : TfrmBaseDialog(aParent) {
  TQnApp* app = QnApp();
  // The returned layout is the dialog's outer one, so this call has to come before anything is
  // added to it.
  QVBoxLayout* outer = SetUpDesignedForm(QStringLiteral("frmAbout"),
                                         GetLocalizedConstFmt(QStringLiteral("sAboutCaption"), {app->AppName()}),
                                         560, 420, font().family(), 15);
  outer->setContentsMargins(10, 10, 10, 10);
  outer->setSpacing(8);
  auto* pages = new QTabWidget(this);
  auto* page = new QWidget(pages);
  page->setObjectName(QStringLiteral("tsAbout"));
  pages->addTab(page, GetLocalizedConst(QStringLiteral("sAboutPage")));
  // Stretch 1 gives the tabs all spare height, and the button row added later keeps its natural
  // height.
  outer->addWidget(pages, 1);

  auto* col = new QVBoxLayout(page);
  col->setContentsMargins(18, 14, 18, 12);
  col->setSpacing(6);
  lblProductName = new QLabel(app->AppName(), page);
  lblProductName->setObjectName(QStringLiteral("lblProductName"));
  QFont big = lblProductName->font();
  // The 28 pixels are a design size; scaling them keeps the title in proportion to the rest of the
  // form.
  big.setPixelSize(ScaleControlSize(28));
  big.setBold(true);
  lblProductName->setFont(big);
  lblVersion = new QLabel(app->GetAppVerString(), page);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  lblVersion->setToolTip(GetLocalizedConst(QStringLiteral("sAboutVersionHint")));
  // QLabel has no double-click signal, so the dialog watches the label's events in eventFilter.
  lblVersion->installEventFilter(this);
  lblSlogan = new QLabel(GetLocalizedConst(QStringLiteral("sAboutSlogan")), page);
  lblSlogan->setObjectName(QStringLiteral("lblSlogan"));
  QFont italic = lblSlogan->font();
  italic.setItalic(true);
  lblSlogan->setFont(italic);
  // The year is read in local time: at 23:30 UTC on New Year's Eve, a user at UTC+2 already sees
  // the new year.
  const QString year = QString::number(qn::Clock().Now().toLocalTime().date().year());
  // Every percent sign in the text becomes the year, so a translation may hold that character only
  // where the year belongs.
  lblNotice = new QLabel(GetLocalizedConst(QStringLiteral("sAboutNotice")).replace(QLatin1Char('%'), year), page);
  lblNotice->setObjectName(QStringLiteral("lblNotice"));
  lblNotice->setWordWrap(true);
  col->addWidget(lblProductName);
  col->addWidget(lblVersion);
  col->addWidget(lblSlogan);
  col->addSpacing(6);
  col->addWidget(lblNotice);

  auto* contact = new QGridLayout;
  contact->setHorizontalSpacing(8);
  lblSupportEmail = Link(QStringLiteral("lblSupportEmail"), app->GetSupportEmail(), page);
  lblWebSite = Link(QStringLiteral("lblWebSite"), app->GetWebSiteURL(), page);
  contact->addWidget(Caption(QStringLiteral("Support Email:"), page), 0, 0);
  contact->addWidget(lblSupportEmail, 0, 1);
  contact->addWidget(Caption(QStringLiteral("Website:"), page), 1, 0);
  contact->addWidget(lblWebSite, 1, 1);
  // Only the address column grows, which keeps the captions as narrow as their text.
  contact->setColumnStretch(1, 1);
  col->addLayout(contact);
  // The application object is asked again at the click, so nothing is captured; passing this as
  // context ends the connection with the dialog.
  connect(lblSupportEmail, &TQnLinkLabel::clicked, this, [] { QnApp()->SendEmailToSupport(); });
  connect(lblWebSite, &TQnLinkLabel::clicked, this, [] { TZuHelper::ShellOpenUrl(QnApp()->GetWebSiteURL()); });

  // The maker's other product.
  auto* other = new QFrame(page);
  other->setObjectName(QStringLiteral("pnlOtherProduct"));
  other->setFrameShape(QFrame::StyledPanel);
  // The selector names the frame itself, so the background rule does not apply directly to the
  // labels inside it.
  other->setStyleSheet(QStringLiteral("#pnlOtherProduct { background: #f3f6fa; }"));
  auto* otherRow = new QHBoxLayout(other);
  otherRow->addWidget(new QLabel(GetLocalizedConst(QStringLiteral("sAboutOtherProduct")), other));
  lblOtherProduct = Link(QStringLiteral("lblOtherProduct"), QnAppSetting(confOtherProductName), other);
  otherRow->addWidget(lblOtherProduct);
  otherRow->addStretch(1);
  connect(lblOtherProduct, &TQnLinkLabel::clicked, this,
          [] { TZuHelper::ShellOpenUrl(QnAppSetting(confOtherProductURL)); });
  col->addWidget(other);
  // The stretch takes the leftover height and so pushes the trademark line to the bottom of the
  // page.
  col->addStretch(1);
  lblTrademark =
      new QLabel(QStringLiteral("Microsoft and Microsoft Word are registered trademarks of Microsoft Corp."), page);
  lblTrademark->setObjectName(QStringLiteral("lblTrademark"));
  lblTrademark->setWordWrap(true);
  col->addWidget(lblTrademark);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnClose = new QPushButton(QStringLiteral("&Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  // As the default button it also answers Enter.
  btnClose->setDefault(true);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(btnClose);
  outer->addLayout(buttons);
}

// The button is hidden, not deleted, so btnClose stays valid and the layout closes the gap.
void TfrmAbout::RunAsSplashScreen() { btnClose->setVisible(false); }

// Returning true ends the handling of the double-click; all other events, including other ones of
// the version label, go on to the base class.
bool TfrmAbout::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == lblVersion && aEvent->type() == QEvent::MouseButtonDblClick) {
    qn::CopyTextToClipboard(lblVersion->text());
    return true;
  }
  return TfrmBaseDialog::eventFilter(aWatched, aEvent);
}

// F1 stops here whether or not a help file exists, so the base class does not see that key; other
// keys, such as Escape, still reach it.
void TfrmAbout::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_F1) {
    // The help file opens over the desktop and the dialog makes way; the
    // add-in ships none, so F1 does nothing.
    const QString help = QnApp()->GetChmHelpFileName();
    // The isFile test also turns down a folder of that name, and the dialog stays open when there
    // is nothing to show.
    if (!help.isEmpty() && QFileInfo(help).isFile()) {
      ShellOpenFile(help, true, false);
      accept();
    }
    return;
  }
  TfrmBaseDialog::keyPressEvent(aEvent);
}

// The form lives on the stack and is destroyed on return, so no pointer to it or its labels may be
// kept. It is positioned before it is shown, which avoids a visible jump.
void ShowAboutDialog(QWidget* aParent) {
  TfrmAbout form(aParent);
  SetFormPosition(&form, poScreenCenter);
  ShowModalEx(&form, aParent, true);
}
