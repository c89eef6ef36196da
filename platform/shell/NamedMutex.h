// A named mutex that outside programs can test for: a lock file in a private
// folder, held with a shared flock for the life of the process. Several
// holders may coexist (as creating an existing mutex succeeds); the kernel
// drops the lock when the process ends, also when it crashes, so nothing
// stale is left behind.
#pragma once

#include <QString>

namespace qn {

struct TNamedMutex {
  // Opens (creating, 0600) <folder>/<name>.lock and takes a shared lock; the
  // descriptor is kept for the life of the process, and a second call for
  // the same name reuses it. Raises EArgumentException for a name outside
  // [A-Za-z0-9_.-] and EOSError when the folder or the file cannot be used.
  static void CreateAndHold(const QString& name);
  // True when some process holds the mutex (this one included). The probe
  // takes no lasting lock.
  static bool Exists(const QString& name);

  // $QN_PLATFORM_ROOT/run, else $XDG_RUNTIME_DIR/quillnest, else
  // quillnest-<uid> in the temporary folder; created 0700 when missing.
  // Raises EOSError when it exists but belongs to another user, is not a
  // folder, or is open to others: anyone who could write there could
  // pre-create or redirect the lock.
  static QString LockFolder();
  static bool IsValidName(const QString& name);
};

}  // namespace qn
