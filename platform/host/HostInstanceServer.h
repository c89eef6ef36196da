// One host per user and platform root, and the ways a document reaches it
// from outside: the launcher's route in this process (the open is queued
// and the launcher answers at once, as the shell returns before Word has
// the file), and a local socket for other processes (the launcher of
// another program, a second qn-wordhost handing its files over).
//
// The socket lives in the user's private runtime folder, only this user
// may connect, and it takes one request per connection: at most 64 KiB,
// only "open", only an absolute path to an existing regular file with one
// of the word processor's extensions. Anything else gets an error answer
// and changes nothing in the host (see WordHostLink.h for the lines).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace host {

class HostInstanceServer : public QObject {
  Q_OBJECT
public:
  using OpenFn = std::function<void(const QString& absolutePath)>;
  // Registers the launcher's route at once; open runs on a later pass of
  // the event loop for every document that arrives.
  explicit HostInstanceServer(OpenFn open);
  // Stops listening, gives the instance up and puts the previous route back.
  ~HostInstanceServer() override;

  // Takes the instance of this user and root and listens; false (and why)
  // when another host holds it or the socket cannot be made. The host runs
  // on without a server then; the route in this process still works.
  bool Listen(QString* error = nullptr);
  bool Listening() const;
  QString ServerPath() const { return FPath; }

  // Opens the document on the next pass of the event loop.
  void QueueOpen(const QString& absolutePath);

private:
  struct Connection;
  void accept();
  void received(Connection* connection);
  void answer(Connection* connection, const QString& error);

  OpenFn FOpen;
  std::unique_ptr<QLocalServer> FServer;
  QString FPath;
  bool FOwnsInstance = false;
  std::function<bool(const QString&, QString*)> FPreviousRoute;
};

// The single-instance start. nullopt when this process is the host of its
// user and root (the instance stays taken for the coming server); when
// another host holds it, each file (made absolute) is handed to that host
// and the result is the program's exit code: 0 when every file was taken.
std::optional<int> ForwardToRunningHost(const QStringList& files);

}  // namespace host
