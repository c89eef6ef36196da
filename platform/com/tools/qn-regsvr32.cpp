// qn-regsvr32 [/u] [/s] <library>: registers (or with /u unregisters) an
// in-process server library by calling its DllRegisterServer or
// DllUnregisterServer. Exit codes as the Windows tool's: 0 success, 1 bad
// arguments, 3 the library cannot be loaded, 4 an entry point is missing,
// 5 the entry point returned a failure. /s prints nothing.
#include "AddinLoader.h"
#include "ComTypes.h"
#include "FoundationU.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

enum ExitCode { Success = 0, BadArguments = 1, LoadFailed = 3, NoEntryPoint = 4, EntryPointFailed = 5 };

struct Options {
  bool unregister = false, silent = false;
  QString library;
};

bool isOption(const QString& arg, QChar letter) {
  return arg.size() == 2 && (arg[0] == u'/' || arg[0] == u'-') && arg[1].toLower() == letter;
}

bool parse(const QStringList& args, Options* o) {
  for (const QString& arg : args) {
    if (isOption(arg, u'u')) o->unregister = true;
    else if (isOption(arg, u's')) o->silent = true;
    else if (arg.startsWith(u'-') || (arg.startsWith(u'/') && arg.size() == 2)) return false;
    else if (!o->library.isEmpty()) return false;
    else o->library = arg;
  }
  return !o->library.isEmpty();
}

void say(const Options& o, const QString& line, FILE* to = stdout) {
  if (o.silent) return;
  std::fprintf(to, "%s\n", line.toLocal8Bit().constData());
  std::fflush(to);
}

int run(const Options& o) {
  // A bare name means the file in the current folder, never one found on
  // the dynamic loader's search path.
  const QString path = QFileInfo(o.library).absoluteFilePath();
  QString error;
  com::LibraryModule::OpenFailure why{};
  std::unique_ptr<com::LibraryModule> lib = com::LibraryModule::Open(path, &error, &why);
  if (!lib) {
    say(o, error, stderr);
    return why == com::LibraryModule::OpenFailure::MissingExport ? NoEntryPoint : LoadFailed;
  }
  const QString entry = o.unregister ? QStringLiteral("DllUnregisterServer") : QStringLiteral("DllRegisterServer");
  const com::HRESULT hr = o.unregister ? lib->UnregisterServer() : lib->RegisterServer();
  if (com::Succeeded(hr)) say(o, QStringLiteral("%1 in %2 succeeded.").arg(entry, path));
  else say(o, QStringLiteral("%1 in %2 failed; return code was: %3.").arg(entry, path, com::HResultText(hr)));
  lib.reset();  // unloads only when the library allows it
  return com::Succeeded(hr) ? Success : EntryPointFailed;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Options o;
  if (!parse(app.arguments().mid(1), &o)) {
    if (!o.silent)
      std::fprintf(stderr, "Usage: qn-regsvr32 [/u] [/s] <library>\n");
    return BadArguments;
  }
  Foundation::Init();
  const int rc = run(o);
  Foundation::Shutdown();
  return rc;
}
