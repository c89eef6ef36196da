/*
 * Carries the shared steps of the server tests: running a child program, listing a library's
 * exports, collecting crash reports, copying the test server and handling the registry. The export
 * list is built from the output of nm, started through RunChild. The registry dump walks the key
 * tree recursively and flattens it to sorted text lines, so a test can look up one value as one
 * string or check that a root is empty.
 */
#include "ComTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace comtest {

// Blocks for up to 30 seconds until the program starts and 60 until it ends. If either wait fails,
// exitCode keeps its initial -1, out stays empty and err holds QProcess's own error text. A child
// still running then is killed as the QProcess is destroyed.
ChildResult RunChild(const QString& program, const QStringList& args, const QProcessEnvironment& extra) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Variables in extra replace inherited ones of the same name.
  env.insert(extra);
  p.setProcessEnvironment(env);
  p.start(program, args);
  ChildResult r;
  if (!p.waitForStarted(30000) || !p.waitForFinished(60000)) {
    r.err = p.errorString();
    return r;
  }
  // After a crash the exit code has no meaning, so it is reported as -1, the same as a failed
  // start.
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

QStringList DefinedDynamicSymbols(const QString& library) {
  const ChildResult r = RunChild(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), library});
  QStringList names;
  for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A symbol line ends in its type and name: "0000000000001139 T DllMain" splits into three
    // parts, with the type second from the end. Counting from the end also copes with lines that
    // carry no address.
    if (parts.size() < 2) continue;
    // nm writes local symbols in lower case; 'u', 'v' and 'w' are global
    // (unique and weak). A sanitizer build leaves a few local ones in the
    // dynamic table; nothing can bind to them, so they are no exports.
    const QString type = parts.at(parts.size() - 2);
    if (type.size() == 1 && type.at(0).isLower() && !QStringLiteral("uvw").contains(type)) continue;
    names << parts.last();
  }
  names.sort();
  return names;
}

// The handler captures this, so the collector must stay at one address while installed. The
// reports vector is declared before previous and therefore already exists when the handler goes
// live.
ReportCollector::ReportCollector()
    : previous(qn::SetCrashHandler([this](const qn::TCrashReport& r) { reports.push_back(r); })) {}
// Puts back the handler found at construction, so nested collectors must end in reverse order.
ReportCollector::~ReportCollector() { qn::SetCrashHandler(previous); }

QString CopyTestServer(const QString& folder, const QString& name) {
  QDir().mkpath(folder);
  const QString target = folder + QLatin1Char('/') + name;
  // QFile::copy does not overwrite, so an earlier copy has to go first.
  QFile::remove(target);
  QFile::copy(QStringLiteral(QN_TEST_COM_SERVER), target);
  return target;
}

}  // namespace comtest

namespace comtest {

namespace {
// The root is passed with an empty path, so its direct subkeys get no leading backslash; deeper
// ones are joined as "Software\Classes". DWORDs are taken from Number, other types from Text.
void dumpKey(const qn::TRegKey& key, const QString& path, QStringList* out) {
  for (const qn::TRegValue& v : key.Values) {
    const QString name = v.Name.isEmpty() ? QStringLiteral("(default)") : v.Name;
    const QString data = v.Type == qn::TRegDataType::DWord ? QStringLiteral("dword:%1").arg(v.Number) : v.Text;
    *out << QStringLiteral("%1|%2=%3").arg(path, name, data);
  }
  for (const qn::TRegKey& sub : key.SubKeys)
    dumpKey(sub, path.isEmpty() ? sub.Name : path + QLatin1Char('\\') + sub.Name, out);
}
}  // namespace

QStringList DumpRegistry(qn::TRegRoot root) {
  QStringList lines;
  dumpKey(qn::TRegistryStore::ForRoot(root).Read(), {}, &lines);
  lines.sort();
  return lines;
}

void ClearRegistry() {
  for (qn::TRegRoot root : {qn::TRegRoot::CurrentUser, qn::TRegRoot::LocalMachine})
    qn::TRegistryStore::ForRoot(root).Modify([](qn::TRegKey& k) {
      k.SubKeys.clear();
      k.Values.clear();
      return true;
    });
}

// The values registration writes for the add-in library at that path.
QStringList InkharborRegistryValues(const QString& library) {
  return {
      "Software\\Classes\\CLSID\\{915FE8A6-B8F6-49BD-AA75-B46654A167AE}\\InprocServer32|(default)=" + library,
      "Software\\Classes\\CLSID\\{915FE8A6-B8F6-49BD-AA75-B46654A167AE}\\InprocServer32|ThreadingModel=Apartment",
      "Software\\Classes\\CLSID\\{915FE8A6-B8F6-49BD-AA75-B46654A167AE}\\ProgID|(default)=Inkharbor.CoInkharbor",
      "Software\\Classes\\CLSID\\{915FE8A6-B8F6-49BD-AA75-B46654A167AE}|(default)=TCoInkharbor",
      "Software\\Classes\\Inkharbor.CoInkharbor\\CLSID|(default)={915FE8A6-B8F6-49BD-AA75-B46654A167AE}",
      "Software\\Classes\\Inkharbor.CoInkharbor|(default)=CoInkharbor",
      "Software\\Microsoft\\Office\\Word\\Addins\\Inkharbor.CoInkharbor|CommandLineSafe=dword:0",
      "Software\\Microsoft\\Office\\Word\\Addins\\Inkharbor.CoInkharbor|Description=Quillnest for Word- Turn Word "
      "into an all-in-one writing software",
      "Software\\Microsoft\\Office\\Word\\Addins\\Inkharbor.CoInkharbor|FriendlyName=CoInkharbor",
      "Software\\Microsoft\\Office\\Word\\Addins\\Inkharbor.CoInkharbor|LoadBehavior=dword:3",
  };
}

}  // namespace comtest
