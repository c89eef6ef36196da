// System routines about the running module and the user's folders: the
// module's file, the special folders by CSIDL, and a program's registered
// application path. (The process and machine routines live in
// ZuSysUtilsSystem.h.)
#pragma once

#include "registry/AppPaths.h"

#include <QString>

// The file of the running module: the add-in library when one registered
// itself with SetRunningModuleFileName, else the program.
QString GetModuleFileNameText();
// Called once by a library that is loaded into a host program (with the
// path dladdr gives for one of its own symbols), so that the module's name
// and version are its own rather than the host's.
void SetRunningModuleFileName(const QString& path);

// The user's roaming application-data folder, '/', and the running module's
// file name (name and extension).
QString GetDefaultAppDataFileName();

// The special folder of the CSIDL number; empty for one this system does
// not know.
QString GetFolderPathByCsidl(int csidl);
QString GetAppDataFolderPath();  // roaming application data (CSIDL 26)
QString GetDesktopFolderPath();  // the desktop folder (CSIDL 16)

// GetAppPathsExe: a program's registered application path
// (registry/AppPaths.h).
using qn::GetAppPathsExe;

// The long, absolute form of a path: symbolic links resolved when it exists,
// otherwise the cleaned absolute path. Never a placeholder text; empty only
// for an empty path.
QString GetLongPathNameText(const QString& path);
