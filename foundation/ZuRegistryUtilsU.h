// Single registry values under one of five roots, each operation opening
// and closing its own key. Reads of a key that does not exist report False
// and leave the output at its empty value.
#pragma once

#include "registry/Registry.h"

#include <QString>

#include <memory>

enum TRegistryRootType { rrtClassesRoot, rrtLocalMachine, rrtCurrentUser, rrtUsers, rrtCurrentConfig };

// rrtCurrentUser, and any value outside the list, is HKEY_CURRENT_USER.
qn::TRegRoot RegistryRootOf(TRegistryRootType aRootType);

class TZuRegistryUtils {
public:
  // A registry object with the key open when it exists (never created);
  // nullptr otherwise.
  static std::unique_ptr<qn::TRegistry> OpenKeyForReading(const QString& aKeyPath,
                                                          TRegistryRootType aRootType = rrtCurrentUser);
  // A registry object with the key open, created when missing; nullptr when
  // that fails.
  static std::unique_ptr<qn::TRegistry> OpenKeyForWriting(const QString& aKeyPath,
                                                          TRegistryRootType aRootType = rrtCurrentUser);

  // aValue is cleared first. True when the key could be opened; the value's
  // text then (empty when the value is missing or not text).
  static bool ReadStringValue(const QString& aKeyPath, const QString& aValueName, QString& aValue,
                              TRegistryRootType aRootType = rrtCurrentUser);
  // aValue is 0 / False first. True when the key could be opened; a missing
  // or mistyped value then raises qn::ERegistryException.
  static bool ReadIntegerValue(const QString& aKeyPath, const QString& aValueName, int& aValue,
                               TRegistryRootType aRootType = rrtCurrentUser);
  static bool ReadBooleanValue(const QString& aKeyPath, const QString& aValueName, bool& aValue,
                               TRegistryRootType aRootType = rrtCurrentUser);
  // Write the value, creating the key when needed; True when the key could
  // be opened.
  static bool SaveStringValue(const QString& aKeyPath, const QString& aValueName, const QString& aValue,
                              TRegistryRootType aRootType = rrtCurrentUser);
  static bool SaveIntegerValue(const QString& aKeyPath, const QString& aValueName, int aValue,
                               TRegistryRootType aRootType = rrtCurrentUser);
  // Creates the key path when missing; True when the key can be opened.
  static bool ForcesKeyPath(const QString& aKeyPath, TRegistryRootType aRootType = rrtCurrentUser);
};
