// The events of the application event bus: a document's metadata changed or
// it went to the Trash, and Word opened, created or activated a document.
// The bus hands every subscriber a copy of its own and frees the posted
// event afterwards.
//
// Senders are kept for comparison only (a subscriber skips the changes it
// caused itself) and never dereferenced. Doc and Project are the objects as
// they were when posted: doc events are posted on the main thread and the
// system's subscribers receive them at once on it, while both still exist.
#pragma once

#include "QnDocTypesU.h"
#include "QnInterfaceU.h"
#include "WordFwd.h"
#include "ZuEventBusUtils.h"

class TQnDoc;
class TQnProject;

class TBaseAppEvent : public TZuEventCopyable<TBaseAppEvent> {
public:
  explicit TBaseAppEvent(TQnSender ASender) : FSender(ASender) {}
  TQnSender Sender() const { return FSender; }

private:
  TQnSender FSender;
};

class TBaseDocEvent : public TZuEventCopyable<TBaseDocEvent, TBaseAppEvent> {
public:
  TBaseDocEvent(TQnSender ASender, TQnProject* AProject, TQnDoc* ADoc)
      : TZuEventCopyable(ASender), FDoc(ADoc), FProject(AProject) {}
  TQnDoc* Doc() const { return FDoc; }
  TQnProject* Project() const { return FProject; }

private:
  TQnDoc* FDoc;
  TQnProject* FProject;
};

// Which properties of the document changed.
class TAfterDocModifiedEvent : public TZuEventCopyable<TAfterDocModifiedEvent, TBaseDocEvent> {
public:
  TAfterDocModifiedEvent(TQnSender ASender, TQnProject* AProject, TQnDoc* ADoc, TQnDocProps AModifiedProps)
      : TZuEventCopyable(ASender, AProject, ADoc), FModifiedProps(AModifiedProps) {}
  TQnDocProps ModifiedProps() const { return FModifiedProps; }

private:
  TQnDocProps FModifiedProps;
};

// The document was moved to the project's Trash.
class TAfterDocTrashedEvent : public TZuEventCopyable<TAfterDocTrashedEvent, TBaseDocEvent> {
public:
  using TZuEventCopyable::TZuEventCopyable;
};

// A Word document window was activated.
class TOnWordDocumentWindowActivate : public TZuEventCopyable<TOnWordDocumentWindowActivate, TBaseAppEvent> {
public:
  TOnWordDocumentWindowActivate(TQnSender ASender, word::DocumentPtr AWordDoc, word::WindowPtr AWordWindow)
      : TZuEventCopyable(ASender), FWordDoc(std::move(AWordDoc)), FWordWindow(std::move(AWordWindow)) {}
  const word::DocumentPtr& WordDoc() const { return FWordDoc; }
  const word::WindowPtr& WordWindow() const { return FWordWindow; }

private:
  word::DocumentPtr FWordDoc;
  word::WindowPtr FWordWindow;
};

// The base of the two events that carry only a Word document.
class TBaseWordDocumentEvent : public TZuEventCopyable<TBaseWordDocumentEvent, TBaseAppEvent> {
public:
  TBaseWordDocumentEvent(TQnSender ASender, word::DocumentPtr AWordDoc)
      : TZuEventCopyable(ASender), FWordDoc(std::move(AWordDoc)) {}
  const word::DocumentPtr& WordDoc() const { return FWordDoc; }

private:
  word::DocumentPtr FWordDoc;
};

// Word opened a document.
class TOnWordDocumentOpen : public TZuEventCopyable<TOnWordDocumentOpen, TBaseWordDocumentEvent> {
public:
  using TZuEventCopyable::TZuEventCopyable;
};

// Word created a new document.
class TOnNewWordDocumentCreated : public TZuEventCopyable<TOnNewWordDocumentCreated, TBaseWordDocumentEvent> {
public:
  using TZuEventCopyable::TZuEventCopyable;
};

// The application's event bus.
class TAppEventBus : public TZuEventBus {};
