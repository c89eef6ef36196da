// The whole compile flow as the outline's Compile command runs it: the
// options read from the project file, the options dialog, a visible compile
// through the operator with the progress dialog, the options stored. The
// seven options are read back with SQL and the working document judged by
// LibreOffice, python-docx and the package validator.
#include "CompileOptionsFormU.h"
#include "CompileOptionsFrameU.h"
#include "CompilerTestSupport.h"
#include "NativeDocCompilerFormU.h"
#include "OfficeTools.h"
#include "OperatorTestSupport.h"
#include "PackageValidator.h"
#include "QnDocU.h"
#include "UiTestHelpers.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QPushButton>

using namespace compilertest;
using namespace wordtest;

namespace {

// Builds a branch with one hidden and one unmarked document, then takes its options through
// reading, the dialog, the compile and saving, in that order, each step working on the same
// options value. The dialog's changes therefore have to show up twice: in the documents that reach
// the output and in the rows stored in the project file. The checks come last because they read
// the files the run has written.
TEST(CompileFlow, OptionsDialogVisibleCompileAndStoredOptions) {
  QN_REQUIRE_TOOLS(MissingSoffice() + MissingPythonDocx());
  TInstalledFakes fakes;
  TCompileProject p;
  TQnDoc* book = p.AddFolder(p.Drafts, QStringLiteral("Book"));
  p.AddDocx(book, QStringLiteral("Arrival"), {QStringLiteral("The boat came in.")});
  TQnDoc* hidden = p.AddDocx(book, QStringLiteral("Hidden"), {QStringLiteral("Not in the outline.")});
  hidden->SetIsVisible(false);
  TQnDoc* part = p.AddFolder(book, QStringLiteral("Part Two"));
  TQnDoc* unmarked = p.AddDocx(part, QStringLiteral("Unmarked"), {QStringLiteral("Left out by the mark.")});
  unmarked->SetIncludedInOutput(false);
  p.AddDocx(part, QStringLiteral("Storm"), {QStringLiteral("The lamp went dark.")}, TQnBreakType::btPageBreak);

  TfrmNativeDocCompilerMSWord progress(p.Lookup);
  // The operator is handed no form, so the compiler is set on the services. It has to be this
  // form's driver, or the progress signals counted below would never come from this form.
  fakes.Services->Compiler = &progress.Driver();
  TQnProjectOperator op;

  // What the Compile command does.
  TQnCompileOptions options = op.ReadCompileOptions(p.Db.get());
  options.ParentDoc = book;
  // The handler is set up before the dialog is shown, because the modal call returns only once the
  // dialog has ended. The Go click in it ends the dialog.
  qntest::WhenModalOf<TfrmCompileOptions>([](TfrmCompileOptions* dlg) {
    TfraCompileOptions* f = dlg->fraCompileOptions;
    f->SetFilterIndex(2);  // visible documents, marked or not
    // A click toggles. The table of contents starts ticked for a project without stored keys, so
    // one click turns it off, which gives the stored 0 and the "--toc no" below.
    f->chkGenTOC->click();
    dlg->btnGo->click();
  });
  ASSERT_TRUE(ShowCompileOptionsDialog(nullptr, options));
  int shownProgress = 0;
  // A signal counts only if the form is visible when it arrives, so a run in a hidden form would
  // leave the count at 0.
  QObject::connect(&progress, &TfrmNativeDocCompilerBase::ProgressShown, &progress,
                   [&](int, int) { shownProgress += progress.isVisible() ? 1 : 0; });
  EXPECT_TRUE(op.CompileDocs(nullptr, nullptr, p.Prj.get(), p.Prj->NativeCompileOutput(), book, options, true));
  op.SaveCompileOptions(p.Db.get(), options);
  EXPECT_EQ(shownProgress, 3) << "Arrival, Unmarked and Storm, in the shown dialog";

  const QString file = p.Path(QStringLiteral("Novel.qnprj"));
  const QList<std::pair<const char*, int>> stored = {
      {"Compile.VisibleDocsOnly", 1}, {"Compile.ExplicitlyIncludedOnly", 0}, {"Compile.IncludeTitles", 1},
      {"Compile.ApplyHeadingStyles", 1}, {"Compile.GenerateTOC", 0}, {"Compile.TOCAtDocEnd", 0},
      {"Compile.IncludeTexts", 1}};
  for (const auto& [key, value] : stored)
    EXPECT_EQ(optest::QueryInt(file, QStringLiteral("select OptionValue from ProjectOptions where OptionKey = ?"),
                               {QString::fromLatin1(key)}),
              value)
        << key;

  QString error;
  const QString model = libreoffice::Models({p.WorkingFile()}, &error, true).value(0);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  // The blocks that say something, page marks apart.
  QStringList said;
  QStringList marked;
  // Each line is a block, and b is a copy because remove changes it in place. A line such as
  // "^H2|Storm" would go into marked and then, without its mark, into said as "H2|Storm". Empty
  // paragraphs are dropped from said.
  for (QString b : model.section(QStringLiteral("\n--notes"), 0, 0).split('\n')) {
    if (b.startsWith(QLatin1Char('^'))) marked << b.remove(0, 1);
    if (b != QStringLiteral("P|")) said << b;
  }
  // The heading level follows the depth below Book: Arrival lies directly in it and gets H1, the
  // documents in Part Two get H2. The folders add no heading of their own.
  EXPECT_EQ(said, QStringList({"H1|Arrival", "P|The boat came in.", "H2|Unmarked", "P|Left out by the mark.",
                               "H2|Storm", "P|The lamp went dark."}))
      << model.toStdString();
  EXPECT_EQ(marked.size(), 1) << "the page break before Storm" << model.toStdString();
  EXPECT_TRUE(model.endsWith(QStringLiteral("--toc no"))) << model.toStdString();
  const QJsonObject view = pythondocx::View(p.WorkingFile());
  // Stays empty if no paragraph reads "Storm", so a missing heading fails the check as well as a
  // wrong style does.
  QString stormStyle;
  for (const QJsonValue& para : view.value(QStringLiteral("paragraphs")).toArray())
    if (para[QStringLiteral("text")].toString() == QStringLiteral("Storm"))
      stormStyle = para[QStringLiteral("style")].toString();
  EXPECT_EQ(stormStyle, QStringLiteral("Heading 2"));
  const ValidationReport report = ValidatePackage(p.WorkingFile());
  EXPECT_TRUE(report.Ok()) << report.ToString().toStdString();
  EXPECT_GT(p.Prj->NativeCompileOutput()->WordCount(), 0);
}

}  // namespace
