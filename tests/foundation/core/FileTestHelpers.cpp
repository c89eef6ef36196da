/*
 * Pins and restores the TZ environment variable and reads permission bits; tzset follows each
 * change of TZ because the C library keeps the zone it last read.
 */
#include "FileTestHelpers.h"

#include <QFile>

#include <sys/stat.h>
#include <time.h>

namespace qntest {

TScopedTimeZone::TScopedTimeZone(const char* tz)
    : FOld(qgetenv("TZ")), FHadOld(qEnvironmentVariableIsSet("TZ")) {
  qputenv("TZ", tz);
  ::tzset();
}

TScopedTimeZone::~TScopedTimeZone() {
  // An unset TZ and an empty one select different zones, hence the separate flag.
  if (FHadOld)
    qputenv("TZ", FOld);
  else
    qunsetenv("TZ");
  ::tzset();
}

int PermissionBits(const QString& path) {
  struct stat st;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  return int(st.st_mode & 0777);
}

}  // namespace qntest
