/*
 * Runs a script against a HostDriver and writes a transcript of it. RunScriptedHost opens the
 * output and the script, RunScript feeds the lines to one ScriptRunner, and its Line splits a
 * line, runs it through command and then collects what the Ui showed, dialogs left unanswered and
 * error reports. Anything that goes wrong in a command is thrown as a Failure and caught in Line,
 * which ends the entry with ok or error. A failed line does not stop the script; a require that
 * does not hold does.
 */
#include "ScriptRunner.h"

#include "DocumentView.h"
#include "FrameWindow.h"
#include "HostApp.h"
#include "HostCommands.h"
#include "RegionWidget.h"
#include "RibbonPage.h"
#include "HostDriver.h"
#include "ScriptLine.h"
#include "ScriptedUi.h"
#include "WordApi.h"
#include "ZuMsgBoxU.h"
#include "crash/CrashReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QTextStream>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

namespace host {

namespace {

// Thrown by fail and caught in Line, where the text becomes the line's error. It is not a
// std::exception, hence the separate catch.
struct Failure {
  QString text;
};

class ScriptRunner {
public:
  // The driver comes first, since ROOT and TMP are read from it. The crash handler is set last, so
  // reports made while the driver is built still go to the previous one.
  ScriptRunner(QTextStream& out, const HostOptions& options) : FOut(out), FOptions(options) {
    HostDriver::Options o;
    o.wordVersion = options.wordVersion;
    o.startupDocument = options.startupDocument;
    o.files = options.files;
    o.manualClock = options.manualClock;
    o.root = qEnvironmentVariable("QN_PLATFORM_ROOT");
    FDriver = std::make_unique<HostDriver>(o);
    FVariables[QStringLiteral("ROOT")] = FDriver->Root();
    FVariables[QStringLiteral("TMP")] = QDir(FDriver->Root()).filePath(QStringLiteral("tmp"));
    // Made here so that a script can write under $TMP from its first line.
    QDir().mkpath(FVariables[QStringLiteral("TMP")]);
    // The lambda holds this, so the destructor has to put the previous handler back. Reports are
    // gathered in FReports and printed by Line after the command.
    FPreviousHandler = qn::SetCrashHandler([this](const qn::TCrashReport& r) {
      FReports << QStringLiteral("%1: %2").arg(r.Where, r.Message);
    });
  }
  ~ScriptRunner() {
    // The driver goes while the handler is still in place, so a report during its teardown lands
    // in FReports, which is still alive.
    FDriver.reset();
    qn::SetCrashHandler(FPreviousHandler);
  }

  // False when the script is to end here (a require that does not hold).
  bool Line(const QString& line) {
    const ScriptWords split = SplitScriptLine(line, FVariables);
    if (split.error.isEmpty() && split.words.isEmpty()) return true;
    FOut << "> " << line.trimmed() << '\n';
    bool goOn = true;
    // A line the splitter refused skips the command but still goes through the steps below, so the
    // outcome is written in one place.
    QString error = split.error;
    if (error.isEmpty()) {
      try {
        goOn = command(split.words);
      } catch (const Failure& f) {
        error = f.text;
      } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
      }
    }
    // Counts on the list growing at its end: FShownSeen marks how far it was printed. With 3 seen
    // and 5 listed, entries 3 and 4 are written.
    const auto shown = FDriver->Ui().ShownItems();
    for (size_t i = FShownSeen; i < shown.size(); ++i) FOut << shown[i].kind << ": " << shown[i].text << '\n';
    FShownSeen = shown.size();
    const QStringList unanswered = FDriver->Ui().Unanswered();
    for (int i = FUnansweredSeen; i < unanswered.size(); ++i) {
      FOut << "dialog nobody answered: " << unanswered[i] << '\n';
      // An unanswered dialog fails the line even when its command succeeded. The first error is
      // the one kept, but the other dialogs are still printed.
      if (error.isEmpty()) error = QStringLiteral("a dialog nobody answered: ") + unanswered[i];
    }
    FUnansweredSeen = int(unanswered.size());
    for (const QString& r : FReports) {
      FOut << "report: " << r << '\n';
      if (error.isEmpty()) error = QStringLiteral("an error was reported");
    }
    FReports.clear();
    if (error.isEmpty()) {
      FOut << "ok\n";
    } else {
      FOut << "error: " << error << '\n';
      // Stays set: one failed line makes the whole run count as failed, though later lines still
      // run.
      FFailed = true;
    }
    // Flushed per line, so the transcript is complete up to here should the next command hang or
    // crash.
    FOut.flush();
    return goOn;
  }

