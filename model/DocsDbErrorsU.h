// Why a project file is refused when it is opened or created: one class per
// kind of refusal, so the code that opens a project (the open dialog, the
// recent-projects list) can tell them apart and show the message as it is.
// Every message names the file and says in words what is wrong and what the
// user can do; none of them carries SQLite's raw text alone.
#pragma once

#include "SysUtilsU.h"

#include <QString>

// The common base: a project file that was not opened. FileName is the file
// as the caller gave it.
class EProjectFileRefused : public Exception {
public:
  explicit EProjectFileRefused(QString message = {}, QString fileName = {})
      : Exception(std::move(message)), FileName(std::move(fileName)) {}
  QString ClassName() const override { return QStringLiteral("EProjectFileRefused"); }
  Exception* Clone() const override { return new EProjectFileRefused(*this); }
  [[noreturn]] void Raise() const override { throw *this; }
  QString FileName;
};

// The file is empty, a folder, no database, or another program's database.
QN_DECLARE_EXCEPTION(ENotAProjectFile, EProjectFileRefused)
// The file is a project file whose pages SQLite finds damaged.
QN_DECLARE_EXCEPTION(EProjectFileDamaged, EProjectFileRefused)
// The file or its folder cannot be written, so nothing could ever be saved.
QN_DECLARE_EXCEPTION(EProjectFileReadOnly, EProjectFileRefused)
// The file (or, when creating, its folder) does not exist.
QN_DECLARE_EXCEPTION(EProjectFileMissing, EProjectFileRefused)
// The file exists but this user may not read it.
QN_DECLARE_EXCEPTION(EProjectFileNotReadable, EProjectFileRefused)

enum class TNotAProjectReason { IsEmpty, IsFolder, NotADatabase, ForeignDatabase };
enum class TReadOnlyPart { File, Folder };

// The refusals with their localized messages.
namespace ProjectFileRefusal {
[[noreturn]] void RaiseNotAProject(const QString& aFile, TNotAProjectReason aReason);
// aDetail: what SQLite reported (first line of its check, or its error).
[[noreturn]] void RaiseDamaged(const QString& aFile, const QString& aDetail);
[[noreturn]] void RaiseReadOnly(const QString& aFile, TReadOnlyPart aPart);
[[noreturn]] void RaiseMissing(const QString& aFile);
// A new project cannot be made because its folder does not exist.
[[noreturn]] void RaiseFolderMissing(const QString& aFile);
[[noreturn]] void RaiseNotReadable(const QString& aFile);
// SQLite's result codes that mean the file's content is damaged.
bool IsDamageCode(int aSqliteCode);
}  // namespace ProjectFileRefusal
