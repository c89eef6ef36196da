// TAddInModule as the process's IHostApp: what project code, dialogs and
// tab windows ask of Word.
#include "Inkharbor_IMPL.h"

#include "AdxPaneInstanceMgrU.h"
#include "AppUtilsU.h"
#include "LocalizedConstU.h"
#include "PrjMgrPaneIntfU.h"
#include "QnGlobalU.h"
#include "QnProjectU.h"
#include "TaskPane.h"
#include "TobrinUtils.h"
#include "WordApi.h"
#include "WordConst.h"
#include "WordHelperU.h"
#include "ZuShellUtilsU.h"
#include "clock/Clock.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Word's default extension, the dot included.
QString MainDocExt(const word::ApplicationPtr& aApp) { return TMSWordHelper::GetWordDocDefaultExt(aApp, true); }

// Waits on the clock until the file can be locked exclusively, for up to
// aTimeoutMs, aStepMs apart (Word may still be writing it).
void WaitUntilExclusive(const QString& aFile, qint64 aTimeoutMs, qint64 aStepMs) {
  // Both times come from the monotonic clock, so a change of the system time cannot stretch or cut
  // the wait.
  qn::IClock& clock = qn::Clock();
  const qint64 deadline = clock.MonotonicMs() + aTimeoutMs;
  while (true) {
    // The lock is tried before the deadline is looked at, so even a zero timeout gets one attempt.
    // With 3000 and 50 and exact sleeps, attempts fall at 0, 50, 100 and so on up to 3000 ms.
    if (TZuHelper::LockFile(aFile).IsValid()) return;
    // Running out of time is not reported: the caller learns of it when its own opening of the
    // file fails.
    if (clock.MonotonicMs() >= deadline) return;
    clock.SleepMs(aStepMs);
  }
}

}  // namespace

void TAddInModule::AddWordEventListener(const IMSWordEventObserverPtr& aListener) { FListeners.Add(aListener); }

void TAddInModule::RemoveWordEventListener(const IMSWordEventObserverPtr& aListener) {
  FListeners.Remove(aListener);
}

void TAddInModule::SetScreenUpdating(bool aValue) { WordApp()->SetScreenUpdating(aValue); }

bool TAddInModule::GetScreenUpdating() { return WordApp()->ScreenUpdating(); }

word::ApplicationPtr TAddInModule::GetWordApp() { return WordApp(); }

// The decision between copying and converting is left to QnCopyOrConvertFile; this method only
// supplies what Word can open, save and convert. The three callbacks hold the application pointer
// by value, so they do not depend on this method's local variable.
bool TAddInModule::CopyOrConvertFile(const QString& aSrcFileName, const QString& aTargetFileName) {
  const word::ApplicationPtr app = WordApp();
  TQnWordFileConverter converter;
  converter.CanOpen = [app](const QString& ext) { return TMSWordHelper::CanWordOpenFileType(app, ext); };
  converter.CanSave = [app](const QString& ext) { return TMSWordHelper::CanWordSaveFileType(app, ext); };
  converter.Convert = [app](const QString& src, const QString& target, const QString& targetExt) {
    // The save format is worked out from the target's extension, not from the source's.
    return TMSWordHelper::ConvertFile(src, target, TMSWordHelper::GetWordAPISaveAsFormat_ByFileExt(targetExt, app),
                                      app, false, false, nullptr);
  };
  return QnCopyOrConvertFile(aSrcFileName, aTargetFileName, converter);
}

bool TAddInModule::IsFileTypeSupported(const QString& aExt, bool aCheckSaving) {
  return TMSWordHelper::WordSupportFileType(WordApp(), aExt, aCheckSaving);
}

void TAddInModule::EnsurePaneOfControlVisible(QWidget* aControl) {
  // The walk starts at the control itself, so a pane may be passed directly. The nearest enclosing
  // pane wins, and a null control or one outside a pane changes nothing.
  for (QWidget* w = aControl; w; w = w->parentWidget())
    if (auto* pane = qobject_cast<addin::TaskPane*>(w)) {
      TAppUtils::EnsureTaskPaneVisibleAndActivated(pane);
      return;
    }
}

// True means the project's working document is open in Word, also when it already was the active
// one. A working file that exists on disk but is not open gives false, which lets OpenProjectFile
// go on to open it.
bool TAddInModule::ActivateOpenedProjectWorkingDoc(const QString& aPrjFileName) {
  const QString workingDoc = PrjFileNameToWorkingDocFileName(aPrjFileName, MainDocExt(WordApp()));
  if (workingDoc.isEmpty() || !QFileInfo::exists(workingDoc)) return false;
  const word::DocumentPtr doc = GetWorkingWordDocumentByProjectFileName(aPrjFileName);
  if (!doc) return false;
  const word::DocumentPtr active = ActiveDocument();
  if (active && active != doc) doc->Activate();
  return true;
}

void TAddInModule::showPaneKind(int aKind) {
  const word::DocumentPtr doc = ActiveDocument();
  if (!doc) return;
  TAdxPaneInstanceMgr* registry = TAdxPaneInstanceMgr::GetInstance();
  // Any kind other than pkTabs is taken as the metadata pane. The registry is asked directly, so a
  // pane not yet registered for this document goes to ShowKind below.
  addin::TaskPane* pane = aKind == pkTabs ? registry->GetTabsPane(doc) : registry->GetMetaDataPane(doc);
  if (!pane) {
    TaskPanes().ShowKind(aKind);
    return;
  }
  // A pane that is already visible is left as it is, so repeated calls cause no extra showing or
  // repainting.
  if (!pane->Visible()) {
    pane->Show();
    if (pane->Active()) pane->update();
  }
}