  bool Failed() const { return FFailed; }

private:
  [[noreturn]] static void fail(const QString& text) { throw Failure{text}; }

  // The user's reach of a path, as the transcript says it.
  static void reached(Reach reach, const QString& path) {
    // Returns for Done alone; the other results throw, so the code after a call runs on a control
    // that was reached.
    switch (reach) {
      case Reach::Done: return;
      case Reach::Missing: fail(QStringLiteral("no such control: %1").arg(path));
      case Reach::Hidden: fail(QStringLiteral("not shown: %1").arg(path));
      case Reach::Disabled: fail(QStringLiteral("not enabled: %1").arg(path));
    }
  }

  // A command on a widget and items in it (w: command, path, items...): the
  // widget reached first (or the miss said), then act; its false names the
  // items not found.
  void onReachedWidget(const QStringList& w, const char* usage, const char* noItems,
                       const std::function<bool(const QString&, const QStringList&)>& act) {
    // The count of 3 makes sure of w[1] and at least one item. Reaching the widget comes before
    // act, so a hidden or disabled widget is named as such and not reported as a missing item.
    need(w, 3, usage);
    running();
    reached(FDriver->Locate(w[1]), w[1]);
    if (!act(w[1], w.mid(2)))
      fail(QString::fromLatin1(noItems).arg(w.mid(2).join(QStringLiteral(" > ")), w[1]));
  }

  // count includes the command word itself: 2 asks for one argument.
  static void need(const QStringList& w, int count, const char* usage) {
    if (w.size() < count) fail(QStringLiteral("usage: %1").arg(QLatin1String(usage)));
  }

  // An empty name means the active document. The result is not null, because a miss throws, so
  // callers use it directly.
  word::DocumentPtr document(const QString& name = {}) const {
    const word::DocumentPtr doc = name.isEmpty() ? FDriver->ActiveDocument() : FDriver->FindDocument(name);
    if (!doc) fail(name.isEmpty() ? QStringLiteral("no document is open") : QStringLiteral("%1 is not open").arg(name));
    return doc;
  }

  void running() const {
    if (!FDriver->Running()) fail(QStringLiteral("the host is not running (start it first)"));
  }

  static qint64 number(const QString& text) {
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < 0) fail(QStringLiteral("not a number: %1").arg(text));
    return n;
  }

  // A predicate of two words at w[at].
  bool holds(const QStringList& w, int at) const {
    if (w.size() < at + 2) fail(QStringLiteral("a predicate needs a name and a value"));
    const QString& name = w[at];
    const QString& value = w[at + 1];
    if (name == QLatin1String("doc-open")) return FDriver->FindDocument(value) != nullptr;
    if (name == QLatin1String("pane-visible")) {
      // Asks the driver and not document(): with no document open the answer is false, so wait can
      // go on polling instead of failing.
      const auto doc = FDriver->ActiveDocument();
      return doc && FDriver->Pane(doc, value).visible;
    }
    if (name == QLatin1String("control-exists")) return FDriver->Control(value).exists;
    if (name == QLatin1String("control-enabled")) return FDriver->Control(value).enabled;
    if (name == QLatin1String("control-drawn")) return FDriver->Control(value).drawn;
    if (name == QLatin1String("command-offered")) return FDriver->Control(value).offered;
    if (name == QLatin1String("shortcut-offered")) return FDriver->ShortcutOffered(value);
    if (name == QLatin1String("shown")) {
      // A greyed control is on screen as well, so Disabled counts; Hidden and Missing do not.
      const Reach reach = FDriver->Locate(value);
      return reach == Reach::Done || reach == Reach::Disabled;
    }
    fail(QStringLiteral("unknown predicate %1").arg(name));
  }

  // A name with a slash is used as given, so a library in the working folder is written ./NAME.
  QString libraryPath(const QString& lib) const {
    if (lib.contains(u'/')) return lib;
    // A bare name: the build's library folder beside the program's.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../lib/") + lib);
  }

