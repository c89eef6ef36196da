// TQnApp: the add-in's application object, one per process behind QnApp().
// It knows the add-in's folders and files, owns the per-user data and the
// project operator, registers the tab kinds and the importers when it is
// made, shows the desktop alerts, asks the delete confirmations and offers
// the project-level dialogs (new project, manual, mail to support). While
// it lives it answers the model's IQnAppServices.
//
// Main thread only.
#pragma once

#include "QnAppServicesU.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QWidget;
class TQnDoc;
class TQnProjectOperator;
class TQnUserData;
enum class TDesktopAlertKind;

// The zip backup manager as the add-in makes it for an archive; declared
// with the backup services. An empty factory: no backup manager here.
class IQnBackupMgr;
using TQnBackupMgrClass = std::function<std::shared_ptr<IQnBackupMgr>(const QString& aArchiveFile)>;

// What the add-in library hands over before the application object is made
// (the libraries that own these cannot be reached from this layer, or are
// wired in by the library's load table). Each runs once when the object is
// made, in this order; an empty one is skipped.
struct TQnAppRegistrations {
  // The tab kinds, in the order that decides which kind opens a document
  // (the tabs layer's RegisterTabKinds).
  std::function<void()> RegisterTabWindowClasses;
  // The importers, in the registry's order (the Word services'
  // RegisterQnDocImporterClasses, word/importers/QnDocImportersU.h).
  std::function<void()> RegisterImporterClasses;
};
// Replaces the hand-over for the next application object made; returns the
// previous one. Until the library sets it, the importers are the Word
// services' four and the tab kinds are empty.
TQnAppRegistrations SetQnAppRegistrations(TQnAppRegistrations aRegistrations);

class TQnApp final : public IQnAppServices {
public:
  // Runs the registrations and installs itself as the model's services.
  TQnApp();
  // Removes itself from the model's services (when still installed) and
  // frees the per-user data and the project operator.
  ~TQnApp() override;
  TQnApp(const TQnApp&) = delete;
  TQnApp& operator=(const TQnApp&) = delete;

  // The product's display name (a setting), read when the object is made.
  QString AppName() const { return FAppName; }

  // ---------------------------------------------------------------- files and folders
  // Per-user folder + "/Lang".
  QString GetLangFilesFolder() const;
  // Per-user folder + "/PrjTemplates", created when missing.
  QString GetPrjTemplateFolder() const;
  // Appends the "*.qntmpl" files of the template folder (full paths, sorted).
  void GetProjectTemplateList(QStringList& aList) const;
  // Per-user folder + "/QnWinState.ini".
  QString GetUserFormStateFile() const;
  // Per-user folder + "/user_options.qnfile".
  QString GetUserDataDbFileName() const;
  // The all-users application-data folder + "/Quillnest", created when missing.
  QString GetQNCommonAppDataFolder() const;
  // The shipped manual: all-users folder + "/Quillnest Manual.qnprj"; on the
  // developers' machine the path of the DevUserManualFile setting, when set.
  QString GetOriginalUserManualFileName() const;
  // The user's copy: documents folder + "/Quillnest Manual.qnprj". When the
  // shipped manual exists it first replaces the user's copy, unless that
  // copy is open as a project (overwriting a live project file would
  // corrupt it). The copy is written beside the target and renamed into
  // place, so a failure leaves the old copy whole.
  QString GetUserManualFileName() const;
  // The outline report's template in the all-users folder; raises "Missing
  // file: " and the path when it is not there.
  QString GetPrjOutlineRptTemplateFileName() const;
  // No help file: empty.
  QString GetChmHelpFileName() const { return {}; }
  // The add-in library's version, "%d.%d.%d.%d"; read once.
  QString GetAppVerString();
  std::array<int, 4> GetAppVerNumbers();
  QString GetBetaVersionStr() const { return QStringLiteral("Stable Release"); }

  // ---------------------------------------------------------------- addresses (settings)
  QString GetWebSiteURL() const;
  QString GetOnlineFAQURL() const;
  QString GetNewsLetterSignupUrl() const;
  QString GetContactPage() const;
  QString GetSupportEmail() const;
  // The web site + "check-version.php?v=" + the version.
  QString GetVersionCheckerURL();

