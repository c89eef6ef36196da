/*
 * Carries a document path from one process to a running host over a local socket and reads the
 * reply. A client's path goes through EncodeOpenRequest, the socket and DecodeOpenRequest; the
 * result returns through EncodeOpenAnswer and DecodeOpenAnswer. Both decoders rely on readLine, so
 * the size and framing rules are the same in each direction. The socket's name is derived from the
 * platform root, so client and host meet only when they use the same root and runtime folder.
 */
#include "WordHostLink.h"

#include "Launcher.h"
#include "PrivateFolder.h"
#include "host/WordHostExeName.h"
#include "paths/PlatformPaths.h"
#include "registry/AppPaths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>

#include <sys/stat.h>

namespace qn {

namespace {

const QString kOpen = QStringLiteral("open");
const QString kOk = QStringLiteral("ok");
const QString kError = QStringLiteral("error");

// JSON escapes a line break inside a string as \n, so the only raw line end is the one added here,
// and a reader can use it as the end of the message.
QByteArray line(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// The one JSON object on a line that ends the received bytes.
bool readLine(const QByteArray& received, QJsonObject* object, QString* error) {
  if (received.size() > kWordHostMessageMaxBytes) {
    *error = QStringLiteral("The message is larger than %1 KiB").arg(kWordHostMessageMaxBytes / 1024);
    return false;
  }
  const qsizetype end = received.indexOf('\n');
  if (end < 0) {
    *error = QStringLiteral("The message is not a complete line");
    return false;
  }
  // The first line end must be the last byte; anything after it, even a second valid line, rejects
  // the whole message.
  if (end != received.size() - 1) {
    *error = QStringLiteral("Only one request is accepted per connection");
    return false;
  }
  QJsonParseError parse{};
  const QJsonDocument doc = QJsonDocument::fromJson(received.left(end), &parse);
  if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
    *error = QStringLiteral("The message is not a JSON object");
    return false;
  }
  *object = doc.object();
  return true;
}

}  // namespace

QString WordHostServerName(const QString& root) {
  const QString prefix = QLatin1String(host::kWordHostExeName) + QLatin1Char('-');
  if (root.isEmpty()) return prefix + QStringLiteral("default");
  // The same folder named two ways is one root.
  const QFileInfo fi(root);
  // canonicalFilePath resolves links but is empty for a missing path, so a root not yet made is
  // only cleaned up as text.
  const QString canonical = fi.exists() ? fi.canonicalFilePath() : QDir::cleanPath(fi.absoluteFilePath());
  const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256);
  // Sixteen hex digits are the first 8 bytes of the hash. They keep the name short, as a Unix
  // socket address has room for only about a hundred bytes of path.
  return prefix + QString::fromLatin1(hash.toHex().left(16));
}

QString WordHostServerPath() {
  return UserRuntimeFolder() + QLatin1Char('/') + WordHostServerName(PlatformRoot());
}

QString CheckDocumentToOpen(const QString& path) {
  // A NUL would end the path early in the stat call, so the file checked would differ from the one
  // named.
  if (path.isEmpty() || path.contains(QChar(0))) return QStringLiteral("No document was named");
  if (!path.startsWith(QLatin1Char('/'))) return QStringLiteral("The path is not absolute: %1").arg(path);
  struct stat st{};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return QStringLiteral("The file does not exist: %1").arg(path);
  // stat has followed any link, so a link to a regular file passes, while folders, pipes and
  // devices do not.
  if (!S_ISREG(st.st_mode)) return QStringLiteral("Not a file: %1").arg(path);
  if (!IsWordDocumentPath(path)) return QStringLiteral("Not a document the word processor opens: %1").arg(path);
  return {};
}

QByteArray EncodeOpenRequest(const QString& absolutePath) { return line({{kOpen, absolutePath}}); }