  void answer(const QStringList& w) {
    need(w, 3, "answer save-file|open-file|confirm|input|button VALUE");
    const QString& kind = w[1];
    if (kind == QLatin1String("save-file") || kind == QLatin1String("open-file")) {
      // Relative paths are made absolute against the working folder of this process; an empty word
      // is passed on as an empty string instead of being turned into a path.
      FDriver->Ui().AnswerFileDialog(w[2].isEmpty() ? QString() : QFileInfo(w[2]).absoluteFilePath());
    } else if (kind == QLatin1String("input")) {
      FDriver->Ui().AnswerInput(w[2]);
    } else if (kind == QLatin1String("button")) {
      // With four words or more, w[2] is the first argument and the rest, joined by blanks, the
      // second. With three, the first stays empty, so a button text with a blank in it has to be
      // quoted.
      if (w.size() >= 4) FDriver->Ui().AnswerDialogButton(w[2], w.mid(3).join(u' '));
      else FDriver->Ui().AnswerDialogButton({}, w[2]);
    } else if (kind == QLatin1String("confirm")) {
      static const std::map<QString, int> ids = {
          {QStringLiteral("yes"), IDYES}, {QStringLiteral("no"), IDNO},         {QStringLiteral("ok"), IDOK},
          {QStringLiteral("cancel"), IDCANCEL}, {QStringLiteral("retry"), IDRETRY}, {QStringLiteral("abort"), IDABORT},
          {QStringLiteral("ignore"), IDIGNORE}};
      const auto it = ids.find(w[2].toLower());
      if (it == ids.end()) fail(QStringLiteral("not a box answer: %1 (yes, no, ok, cancel, retry, abort, ignore)").arg(w[2]));
      FDriver->Ui().AnswerBox(it->second);
    } else {
      fail(QStringLiteral("unknown answer kind %1").arg(kind));
    }
  }

  QString screenshotPath(const QString& file) const {
    // An absolute path, or no folder set, leaves the file where the script says; otherwise the
    // name is taken relative to the screenshot folder, which is made on demand.
    if (QFileInfo(file).isAbsolute() || FOptions.screenshotDir.isEmpty()) return QFileInfo(file).absoluteFilePath();
    QDir().mkpath(FOptions.screenshotDir);
    return QDir(FOptions.screenshotDir).absoluteFilePath(file);
  }

  static QString rect(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  }

  // Where the frame's parts are, in the frame's coordinates.
  void printLayout(const word::DocumentPtr& doc) {
    FrameWindow* f = FDriver->Frame(doc);
    if (!f) fail(QStringLiteral("the document has no window"));
    FOut << "frame " << f->width() << "x" << f->height() << '\n';
    auto at = [f](QWidget* w) { return QRect(w->mapTo(f, QPoint(0, 0)), w->size()); };
    static const char* const names[] = {"left", "right", "top"};
    for (int p = 0; p < 3; ++p) {
      // p is cast to PanePosition, so names must follow that enum's order.
      RegionWidget* r = f->Region(addin::PanePosition(p));
      if (r && r->isVisible()) FOut << "region " << names[p] << " " << rect(at(r)) << '\n';
    }
    // The viewport, so scroll bars and the editor's border are left out.
    FOut << "editor " << rect(at(f->Editor()->viewport())) << '\n';
    QTabWidget* ribbon = f->Ribbon();
    if (!ribbon) return;
    FOut << "ribbon " << rect(at(ribbon)) << '\n';
    for (int i = 0; i < ribbon->count(); ++i)
      FOut << "ribbon page " << ribbon->widget(i)->objectName() << " \"" << ribbon->tabText(i) << "\"\n";
    // The shown page's groups: where each is, where its name is, how large.
    auto* page = qobject_cast<RibbonPage*>(ribbon->currentWidget());
    // qobject_cast gives null both for no current page and for one that is not a RibbonPage; the
    // layout ends here then.
    if (!page) return;
    // Indexed by RibbonGroup::Size, so the order has to match Large, Small, Collapsed.
    static const char* const sizes[] = {"large", "small", "collapsed"};
    for (RibbonGroup* g : page->Groups())
      if (g->isVisible())
        FOut << "ribbon group " << g->objectName() << " " << rect(at(g)) << " name " << rect(at(g->CaptionLabel()))
             << " \"" << g->CaptionLabel()->text() << "\" " << sizes[int(g->CurrentSize())] << '\n';
  }