  // ---------------------------------------------------------------- owned objects
  // Made on first use.
  TQnProjectOperator& GetProjectOperator();
  // Opened on GetUserDataDbFileName on first use; raises when the file
  // cannot be opened.
  TQnUserData* GetUserData() override;
  // Takes the per-user data over (nil frees it; the next use reopens).
  void SetUserData(std::unique_ptr<TQnUserData> aUserData);
  // The compiler of native documents; nil until the add-in hands one over.
  IQnDocCompiler* NativeDocCompiler() override { return FCompiler.get(); }
  void SetNativeDocCompiler(std::shared_ptr<IQnDocCompiler> aCompiler) { FCompiler = std::move(aCompiler); }
  // The backup manager's factory; empty until the add-in hands one over.
  TQnBackupMgrClass GetBackupMgrClass() const { return FBackupMgrClass; }
  void SetBackupMgrClass(TQnBackupMgrClass aClass) { FBackupMgrClass = std::move(aClass); }

  // ---------------------------------------------------------------- cursor, extensions
  void Busy() override;
  void UnBusy() override;
  // The host's default document extension (".docx" while no host is there).
  QString GetMainDocExt(bool aIncludeDot) override;
  // The extension in lower case equals the main one with its dot.
  bool IsNativeExt(const QString& aExt) override;
  bool IsNativeDocFile(const QString& aFileName);
  // The extension is one of the text-file extensions the text importer and
  // the text tabs share.
  static bool IsTextFile(const QString& aFileName);
  static bool IsQnProjectFile(const QString& aFileName);
  static QString EnsureProjectFileNameExt(const QString& aFileName);
  // "MS Word Document (*.docx)|*.docx" with the main extension.
  QString GetOpenSaveDialogFilterForNativeDocs();
  // The ".docx" filter described by "sWordDocxFileDlgFilterDesc".
  static QString GetWordDocxFileDialogFilter();

  // ---------------------------------------------------------------- alerts and hints
  // The matching desktop alert with the message; an empty title shows the
  // application name.
  void ShowInfoAlert(const QString& aMessage, const QString& aTitle = {}) override;
  void ShowErrorAlert(const QString& aMessage, const QString& aTitle = {});
  void ShowWarningAlert(const QString& aMessage, const QString& aTitle = {});
  void ShowSuccessAlert(const QString& aMessage, const QString& aTitle = {});
  // Balloon hint hooks: nothing shows balloon hints.
  void ShowHint(QWidget*, const QString&, const QString&) {}
  void ShowHint2(QWidget*, const QString&, const QString&) {}
  void CancelHint() {}
  void CancelHint2() {}
  // Remembers the tooltip font's family (at start-up); the second puts it
  // back when something changed it.
  void OnAppStartup();
  void RestoreDefaultHintFont();

  // ---------------------------------------------------------------- questions and dialogs
  // False without asking for a document that cannot be deleted or is in
  // the Trash; otherwise the answer to an OK/Cancel box whose text says
  // what goes (the Research folder, the Notes folder, another folder, a
  // document with children, a document).
  bool ConfirmDelDoc(TQnDoc* aDoc);
  // Activates the project's working document when it is open in the host.
  void OpenProjectInNewWindow(const QString& aPrjFile);
  // Raises "Missing User Manual "<path>"" when the user's copy is missing;
  // otherwise OpenProjectInNewWindow on it.
  void ShowUserManual();
  // A new mail to the support address in the desktop's mail program.
  void SendEmailToSupport();
  void SendBetaVersionFeedBackEmailToSupport();
  // Asks for a new project's file (and, over an existing file, whether to
  // replace it), creates it and opens it in the host. A creation that fails
  // is shown as an error and nothing is opened. True when the project was
  // created and handed to the host.
  bool TryCreateNewProject(QWidget* aParent = nullptr);
  // Does nothing.
  void ImportCurrentWordDocToAProject() {}

  // The matching date routines of the Word services.
  static QString DateTimeToEnglishStr(double aTime);
  static double EnglishStrToDateTime(const QString& aText);

private:
  void ShowAlert(TDesktopAlertKind aKind, const QString& aMessage, const QString& aTitle);
  void SendMail(const QString& aSubjectConst, const QString& aBodyConst);

  QString FAppName;
  QString FAppVer;
  QString FHintFontName;
  int FBusyDepth = 0;
  std::unique_ptr<TQnProjectOperator> FPrjOperator;
  std::unique_ptr<TQnUserData> FUserData;
  std::shared_ptr<IQnDocCompiler> FCompiler;
  TQnBackupMgrClass FBackupMgrClass;
};

// The application object, made on the first call.
TQnApp* QnApp();
// Frees it (at unload; tests make a fresh one after this).
void FreeQnApp();
// Whether it exists, without making it.
bool QnAppExists();
