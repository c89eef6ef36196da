/*
 * Turns each reason for refusing a project file into a thrown exception of the matching class. The
 * functions build a localized message in which paths are shown with the platform's separators, and
 * pass the caller's own path on unchanged as FileName. Control never returns from a Raise
 * function, so the code after such a call can rely on the condition not holding. The one function
 * that returns, IsDamageCode, sorts SQLite result codes and throws nothing.
 */
#include "DocsDbErrorsU.h"

#include "LocalizedConstU.h"
#include "SQLite3DbU.h"

#include <QDir>
#include <QFileInfo>

namespace {

// For messages only: on Windows "C:/a/b" is shown as "C:\a\b", elsewhere the text stays the same.
QString shown(const QString& aFile) { return QDir::toNativeSeparators(aFile); }

QString reasonText(TNotAProjectReason aReason) {
  switch (aReason) {
    case TNotAProjectReason::IsEmpty: return GetLocalizedConst(QStringLiteral("sPrjFileIsEmpty"));
    case TNotAProjectReason::IsFolder: return GetLocalizedConst(QStringLiteral("sPrjFileIsFolder"));
    case TNotAProjectReason::NotADatabase: return GetLocalizedConst(QStringLiteral("sPrjFileNotADatabase"));
    case TNotAProjectReason::ForeignDatabase: return GetLocalizedConst(QStringLiteral("sPrjFileForeignDatabase"));
  }
  // Reached only by a value outside the enumeration; the message then carries an empty reason.
  return {};
}

}  // namespace

namespace ProjectFileRefusal {

void RaiseNotAProject(const QString& aFile, TNotAProjectReason aReason) {
  throw ENotAProjectFile(
      GetLocalizedConstFmt(QStringLiteral("sPrjFileNotAProject"), {shown(aFile), reasonText(aReason)}), aFile);
}

void RaiseDamaged(const QString& aFile, const QString& aDetail) {
  throw EProjectFileDamaged(
      GetLocalizedConstFmt(QStringLiteral("sPrjFileDamaged"), {shown(aFile), aDetail.trimmed()}), aFile);
}

// The folder message takes two arguments, file then folder, and the file message only one, so the
// localized texts must keep to that.
void RaiseReadOnly(const QString& aFile, TReadOnlyPart aPart) {
  const QString message =
      aPart == TReadOnlyPart::File
          ? GetLocalizedConstFmt(QStringLiteral("sPrjFileReadOnly"), {shown(aFile)})
          : GetLocalizedConstFmt(QStringLiteral("sPrjFolderReadOnly"),
                                 {shown(aFile), shown(QFileInfo(aFile).absolutePath())});
  throw EProjectFileReadOnly(message, aFile);
}

void RaiseMissing(const QString& aFile) {
  throw EProjectFileMissing(GetLocalizedConstFmt(QStringLiteral("sPrjFileMissing"), {shown(aFile)}), aFile);
}

// Throws the same class as RaiseMissing, so a handler can tell the two apart only by the message.
// A relative name is resolved against the current directory to name the folder.
void RaiseFolderMissing(const QString& aFile) {
  throw EProjectFileMissing(GetLocalizedConstFmt(QStringLiteral("sPrjFolderMissing"),
                                                 {shown(aFile), shown(QFileInfo(aFile).absolutePath())}),
                            aFile);
}

void RaiseNotReadable(const QString& aFile) {
  throw EProjectFileNotReadable(GetLocalizedConstFmt(QStringLiteral("sPrjFileNotReadable"), {shown(aFile)}),
                                aFile);
}

bool IsDamageCode(int aSqliteCode) {
  return aSqliteCode == SqliteCode::Corrupt || aSqliteCode == SqliteCode::NotADb;
}

}  // namespace ProjectFileRefusal
