// The converter backend that runs LibreOffice (soffice) headless.
//
// - The program starts from an argument list, never a shell string, in a
//   session (and process group) of its own: soffice is a script that starts
//   soffice.bin, so a time-out kills the whole group, never only the script,
//   and never anything this process did not start.
// - The input is copied into a private (0700) folder as "in.<ext>", so odd
//   file names and LibreOffice's lock files never meet the user's folder.
// - LibreOffice exits 0 even when it could not load the input; success
//   means the expected output exists and is not empty.
// - A private profile folder is made on the first conversion, reused by the
//   later ones (calls are serialised) and removed with the object.
// - Time-outs are measured on qn::Clock(), so tests control them.
#pragma once

#include "Converter.h"

#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

class QTemporaryDir;

namespace word::ooxml {

class LibreOfficeConverter : public ConverterBackend {
public:
  // program: the soffice executable ("" when there is none: every
  // conversion then raises ConverterMissing). timeoutMs bounds each run.
  LibreOfficeConverter(QString program, int timeoutMs);
  ~LibreOfficeConverter() override;

  bool available() override;
  ConvertedFilePtr convert(const QString& inPath, const QString& filter, const QString& outExt) override;

  const QString& Program() const { return FProgram; }
  // The time the availability probe may take.
  static constexpr int kProbeTimeoutMs = 20000;

  // What one run of the program gave.
  struct RunResult {
    bool timedOut = false;
    bool started = false;
    int exitCode = -1;
    QByteArray output;  // stdout and stderr together
  };
  // Runs program with args, killing its whole process group when timeoutMs
  // (on qn::Clock()) passes first. No process of the run is left behind.
  static RunResult Run(const QString& program, const QStringList& args, int timeoutMs);

private:
  QString ProfileUrl();

  QString FProgram;
  int FTimeoutMs;
  std::optional<bool> FAvailable;
  std::unique_ptr<QTemporaryDir> FProfile;
  std::mutex FLock;
};

}  // namespace word::ooxml