TOpenRequest DecodeOpenRequest(const QByteArray& received) {
  TOpenRequest request;
  QJsonObject object;
  if (!readLine(received, &object, &request.Error)) return request;
  // Exactly one member is allowed: {"open": "/a", "x": 1} is refused, not read with the extra
  // ignored.
  if (object.size() != 1 || !object.contains(kOpen)) {
    request.Error = QStringLiteral("Only the open command is accepted");
    return request;
  }
  const QJsonValue value = object.value(kOpen);
  if (!value.isString()) {
    request.Error = QStringLiteral("The open command needs the path of a document");
    return request;
  }
  request.Error = CheckDocumentToOpen(value.toString());
  // Path is filled only after the check has passed, so a refused request leaves it empty.
  if (request.Error.isEmpty()) request.Path = value.toString();
  return request;
}

QByteArray EncodeOpenAnswer(const QString& error) {
  if (error.isEmpty()) return line({{kOk, true}});
  return line({{kOk, false}, {kError, error}});
}

TOpenForward DecodeOpenAnswer(const QByteArray& received, QString* error) {
  QJsonObject object;
  QString why;
  // A missing "ok" is not a bool either, so it ends as Failed and is never taken for a refusal.
  if (!readLine(received, &object, &why) || !object.value(kOk).isBool()) {
    // why is still empty when the line itself was readable and only "ok" was unusable.
    if (why.isEmpty()) why = QStringLiteral("the answer says neither yes nor no");
    if (error) *error = QStringLiteral("The Word stand-in answered nonsense: %1").arg(why);
    return TOpenForward::Failed;
  }
  if (object.value(kOk).toBool()) return TOpenForward::Accepted;
  if (error) *error = object.value(kError).toString(QStringLiteral("The Word stand-in refused the document"));
  return TOpenForward::Refused;
}

TOpenForward SendOpenToRunningHost(const QString& absolutePath, QString* error, int timeoutMs) {
  QString dummy;
  if (!error) error = &dummy;
  const QByteArray request = EncodeOpenRequest(absolutePath);
  // The encoded size counts, with JSON escapes and the line end, so the longest path that fits is
  // somewhat below the limit.
  if (request.size() > kWordHostMessageMaxBytes) {
    *error = QStringLiteral("The path is too long to hand over");
    return TOpenForward::Failed;
  }
  QString server;
  try {
    server = WordHostServerPath();
  } catch (const std::exception& e) {
    *error = QString::fromUtf8(e.what());  // nobody else's socket is ever tried
    return TOpenForward::NoHost;
  }
  // One deadline covers connecting and reading: if connecting takes 300 of 2000 ms, 1700 remain
  // for the answer.
  const QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  socket.connectToServer(server);
  if (!socket.waitForConnected(int(deadline.remainingTime()))) {
    *error = QStringLiteral("No Word stand-in is running for this user and root");
    return TOpenForward::NoHost;
  }
  socket.write(request);
  socket.flush();
  QByteArray answer;
  // An answer can arrive in pieces, so reading goes on until a line end, too many bytes, or a
  // failed wait.
  while (!answer.contains('\n') && answer.size() <= kWordHostMessageMaxBytes) {
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime()))) break;
    // Reading may go one byte past the limit, to 65537; that ends the loop and lets readLine
    // report the size instead of a timeout.
    answer += socket.read(kWordHostMessageMaxBytes + 1 - answer.size());
  }
  if (!answer.contains('\n') && answer.size() <= kWordHostMessageMaxBytes) {
    *error = QStringLiteral("The Word stand-in did not answer within %1 ms").arg(timeoutMs);
    return TOpenForward::Failed;
  }
  return DecodeOpenAnswer(answer, error);
}

QString WordHostProgram() {
  auto isHost = [](const QString& path) {
    const QFileInfo fi(path);
    return fi.fileName() == QLatin1String(host::kWordHostExeName) && fi.isFile() && fi.isExecutable();
  };
  // A host run inside another program (a test's) registers that program:
  // only the host program itself is started.
  const QString registered = GetAppPathsExe(QStringLiteral("winword.exe"));
  // A registered path that fails the test is passed over, and the program beside this one is
  // tried.
  if (isHost(registered)) return registered;
  const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                         QLatin1String(host::kWordHostExeName);
  return isHost(beside) ? beside : QString();
}

}  // namespace qn
