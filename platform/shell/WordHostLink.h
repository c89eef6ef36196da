// How other processes reach the Word stand-in host of this user and
// platform root: a local socket named after the root in the user's private
// runtime folder, one request per connection, one line of JSON each way.
//   request: {"open": "<absolute path>"}
//   answer:  {"ok": true}  or  {"ok": false, "error": "<why>"}
// The host's server and the clients (the launcher, a second host handing
// its files over) share this one reading and writing of the lines, so both
// sides refuse the same things.
#pragma once

#include <QByteArray>
#include <QString>

namespace qn {

// At most this many bytes in a request or an answer, line end included.
inline constexpr int kWordHostMessageMaxBytes = 64 * 1024;
// How long a client waits for a host to answer.
inline constexpr int kWordHostAnswerTimeoutMs = 2000;

// "qn-wordhost-<hash of the platform root>", or "qn-wordhost-default"
// without a root. root: the value of QN_PLATFORM_ROOT (empty: none).
QString WordHostServerName(const QString& root);
// The socket's path in UserRuntimeFolder() for the current root; raises
// EOSError when the runtime folder is not private to this user.
QString WordHostServerPath();

// Empty when path names a document the host may open: an absolute path to
// an existing regular file with one of the word processor's extensions;
// otherwise the reason it is refused.
QString CheckDocumentToOpen(const QString& path);

QByteArray EncodeOpenRequest(const QString& absolutePath);
struct TOpenRequest {
  QString Path;   // the document, when Error is empty
  QString Error;  // why the request is refused
};
// Reads everything a client sent on one connection: exactly one line, a
// JSON object whose only member is "open", a path CheckDocumentToOpen
// accepts, at most kWordHostMessageMaxBytes.
TOpenRequest DecodeOpenRequest(const QByteArray& received);

// {"ok": true} for an empty error, else {"ok": false, "error": error}.
QByteArray EncodeOpenAnswer(const QString& error);

enum class TOpenForward {
  Accepted,  // the host took the document
  NoHost,    // no host of this user and root is listening
  Refused,   // the host refused it (the error says why)
  Failed,    // the host did not answer in time or answered nonsense
};
// Accepted for {"ok": true}; Refused with the host's reason; Failed (and
// what was wrong) for anything else.
TOpenForward DecodeOpenAnswer(const QByteArray& line, QString* error);

// Hands an absolute path to the running host of this user and root. Blocks
// for at most timeoutMs; never call it from a thread whose event loop runs
// that host's server.
TOpenForward SendOpenToRunningHost(const QString& absolutePath, QString* error,
                                   int timeoutMs = kWordHostAnswerTimeoutMs);

// The host program to start for a document: the App Paths value of
// "winword.exe" (the host registers itself there) when it names the host
// program, else the host program beside the running one when it exists;
// empty when there is none.
QString WordHostProgram();

}  // namespace qn
