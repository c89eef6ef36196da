// IHostApp: the one contract through which project code, dialogs and tab
// windows reach the Word host (screen updating, the Word application, file
// conversion, the task panes of the active window, the working document of
// a project, the blank document template, Word's default extension). The
// add-in module implements it and installs itself as the global host before
// any project code runs; tests install a fake.
#pragma once

#include "MSWordEventObserverIntf.h"
#include "QnInterfaceU.h"
#include "WordFwd.h"
#include "SysUtilsU.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TQnProject;

// The host is asked for while none is installed.
QN_DECLARE_EXCEPTION(EHostAppNotAvailable, Exception)

// All operations run on the main thread. "The active document" is Word's
// active document when Word has one that can be read; operations that need
// it do nothing without one.
class IHostApp : public virtual IQnInterface {
public:
  // The interface's id, for a host that publishes it by id.
  static constexpr const char* IID = "{6704769E-1B65-451F-AD2E-C5B20E5ED5D5}";

  // 1, 2: the listeners told of Word's document events (each once; nil is
  // ignored; removing an absent listener does nothing).
  virtual void AddWordEventListener(const IMSWordEventObserverPtr& aListener) = 0;
  virtual void RemoveWordEventListener(const IMSWordEventObserverPtr& aListener) = 0;
  // 3, 4: Word's screen updating.
  virtual void SetScreenUpdating(bool aValue) = 0;
  virtual bool GetScreenUpdating() = 0;
  // 5: the connected Word application.
  virtual word::ApplicationPtr GetWordApp() = 0;
  // 6: copies (same extension, never over an existing target) or converts
  // through Word; the result says whether the target was made (see
  // QnCopyOrConvertFile).
  virtual bool CopyOrConvertFile(const QString& aSrcFileName, const QString& aTargetFileName) = 0;
  // 7: Word can open (or, with aCheckSaving, save) files of that extension.
  virtual bool IsFileTypeSupported(const QString& aExt, bool aCheckSaving) = 0;
  // 8: the task pane enclosing the control becomes visible and active;
  // nothing when no pane encloses it.
  virtual void EnsurePaneOfControlVisible(QWidget* aControl) = 0;
  // 9: true when the project's working document was open in Word (found
  // without regard to case) and is now active; false when it is not open or
  // its file does not exist.
  virtual bool ActivateOpenedProjectWorkingDoc(const QString& aPrjFileName) = 0;
  // 10: shows the tabs and metadata panes of the active document.
  virtual void ShowProjectPanes() = 0;
  // 11: true when the working document was handed to the shell to open
  // (a missing one is first written from the blank template); false when
  // the project file is missing (after an error box) or the working
  // document was already open (it is activated instead).
  virtual bool OpenProjectFile(const QString& aPrjFileName) = 0;
  // 12: the tabs pane of the active document becomes visible and active.
  virtual void ActivateTabsPane() = 0;
  // 13: closes, without saving and without the host's before-close
  // handling, the open document with that full name met first from the
  // end of Word's list. Word's errors are swallowed.
  virtual void CloseWordDocuments(const QString& aFullFileName) = 0;
  // 14: a blank Word document in Word's default format, made on the first
  // call and kept by the host. Raises "Faild creating a blank Word
  // document!" when Word cannot make one.
  virtual QByteArray GetDefaultDocumentTemplate() = 0;
  // 15: always true in the add-in.
  virtual bool IsHostAvailable() = 0;
  // 16: a Word window is in front.
  virtual bool IsWordWindowForeground() = 0;
  // 17: the open project whose file name equals aPrjFileName without regard
  // to case, or nil. Word's errors give nil.
  virtual TQnProject* GetProjectByProjectFileName(const QString& aPrjFileName) = 0;
  // 18: Word's default document extension in lower case (".docx", or
  // ".doc" before Word 2007), without the dot unless aIncludeDot.
  virtual QString GetMainDocExt(bool aIncludeDot) = 0;
};

using IHostAppPtr = std::shared_ptr<IHostApp>;

// The installed host. Raises EHostAppNotAvailable when none is installed
// (before the add-in module exists or after it is gone).
IHostAppPtr HostApp();
bool IsHostAppInstalled();
// Installs the host (nil clears it); returns the one installed before.
IHostAppPtr SetHostApp(IHostAppPtr aHost);

// Turns the host's screen updating off for its lifetime and on again at the
// end, also when the work in between raises (callers making a long series
// of changes to Word rely on it being on afterwards).
class TQnScreenUpdatingPause {
public:
  TQnScreenUpdatingPause();
  ~TQnScreenUpdatingPause();
  TQnScreenUpdatingPause(const TQnScreenUpdatingPause&) = delete;
  TQnScreenUpdatingPause& operator=(const TQnScreenUpdatingPause&) = delete;

private:
  IHostAppPtr FHost;
};

// What operation 6 does, with Word's part handed in by the host.
struct TQnWordFileConverter {
  // Word can open / save files of the extension (with its dot).
  std::function<bool(const QString& aExt)> CanOpen;
  std::function<bool(const QString& aExt)> CanSave;
  // Converts aSrc into aTarget in the format of aTargetExt; true on success.
  std::function<bool(const QString& aSrc, const QString& aTarget, const QString& aTargetExt)> Convert;
};

// Same extension (without regard to case): copies the file, never over an
// existing target, and returns whether the copy was made. Otherwise, when
// Word can open the source's and save the target's extension, returns the
// conversion's result; else false. Errors of the conversion propagate.
bool QnCopyOrConvertFile(const QString& aSrcFileName, const QString& aTargetFileName,
                         const TQnWordFileConverter& aWord);
