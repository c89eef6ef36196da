// TQnApp: the add-in's folders and files, its version and its addresses.
#include "QnAppU.h"

#include "HostAppInterfaceU.h"
#include "OutlineReportTemplateU.h"
#include "QnAppSettingsU.h"
#include "QnGlobalU.h"
#include "SysUtilsU.h"
#include "ZuFileUtils.h"
#include "ZuSysUtilsSystem.h"
#include "shell/SpecialFolders.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString cManualFileName = QStringLiteral("Quillnest Manual") + cQnPrjFileExt;

QString InAppDataFolder(const QString& aName) { return QDir(GetAppDataFolder()).filePath(aName); }

// The result of mkpath is not passed on: the path comes back even when the folder could not be
// made, and a caller notices only when it uses it.
QString EnsuredFolder(const QString& aFolder) {
  QDir().mkpath(aFolder);
  return aFolder;
}

// Copies aSource over aTarget through a file beside the target that is
// renamed into place only when complete. False (the target untouched) on
// any failure.
bool ReplaceFileWithCopy(const QString& aSource, const QString& aTarget) {
  QFile in(aSource);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QDir().mkpath(QFileInfo(aTarget).absolutePath());
  QSaveFile out(aTarget);
  // Without this, QSaveFile could write straight into the target where no temporary file can be
  // made beside it, and a failure halfway would destroy the old content. Now open() fails instead.
  out.setDirectWriteFallback(false);
  if (!out.open(QIODevice::WriteOnly)) return false;
  char buffer[64 * 1024];
  // Copies in pieces of up to 64 KB, so the file's size does not matter for memory: 150 KB
  // typically goes as 64, 64 and 22, and the next read returns 0 and ends the loop. A negative
  // count is a read error, and a short write counts as a failure too.
  for (;;) {
    const qint64 n = in.read(buffer, sizeof buffer);
    if (n < 0 || (n > 0 && out.write(buffer, n) != n)) {
      out.cancelWriting();
      return false;
    }
    if (n == 0) break;
  }
  // The target changes only here, by the rename. Leaving earlier drops the temporary file, because
  // an uncommitted QSaveFile discards it when destroyed.
  return out.commit();
}

}  // namespace

QString TQnApp::GetLangFilesFolder() const { return InAppDataFolder(QStringLiteral("Lang")); }

QString TQnApp::GetPrjTemplateFolder() const { return EnsuredFolder(InAppDataFolder(QStringLiteral("PrjTemplates"))); }

// Names are added after whatever aList already holds; a caller wanting just the templates passes
// an empty list.
void TQnApp::GetProjectTemplateList(QStringList& aList) const {
  const QDir dir(GetPrjTemplateFolder());
  for (const QString& name : dir.entryList({QStringLiteral("*.qntmpl")}, QDir::Files, QDir::Name))
    aList << dir.filePath(name);
}

QString TQnApp::GetUserFormStateFile() const { return InAppDataFolder(QStringLiteral("QnWinState.ini")); }

QString TQnApp::GetUserDataDbFileName() const { return InAppDataFolder(QStringLiteral("user_options.qnfile")); }

QString TQnApp::GetQNCommonAppDataFolder() const {
  return EnsuredFolder(QDir(qn::SpecialFolderPath(qn::CSIDL_COMMON_APPDATA)).filePath(QStringLiteral("Quillnest")));
}

QString TQnApp::GetOriginalUserManualFileName() const {
  if (IsDeveloperMachine()) {
    const QString devFile = QnAppSetting(confDevUserManualFile);
    if (!devFile.isEmpty()) return devFile;
  }
  return QDir(GetQNCommonAppDataFolder()).filePath(cManualFileName);
}

// More than a getter: a call may rewrite the user's copy on disk. The path is returned whatever
// happens, so it can name a file that does not exist, for instance when no shipped manual is found
// and none was copied before.
QString TQnApp::GetUserManualFileName() const {
  const QString userCopy = QDir(qn::SpecialFolderPath(qn::CSIDL_PERSONAL)).filePath(cManualFileName);
  const QString shipped = GetOriginalUserManualFileName();
  if (!QFileInfo(shipped).isFile()) return userCopy;
  // The manual open in Word is a live project file: replacing it under the
  // open connection would corrupt it.
  if (IsHostAppInstalled() && HostApp()->GetProjectByProjectFileName(userCopy)) return userCopy;
  // A failed copy is only logged, since an older copy, if there is one, can still be opened.
  if (!ReplaceFileWithCopy(shipped, userCopy))
    qWarning().noquote() << "The manual could not be copied to" << userCopy << "- the user's copy is left as it was.";
  return userCopy;
}

QString TQnApp::GetPrjOutlineRptTemplateFileName() const {
  // Without Word a missing template cannot be written: it stays missing.
  return word::GetPrjOutlineRptTemplateFileName(GetQNCommonAppDataFolder(),
                                                IsHostAppInstalled() ? HostApp()->GetWordApp() : nullptr);
}

QString TQnApp::GetAppVerString() {
  // An empty string doubles as "not read yet", so an empty version is asked for again on the next
  // call.
  if (FAppVer.isEmpty()) FAppVer = GetFileVersionString();
  return FAppVer;
}

// Missing parts stay 0, parts after the fourth are ignored, and a part that is not a number
// becomes 0: "2.4.1" gives {2, 4, 1, 0} and "2.4.x.7.9" gives {2, 4, 0, 7}.
std::array<int, 4> TQnApp::GetAppVerNumbers() {
  const QStringList parts = GetAppVerString().split(QLatin1Char('.'));
  std::array<int, 4> numbers{0, 0, 0, 0};
  for (int i = 0; i < 4 && i < parts.size(); ++i) numbers[size_t(i)] = parts[i].toInt();
  return numbers;
}

QString TQnApp::GetWebSiteURL() const { return QnAppSetting(confWebSiteURL); }

QString TQnApp::GetOnlineFAQURL() const { return QnAppSetting(confOnlineFAQURL); }

QString TQnApp::GetNewsLetterSignupUrl() const { return QnAppSetting(confNewsLetterSignupUrl); }

QString TQnApp::GetContactPage() const { return QnAppSetting(confContactPage); }

QString TQnApp::GetSupportEmail() const { return QnAppSetting(confSupportEmail); }

QString TQnApp::GetVersionCheckerURL() {
  QString site = GetWebSiteURL();
  // The setting may be written with or without its closing slash; either way exactly one is added
  // or kept before the script's name.
  if (!site.endsWith(QLatin1Char('/'))) site += QLatin1Char('/');
  return site + QStringLiteral("check-version.php?v=") + GetAppVerString();
}
