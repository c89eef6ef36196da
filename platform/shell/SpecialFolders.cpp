/*
 * Turns a CSIDL number into a platform folder by a plain switch, with related numbers sharing one
 * folder.
 */
#include "SpecialFolders.h"

#include "paths/PlatformPaths.h"

namespace qn {

QString SpecialFolderPath(int csidl) {
  // 0x801a masks to 0x1a, so a flagged request still finds its folder.
  switch (csidl & 0xff) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return PlatformFolder(TPlatformFolder::Desktop);
    case CSIDL_PERSONAL: return PlatformFolder(TPlatformFolder::Documents);
    case CSIDL_APPDATA: return PlatformFolder(TPlatformFolder::RoamingAppData);
    case CSIDL_LOCAL_APPDATA: return PlatformFolder(TPlatformFolder::LocalAppData);
    case CSIDL_COMMON_APPDATA:
    case CSIDL_COMMON_DOCUMENTS: return PlatformFolder(TPlatformFolder::CommonAppData);
    default: return {};
  }
}

}  // namespace qn
