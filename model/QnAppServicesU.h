// What the model asks of the application object, which lives in a higher
// layer: the main document extension, the busy cursor, information alerts,
// the per-user data and the document compiler. The application object
// installs its implementation at start-up; until then a quiet default
// answers (the host's extension, else ".docx"; no cursor, alerts logged, no
// compiler, no user data).
#pragma once

#include "QnDocTypesU.h"
#include "QnInterfaceU.h"

#include <QString>

#include <memory>

class QWidget;
class TQnDoc;
class TQnDocList;
class TQnProject;
class TQnUserData;

// Joins a list of documents into one document.
class IQnDocCompiler : public virtual IQnInterface {
public:
  // False for an empty list. In visible mode a progress dialog runs the
  // compilation (aParentForm its parent, may be nil) and the result says
  // whether it finished; otherwise it runs at once and returns false.
  virtual bool CompileDocs(QWidget* aParentForm, TQnDoc* aTargetDoc, TQnProject* aPrj, const TQnDocList& aSrcDocList,
                           TQnDoc* aSrcParentDoc, TQnCompileOptions& aOptions, bool aVisibleMode) = 0;
};

class IQnAppServices : public virtual IQnInterface {
public:
  // The host's default document extension, lower case (".docx"; "docx"
  // without the dot).
  virtual QString GetMainDocExt(bool aIncludeDot) = 0;
  // The extension, in lower case, is the main one with its dot.
  virtual bool IsNativeExt(const QString& aExt) = 0;
  virtual void Busy() = 0;
  virtual void UnBusy() = 0;
  // An empty title stands for the application's name.
  virtual void ShowInfoAlert(const QString& aMessage, const QString& aTitle) = 0;
  // The error variant; the default logs it (the application object shows a
  // desktop alert).
  virtual void ShowErrorAlert(const QString& aMessage, const QString& aTitle);
  // The per-user data, opened on first use; nil when there is none.
  virtual TQnUserData* GetUserData() = 0;
  // Nil when no compiler is available.
  virtual IQnDocCompiler* NativeDocCompiler() = 0;
};

// The installed services, or the default.
std::shared_ptr<IQnAppServices> QnAppServices();
// Installs the services (nil restores the default); returns the previous.
std::shared_ptr<IQnAppServices> SetQnAppServices(std::shared_ptr<IQnAppServices> aServices);

// Shows the busy cursor for its lifetime.
class TQnBusyScope {
public:
  TQnBusyScope();
  ~TQnBusyScope();
  TQnBusyScope(const TQnBusyScope&) = delete;
  TQnBusyScope& operator=(const TQnBusyScope&) = delete;

private:
  std::shared_ptr<IQnAppServices> FServices;
};
