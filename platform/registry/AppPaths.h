// The registry's list of where programs are installed ("App Paths").
#pragma once

#include <QString>

namespace qn {

// The default value of HKEY_LOCAL_MACHINE
// "\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\" + exeName, read
// only; empty when the name is empty (the registry is not touched then) or
// the key or value is missing.
QString GetAppPathsExe(const QString& exeName);

}  // namespace qn
