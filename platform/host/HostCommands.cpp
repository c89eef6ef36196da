/*
 * Carries out the File commands against the Word application object and turns what goes wrong into
 * a harmless result. Commands that touch documents go through run(), so a refusal by Word becomes
 * a message and the caller gets null or false. Save, SaveAs and Close hand the document callbacks
 * into AskSaveTarget and AskSaveChanges, so the document decides whether and when a question is
 * put to the user. OnMessage, OnExit and DialogParent are optional hooks, tested before use.
 */
#include "HostCommands.h"

#include "ZuMsgBoxU.h"
#include "crash/CrashReporter.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace host {

namespace {
const QString kFilter = QStringLiteral("Word Documents (*.docx *.docm *.dotx *.dotm);;"
                                       "Other Formats (*.doc *.rtf *.odt *.txt);;All Files (*)");
const QString kCaption = QStringLiteral("Word stand-in");
// Bounds the follow-up, so that handlers which keep posting new events cannot hold a close or a
// quit for ever.
constexpr int kFollowUpPasses = 10;
}  // namespace

HostCommands::HostCommands(word::ApplicationPtr app) : FApp(std::move(app)) {}

QString HostCommands::SavePromptText(const QString& name) {
  return QStringLiteral("Do you want to save the changes you made to %1?").arg(name);
}

template <class F>
auto HostCommands::run(const char* what, F&& f) -> decltype(f()) {
  // A WordError is an ordinary refusal and goes to the message hook alone; other exceptions are
  // reported under the command's name, for example "HostCommands.Save".
  try {
    return f();
  } catch (const word::WordError& e) {
    if (OnMessage) OnMessage(e.Message());
  } catch (const std::exception& e) {
    qn::ReportException(e, QStringLiteral("HostCommands.") + QLatin1String(what));
  } catch (...) {
    qn::ReportUnknownException(QStringLiteral("HostCommands.") + QLatin1String(what));
  }
  // Reached only after an exception. The value-initialised result is false for the bool commands
  // and a null pointer for those that return a document.
  return decltype(f())();
}

word::DocumentPtr HostCommands::New() {
  return run("New", [&] { return FApp->Documents()->Add(); });
}

word::DocumentPtr HostCommands::Open() {
  QFileDialog dialog(DialogParent ? DialogParent() : nullptr, QStringLiteral("Open"), QString(), kFilter);
  dialog.setObjectName(QStringLiteral("openDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return nullptr;
  return OpenFile(dialog.selectedFiles().first());
}

word::DocumentPtr HostCommands::OpenFile(const QString& path) {
  return run("Open", [&] {
    word::OpenArgs args;
    args.FileName = QFileInfo(path).absoluteFilePath();
    auto doc = FApp->Documents()->Open(args);
    doc->Activate();  // a file already open is only activated
    return doc;
  });
}

std::optional<QString> HostCommands::AskSaveTarget(const word::DocumentPtr& doc) {
  // A document without a path, say "Document1", is proposed as "Document1.docx"; one that has a
  // path is proposed under its present full name.
  QString start = doc->Path().isEmpty() ? doc->Name() + QStringLiteral(".docx") : doc->FullName();
  QFileDialog dialog(DialogParent ? DialogParent() : nullptr, QStringLiteral("Save As"), start, kFilter);
  dialog.setObjectName(QStringLiteral("saveAsDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Added to a name typed without a suffix: "Report" gives "Report.docx".
  dialog.setDefaultSuffix(QStringLiteral("docx"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

word::SavePrompt HostCommands::AskSaveChanges(const word::DocumentPtr& doc) {
  switch (ShowMsgBox(SavePromptText(doc->Name()), kCaption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return word::SavePrompt::Save;
    case IDNO: return word::SavePrompt::DontSave;
    // An answer other than Yes or No counts as Cancel, so unsaved changes are not dropped by
    // dismissing the box.
    default: return word::SavePrompt::Cancel;
  }
}

bool HostCommands::Save(const word::DocumentPtr& doc) {
  return run("Save", [&] { return doc->SaveFromUi(false, [this](const auto& d) { return AskSaveTarget(d); }); });
}

bool HostCommands::SaveAs(const word::DocumentPtr& doc) {
  return run("SaveAs", [&] { return doc->SaveFromUi(true, [this](const auto& d) { return AskSaveTarget(d); }); });
}

bool HostCommands::Close(const word::DocumentPtr& doc) {
  return run("Close", [&] {
    return doc->CloseFromUi([this](const auto& d) { return AskSaveChanges(d); },
                            [this](const auto& d) { return AskSaveTarget(d); });
  });
}

// The events run only when Close returned false, whether the close was refused or ended in an
// exception.
bool HostCommands::CloseAndFollow(const word::DocumentPtr& doc) { return Close(doc) || ClosedByFollowUp(doc); }

// The events already posted (a message an add-in posted from its
// DocumentBeforeClose among them), and what they post in turn, for a few
// passes; user input waits. Objects the passes delete later stay: the close
// may have come from one of their own handlers.
bool HostCommands::ClosedByFollowUp(const word::DocumentPtr& doc) {
  // IsClosed is tested before each pass, so the loop stops as soon as the document is closed.
  for (int pass = 0; pass < kFollowUpPasses && !doc->IsClosed(); ++pass)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return doc->IsClosed();
}

void HostCommands::Exit() {
  if (OnExit) OnExit();
}

}  // namespace host
