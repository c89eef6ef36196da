// The Word stand-in program's life. Start, in this order: the Word
// application (made the process instance, with the site as its window
// host), the App Paths value for "winword.exe", the answer about the
// process's windows, the add-ins the registry lists with LoadBehavior 3 (in
// ProgID order: library, factory, connection object, OnConnection at
// start-up, listed in COMAddIns), OnAddInsUpdate, the start-up "Document1"
// (unless -n or files were given), the files given, OnStartupComplete.
// Quit: every document closed as the user would, last to first (a refusal
// aborts the quit, as in Word; a close an add-in turns into one of its own
// is waited for), Word's Quit, OnBeginShutdown and
// OnDisconnection of each add-in, the final release, and each library
// unloaded once it allows it. An add-in that fails to load or connect is
// logged, shown in the status bar and listed as not connected; the host
// runs on.
#pragma once

#include "HostOptions.h"
#include "WordFwd.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

namespace qn { class IProcessWindowQuery; }

namespace host {

class HostCommands;
class HostInstanceServer;
class HostSite;

struct AddinStatus {
  QString progId;
  QString name;   // what COMAddIns lists: the registered FriendlyName, else the ProgID
  QString title;  // what the status bar names it by: its registered Description, else the name
  bool connected = false;
  QString problem;  // why it is not connected
};

class HostApp : public QObject {
  Q_OBJECT
public:
  explicit HostApp(HostOptions options);
  // A host still running is shut down without prompts.
  ~HostApp() override;

  void Start();
  // Closes every document as File > Close does, last to first, each with
  // what its close set going (an add-in may close a document itself from a
  // message it posted; HostCommands::CloseAndFollow), then Word's quit and
  // the add-ins' shutdown. False when a document stayed open: the quit
  // stops there, the status bar and QuitRefusal() say which.
  bool Quit();
  // Why the last quit stopped; empty after one that completed.
  QString QuitRefusal() const { return FQuitRefusal; }
  bool Running() const { return FRunning; }

  const HostOptions& Options() const { return FOptions; }
  word::ApplicationPtr App() const { return FApp; }
  HostSite& Site() const { return *FSite; }
  HostCommands& Commands() const { return *FCommands; }
  QVector<AddinStatus> Addins() const;

  // Each frame's picture as "<document name>.png" and the whole screen as
  // "screen.png" in dir; the files written.
  QStringList SaveScreenshots(const QString& dir) const;

  // The status bar's texts, naming the add-in by its title.
  static QString ConnectedText(const QString& title);
  static QString FailedText(const QString& title, const QString& why);
  static QString QuitRefusedText(const QString& docName);

signals:
  // After a completed quit: the program ends its event loop.
  void finished();

private:
  struct Loaded;
  void registerAppPath();
  void loadAddins();
  void loadOne(const struct AddinEntryRef& entry);
  void failed(AddinStatus status, const QString& why);
  void report(const QString& text);
  void shutDownAddins();
  void unloadLibraries();

  HostOptions FOptions;
  word::ApplicationPtr FApp;
  std::unique_ptr<HostCommands> FCommands;
  std::unique_ptr<HostSite> FSite;
  std::unique_ptr<HostInstanceServer> FInstance;  // the shell's route to this host
  std::shared_ptr<qn::IProcessWindowQuery> FWindowsAnswer, FPreviousAnswer;
  std::vector<std::unique_ptr<Loaded>> FLoaded;
  QVector<AddinStatus> FStatus;
  QStringList FMessages;
  QString FQuitRefusal;
  bool FRunning = false, FQuitting = false;
};

}  // namespace host