  // Runs one split line; w has at least one word, since Line dropped empty ones. Failures leave by
  // throwing, and false comes from require alone.
  bool command(const QStringList& w) {
    const QString& c = w[0];
    if (c == QLatin1String("regsvr")) {
      bool unregister = false, user = false;
      QString lib;
      // Switches may stand anywhere; of several other words the last one is taken as the library.
      for (const QString& a : w.mid(1)) {
        if (a == QLatin1String("/u")) unregister = true;
        else if (a == QLatin1String("/user")) user = true;
        else lib = a;
      }
      if (lib.isEmpty()) fail(QStringLiteral("usage: regsvr [/u] [/user] LIB"));
      const int rc = FDriver->RunRegsvr(libraryPath(lib), unregister, user);
      if (rc != 0) fail(QStringLiteral("qn-regsvr32 ended with %1").arg(rc));
    } else if (c == QLatin1String("start")) {
      if (!FDriver->Start()) fail(QStringLiteral("the host did not start"));
      // An add-in that failed to connect is written out but does not by itself fail the line.
      for (const AddinStatus& a : FDriver->Host().Addins())
        FOut << (a.connected ? HostApp::ConnectedText(a.title) : HostApp::FailedText(a.title, a.problem)) << '\n';
    } else if (c == QLatin1String("quit")) {
      running();
      if (!FDriver->Quit()) fail(FDriver->Host().QuitRefusal());
    } else if (c == QLatin1String("new")) {
      running();
      if (!FDriver->NewDocument()) fail(QStringLiteral("no document was made"));
    } else if (c == QLatin1String("open")) {
      need(w, 2, "open PATH");
      running();
      if (!FDriver->Open(w[1])) fail(QStringLiteral("%1 was not opened").arg(w[1]));
    } else if (c == QLatin1String("shell-open")) {
      need(w, 2, "shell-open PATH");
      if (!FDriver->ShellOpen(w[1])) fail(QStringLiteral("the shell did not open %1").arg(w[1]));
      FDriver->ProcessEvents();
    } else if (c == QLatin1String("activate")) {
      need(w, 2, "activate NAME");
      if (!FDriver->Activate(document(w[1]))) fail(QStringLiteral("%1 did not become active").arg(w[1]));
    } else if (c == QLatin1String("type")) {
      need(w, 2, "type TEXT...");
      // The words are joined by single blanks, so a run of blanks has to be quoted to be typed.
      FDriver->TypeText(document(), w.mid(1).join(u' '));
    } else if (c == QLatin1String("select")) {
      need(w, 3, "select START END");
      FDriver->Select(document(), int(number(w[1])), int(number(w[2])));
    } else if (c == QLatin1String("style")) {
      need(w, 2, "style NAME");
      if (!FDriver->SetStyle(document(), w.mid(1).join(u' '))) fail(QStringLiteral("no style %1 in the list").arg(w[1]));
    } else if (c == QLatin1String("bold")) {
      FDriver->ToggleBold(document());
    } else if (c == QLatin1String("save")) {
      if (!FDriver->UserSave(document())) fail(QStringLiteral("the document was not saved"));
    } else if (c == QLatin1String("save-as")) {
      need(w, 2, "save-as PATH");
      if (!FDriver->UserSaveAs(document(), w[1])) fail(QStringLiteral("the document was not saved as %1").arg(w[1]));
    } else if (c == QLatin1String("close")) {
      // An add-in may turn the close into a close of its own that follows
      // (a project's working document closes with its project), as Quit
      // waits for it.
      const word::DocumentPtr doc = document(w.value(1));
      // Read before the close, for the message after it.
      const QString name = doc->Name();
      if (!FDriver->UserClose(doc) && !HostCommands::ClosedByFollowUp(doc))
        fail(QStringLiteral("%1 refused to close (its close was cancelled)").arg(name));
    } else if (c == QLatin1String("click")) {
      need(w, 2, "click CONTROL");
      running();
      reached(FDriver->ClickPath(w[1]), w[1]);
      if (!FDriver->LastMenu().isEmpty()) FOut << "menu: " << FDriver->LastMenu().join(QStringLiteral(" | ")) << '\n';
    } else if (c == QLatin1String("choose")) {
      onReachedWidget(w, "choose BUTTON ITEM...", "no enabled item %1 in the menu of %2",
                      [this](const QString& path, const QStringList& items) {
                        return FDriver->ChooseMenuItem(document(), path, items);
                      });
    } else if (c == QLatin1String("press")) {
      need(w, 2, "press KEYS");
      running();
      if (!FDriver->PressShortcut(w[1])) fail(QStringLiteral("no keys %1, or no frame to press them in").arg(w[1]));
    } else if (c == QLatin1String("pane-close") || c == QLatin1String("pane-restore")) {
      need(w, 2, "pane-close|pane-restore KIND");
      const bool ok = c == QLatin1String("pane-close") ? FDriver->ClickPaneClose(document(), w[1])
                                                       : FDriver->ClickPaneRestore(document(), w[1]);
      if (!ok) fail(QStringLiteral("pane %1 shows nothing to click there").arg(w[1]));
    } else if (c == QLatin1String("select-item")) {
      onReachedWidget(w, "select-item VIEW TEXT...", "no item %1 in %2",
                      [this](const QString& path, const QStringList& items) {
                        return FDriver->SelectItem(document(), path, items);
                      });
    } else if (c == QLatin1String("answer")) {
      answer(w);
    } else if (c == QLatin1String("advance")) {
      need(w, 2, "advance MS");
      FDriver->Advance(number(w[1]));
    } else if (c == QLatin1String("wait")) {
      need(w, 3, "wait PREDICATE VALUE [MS]");
      const qint64 ms = w.size() > 3 ? number(w[3]) : 5000;
      holds(w, 1);  // an unknown predicate fails at once
      // The predicate is worked out anew each time the driver asks, so documents and controls are
      // looked up afresh and not kept from the first try.
      if (!FDriver->WaitUntil([&] { return holds(w, 1); }, ms))
        fail(QStringLiteral("%1 %2 did not come within %3 ms").arg(w[1], w[2]).arg(ms));
    } else if (c == QLatin1String("expect")) {
      if (!holds(w, 1)) fail(QStringLiteral("expected %1").arg(w.mid(1).join(u' ')));
    } else if (c == QLatin1String("require")) {
      need(w, 4, "require PREDICATE VALUE NOTE");
      // Not a failure: the false return ends the script, but no error is set here, so the line can
      // still read ok and the exit status is left as it was.
      if (!holds(w, 1)) {
        FOut << "note: " << w.mid(3).join(u' ') << '\n'
             << "The script ends here: the add-in does not offer this step yet.\n";
        return false;
      }
    } else if (c == QLatin1String("screenshot")) {
      need(w, 2, "screenshot FILE");
      const QString path = screenshotPath(w[1]);
      const QImage image = FDriver->Screenshot(document());
      // save picks the format from the file's suffix, so a name without a known one fails here
      // too.
      if (image.isNull() || !image.save(path)) fail(QStringLiteral("no picture was written to %1").arg(path));
      FOut << "screenshot " << path << " " << image.width() << "x" << image.height() << '\n';
    } else if (c == QLatin1String("snapshot")) {
      need(w, 3, "snapshot OBJECTNAME FILE");
      FDriver->Ui().SnapshotNext(w[1], screenshotPath(w[2]));
    } else if (c == QLatin1String("print-layout")) {
      printLayout(document());
    } else if (c == QLatin1String("print-trace")) {
      for (const QString& l : FDriver->Trace()) FOut << "trace: " << l << '\n';
    } else {
      fail(QStringLiteral("unknown command %1").arg(c));
    }
    return true;
  }

