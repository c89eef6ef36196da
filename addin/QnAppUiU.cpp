// TQnApp: alerts and hints, the delete question, the manual, mail to
// support and the creation of a new project.
#include "QnAppU.h"

#include "DesktopAlertU.h"
#include "GlobalModule.h"
#include "HostAppInterfaceU.h"
#include "LocalizedConstU.h"
#include "ProjectFileDialogU.h"
#include "QnDocU.h"
#include "QnProjectOperatorU.h"
#include "TobrinUtils.h"
#include "ZuMsgBoxU.h"

#include <QFileInfo>
#include <QToolTip>

// ---------------------------------------------------------------- alerts and hints

void TQnApp::ShowAlert(TDesktopAlertKind aKind, const QString& aMessage, const QString& aTitle) {
  // An empty title becomes the application name here, so the four wrappers below pass theirs on
  // unchecked.
  const QString header = aTitle.isEmpty() ? FAppName : aTitle;
  if (TdmGlobal* dm = dmGlobal()) {
    TDesktopAlert& alert = dm->AlertOf(aKind);
    // The module's alert is held by reference and shared between calls, so the header must be set
    // before each Execute; otherwise the title of an earlier alert could show again. Without the
    // module, a local alert of the same kind takes its place.
    alert.HeaderText = header;
    alert.Execute(aMessage);
    return;
  }
  TDesktopAlert alert(aKind);
  alert.HeaderText = header;
  alert.Execute(aMessage);
}

void TQnApp::ShowInfoAlert(const QString& aMessage, const QString& aTitle) {
  ShowAlert(TDesktopAlertKind::Info, aMessage, aTitle);
}

void TQnApp::ShowErrorAlert(const QString& aMessage, const QString& aTitle) {
  ShowAlert(TDesktopAlertKind::Error, aMessage, aTitle);
}

void TQnApp::ShowWarningAlert(const QString& aMessage, const QString& aTitle) {
  ShowAlert(TDesktopAlertKind::Warning, aMessage, aTitle);
}

void TQnApp::ShowSuccessAlert(const QString& aMessage, const QString& aTitle) {
  ShowAlert(TDesktopAlertKind::Success, aMessage, aTitle);
}

// Records the tooltip family that RestoreDefaultHintFont goes back to. It must run before anything
// changes the tooltip font, or the changed family would count as the default.
void TQnApp::OnAppStartup() { FHintFontName = QToolTip::font().family(); }

void TQnApp::RestoreDefaultHintFont() {
  QFont font = QToolTip::font();
  // Until OnAppStartup has stored a family there is nothing to restore. Only the family is
  // replaced below, in a copy of the current font, so its size and weight stay as they are.
  if (FHintFontName.isEmpty() || font.family() == FHintFontName) return;
  font.setFamily(FHintFontName);
  QToolTip::setFont(font);
}

// ---------------------------------------------------------------- questions and dialogs

bool TQnApp::ConfirmDelDoc(TQnDoc* aDoc) {
  // These cases are refused without a question, so false does not always mean that the user
  // cancelled.
  if (!aDoc || !aDoc->CanBeDeleted() || aDoc->IsTrashed()) return false;
  QString text;
  // The two special folder types are tested before the general IsFolder, which would otherwise be
  // free to claim them with its less specific text. The child test is reached by non-folders
  // alone, and only the last two texts carry the document's title.
  if (aDoc->DocType() == TQnDocType::dtResearchFolder)
    text = GetLocalizedConst(QStringLiteral("sDelResearchFolder"));
  else if (aDoc->DocType() == TQnDocType::dtNotesFolder)
    text = GetLocalizedConst(QStringLiteral("sDelNotesFolder"));
  else if (aDoc->IsFolder())
    text = GetLocalizedConst(QStringLiteral("sDelTopLvlFldr"));
  else if (aDoc->HasChildren(false))
    text = GetLocalizedConstFmt(QStringLiteral("sDelParentDoc"), {aDoc->Title()});
  else
    text = GetLocalizedConstFmt(QStringLiteral("sDelDoc"), {aDoc->Title()});
  return ConfirmOkCancel(text);
}

void TQnApp::OpenProjectInNewWindow(const QString& aPrjFile) {
  if (IsHostAppInstalled()) HostApp()->ActivateOpenedProjectWorkingDoc(aPrjFile);
}

void TQnApp::ShowUserManual() {
  const QString manual = GetUserManualFileName();
  // isFile is false for a missing path and for a directory, so both raise the exception, and
  // callers must be ready for it.
  if (!QFileInfo(manual).isFile())
    throw Exception(QStringLiteral("Missing User Manual \"") + manual + QLatin1Char('"'));
  OpenProjectInNewWindow(manual);
}

void TQnApp::SendMail(const QString& aSubjectConst, const QString& aBodyConst) {
  // The scope object covers the constant lookups and the mail call, and ends on return or on an
  // exception. Both parameters are names of localized constants, not finished text.
  TQnBusyScope busy;
  TZuHelper::EmailWithDefaultMailClient(GetSupportEmail(), GetLocalizedConst(aSubjectConst),
                                        GetLocalizedConst(aBodyConst));
}

void TQnApp::SendEmailToSupport() {
  SendMail(QStringLiteral("sContactEmailSubj"), QStringLiteral("sContactEmailBody"));
}

void TQnApp::SendBetaVersionFeedBackEmailToSupport() {
  SendMail(QStringLiteral("sBetaFdbckMailSubj"), QStringLiteral("sBetaFdbckMailBody"));
}

bool TQnApp::TryCreateNewProject(QWidget* aParent) {
  const QString file =
      dmGlobal() ? dmGlobal()->ShowCreateNewProjectDialog(aParent) : ::ShowCreateNewProjectDialog(aParent);
  if (file.isEmpty()) return false;
  // An existing file needs the user's consent before the operator is called; declining leaves it
  // untouched.
  if (QFileInfo::exists(file) &&
      !ConfirmOkCancel(GetLocalizedConstFmt(QStringLiteral("sConfirmOverwritePrjXAgain"), {file})))
    return false;
  // The operator shows why a creation failed; one that raises is shown
  // here. Either way nothing is opened.
  bool created = false;
  try {
    created = GetProjectOperator().CreateAndSaveNewProject(file);
  } catch (const std::exception& e) {
    MsgBoxErr(QString::fromUtf8(e.what()));
    return false;
  }
  if (!created) return false;
  // True needs both a created file and a host application that opened it. With no host installed
  // the result is false although the new project is already on disk.
  return IsHostAppInstalled() && HostApp()->OpenProjectFile(file);
}
