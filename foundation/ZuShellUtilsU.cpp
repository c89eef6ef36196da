/*
 * Passes shell requests to qn::Launcher() and folder queries to qn::SpecialFolderPath, and adds
 * helpers for OLE errors and for variants holding a QObject. Launches can be bracketed by a
 * process-wide busy-cursor hook, which a scope object switches on and off.
 */
#include "ZuShellUtilsU.h"

#include "SysUtilsU.h"
#include "shell/Launcher.h"
#include "shell/SpecialFolders.h"

#include <QMetaMethod>
#include <QObject>

#include <atomic>

namespace {

std::atomic<TBusyCursorHook> gBusyHook{nullptr};

// Shows the busy cursor for its lifetime when asked to.
class TBusyCursorScope {
public:
  // The hook is read once and kept, so on and off reach the same function even if
  // SetShellBusyCursorHook swaps it in between.
  explicit TBusyCursorScope(bool on) : FHook(on ? gBusyHook.load() : nullptr) {
    if (FHook) FHook(true);
  }
  ~TBusyCursorScope() {
    if (FHook) FHook(false);
  }
  // A copy would switch the cursor off a second time.
  TBusyCursorScope(const TBusyCursorScope&) = delete;
  TBusyCursorScope& operator=(const TBusyCursorScope&) = delete;

private:
  TBusyCursorHook FHook;
};

}  // namespace

TBusyCursorHook SetShellBusyCursorHook(TBusyCursorHook aHook) { return gBusyHook.exchange(aHook); }

bool ShowFileInExplorer(const QString& aPath, bool aBusyCursor) {
  TBusyCursorScope busy(aBusyCursor);
  // Follows the ShellExecute convention: 33 is success, 32 and below are error codes.
  return qn::Launcher()->ShowInFolder(aPath) > 32;
}

bool ShellOpenFile(const QString& aFileOrUrl, bool aBusyCursor, bool aRaiseOnError) {
  int result = 0;
  {
    // The inner block ends the busy cursor before the result is judged and an exception possibly
    // raised.
    TBusyCursorScope busy(aBusyCursor);
    result = qn::Launcher()->Open(aFileOrUrl);
  }
  if (result > 32) return true;
  if (aRaiseOnError)
    throw Exception(Format(QStringLiteral("ShellExecute error: %d; URL: %s"), {result, aFileOrUrl}));
  return false;
}

QString FindAssociatedExecutable(const QString& aDocument) {
  return qn::Launcher()->AssociatedProgram(aDocument);
}

QString GetSpecialFolderPath(int aCsidl) { return qn::SpecialFolderPath(aCsidl); }
QString GetUserAppDataFolder() { return GetSpecialFolderPath(qn::CSIDL_APPDATA); }
QString GetCommonAppDataFolder() { return GetSpecialFolderPath(qn::CSIDL_COMMON_APPDATA); }
QString GetMyDocumentsFolder() { return GetSpecialFolderPath(qn::CSIDL_PERSONAL); }

void AppendOleErrorInfo(Exception& aException, bool aWithSource) {
  // Any other exception type keeps its message unchanged.
  const auto* sysError = dynamic_cast<const EOleSysError*>(&aException);
  if (!sysError) return;
  QString message = aException.Message() + QStringLiteral("; ErrorCode: ") + QString::number(sysError->ErrorCode);
  const auto* oleError = dynamic_cast<const EOleException*>(&aException);
  if (aWithSource && oleError && !oleError->Source.isEmpty())
    message += QStringLiteral("; ErrorSource: ") + oleError->Source;
  // Changes the caller's exception in place, so a second call would append the details again.
  aException.SetMessage(message);
}

bool IsVariantAssigned(const QVariant& aValue) { return aValue.isValid() && !aValue.isNull(); }

bool DispatchHasMember(const QVariant& aValue, const QString& aName) {
  if (aName.isEmpty() || !aValue.canConvert<QObject*>()) return false;
  const QObject* obj = aValue.value<QObject*>();
  if (!obj) return false;
  // The meta-object also covers inherited members, so "DELETELATER" matches on any QObject.
  // Dynamic properties belong to the single object and are not in it, hence the third loop.
  const QMetaObject* mo = obj->metaObject();
  for (int i = 0; i < mo->propertyCount(); ++i)
    if (QString::fromLatin1(mo->property(i).name()).compare(aName, Qt::CaseInsensitive) == 0) return true;
  for (int i = 0; i < mo->methodCount(); ++i)
    if (QString::fromLatin1(mo->method(i).name()).compare(aName, Qt::CaseInsensitive) == 0) return true;
  for (const QByteArray& p : obj->dynamicPropertyNames())
    if (QString::fromLatin1(p).compare(aName, Qt::CaseInsensitive) == 0) return true;
  return false;
}
