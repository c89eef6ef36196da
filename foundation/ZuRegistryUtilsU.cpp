/*
 * Wraps registry access so that each call creates its own TRegistry, opens one key and drops the
 * object on return. The two OpenKey functions choose between opening an existing key and creating
 * it, and signal failure with nullptr. The read, save and ForcesKeyPath functions build on them
 * and turn that nullptr into false, so false speaks of the key, not of the value.
 */
#include "ZuRegistryUtilsU.h"

qn::TRegRoot RegistryRootOf(TRegistryRootType aRootType) {
  switch (aRootType) {
    case rrtClassesRoot: return qn::TRegRoot::ClassesRoot;
    case rrtLocalMachine: return qn::TRegRoot::LocalMachine;
    case rrtUsers: return qn::TRegRoot::Users;
    case rrtCurrentConfig: return qn::TRegRoot::CurrentConfig;
    // Leaves the switch to share the return below with values outside the enumeration.
    case rrtCurrentUser: break;
  }
  return qn::TRegRoot::CurrentUser;
}

std::unique_ptr<qn::TRegistry> TZuRegistryUtils::OpenKeyForReading(const QString& aKeyPath,
                                                                   TRegistryRootType aRootType) {
  auto reg = std::make_unique<qn::TRegistry>(RegistryRootOf(aRootType));
  if (!reg->OpenKey(aKeyPath, false)) return nullptr;
  return reg;
}

std::unique_ptr<qn::TRegistry> TZuRegistryUtils::OpenKeyForWriting(const QString& aKeyPath,
                                                                   TRegistryRootType aRootType) {
  auto reg = std::make_unique<qn::TRegistry>(RegistryRootOf(aRootType));
  // Guards the opening alone; an exception from a later write through the returned object goes to
  // the caller.
  try {
    if (!reg->OpenKey(aKeyPath, true)) return nullptr;
  } catch (const qn::ERegistryException&) {
    return nullptr;  // the registry file could not be written
  }
  return reg;
}

bool TZuRegistryUtils::ReadStringValue(const QString& aKeyPath, const QString& aValueName, QString& aValue,
                                       TRegistryRootType aRootType) {
  aValue.clear();
  auto reg = OpenKeyForReading(aKeyPath, aRootType);
  if (!reg) return false;
  // The type is checked before reading, so a value of another type leaves aValue empty while the
  // result is still true.
  if (reg->GetDataType(aValueName) == qn::TRegDataType::String) aValue = reg->ReadString(aValueName);
  return true;
}

bool TZuRegistryUtils::ReadIntegerValue(const QString& aKeyPath, const QString& aValueName, int& aValue,
                                        TRegistryRootType aRootType) {
  aValue = 0;
  auto reg = OpenKeyForReading(aKeyPath, aRootType);
  if (!reg) return false;
  // Not guarded: if this raises, the exception passes to the caller and aValue keeps the 0 set
  // above.
  aValue = reg->ReadInteger(aValueName);
  return true;
}

bool TZuRegistryUtils::ReadBooleanValue(const QString& aKeyPath, const QString& aValueName, bool& aValue,
                                        TRegistryRootType aRootType) {
  aValue = false;
  auto reg = OpenKeyForReading(aKeyPath, aRootType);
  if (!reg) return false;
  aValue = reg->ReadBool(aValueName);
  return true;
}

bool TZuRegistryUtils::SaveStringValue(const QString& aKeyPath, const QString& aValueName,
                                       const QString& aValue, TRegistryRootType aRootType) {
  auto reg = OpenKeyForWriting(aKeyPath, aRootType);
  if (!reg) return false;
  reg->WriteString(aValueName, aValue);
  return true;
}

bool TZuRegistryUtils::SaveIntegerValue(const QString& aKeyPath, const QString& aValueName, int aValue,
                                        TRegistryRootType aRootType) {
  auto reg = OpenKeyForWriting(aKeyPath, aRootType);
  if (!reg) return false;
  reg->WriteInteger(aValueName, aValue);
  return true;
}

bool TZuRegistryUtils::ForcesKeyPath(const QString& aKeyPath, TRegistryRootType aRootType) {
  // The temporary object is destroyed at the end of this statement, so the key is held no longer
  // than the test.
  return OpenKeyForWriting(aKeyPath, aRootType) != nullptr;
}
