// The shell's special folders, named by the CSIDL numbers callers use, mapped
// onto the platform folders (so QN_PLATFORM_ROOT redirects them too).
#pragma once

#include <QString>

namespace qn {

// The CSIDL numbers the system asks for.
enum : int {
  CSIDL_DESKTOP = 0x0000,
  CSIDL_PERSONAL = 0x0005,  // documents
  CSIDL_DESKTOPDIRECTORY = 0x0010,
  CSIDL_APPDATA = 0x001a,  // roaming application data
  CSIDL_LOCAL_APPDATA = 0x001c,
  CSIDL_COMMON_APPDATA = 0x0023,
  CSIDL_COMMON_DOCUMENTS = 0x002e,
};

// The folder's path without a trailing '/'; empty for a CSIDL this system
// does not know (as the shell answers for an unknown one). The CSIDL_FLAG_*
// bits above 0xff are ignored.
QString SpecialFolderPath(int csidl);

}  // namespace qn
