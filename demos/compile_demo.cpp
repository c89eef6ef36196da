// The compile options dialog and the compile progress dialog over a small
// project held in memory (its file in a temporary folder, removed at the
// end). The progress dialog drives a stand-in compiler that takes a moment
// per document and writes nothing.
//   qn-compile-demo [--screenshot FILE]
// Without --screenshot the options dialog is shown; on "Compile!" the
// progress dialog runs over the chosen documents. With --screenshot the
// options dialog is drawn into FILE, the progress dialog (while the third
// document is compiled) into FILE with "-progress" before its extension,
// and the program ends.

#include "CompileOptionsFormU.h"
#include "DemoProject.h"
#include "DemoSupport.h"
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "ModalResults.h"
#include "NativeDocCompilerFormU.h"
#include "QnDocU.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace {

// A document or folder in memory only: the dialogs read titles and flags.
TQnDoc* Add(TQnProject& aPrj, TQnDoc* aParent, const QString& aTitle, const QString& aExt) {
  auto* doc = new TQnDoc(aPrj.RootDoc());
  doc->SetTitle(aTitle);
  doc->SetDocType(aExt.isEmpty() ? TQnDocType::dtFolder : TQnDocType::dtNormal);
  doc->SetExt(aExt);
  aParent->AddChild(doc, aParent->GetLastChild());
  return doc;
}

// Takes a moment per document; on the third, calls OnThird once.
class TDemoCompiler : public TNativeDocCompilerBase {
public:
  std::function<void()> OnThird;

protected:
  bool ShouldIncludeDoc(TQnDoc* aDoc) override { return !aDoc->Ext().isEmpty(); }
  bool CompileDoc(TQnDoc* aDoc, TQnDoc*) override {
    if (aDoc == SourceList()[2] && OnThird) std::exchange(OnThird, nullptr)();
    QEventLoop wait;
    QTimer::singleShot(400, &wait, &QEventLoop::quit);
    wait.exec();
    return true;
  }
};

// Lets the window paint, then saves it.
bool Shoot(QWidget* aWindow, const QString& aFile) {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  return aWindow->grab().save(aFile);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString screenshot =
      ScreenshotArgument(app, QStringLiteral("Draw both dialogs into <file> (and <file>-progress) and quit."));
  Foundation::Init();
  FoundationUi::Init();
  int rc = 0;
  {
    TDemoProject demo;
    TQnProject& prj = *demo.Prj;
    TQnDoc* book = Add(prj, prj.GetDraftsFolder(), QStringLiteral("Part One: The Keeper"), QString());
    for (const char* t : {"Arrival", "The Lamp Room", "Storm Warning", "Letters To Margaret", "Morning"})
      Add(prj, book, QString::fromLatin1(t), QStringLiteral(".docx"));

    TQnCompileOptions options;
    options.ParentDoc = book;
    options.VisibleDocsOnly = options.ExplicitlyIncludedOnly = true;
    options.IncludeTitles = options.ApplyHeadingStyles = options.GenerateTOC = options.IncludeTexts = true;

    auto compiler = std::make_unique<TDemoCompiler>();
    TDemoCompiler* stand = compiler.get();
    TfrmNativeDocCompilerBase progress(std::move(compiler));

    if (!screenshot.isEmpty()) {
      QTimer::singleShot(400, &app, [&] {
        TfrmCompileOptions* dlg = CompileOptionsDialog();
        if (!dlg || !Shoot(dlg, screenshot)) rc = 1;
        if (dlg) dlg->btnGo->click();
      });
      stand->OnThird = [&] {
        if (!Shoot(&progress, ShotNameWithSuffix(screenshot, QStringLiteral("-progress")))) rc = 1;
        progress.Driver().CancelClick();
      };
    }
    if (ShowCompileOptionsDialog(nullptr, options)) {
      TQnDocList sources;
      book->GetChildList_ForCompilation(sources, options, true);
      progress.CompileDocs(nullptr, nullptr, &prj, sources, book, options, true);
    }
  }
  FoundationUi::Shutdown();
  Foundation::Shutdown();
  return rc;
}
