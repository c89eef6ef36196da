// Shell routines: opening files, folders and web pages with the desktop's
// associations, showing a file in the file manager, the program associated
// with a document, the special folders, and small variant tests. Everything
// that starts a program goes through qn::Launcher() (platform/shell).
#pragma once

#include <QString>
#include <QVariant>

class Exception;

// Shows the file in the file manager (its folder opened). The path is handed
// over as one argument whatever it contains. With aBusyCursor the busy
// cursor shows during the call and is reset afterwards, also on failure.
// True when the file manager was started.
bool ShowFileInExplorer(const QString& aPath, bool aBusyCursor = true);
// Opens the file, folder or URL with the desktop's association. When that
// fails (the launcher answers 32 or less) and aRaiseOnError is set, raises
// Exception "ShellExecute error: %d; URL: %s" with the answer and the text.
// True when it was opened.
bool ShellOpenFile(const QString& aFileOrUrl, bool aBusyCursor = true, bool aRaiseOnError = true);
// The program the desktop would start for the document; empty when none.
QString FindAssociatedExecutable(const QString& aDocument);

// The folder of a CSIDL number; empty when this system does not know it.
QString GetSpecialFolderPath(int aCsidl);
QString GetUserAppDataFolder();    // CSIDL 26, roaming application data
QString GetCommonAppDataFolder();  // CSIDL 35, all users' application data
QString GetMyDocumentsFolder();    // CSIDL 5

// The variant holds a value: neither invalid (unassigned) nor null.
bool IsVariantAssigned(const QVariant& aValue);
// The object in the variant (a QObject) knows the member name: a property,
// a dynamic property or a method, compared without regard to case as
// automation names are.
bool DispatchHasMember(const QVariant& aValue, const QString& aName);

// Adds what an automation error knows to its message: for an EOleSysError
// (an EOleException too) "; ErrorCode: " and the decimal error code; with
// aWithSource, for an EOleException naming its source, "; ErrorSource: " and
// the source. Other exceptions are left as they are.
void AppendOleErrorInfo(Exception& aException, bool aWithSource = false);

// The busy cursor seam: the UI layer installs a function that shows (true)
// or resets (false) the busy cursor; without one nothing is shown. Returns
// the previous one.
using TBusyCursorHook = void (*)(bool aBusy);
TBusyCursorHook SetShellBusyCursorHook(TBusyCursorHook aHook);
