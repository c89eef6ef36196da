// Word and Office utilities. The registry routines below read and write the
// per-user values under which Word loads a COM add-in at start-up, and the
// lists in which Word remembers add-ins it disabled itself. They need only
// the core foundation, so the add-in manager links them without the rest of
// the Word layer.
#pragma once

#include <QString>

class TZuMsWordUtils {
public:
  // "LoadBehavior" of the add-in's key; 0 when the key does not exist. A
  // value that is missing or not an integer raises qn::ERegistryException.
  static int GetAddinLoadBehavior(const QString& aAddinProgId);
  // GetAddinLoadBehavior = 3 (load when Word starts).
  static bool IsAddinSetAsAutoLoad(const QString& aAddinProgId);
  // "LoadBehavior" := 3 / 0 in the add-in's key, created when missing.
  // False only when the key can neither be opened nor created.
  static bool EnableAddin(const QString& aAddinProgId);
  static bool DisableAddin(const QString& aAddinProgId);
  // For each Office version from 14.0 to 16.0: the value named by the ProgID
  // := 1 in Word's never-disable list (created when missing). The result is
  // the last write's.
  static bool AddAddinTo_ResiliencyDoNotDisableAddinList(const QString& aAddinProgId);
  // Deletes Word's "DisabledItems" key, with its values, for each Office
  // version from 13.0 to 16.0; missing keys are skipped. True; a key the
  // registry fails to delete raises, so no caller reports a success while
  // Word keeps the add-in disabled.
  static bool RemoveWordDisabledItemsRegistryEntry();
};
