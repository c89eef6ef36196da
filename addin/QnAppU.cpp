// TQnApp: life, registrations, owned objects, the cursor and extensions.
// Files and folders are in QnAppFilesU.cpp, alerts, questions and dialogs in
// QnAppUiU.cpp.
#include "QnAppU.h"

#include "EnglishDateTimeU.h"
#include "HostAppInterfaceU.h"
#include "LocalizedConstU.h"
#include "QnAppSettingsU.h"
#include "QnGlobalU.h"
#include "QnProjectFileNamesU.h"
#include "QnProjectOperatorU.h"
#include "QnUserDataU.h"
#include "TextFileExtsU.h"
#include "QnDocImportersU.h"
#include "ZuFileUtils.h"
#include "ZuUiUtils.h"

#include <QFileInfo>

namespace {

TQnAppRegistrations& Registrations() {
  // The importers are the Word services', which this layer reaches; the tab
  // kinds stay empty until the add-in library's load table hands them over.
  static TQnAppRegistrations registrations{{}, &RegisterQnDocImporterClasses};
  return registrations;
}

std::unique_ptr<TQnApp>& Instance() {
  static std::unique_ptr<TQnApp> app;
  return app;
}

}  // namespace

TQnAppRegistrations SetQnAppRegistrations(TQnAppRegistrations aRegistrations) {
  TQnAppRegistrations previous = std::move(Registrations());
  Registrations() = std::move(aRegistrations);
  return previous;
}

TQnApp::TQnApp() : FAppName(QnAppName()) {
  const TQnAppRegistrations& r = Registrations();
  if (r.RegisterTabWindowClasses) r.RegisterTabWindowClasses();
  if (r.RegisterImporterClasses) r.RegisterImporterClasses();
  // The model reaches the application through its services; the object
  // lives until the library unloads, so the model holds it without owning.
  SetQnAppServices(std::shared_ptr<IQnAppServices>(this, [](IQnAppServices*) {}));
}

TQnApp::~TQnApp() {
  if (QnAppServices().get() == this) SetQnAppServices(nullptr);
  FUserData.reset();
  FPrjOperator.reset();
}

// ---------------------------------------------------------------- owned objects

TQnProjectOperator& TQnApp::GetProjectOperator() {
  if (!FPrjOperator) FPrjOperator = std::make_unique<TQnProjectOperator>();
  return *FPrjOperator;
}

TQnUserData* TQnApp::GetUserData() {
  if (!FUserData) {
    EnsureAppDataFolder();
    FUserData = std::make_unique<TQnUserData>(GetUserDataDbFileName());
  }
  return FUserData.get();
}

void TQnApp::SetUserData(std::unique_ptr<TQnUserData> aUserData) { FUserData = std::move(aUserData); }

// ---------------------------------------------------------------- cursor, extensions

void TQnApp::Busy() {
  if (FBusyDepth++ == 0) SetBusyCursor(true);
}

void TQnApp::UnBusy() {
  if (FBusyDepth > 0 && --FBusyDepth == 0) SetBusyCursor(false);
}

QString TQnApp::GetMainDocExt(bool aIncludeDot) {
  if (IsHostAppInstalled()) return HostApp()->GetMainDocExt(aIncludeDot);
  return aIncludeDot ? QStringLiteral(".docx") : QStringLiteral("docx");
}

bool TQnApp::IsNativeExt(const QString& aExt) { return aExt.toLower() == GetMainDocExt(true); }

bool TQnApp::IsNativeDocFile(const QString& aFileName) { return IsNativeExt(ExtractFileExt(aFileName)); }

bool TQnApp::IsTextFile(const QString& aFileName) {
  const QString ext = ExtractFileExt(aFileName);
  return !ext.isEmpty() && word::IsTextFileExt(ext);
}

bool TQnApp::IsQnProjectFile(const QString& aFileName) { return ::IsQnProjectFile(aFileName); }

QString TQnApp::EnsureProjectFileNameExt(const QString& aFileName) { return ::EnsureProjectFileNameExt(aFileName); }

QString TQnApp::GetOpenSaveDialogFilterForNativeDocs() {
  const QString ext = GetMainDocExt(true);
  return QStringLiteral("MS Word Document (*%1)|*%1").arg(ext);
}

QString TQnApp::GetWordDocxFileDialogFilter() {
  return BuildFileFilter(GetLocalizedConst(QStringLiteral("sWordDocxFileDlgFilterDesc")), QStringLiteral(".docx"));
}

QString TQnApp::DateTimeToEnglishStr(double aTime) { return word::DateTimeToEnglishStr(aTime); }

double TQnApp::EnglishStrToDateTime(const QString& aText) { return word::EnglishStrToDateTime(aText); }

// ---------------------------------------------------------------- the instance

TQnApp* QnApp() {
  std::unique_ptr<TQnApp>& app = Instance();
  if (!app) app = std::make_unique<TQnApp>();
  return app.get();
}

void FreeQnApp() { Instance().reset(); }

bool QnAppExists() { return Instance() != nullptr; }
