/*
 * Converts documents by running LibreOffice as a child process on a copy of the input in a
 * temporary folder. A conversion first relies on a probe of the program, made once and remembered,
 * then runs it with a time limit and accepts the result only if a non-empty output file exists.
 * One lock guards the probe result and the profile folder, and lets one conversion run at a time.
 */
#include "LibreOfficeConverter.h"

#include "ZuFileUtils.h"
#include "clock/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace word::ooxml {

namespace {

// How long one wait for the program lasts before the time-out is checked.
constexpr int kPollMs = 50;

// A private (0700) folder under the temporary folder; mkdtemp makes it so.
std::unique_ptr<QTemporaryDir> MakePrivateDir(const QString& prefix) {
  // The folder is deleted when its owner goes away, so callers must hold the pointer for as long
  // as they use the path.
  auto dir = std::make_unique<QTemporaryDir>(GetTempFolderPath(true) + prefix + QStringLiteral("-XXXXXX"));
  if (!dir->isValid())
    throw WordError(WordError::ConversionFailed,
                    QStringLiteral("Could not create a private temporary folder for LibreOffice: %1")
                        .arg(dir->errorString()));
  QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return dir;
}

// The line LibreOffice explains a failure with: the first "Error:" line,
// else the last line it printed.
QString FailureReason(const QByteArray& output) {
  // Also used when the program reported success but left no file, so the output may contain no
  // error line, or nothing at all.
  const QStringList lines = QString::fromLocal8Bit(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (const QString& line : lines)
    if (line.trimmed().startsWith(QLatin1String("Error:"))) return line.trimmed();
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (!it->trimmed().isEmpty()) return it->trimmed();
  return QStringLiteral("it wrote no file");
}

}  // namespace

LibreOfficeConverter::LibreOfficeConverter(QString program, int timeoutMs)
    : FProgram(std::move(program)), FTimeoutMs(timeoutMs) {}

LibreOfficeConverter::~LibreOfficeConverter() = default;

// Failures are reported in the result, not thrown: started is false if the program could not be
// launched, with the system's error text as output, and timedOut is set if it was killed.
LibreOfficeConverter::RunResult LibreOfficeConverter::Run(const QString& program, const QStringList& args,
                                                          int timeoutMs) {
  RunResult result;
  QProcess p;
  // Merging the channels lets error messages reach the output that FailureReason reads. With the
  // null device as input, the child cannot wait for someone to type.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.setStandardInputFile(QProcess::nullDevice());
  // A session of its own makes the child the leader of a new process group,
  // which holds everything it starts (soffice.bin) unless they leave it.
  p.setChildProcessModifier([] { ::setsid(); });
  p.start(program, args);
  if (!p.waitForStarted(-1)) {
    result.output = p.errorString().toLocal8Bit();
    return result;
  }
  result.started = true;
  const qint64 group = p.processId();
  // A monotonic clock keeps the limit unaffected by changes to the system time.
  const qint64 start = qn::Clock().MonotonicMs();
  while (!p.waitForFinished(kPollMs)) {
    // The wait also returns false when the process has already ended, so the state decides whether
    // to go on.
    if (p.state() == QProcess::NotRunning) break;
    if (qn::Clock().MonotonicMs() - start < timeoutMs) continue;
    // The leader is not reaped yet, so the group id is still ours.
    ::kill(pid_t(-group), SIGKILL);
    // Collects the killed process before the output is read and the QProcess is destroyed.
    p.waitForFinished(-1);
    result.timedOut = true;
    break;
  }
  result.output = p.readAll();
  // A crash counts as -1, which callers treat like any other non-zero code.
  if (!result.timedOut)
    result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return result;
}

// Call with FLock held. The profile is made on first use and shared by later runs; being separate
// from the user's own, it keeps a LibreOffice that is already open from taking over the request.
QString LibreOfficeConverter::ProfileUrl() {
  if (!FProfile) FProfile = MakePrivateDir(QStringLiteral("qn-soffice-profile"));
  return QUrl::fromLocalFile(FProfile->path()).toString(QUrl::FullyEncoded);
}

bool LibreOfficeConverter::available() {
  std::lock_guard<std::mutex> guard(FLock);
  // A negative answer is remembered too, so a program installed later is not noticed by this
  // object.
  if (!FAvailable) {
    if (FProgram.isEmpty()) {
      FAvailable = false;
    } else {
      const RunResult r = Run(FProgram, {QStringLiteral("-env:UserInstallation=") + ProfileUrl(),
                                         QStringLiteral("--version")},
                              kProbeTimeoutMs);
      FAvailable = r.started && !r.timedOut && r.exitCode == 0;
    }
  }
  return *FAvailable;
}

ConvertedFilePtr LibreOfficeConverter::convert(const QString& inPath, const QString& filter, const QString& outExt) {
  // Has to come before the lock below: available() takes the same mutex, which is not recursive.
  if (!available()) {
    const bool opening = outExt.compare(QLatin1String("docx"), Qt::CaseInsensitive) == 0;
    throw WordError(WordError::ConverterMissing,
                    converter::MissingMessage(opening ? ExtractFileExt(inPath) : QLatin1Char('.') + outExt, opening));
  }
  std::lock_guard<std::mutex> guard(FLock);
  std::unique_ptr<QTemporaryDir> work = MakePrivateDir(QStringLiteral("qn-convert"));
  const QString ext = ExtractFileExt(inPath).toLower();
  // A fixed base name makes the output name predictable: "Report.DOC" is copied to "in.doc" and
  // converts to "out/in.docx". The extension is kept from the original file.
  const QString in = work->filePath(QStringLiteral("in") + ext);
  const QString outDir = work->filePath(QStringLiteral("out"));
  if (!QFile::copy(inPath, in) || ::mkdir(QFile::encodeName(outDir).constData(), 0700) != 0)
    throw WordError(WordError::ConversionFailed,
                    QStringLiteral("LibreOffice could not convert %1: the file could not be copied to a "
                                   "temporary folder.")
                        .arg(inPath));
  QFile::setPermissions(in, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

  const QStringList args = {QStringLiteral("--headless"),
                            QStringLiteral("--norestore"),
                            QStringLiteral("--nologo"),
                            QStringLiteral("--nodefault"),
                            QStringLiteral("--nolockcheck"),
                            QStringLiteral("-env:UserInstallation=") + ProfileUrl(),
                            QStringLiteral("--convert-to"),
                            filter,
                            QStringLiteral("--outdir"),
                            outDir,
                            in};
  const RunResult r = Run(FProgram, args, FTimeoutMs);
  // Removed before the checks, so the folder that is handed on holds only the output.
  QFile::remove(in);
  if (r.timedOut)
    throw WordError(WordError::ConverterTimeout,
                    QStringLiteral("LibreOffice did not finish converting %1 within %2 seconds and was stopped.")
                        .arg(inPath)
                        .arg(FTimeoutMs / 1000.0));
  const QString out = QDir(outDir).filePath(QStringLiteral("in.") + outExt);
  const QFileInfo outInfo(out);
  // The exit code alone is not enough, as LibreOffice can end with 0 without having written a
  // file.
  if (!r.started || r.exitCode != 0 || !outInfo.isFile() || outInfo.size() == 0)
    throw WordError(WordError::ConversionFailed,
                    QStringLiteral("LibreOffice could not convert %1: %2").arg(inPath, FailureReason(r.output)));
  // Until this point an exception removes the folder with everything in it. From here it must
  // outlast this function, because the result refers to a file inside it.
  work->setAutoRemove(false);
  return std::make_shared<ConvertedFile>(work->path(), out);
}

}  // namespace word::ooxml
