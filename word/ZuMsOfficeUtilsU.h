// The Office installation as the add-in sees it: which automation server and
// executable stand for an Office application, connecting to it, and whether
// the installed executable is a 32-bit or a 64-bit program.
#pragma once

#include "WordApi.h"
#include "ZuUtils.h"

#include <QString>

enum TOfficeAppType { oatWord };

class TZuMsOfficeUtils {
public:
  static QString GetOleServerNameByAppType(TOfficeAppType aAppType);
  static QString GetExeNameByAppType(TOfficeAppType aAppType);
  // aApp is cleared first. With aTryUseExistingInstance the instance the
  // process registered is taken, else (or when there is none) a new one is
  // made. A server name nobody serves raises EOleSysError. True when aApp
  // holds an application.
  static bool TryConnectToOfficeAppComObject(const QString& aAppComObjectName, word::ApplicationPtr& aApp,
                                             bool aTryUseExistingInstance);
  // The executable named by the default value of HKLM's App Paths key for
  // the application, judged by its ELF class; bbUnknown when there is no
  // path or the file is no ELF program.
  static TBinaryBitness GetInstalledOfficeAppBitness(TOfficeAppType aAppType);
  static QString GetInstalledOfficeAppBitnessName(TOfficeAppType aAppType);
  // The ELF class of a file: bb32bit, bb64bit, else bbUnknown.
  static TBinaryBitness GetBinaryBitness(const QString& aFileName);
  // "Unknown", "32-Bit", "64-Bit".
  static QString BitnessName(TBinaryBitness aBitness);
  // The App Paths key of an executable under HKLM.
  static QString AppPathsKey(const QString& aExeName);
};
