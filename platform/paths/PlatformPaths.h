// Where the platform's folders are. QN_PLATFORM_ROOT, when set, redirects every
// one of them into a single folder, so tests and CI never touch the user's
// real folders.
#pragma once

#include <QString>

namespace qn {

enum class TPlatformFolder {
  RoamingAppData,  // CSIDL_APPDATA
  LocalAppData,    // CSIDL_LOCAL_APPDATA
  CommonAppData,   // CSIDL_COMMON_APPDATA (all users)
  Desktop,
  Documents,
  Temp,
  Config,          // registry files, Params.ini
};

// The value of QN_PLATFORM_ROOT, or empty when it is not set.
QString PlatformRoot();

// The folder's absolute path without a trailing '/'; created (0700 for the
// per-user ones) when it does not exist yet. Never empty: a folder that
// cannot be determined falls back to one under the per-user config folder.
QString PlatformFolder(TPlatformFolder folder);

}  // namespace qn
