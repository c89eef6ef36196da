/*
 * Works on the current add-in's registry state for Word, addressed by its ProgId. Load behaviour
 * is one integer under the add-in's own key: reading, testing, enabling and disabling share the
 * same key builder and value name. The Resiliency lists exist once per Office version, so those
 * methods loop over a fixed version string and build one key for each.
 */
#include "ZuMsWordUtils.h"

#include "ZuRegistryUtilsU.h"

#include <QStringList>

namespace {

// Ends in a backslash because AddinKey appends the ProgId directly.
const QString kAddinsKey = QStringLiteral("Software\\Microsoft\\Office\\Word\\Addins\\");
const QString kOfficeKey = QStringLiteral("Software\\Microsoft\\Office\\");
const QString kDoNotDisableListKey = QStringLiteral("\\Word\\Resiliency\\DoNotDisableAddinList");
const QString kDisabledItemsKey = QStringLiteral("\\Word\\Resiliency\\DisabledItems");
const QString kLoadBehavior = QStringLiteral("LoadBehavior");
// The Office versions whose lists are touched, in the order they are written.
const QString kDoNotDisableVersions = QStringLiteral("14.0,15.0,16.0");
// Starts one version earlier than the list above: 13.0 is cleaned here but not written there.
const QString kDisabledItemsVersions = QStringLiteral("13.0,14.0,15.0,16.0");

constexpr int kLoadAtStartup = 3;
constexpr int kNotLoaded = 0;

QString AddinKey(const QString& aAddinProgId) { return kAddinsKey + aAddinProgId; }

bool WriteLoadBehavior(const QString& aAddinProgId, int aValue) {
  return TZuRegistryUtils::SaveIntegerValue(AddinKey(aAddinProgId), kLoadBehavior, aValue);
}

}  // namespace

int TZuMsWordUtils::GetAddinLoadBehavior(const QString& aAddinProgId) {
  int value = 0;
  // A value that cannot be read gives 0, the same answer as kNotLoaded, so callers cannot tell the
  // two apart.
  if (!TZuRegistryUtils::ReadIntegerValue(AddinKey(aAddinProgId), kLoadBehavior, value)) return 0;
  return value;
}

bool TZuMsWordUtils::IsAddinSetAsAutoLoad(const QString& aAddinProgId) {
  // Only exactly 3 counts; a value such as 2 gives false.
  return GetAddinLoadBehavior(aAddinProgId) == kLoadAtStartup;
}

bool TZuMsWordUtils::EnableAddin(const QString& aAddinProgId) {
  return WriteLoadBehavior(aAddinProgId, kLoadAtStartup);
}

bool TZuMsWordUtils::DisableAddin(const QString& aAddinProgId) {
  // The add-in stays registered, as only its LoadBehavior value changes.
  return WriteLoadBehavior(aAddinProgId, kNotLoaded);
}

bool TZuMsWordUtils::AddAddinTo_ResiliencyDoNotDisableAddinList(const QString& aAddinProgId) {
  bool result = false;
  // For 14.0 the key becomes Software\Microsoft\Office\14.0\Word\Resiliency\DoNotDisableAddinList;
  // the ProgId is the value's name and 1 its data.
  for (const QString& version : kDoNotDisableVersions.split(QLatin1Char(',')))
    result = TZuRegistryUtils::SaveIntegerValue(kOfficeKey + version + kDoNotDisableListKey, aAddinProgId, 1);
  return result;
}

bool TZuMsWordUtils::RemoveWordDisabledItemsRegistryEntry() {
  qn::TRegistry reg(RegistryRootOf(rrtCurrentUser));
  for (const QString& version : kDisabledItemsVersions.split(QLatin1Char(','))) {
    const QString key = kOfficeKey + version + kDisabledItemsKey;
    // A key gone between the test and the delete is as good as deleted;
    // a delete the registry refuses raises to the caller.
    if (reg.KeyExists(key)) reg.DeleteKey(key);
  }
  // Also reached when no version had the key, so true means nothing is left to delete.
  return true;
}
