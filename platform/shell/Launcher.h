// Opening files, folders, URLs and mail with the desktop's associations. The
// real launcher starts a program with an argument list (never a shell
// string); tests install the recording double instead.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace qn {

// The values a launcher answers with, as the shell's open verb does: above
// 32 on success, otherwise the reason.
enum : int {
  SE_ERR_FNF = 2,            // the file does not exist
  SE_ERR_ACCESSDENIED = 5,   // not a target this system opens
  SE_ERR_NOASSOC = 31,       // nothing on this machine can open it
  SE_OK = 42,
};

class ILauncher {
public:
  virtual ~ILauncher() = default;
  // Opens a file or folder (by path) or a URL (http, https, ftp, ftps, news,
  // mailto, file) with the desktop's association.
  virtual int Open(const QString& fileOrUrl) = 0;
  // Shows the file in the file manager.
  virtual int ShowInFolder(const QString& path) = 0;
  // Starts the mail program with a new message.
  virtual int Mail(const QString& to, const QString& subject, const QString& body) = 0;
  // The program the desktop would start for the document; empty when none.
  virtual QString AssociatedProgram(const QString& document) = 0;
};

// The launcher in force (the desktop one unless a test installed another).
std::shared_ptr<ILauncher> Launcher();
// Installs a launcher (nullptr: the desktop one); returns the previous one.
std::shared_ptr<ILauncher> SetLauncher(std::shared_ptr<ILauncher> launcher);

// "mailto:" + to + "?subject=...&body=...", every part percent-encoded, so
// that text with "&", "?" or line breaks stays inside its field.
QString BuildMailtoUrl(const QString& to, const QString& subject, const QString& body);
// True for a URL of a scheme this system hands to the desktop.
bool IsLaunchableUrl(const QString& text);

// How a document of the word processor's kinds reaches the word processor.
// The host program registers its in-process route (the open is queued and
// true returned at once, as the shell returns before the program has the
// file); without one, TDesktopLauncher::Open hands the document to the
// running host of this user and root, else starts the host program with it
// (see WordHostLink.h), else answers SE_ERR_NOASSOC.
// route(absolutePath, error) answers true when the document was handed over.
using TDocumentOpenRoute = std::function<bool(const QString& absolutePath, QString* error)>;
// Installs a route (an empty one removes it); returns the previous one.
TDocumentOpenRoute SetDocumentOpenRoute(TDocumentOpenRoute route);
// The route in force; empty when none is registered.
TDocumentOpenRoute DocumentOpenRoute();
// True for the extensions the word processor opens: .docx .docm .dotx .dotm
// .doc .rtf .odt .txt, compared without regard to case.
bool IsWordDocumentPath(const QString& path);

// Starts a program detached; true when it started.
using TProgramStarter = std::function<bool(const QString& program, const QStringList& args)>;

// The desktop launcher: xdg-open (or "gio open") with the target as one
// argument. Paths are made absolute, so none can be read as an option.
class TDesktopLauncher : public ILauncher {
public:
  // starter: how programs are started (tests pass a recorder); the opener
  // program is looked up in PATH when not given.
  explicit TDesktopLauncher(TProgramStarter starter = {}, QStringList opener = {});
  int Open(const QString& fileOrUrl) override;
  int ShowInFolder(const QString& path) override;
  int Mail(const QString& to, const QString& subject, const QString& body) override;
  QString AssociatedProgram(const QString& document) override;

private:
  int run(const QString& target);
  int openWordDocument(const QString& path);
  TProgramStarter FStart;
  QStringList FOpener;  // program and leading arguments
};

// The test double: records every call and answers with a set value.
class TRecordingLauncher : public ILauncher {
public:
  struct TCall {
    QString Kind;  // "open", "show", "mail", "assoc"
    QStringList Args;
  };
  int Open(const QString& fileOrUrl) override;
  int ShowInFolder(const QString& path) override;
  int Mail(const QString& to, const QString& subject, const QString& body) override;
  QString AssociatedProgram(const QString& document) override;

  void SetResult(int result) { FResult = result; }
  void SetAssociatedProgram(const QString& program) { FProgram = program; }
  std::vector<TCall> Calls() const;

private:
  int record(const QString& kind, const QStringList& args);
  mutable std::mutex FLock;
  std::vector<TCall> FCalls;
  int FResult = SE_OK;
  QString FProgram;
};

}  // namespace qn
