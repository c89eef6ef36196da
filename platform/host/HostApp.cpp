/*
 * Runs the host from start to quit: it creates the Word application object, wires it to the
 * commands and windows, loads the registered add-ins and later takes all of it down in order.
 * Start connects add-ins before it opens any document, then tells them that startup is complete.
 * Quit closes the documents one by one and stops at the first refusal; after that it disconnects
 * the add-ins, releases their objects and unloads their libraries. The destructor does the same by
 * force if Quit never succeeded. FRunning and FQuitting keep these paths from overlapping.
 */
#include "HostApp.h"

#include "AddinLoader.h"
#include "ComTypes.h"
#include "FrameWindow.h"
#include "HostCommands.h"
#include "HostInstanceServer.h"
#include "HostSiteImpl.h"
#include "HostStyle.h"
#include "ProcessWindows.h"
#include "Trace.h"
#include "WordApi.h"
#include "ZuSysUtils.h"
#include "crash/CrashReporter.h"
#include "registry/Registry.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QMetaObject>

namespace host {

// Borrows the entry, so it must not outlive the list that loadAddins is walking.
struct AddinEntryRef {
  const com::AddinEntry& e;
};

// One add-in library and its connection object.
struct HostApp::Loaded {
  QString progId, name;
  // Declared before the connection, so it is destroyed after it: the add-in's object must go while
  // its code is still loaded.
  std::unique_ptr<com::LibraryModule> library;
  com::ComPtr<com::IAddinConnection> connection;
};

QString HostApp::ConnectedText(const QString& title) { return QStringLiteral("Add-in connected: %1").arg(title); }

QString HostApp::FailedText(const QString& title, const QString& why) {
  return QStringLiteral("Add-in not loaded: %1 (%2)").arg(title, why);
}

QString HostApp::QuitRefusedText(const QString& docName) {
  return QStringLiteral("%1 refused to close (its close was cancelled); Word did not quit").arg(docName);
}

HostApp::HostApp(HostOptions options) : FOptions(std::move(options)) {}

// The order matters. Add-ins are released before their libraries are unloaded, and both the
// process window query and the application let go of the site before it is destroyed.
HostApp::~HostApp() {
  FInstance.reset();
  if (FRunning) {
    // Forced: no prompts, no events a user could cancel.
    try {
      auto docs = FApp->Documents();
      // Counts down because closing a document shortens the collection; going up would skip some.
      for (int i = docs->Count(); i >= 1; --i) docs->Item(i)->Close(word::wd::wdDoNotSaveChanges);
    } catch (const std::exception& e) {
      qn::ReportException(e, QStringLiteral("HostApp shutdown"));
    }
    shutDownAddins();
    FRunning = false;
  }
  unloadLibraries();
  // Set only by Start, so a host that never started does not overwrite another's query.
  if (FWindowsAnswer) qn::SetProcessWindowQuery(FPreviousAnswer);
  if (FApp) {
    FApp->SetWindowHost(nullptr);
    if (word::Application::ProcessInstance() == FApp) word::Application::SetProcessInstance(nullptr);
  }
  FSite.reset();
}

QVector<AddinStatus> HostApp::Addins() const { return FStatus; }

void HostApp::report(const QString& text) {
  // All reports so far are shown together, since a status bar holds one text: with two add-ins the
  // second message reads "Add-in connected: A; Add-in not loaded: B (reason)".
  FMessages << text;
  if (FSite) FSite->ShowMessage(FMessages.join(QStringLiteral("; ")));
}

void HostApp::Start() {
  HostStyle::Install();
  word::ApplicationConfig config;
  config.version = FOptions.wordVersion;
  FApp = word::Application::Create(config);
  word::Application::SetProcessInstance(FApp);
  FCommands = std::make_unique<HostCommands>(FApp);
  FSite = std::make_unique<HostSite>(FApp, *FCommands);
  FApp->SetWindowHost(FSite->WindowHost());
  FApp->Events().SetErrorSink([](const std::exception& e) { qn::ReportException(e, QStringLiteral("Word event")); });
  FCommands->OnMessage = [this](const QString& text) { FSite->ShowMessage(text); };
  FCommands->OnExit = [this] { Quit(); };
  FCommands->DialogParent = [this]() -> QWidget* { return FSite->ActiveFrame(); };
  FSite->OnLastFrameClosed = [this] {
    // Queued so that Quit runs after the code closing the frame has returned. While Quit itself
    // closes the documents, FQuitting stops a second request.
    if (FOptions.quitWhenLastWindowCloses && !FQuitting)
      QMetaObject::invokeMethod(this, &HostApp::Quit, Qt::QueuedConnection);
  };
  registerAppPath();
  FInstance = std::make_unique<HostInstanceServer>([this](const QString& path) {
    if (!FRunning) return;
    if (auto doc = FCommands->OpenFile(path))
      if (FrameWindow* frame = FSite->FrameFor(doc)) frame->BringToFront();
  });
  QString noServer;
  // Failing to listen costs only the requests from other instances; the host carries on.
  if (!FInstance->Listen(&noServer)) qWarning().noquote() << noServer;
  // Read before it is replaced: the new query is given the old one, and the destructor puts it
  // back.
  FPreviousAnswer = qn::ProcessWindowQuery();
  FWindowsAnswer = std::make_shared<ProcessWindows>(FSite.get(), FPreviousAnswer);
  qn::SetProcessWindowQuery(FWindowsAnswer);
  // Set before the add-ins load, so that a Quit, or destruction, from here on shuts down those
  // already connected.
  FRunning = true;

  loadAddins();
  // Told in a separate round after loading, so each add-in hears of the update when all the others
  // have been tried.
  for (const auto& l : FLoaded)
    if (l->connection) {
      com::Trace::Add(QStringLiteral("OnAddInsUpdate"));
      l->connection->OnAddInsUpdate();
    }
  if (FOptions.startupDocument) FCommands->New();
  for (const QString& f : FOptions.files) FCommands->OpenFile(f);
  for (const auto& l : FLoaded)
    if (l->connection) l->connection->OnStartupComplete();
}

// Word's own path under App Paths, so that the system finds "Word" here.
void HostApp::registerAppPath() {
  const QString self = QCoreApplication::applicationFilePath();
  // Nothing is written when the entry already names this program, so later starts need no write
  // access to the machine's registry.
  if (GetAppPathsExe(QStringLiteral("winword.exe")) == self) return;
  try {
    qn::TRegistry reg(qn::TRegRoot::LocalMachine);
    if (reg.OpenKey(QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\winword.exe"), true))
      reg.WriteString(QString(), self);
  } catch (const std::exception& e) {
    qWarning().noquote() << QStringLiteral("The App Paths entry of winword.exe was not written: %1")
                                .arg(QString::fromUtf8(e.what()));
  }
}

void HostApp::loadAddins() {
  for (const com::AddinEntry& e : com::ListWordAddins()) {
    // Entries with another load behaviour are passed over in silence and do not appear in
    // Addins().
    if (e.loadBehavior != 3) continue;
    loadOne({e});
  }
}

// The one way out for every failure in loadOne: it logs, traces, registers the add-in as not
// connected, and keeps the reason for Addins() and the status bar.
void HostApp::failed(AddinStatus status, const QString& why) {
  qWarning().noquote() << FailedText(status.title, why);
  com::Trace::Add(QStringLiteral("host:not-connected %1").arg(status.progId));
  FApp->RegisterComAddIn(status.name, false);
  status.connected = false;
  status.problem = why;
  FStatus.push_back(status);
  report(FailedText(status.title, why));
}

void HostApp::loadOne(const AddinEntryRef& ref) {
  const com::AddinEntry& e = ref.e;
  const QString name = !e.friendlyName.isEmpty() ? e.friendlyName : e.progId;
  // What a user reads: the text the add-in registered to describe itself
  // (a friendly name is often its class's, as "CoInkharbor" is).
  AddinStatus status;
  status.progId = e.progId;
  status.name = name;
  // The title falls back from description to friendly name to progId, so messages have something
  // to show even for a bare entry.
  status.title = !e.description.isEmpty() ? e.description : name;
  if (!e.problem.isEmpty()) return failed(status, e.problem);
  QString error;
  auto library = com::LibraryModule::Open(e.libraryPath, &error);
  if (!library) return failed(status, error);
  com::ComPtr<com::IClassFactory> factory;
  // The class id is read unchecked, so an entry without one must have been turned away above
  // through its problem text.
  com::HRESULT hr = library->GetClassObject(*e.clsid, &factory);
  // Anything but S_OK counts as failure, even a success code such as S_FALSE, and so does S_OK
  // with no object.
  if (hr != com::S_OK || !factory)
    return failed(status, QStringLiteral("the class is not available (%1)").arg(com::HResultText(hr)));
  com::ComPtr<com::IAddinConnection> connection;
  hr = factory->CreateInstance(nullptr, com::IID_IAddinConnection, connection.PutVoid());
  // The factory is an object of the library too; holding on to it would count against unloading.
  factory.Reset();
  if (hr != com::S_OK || !connection)
    return failed(status, QStringLiteral("no add-in object was made (%1)").arg(com::HResultText(hr)));
  hr = connection->OnConnection({FApp, com::ConnectMode::Startup, FSite.get(), e.progId});
  auto loaded = std::make_unique<Loaded>();
  loaded->progId = e.progId;
  loaded->name = name;
  loaded->library = std::move(library);
  if (hr != com::S_OK) {
    connection.Reset();
    // The library is kept without a connection: the loops that call add-ins skip it, while
    // unloadLibraries still tries it.
    FLoaded.push_back(std::move(loaded));  // unloaded at the end, when it allows it
    return failed(status, QStringLiteral("its connection failed (%1)").arg(com::HResultText(hr)));
  }
  loaded->connection = std::move(connection);
  FLoaded.push_back(std::move(loaded));
  FApp->RegisterComAddIn(name, true);
  status.connected = true;
  FStatus.push_back(status);
  report(ConnectedText(status.title));
}

bool HostApp::Quit() {
  // Returns true if the host has already stopped and false if a quit is under way, as when an
  // add-in calls back during a close.
  if (!FRunning || FQuitting) return !FRunning;
  FQuitting = true;
  FQuitRefusal.clear();
  auto docs = FApp->Documents();
  for (int i = docs->Count(); i >= 1; --i) {
    // With three documents, closing the third may also close the second. One is left, so index 2
    // is skipped and index 1 is closed next.
    if (i > docs->Count()) continue;  // a handler closed others meanwhile
    auto doc = docs->Item(i);
    // Read before closing, while the document can still be asked for it.
    const QString name = doc->Name();
    if (!FCommands->CloseAndFollow(doc)) {
      FQuitRefusal = QuitRefusedText(name);
      if (FSite) FSite->ShowMessage(FQuitRefusal);
      // The host goes on running and can be asked to quit again; documents closed before the
      // refusal stay closed.
      FQuitting = false;
      return false;
    }
  }
  // By now the documents are closed, so an error here is reported and the shutdown goes on.
  try {
    FApp->Quit();
  } catch (const std::exception& e) {
    qn::ReportException(e, QStringLiteral("HostApp.Quit"));
  }
  FInstance.reset();
  shutDownAddins();
  FRunning = false;
  FQuitting = false;
  unloadLibraries();
  emit finished();
  return true;
}

// Three rounds, so every add-in hears that shutdown begins before any is disconnected, and none is
// released while another is still being disconnected.
void HostApp::shutDownAddins() {
  for (const auto& l : FLoaded)
    if (l->connection) l->connection->OnBeginShutdown();
  for (const auto& l : FLoaded)
    if (l->connection) l->connection->OnDisconnection(com::DisconnectMode::HostShutdown);
  for (const auto& l : FLoaded) l->connection.Reset();  // the final release
}

// A library that still has live objects stays loaded; it is asked again
// until it agrees or the host object goes (then it stays mapped).
void HostApp::unloadLibraries() {
  // Quit and the destructor both call this; libraries already unloaded are skipped the second
  // time.
  for (const auto& l : FLoaded)
    if (l->library && l->library->Loaded()) l->library->Unload();
}

// Needs Start to have run, as it reads the site. Only files really written are returned; where the
// platform cannot grab the screen, the empty picture fails to save and is left out.
QStringList HostApp::SaveScreenshots(const QString& dir) const {
  QStringList written;
  QDir().mkpath(dir);
  for (FrameWindow* f : FSite->Frames()) {
    const QString path = QDir(dir).filePath(f->Document()->Name() + QStringLiteral(".png"));
    if (f->grab().save(path)) written << path;
  }
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QString path = QDir(dir).filePath(QStringLiteral("screen.png"));
    if (screen->grabWindow(0).save(path)) written << path;
  }
  return written;
}

}  // namespace host