void TAddInModule::ShowProjectPanes() {
  showPaneKind(pkTabs);
  showPaneKind(pkMetaData);
}

// True only when the working document was handed to the shell for opening. False covers a missing
// project file, a working document that could not be made, and a project already open, whose
// document is merely brought forward.
bool TAddInModule::OpenProjectFile(const QString& aPrjFileName) {
  if (!QFileInfo::exists(aPrjFileName)) {
    TZuHelper::MsgBoxErr(GetLocalizedConst(QStringLiteral("lngFileNotFound")) + QStringLiteral(": \n") +
                         aPrjFileName);
    return false;
  }
  if (ActivateOpenedProjectWorkingDoc(aPrjFileName)) return false;
  const QString workingDoc = PrjFileNameToWorkingDocFileName(aPrjFileName, MainDocExt(WordApp()));
  if (!QFileInfo::exists(workingDoc)) {
    // The blank bytes are fetched before the target is created: GetDefaultDocumentTemplate may
    // throw, and this order then leaves no empty working document behind.
    const QByteArray blank = GetDefaultDocumentTemplate();
    QFile file(workingDoc);
    // NewOnly makes the open fail if the file has appeared since the check above, so an existing
    // working document is never overwritten with a blank one.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      // A short write leaves no half document behind to be opened.
      if (file.write(blank) != blank.size() || !file.flush()) {
        file.close();
        file.remove();
      }
    }
  }
  // This second check catches both failures above, a file that could not be created and one
  // removed after a short write.
  if (!QFileInfo::exists(workingDoc)) return false;
  ShellOpenFile(workingDoc, true, true);
  return true;
}

void TAddInModule::ActivateTabsPane() {
  const word::DocumentPtr doc = ActiveDocument();
  if (addin::TaskPane* pane = doc ? GetTabsPane(doc) : nullptr) TAppUtils::EnsureTaskPaneVisibleAndActivated(pane);
}

void TAddInModule::CloseWordDocuments(const QString& aFullFileName) {
  const word::ApplicationPtr app = WordApp();
  // The destructor puts the event handler and screen updating back on every way out, an exception
  // included. Screen updating ends as true, whatever it was before the call.
  struct TRestore {
    TAddInModule* Module;
    word::ApplicationPtr App;
    ~TRestore() {
      // The handler comes first, so a failing call into Word cannot leave it detached. The call
      // that follows is wrapped because an exception leaving a destructor would end the process.
      Module->WordEvents().SetAttached(word::AppEvent::DocumentBeforeClose, true);
      try {
        App->SetScreenUpdating(true);
      } catch (...) {
      }
    }
  } restore{this, app};
  try {
    app->SetScreenUpdating(false);
    // With the handler attached, OnDocumentBeforeClose would cancel the close of a project's
    // working document and post a project close instead.
    WordEvents().SetAttached(word::AppEvent::DocumentBeforeClose, false);
    const word::DocumentsPtr docs = app->Documents();
    // Word's collections count from 1, so the last index is Count itself. The loop stops after the
    // first match, so at most one document is closed.
    for (int i = docs->Count(); i >= 1; --i) {
      const word::DocumentPtr doc = docs->Item(i);
      if (doc->FullName().compare(aFullFileName, Qt::CaseInsensitive) != 0) continue;
      doc->Close(word::wd::wdDoNotSaveChanges);
      break;
    }
  } catch (...) {
    // Word's errors while closing are not the caller's concern.
  }
}

// The blank document is made by Word once and then served from memory. OnCreate and OnDestroy drop
// the kept bytes, and callers get their own QByteArray, so changing it does not alter the kept
// one.
QByteArray TAddInModule::GetDefaultDocumentTemplate() {
  if (FBlankTemplate) return *FBlankTemplate;
  const QString file = TZuHelper::GetTempFileName(MainDocExt(WordApp()));
  if (!TMSWordHelper::CreateEmptyDocFile(WordApp(), file))
    throw Exception(QStringLiteral("Faild creating a blank Word document!"));
  WaitUntilExclusive(file, 3000, 50);
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Faild creating a blank Word document!"));
  auto bytes = std::make_unique<QByteArray>(in.readAll());
  in.close();
  // The file is closed first because Windows does not normally delete a file that is still open.
  QFile::remove(file);
  // The bytes are kept only after the file was opened and read, so a call that threw leaves
  // nothing behind and the next one tries again.
  FBlankTemplate = std::move(bytes);
  return *FBlankTemplate;
}

bool TAddInModule::IsWordWindowForeground() { return TMSWordHelper::IsWordWindowForeground(); }

TQnProject* TAddInModule::GetProjectByProjectFileName(const QString& aPrjFileName) {
  TQnProject* found = nullptr;
  try {
    // findPrjMgrPane returns the pane, which is not needed here: the match callback stores the
    // project on its way. Returning true ends the walk at the first match. The result is a
    // borrowed pointer, or null when no project matches or the walk throws.
    findPrjMgrPane([&](TQnProject& prj) {
      if (prj.FileName().compare(aPrjFileName, Qt::CaseInsensitive) != 0) return false;
      found = &prj;
      return true;
    });
  } catch (...) {
  }
  return found;
}

QString TAddInModule::GetMainDocExt(bool aIncludeDot) {
  return TMSWordHelper::GetWordDocDefaultExt(WordApp(), aIncludeDot);
}
