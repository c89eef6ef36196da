/*
 * Builds the export dialog and drives an export from it. InitForExport has to succeed first: it
 * copies the caller's options into FOptions and fills the controls from the document and the
 * project's database. After that the check box writes into this copy, the folder page exports with
 * it and stores the target folder in it, and the result link opens that folder. The export button
 * and the result link belong to the frame, but their clicks are handled here, where the options
 * are.
 */
#include "ExportFormU.h"

#include "ExportToFolderFrameU.h"
#include "ExportUiPartsU.h"
#include "LocalizedConstU.h"
#include "ModalResults.h"
#include "QnDocU.h"
#include "QnLinkLabel.h"
#include "QnProjectU.h"
#include "TobrinUtils.h"
#include "ZuUiUtils.h"
#include "zuChromePanelU.h"

#include "crash/CrashReporter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

using exportui::Named;
using exportui::S;

TfrmExport::TfrmExport(QWidget* parent, std::unique_ptr<TQnExporter> aIndexExporter) : TfrmBase(parent) {
  CreateControls(std::move(aIndexExporter));
}

void TfrmExport::CreateControls(std::unique_ptr<TQnExporter> aIndexExporter) {
  QVBoxLayout* outer = SetUpDesignedForm(QStringLiteral("frmExport"), QStringLiteral("Export"), 824, 505,
                                         QStringLiteral("Segoe UI"), 17);

  pnlTop = new TzuChromePanel(this);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  pnlTop->SetFrameSides(TzuChromePanel::fsBottom);
  auto* top = new QGridLayout(pnlTop);
  top->setContentsMargins(S(24), S(16), S(24), S(14));
  top->setHorizontalSpacing(S(10));
  top->setVerticalSpacing(S(10));
  lblAboutToExport = exportui::NewCaption(QStringLiteral("About To Export:"), pnlTop, "lblAboutToExport");
  lblDocName = Named(new TQnLinkLabel(pnlTop), "lblDocName");
  // Plain text keeps a title with angle brackets or ampersands from being read as rich text.
  lblDocName->setTextFormat(Qt::PlainText);
  lblDocName->setStyleSheet(QStringLiteral("color: #1a5fb4;"));
  top->addWidget(lblAboutToExport, 0, 0);
  top->addWidget(lblDocName, 0, 1);
  // The check box and the hint share one place: one of them shows.
  chkVisibleOnly = new QCheckBox(QStringLiteral("Export only visible documents in the project outline"), pnlTop);
  chkVisibleOnly->setObjectName(QStringLiteral("chkVisibleOnly"));
  chkVisibleOnly->hide();
  lblFilterHint = new QLabel(
      QStringLiteral("Hint: You can use the search box to filter the project prior to exporting the documents."),
      pnlTop);
  lblFilterHint->setObjectName(QStringLiteral("lblFilterHint"));
  lblFilterHint->setStyleSheet(QStringLiteral("color: #5e5c64;"));
  lblFilterHint->hide();
  top->addWidget(chkVisibleOnly, 1, 0, 1, 2);
  top->addWidget(lblFilterHint, 1, 0, 1, 2);
  top->setColumnStretch(1, 1);
  outer->addWidget(pnlTop);

  // The vertical page control: the page list on the left, the page beside.
  auto* pages = new QHBoxLayout();
  pages->setContentsMargins(0, 0, 0, 0);
  pages->setSpacing(0);
  lstPages = new QListWidget(this);
  lstPages->setObjectName(QStringLiteral("lstPages"));
  lstPages->setFixedWidth(S(190));
  lstPages->setFrameShape(QFrame::NoFrame);
  // Style sheet lengths are given in pixels, so each is scaled first. The arg calls fill %1 to %4
  // in order: list top padding 8, item padding 10 and 12, selection border 4 (design sizes).
  lstPages->setStyleSheet(QStringLiteral("QListWidget { background: #eef1f5; padding-top: %1px; }"
                                         "QListWidget::item { padding: %2px %3px; }"
                                         "QListWidget::item:selected { background: #ffffff; color: #1a1a1a; "
                                         "border-left: %4px solid #1a5fb4; }")
                              .arg(S(8))
                              .arg(S(10))
                              .arg(S(12))
                              .arg(S(4)));
  pgcMain = new QStackedWidget(this);
  pgcMain->setObjectName(QStringLiteral("pgcMain"));
  tabExportToFolder = new QWidget(pgcMain);
  tabExportToFolder->setObjectName(QStringLiteral("tabExportToFolder"));
  auto* page = new QVBoxLayout(tabExportToFolder);
  page->setContentsMargins(0, 0, 0, 0);
  // The exporter is handed on by move, so the frame owns it from here on.
  fraExportToFolder = new TfraExportToFolder(tabExportToFolder, std::move(aIndexExporter));
  page->addWidget(fraExportToFolder);
  pgcMain->addWidget(tabExportToFolder);
  // A row number is used directly as a page index by the connection below, so list rows and
  // stacked pages must be added in the same order.
  lstPages->addItem(QStringLiteral("Exort To Folder"));
  lstPages->setCurrentRow(0);
  connect(lstPages, &QListWidget::currentRowChanged, pgcMain, &QStackedWidget::setCurrentIndex);
  pages->addWidget(lstPages);
  pages->addWidget(pgcMain, 1);
  outer->addLayout(pages, 1);

  QHBoxLayout* bottom = nullptr;
  pnlBottom = exportui::NewButtonBar(this, "pnlBottom", 60, bottom);
  bottom->setContentsMargins(S(24), S(12), S(24), S(12));
  bottom->addStretch(1);
  btnClose = Named(new QPushButton(QStringLiteral("&Close"), pnlBottom), "btnClose");
  btnClose->setFixedSize(S(140), S(36));
  bottom->addWidget(btnClose);
  outer->addWidget(pnlBottom);

  connect(chkVisibleOnly, &QCheckBox::toggled, this, [this](bool aChecked) { FOptions.VisibleDocsOnly = aChecked; });
  connect(fraExportToFolder->btnExportNow, &QPushButton::clicked, this, [this] { btnExportNowClick(); });
  connect(fraExportToFolder->lblOk, &TQnLinkLabel::clicked, this, [this] { lblOkClick(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Can be called without showing the form. Every refusal comes before the first assignment, so a
// false result leaves FOptions and the controls as they were.
bool TfrmExport::InitForExport(const TQnExportOptions& aOptions) {
  if (!aOptions.Doc || !aOptions.Project) return false;
  const IDocsDbPtr& db = aOptions.Project->Db();
  if (!db || !db->IsProjectDbOpened()) return false;
  FOptions = aOptions;
  lblDocName->setText(FOptions.Doc->IsRoot() ? GetLocalizedConst(QStringLiteral("sEntirePrj"))
                                             : FOptions.Doc->Title());
  // Only hidden children of exportable types count: a branch whose hidden children are all of
  // other types shows the hint, not the check box.
  const bool hasHidden = FOptions.Doc->HasHiddenChild(TQnDoc::GetExportableDocTypes());
  // setChecked can fire toggled, whose handler writes into FOptions. FOptions is already filled by
  // then, so the same value is written back. Without hidden children the box is left alone and
  // VisibleDocsOnly stays as the caller passed it.
  if (hasHidden) chkVisibleOnly->setChecked(FOptions.VisibleDocsOnly);
  chkVisibleOnly->setVisible(hasHidden);
  lblFilterHint->setVisible(!hasHidden);
  fraExportToFolder->ReadOptions(*db);
  fraExportToFolder->InitControls();
  return true;
}

// A refusal returns the same mrCancel as the Close button, so the result alone does not tell them
// apart. The caller's aOptions is not changed; the target folder chosen in the dialog is found in
// Options().
int TfrmExport::MyShowModal(TQnExportOptions& aOptions, QWidget* aParentForm) {
  if (!InitForExport(aOptions)) return mrCancel;
  return ShowModalEx(this, aParentForm);
}

void TfrmExport::btnExportNowClick() {
  // Nothing leaves a slot: an export that raises (a broken index template)
  // goes to the crash reporter, without saving the options or showing a
  // result.
  qn::RunGuarded(
      [this] {
        SetBusyCursor(true);
        // The guard resets the cursor on each way out, including an exception that RunGuarded then
        // receives.
        const auto restoreCursor = qScopeGuard([] { SetBusyCursor(false); });
        fraExportToFolder->PerformExport(FOptions);
        // The result of PerformExport is not looked at here, so the target and the index choice
        // are stored after a refused or failed export too. The dialog stays open for another try.
        fraExportToFolder->SaveOptions(*FOptions.Project->Db());
      },
      QStringLiteral("TfrmExport.btnExportNowClick"));
}

void TfrmExport::reject() { done(mrCancel); }

// The link shows only after a successful export, so ExportTarget is set by then. It is read
// instead of the target box, whose text may have been edited since.
void TfrmExport::lblOkClick() {
  TZuHelper::ShellOpenUrl(FOptions.ExportTarget);
  done(mrOk);
}