  // Held by reference: the stream has to outlive the runner.
  QTextStream& FOut;
  HostOptions FOptions;
  std::unique_ptr<HostDriver> FDriver;
  QHash<QString, QString> FVariables;
  qn::TCrashHandler FPreviousHandler;
  QStringList FReports;
  // This and FUnansweredSeen count the entries already printed from the Ui's two lists.
  size_t FShownSeen = 0;
  int FUnansweredSeen = 0;
  bool FFailed = false;
};

}  // namespace

int RunScript(std::istream& in, QTextStream& out, const HostOptions& options) {
  ScriptRunner runner(out, options);
  std::string line;
  while (std::getline(in, line))
    if (!runner.Line(QString::fromStdString(line))) break;
  out.flush();
  return runner.Failed() ? 1 : 0;
}

// Gives 2 when the transcript or the script cannot be opened, apart from the 1 of RunScript for a
// failed line.
int RunScriptedHost(const HostOptions& options) {
  QFile outFile;
  if (!outFile.open(stdout, QIODevice::WriteOnly | QIODevice::Text)) return 2;
  QTextStream out(&outFile);
  if (options.script == QLatin1String("-")) return RunScript(std::cin, out, options);
  std::ifstream file(options.script.toStdString());
  if (!file) {
    // Goes to stderr, since stdout carries the transcript.
    std::fprintf(stderr, "The script %s cannot be read.\n", qPrintable(options.script));
    return 2;
  }
  return RunScript(file, out, options);
}

}  // namespace host
