/*
 * Keeps one process-wide host pointer that HostApp hands out and SetHostApp swaps, and builds on
 * it a scoped pause of screen updating; the copy-or-convert helper uses only its arguments.
 */
#include "HostAppInterfaceU.h"

#include "crash/CrashReporter.h"

#include <QFile>

namespace {
// Written on the main thread only: by the add-in module when it is made and
// destroyed, and by the globals' stop.
IHostAppPtr& Installed() {
  static IHostAppPtr host;
  return host;
}
}  // namespace

IHostAppPtr HostApp() {
  const IHostAppPtr& host = Installed();
  if (!host) throw EHostAppNotAvailable(QStringLiteral("The Word host is not available"));
  // Returned by value, so a caller's copy keeps this host alive even if SetHostApp replaces it
  // meanwhile.
  return host;
}

bool IsHostAppInstalled() { return Installed() != nullptr; }

IHostAppPtr SetHostApp(IHostAppPtr aHost) {
  IHostAppPtr previous = std::move(Installed());
  Installed() = std::move(aHost);
  return previous;
}

// Without a host this throws before any switch, and the destructor then never runs.
TQnScreenUpdatingPause::TQnScreenUpdatingPause() : FHost(HostApp()) { FHost->SetScreenUpdating(false); }

TQnScreenUpdatingPause::~TQnScreenUpdatingPause() {
  // Guarded because an exception leaving a destructor would end the process.
  qn::RunGuarded([this] { FHost->SetScreenUpdating(true); }, QStringLiteral("TQnScreenUpdatingPause"));
}

bool QnCopyOrConvertFile(const QString& aSrcFileName, const QString& aTargetFileName,
                         const TQnWordFileConverter& aWord) {
  const QString srcExt = ExtractFileExt(aSrcFileName);
  const QString targetExt = ExtractFileExt(aTargetFileName);
  if (srcExt.compare(targetExt, Qt::CaseInsensitive) == 0)
    return QFile::copy(aSrcFileName, aTargetFileName);  // QFile::copy never overwrites
  // Empty callbacks are tested first, since calling an empty std::function throws.
  if (aWord.CanOpen && aWord.CanSave && aWord.Convert && aWord.CanOpen(srcExt) && aWord.CanSave(targetExt))
    return aWord.Convert(aSrcFileName, aTargetFileName, targetExt);
  return false;
}
