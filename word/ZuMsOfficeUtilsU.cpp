/*
 * Connects to Word by its server name and tells whether the installed executable is 32-bit or
 * 64-bit. For the latter, the executable's name gives a registry key, the key gives a path, and
 * the file's first bytes give the answer. A missing key or unreadable file ends as bbUnknown,
 * shown as "Unknown", not as an error.
 */
#include "ZuMsOfficeUtilsU.h"

#include "ZuRegistryUtilsU.h"

#include <QFile>

QString TZuMsOfficeUtils::GetOleServerNameByAppType(TOfficeAppType) { return QStringLiteral("Word.Application"); }

QString TZuMsOfficeUtils::GetExeNameByAppType(TOfficeAppType) { return QStringLiteral("winword.exe"); }

bool TZuMsOfficeUtils::TryConnectToOfficeAppComObject(const QString& aAppComObjectName, word::ApplicationPtr& aApp,
                                                      bool aTryUseExistingInstance) {
  // Cleared before the name check, so a raise can't leave the caller with an earlier application.
  aApp.reset();
  // Case is ignored: "word.application" passes, "Excel.Application" raises.
  if (aAppComObjectName.compare(GetOleServerNameByAppType(oatWord), Qt::CaseInsensitive) != 0)
    throw EOleSysError(QStringLiteral("Invalid class string: %1").arg(aAppComObjectName), qint32(0x800401F3));
  aApp = word::Application::Connect(aTryUseExistingInstance);
  return aApp != nullptr;
}

QString TZuMsOfficeUtils::AppPathsKey(const QString& aExeName) {
  return QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + aExeName;
}

TBinaryBitness TZuMsOfficeUtils::GetBinaryBitness(const QString& aFileName) {
  QFile f(aFileName);
  if (aFileName.isEmpty() || !f.open(QIODevice::ReadOnly)) return bbUnknown;
  // e_ident: the magic, then EI_CLASS (1: 32-bit, 2: 64-bit).
  const QByteArray ident = f.read(5);
  // The size test keeps at(4) below in range. The literal is split because "\x7fE" would be read
  // as one hex escape. Bytes 7F 45 4C 46 02 pass and give bb64bit.
  if (ident.size() < 5 || !ident.startsWith("\x7f" "ELF")) return bbUnknown;
  switch (ident.at(4)) {
    case 1: return bb32bit;
    case 2: return bb64bit;
    default: return bbUnknown;
  }
}

TBinaryBitness TZuMsOfficeUtils::GetInstalledOfficeAppBitness(TOfficeAppType aAppType) {
  QString path;
  if (!TZuRegistryUtils::ReadStringValue(AppPathsKey(GetExeNameByAppType(aAppType)), QString(), path,
                                         rrtLocalMachine))
    return bbUnknown;
  return GetBinaryBitness(path);
}

QString TZuMsOfficeUtils::BitnessName(TBinaryBitness aBitness) {
  switch (aBitness) {
    case bb32bit: return QStringLiteral("32-Bit");
    case bb64bit: return QStringLiteral("64-Bit");
    default: return QStringLiteral("Unknown");
  }
}

QString TZuMsOfficeUtils::GetInstalledOfficeAppBitnessName(TOfficeAppType aAppType) {
  return BitnessName(GetInstalledOfficeAppBitness(aAppType));
}
