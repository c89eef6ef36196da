/*
 * Maps a project path to its working document's path and back by text alone, without looking at
 * the disk, and starts and stops the process-wide state. Both directions and the working-name test
 * split the path the same way, so they agree on where the base name ends. One flag pairs start
 * with stop, so a stop without an earlier start does nothing.
 */
#include "QnGlobalU.h"

#include "AppContextU.h"
#include "HostAppInterfaceU.h"
#include "QnAppSettingsU.h"
#include "SysUtilsU.h"
#include "ZuShellUtilsU.h"

#include <QDir>
#include <QFile>

namespace {
bool gInitialized = false;

// The file-name part of a path split at its last dot: the base name and
// the extension with its dot (empty without one).
struct TNameParts {
  QString Folder;  // with its trailing '/'
  QString Base;
  QString Ext;
};

TNameParts SplitName(const QString& aFileName) {
  const QString name = ExtractFileName(aFileName);
  // The dot is sought in the name only, so one in a folder doesn't count; Book.v2.qnprj gives
  // Book.v2 and .qnprj.
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return {ExtractFilePath(aFileName), dot < 0 ? name : name.left(dot), dot < 0 ? QString() : name.mid(dot)};
}

bool EndsWithInfix(const QString& aBase) { return aBase.endsWith(cQnTempWorkingInfix, Qt::CaseInsensitive); }
}  // namespace

QString GetAppDataFolder() { return IncludeTrailingPathDelimiter(GetUserAppDataFolder()) + QStringLiteral("Quillnest"); }

void EnsureAppDataFolder() {
  const QString folder = GetAppDataFolder();
  // Permissions are set only on a folder this call made; an existing one keeps its own.
  if (!QDir(folder).exists() && QDir().mkpath(folder))
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString QnPdfiumLibraryFileName() {
  return sizeof(void*) == 8 ? QStringLiteral("pdfium-qn64.dll") : QStringLiteral("pdfium-qn32.dll");
}

bool IsTempWorkingDocFileName(const QString& aFileName) { return EndsWithInfix(SplitName(aFileName).Base); }

QString PrjFileNameToWorkingDocFileName(const QString& aPrjFileName, const QString& aWordDocExt) {
  const TNameParts parts = SplitName(aPrjFileName);
  if (parts.Ext.isEmpty() || parts.Base.isEmpty()) return {};
  QString ext = aWordDocExt;
  // An empty extension stays empty, so the name never ends in a lone dot.
  if (!ext.isEmpty() && !ext.startsWith(QLatin1Char('.'))) ext.prepend(QLatin1Char('.'));
  return parts.Folder + parts.Base + cQnTempWorkingInfix + ext;
}

QString PrjFileNameToWorkingDocFileName(const QString& aPrjFileName) {
  return PrjFileNameToWorkingDocFileName(aPrjFileName, HostApp()->GetMainDocExt(true));
}

QString WorkingDocFileNameToPrjFileName(const QString& aFileName) {
  const TNameParts parts = SplitName(aFileName);
  QString base = parts.Base;
  if (EndsWithInfix(base)) base.chop(cQnTempWorkingInfix.size());
  return parts.Folder + base + cQnPrjFileExt;
}

void QnGlobalInit() {
  if (gInitialized) return;
  gInitialized = true;
  FreeAppContext();
  RegisterQnAppSettings();
  EnsureAppDataFolder();
}

void QnGlobalFinalize() {
  if (!gInitialized) return;
  // Cleared so that a later QnGlobalInit runs in full again.
  gInitialized = false;
  FreeAppContext();
  SetHostApp(nullptr);
}
