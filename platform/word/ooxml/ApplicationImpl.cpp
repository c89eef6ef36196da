/*
 * Runs the application object: it opens, creates, activates and closes documents and raises the
 * matching events. Open and Add both load a package, wrap it in a DocumentImpl, set its state and
 * end in Register, which lists it, tells the host, activates it and raises the event. FDocs owns
 * the documents in opening order, while FActivation holds weak pointers in order of use, from
 * which Active finds the current one. CloseDocument undoes both lists, and Quit calls it for each
 * document once no handler has objected.
 */
#include "ApplicationImpl.h"

#include "AppObjects.h"
#include "BlankDocument.h"
#include "Converter.h"
#include "DocProps.h"
#include "DocumentImpl.h"
#include "FileConvertersImpl.h"
#include "LibreOfficeConverter.h"
#include "OrganizerCopy.h"
#include "TemplateDocument.h"
#include "Package.h"
#include "PartName.h"
#include "SaveCleanup.h"
#include "XmlNames.h"
#include "clock/Clock.h"

#include <QDir>
#include <QFileInfo>

namespace word {

// ---------------------------------------------------------------- statics

namespace {
// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files.
ApplicationPtr& ProcessInstanceRef() {
  static ApplicationPtr instance;
  return instance;
}
}  // namespace

ApplicationPtr Application::Create(const ApplicationConfig& config) {
  return std::make_shared<ooxml::ApplicationImpl>(config);
}

void Application::SetProcessInstance(ApplicationPtr app) { ProcessInstanceRef() = std::move(app); }

ApplicationPtr Application::ProcessInstance() { return ProcessInstanceRef(); }

// Without reuse the caller gets a separate application that copies the configuration of the
// process instance, if there is one. The new one is not made the process instance.
ApplicationPtr Application::Connect(bool useExisting) {
  const ApplicationPtr& existing = ProcessInstanceRef();
  if (useExisting && existing) return existing;
  return Create(existing ? existing->Config() : ApplicationConfig{});
}

namespace ooxml {

// The constructing thread becomes the one CheckThread compares with. The headless host stands in
// until SetWindowHost is called.
ApplicationImpl::ApplicationImpl(ApplicationConfig config)
    : FConfig(std::move(config)), FHost(std::make_shared<HeadlessWindowHost>()), FThread(QThread::currentThread()) {}

ApplicationImpl::~ApplicationImpl() {
  // Documents still open go without events: nobody is left to ask.
  for (auto& doc : FDocs) doc->Free();
}

// Q_ASSERT_X compiles to nothing in builds with Qt's assertions turned off, so the check helps
// during development and raises no WordError.
void ApplicationImpl::CheckThread() const {
  Q_ASSERT_X(QThread::currentThread() == FThread, "word::Application", "used from another thread");
}

QString ApplicationImpl::Version() { return FConfig.version; }

DocumentsPtr ApplicationImpl::Documents() { return std::make_shared<DocumentsImpl>(shared_from_this()); }

// Searches from the most recent entry back, skipping documents that are gone or closed. With A, B,
// C activated in that order and C closed, B is the active one.
std::shared_ptr<DocumentImpl> ApplicationImpl::Active() const {
  for (auto it = FActivation.rbegin(); it != FActivation.rend(); ++it)
    if (auto doc = it->lock(); doc && !doc->IsClosed()) return doc;
  return nullptr;
}

DocumentPtr ApplicationImpl::ActiveDocument() {
  CheckThread();
  if (auto doc = Active()) return doc;
  throw WordError(WordError::NoDocument, msg::NoDocument());
}

WindowPtr ApplicationImpl::ActiveWindow() { return ActiveDocument()->ActiveWindow(); }

SelectionPtr ApplicationImpl::Selection() { return ActiveWindow()->Selection(); }

bool ApplicationImpl::ScreenUpdating() { return FScreenUpdating; }

void ApplicationImpl::SetScreenUpdating(bool on) {
  // Refreshes just on the change from off to on; setting true twice costs nothing.
  const bool resumed = on && !FScreenUpdating;
  FScreenUpdating = on;
  if (resumed && FHost) FHost->refreshAll();
}

int ApplicationImpl::DisplayAlerts() { return FDisplayAlerts; }
void ApplicationImpl::SetDisplayAlerts(int value) { FDisplayAlerts = value; }
OptionsPtr ApplicationImpl::Options() { return std::make_shared<OptionsImpl>(shared_from_this()); }
bool ApplicationImpl::Visible() { return FVisible; }
void ApplicationImpl::SetVisible(bool on) { FVisible = on; }
TemplatePtr ApplicationImpl::NormalTemplate() { return std::make_shared<TemplateImpl>(shared_from_this()); }
// Made once: whether LibreOffice can run is asked only the first time.
FileConvertersPtr ApplicationImpl::FileConverters() {
  CheckThread();
  if (!FFileConverters) FFileConverters = std::make_shared<FileConvertersImpl>(Converter()->available());
  return FFileConverters;
}
COMAddInsPtr ApplicationImpl::COMAddIns() { return std::make_shared<ComAddInsImpl>(shared_from_this()); }

void ApplicationImpl::OrganizerCopy(const QString& Source, const QString& Destination, const QString& Name, int Object) {
  CheckThread();
  if (!FOrganizerSources) FOrganizerSources = std::make_shared<OrganizerSources>();
  OrganizerCopyStyle(*this, *FOrganizerSources, Source, Destination, Name, Object);
}

// A backend set beforehand through SetConverter is used as it is, and no program is searched for.
// FileConverters keeps the availability it read on its first call, so a backend swapped in after
// that does not change it.
std::shared_ptr<ConverterBackend> ApplicationImpl::Converter() {
  if (!FConverter)
    FConverter = std::make_shared<LibreOfficeConverter>(converter::FindProgram(FConfig), FConfig.converterTimeoutMs);
  return FConverter;
}

void ApplicationImpl::SetConverter(std::shared_ptr<ConverterBackend> backend) { FConverter = std::move(backend); }

void ApplicationImpl::SetWindowHost(WindowHostPtr host) { FHost = std::move(host); }

void ApplicationImpl::RegisterComAddIn(const QString& description, bool connected) {
  FAddIns.push_back({description, connected});
}

DocumentPtr ApplicationImpl::DocumentAt(int index) {
  CheckThread();
  if (index < 1 || index > int(FDocs.size())) throw WordError(WordError::BadIndex, msg::BadIndex());
  return FDocs[size_t(index - 1)];
}

// Open passes a canonical path here. An unsaved document is named like "Document1", which no
// absolute path equals.
std::shared_ptr<DocumentImpl> ApplicationImpl::FindOpen(const QString& fullName) const {
  for (const auto& doc : FDocs)
    if (!doc->IsClosed() && doc->FullName() == fullName) return doc;
  return nullptr;
}

DocumentPtr ApplicationImpl::Open(const OpenArgs& args) {
  CheckThread();
  const QFileInfo fi(QDir(QDir::currentPath()).absoluteFilePath(args.FileName));
  // The canonical path resolves links, so a file reached by two names is opened once. It is empty
  // when the file does not exist, which the next check relies on.
  const QString path = args.FileName.isEmpty() ? QString() : fi.canonicalFilePath();
  if (path.isEmpty() || !fi.isFile())
    throw WordError(WordError::FileNotFound, msg::FileNotFound(args.FileName.isEmpty() ? QString() : fi.absoluteFilePath()));
  // Comes before the checks below: a document already open is returned as it is, whatever Revert,
  // password or ReadOnly say.
  if (auto open = FindOpen(path)) return open;
  if (args.Revert.value_or(false))
    throw WordError(WordError::NotAvailable, QStringLiteral("Reverting to the saved document is not supported."));
  // An empty password counts as none given.
  for (const auto* pw : {&args.PasswordDocument, &args.WritePasswordDocument, &args.WritePasswordTemplate})
    if (pw->has_value() && !(*pw)->isEmpty())
      throw WordError(WordError::NotAvailable, QStringLiteral("Password-protected documents are not supported."));

  LoadedFile file = LoadFile(path, args, FConfig, qn::Clock().Now(), *Converter());
  const bool visible = args.Visible.value_or(true);
  // The document gets a weak pointer because FDocs owns it; a strong one held there would keep
  // both alive in a cycle.
  auto doc = std::make_shared<DocumentImpl>(weak_from_this(), std::move(file), path, true, visible);
  // Also read-only when the file cannot be written. Set before Register, so that DocumentOpen
  // handlers already see it.
  doc->S().readOnly = args.ReadOnly.value_or(false) || !fi.isWritable();
  doc->S().bytesOnDisk = fi.size();
  Register(doc, false);
  return doc;
}

DocumentPtr ApplicationImpl::Add(const AddArgs& args) {
  CheckThread();
  if (args.DocumentType && *args.DocumentType != wd::wdNewBlankDocument)
    throw WordError(WordError::NotAvailable, QStringLiteral("Only blank documents can be added."));
  const bool newTemplate = args.NewTemplate.value_or(false);
  const QDateTime now = qn::Clock().Now();
  LoadedFile file;
  // An empty template name means the same as no template: a blank document.
  const QString templ = args.Template.value_or(QString());
  if (templ.isEmpty()) {
    // Parsing happens once; later blank documents are copied from the prototype.
    if (!FBlank) FBlank = blank::BuildPrototype(FConfig.version);
    file.pkg = blank::FromPrototype(*FBlank, FConfig.version, false, newTemplate, now);
    file.mainPart = file.pkg->MainPart();
    file.format = newTemplate ? wd::wdFormatXMLTemplate : wd::wdFormatXMLDocument;
  } else {
    const QFileInfo fi(QDir(QDir::currentPath()).absoluteFilePath(templ));
    if (!fi.isFile()) throw WordError(WordError::FileNotFound, msg::FileNotFound(fi.absoluteFilePath()));
    OpenArgs read;
    read.ReadOnly = true;
    file = FromTemplate(LoadFile(fi.canonicalFilePath(), read, FConfig, now, *Converter()), newTemplate, FConfig.version, now);
  }
  std::shared_ptr<CleanupBaseline> baseline;
  // Must run before the package is moved into the document below. Documents made from a template
  // get no baseline.
  if (templ.isEmpty()) {
    if (!FBlankBaseline) FBlankBaseline = cleanup::TakeBaseline(*file.pkg, file.mainPart);
    baseline = FBlankBaseline;
  }
  // Counted after loading, so a template that fails to load uses up no number. Closing a document
  // does not give its number back: after Document1 and Document2 comes Document3.
  const QString name = QStringLiteral("Document%1").arg(++FNewCount);
  auto doc = std::make_shared<DocumentImpl>(weak_from_this(), std::move(file), name, false, args.Visible.value_or(true));
  doc->S().cleanupBaseline = std::move(baseline);
  Register(doc, true);
  return doc;
}

// The document becomes active first, so that handlers of DocumentOpen and
// NewDocument find it as the active document, as in Word.
void ApplicationImpl::Register(const std::shared_ptr<DocumentImpl>& doc, bool isNew) {
  FDocs.push_back(doc);
  // The host learns of the document before the activation events, whose handlers may ask for its
  // window.
  if (doc->IsVisible() && FHost) FHost->documentOpened(doc);
  Activate(doc);
  if (isNew) FEvents.RaiseNewDocument(doc);
  else FEvents.RaiseDocumentOpen(doc);
}

// With no document left, DocumentChange alone is raised.
void ApplicationImpl::RaiseActivation(const std::shared_ptr<DocumentImpl>& doc) {
  if (doc) FEvents.RaiseWindowActivate(doc, doc->ActiveWindow());
  FEvents.RaiseDocumentChange();
}

void ApplicationImpl::Activate(const std::shared_ptr<DocumentImpl>& doc) {
  if (!doc->IsVisible() || doc->IsClosed()) return;  // hidden documents never become active
  // Activating the active document again raises no events.
  if (Active() == doc) return;
  // Drops the document's older entry, so it appears once: A, B, C becomes B, C, A when A is
  // activated. Expired entries go at the same time.
  std::erase_if(FActivation, [&](const std::weak_ptr<DocumentImpl>& w) {
    auto d = w.lock();
    return !d || d == doc;
  });
  FActivation.push_back(doc);
  RaiseActivation(doc);
}

void ApplicationImpl::CloseDocument(const std::shared_ptr<DocumentImpl>& doc) {
  // Asked before the lists change, since afterwards Active would already name the next document.
  const bool wasActive = Active() == doc;
  std::erase(FDocs, doc);
  std::erase_if(FActivation, [&](const std::weak_ptr<DocumentImpl>& w) {
    auto d = w.lock();
    return !d || d == doc;
  });
  // The host still sees the document's name; then its state goes.
  if (doc->IsVisible() && FHost) FHost->documentClosed(doc);
  doc->Free();
  // While quitting, the next document is about to close too, so its activation is not announced.
  if (wasActive && !FQuitting) RaiseActivation(Active());
}

// Works in two passes, newest document first. The first asks the handlers about each open
// document, and one Cancel returns false with nothing closed by Quit; the second saves where asked
// and closes.
bool ApplicationImpl::Quit(std::optional<int> SaveChanges) {
  CheckThread();
  // A copy, because CloseDocument removes entries from FDocs during the loop.
  const std::vector<std::shared_ptr<DocumentImpl>> docs = FDocs;
  for (auto it = docs.rbegin(); it != docs.rend(); ++it)
    if (!(*it)->IsClosed() && FEvents.RaiseDocumentBeforeClose(*it)) return false;
  FQuitting = true;
  try {
    for (auto it = docs.rbegin(); it != docs.rend(); ++it) {
      const std::shared_ptr<DocumentImpl>& doc = *it;
      if (doc->IsClosed()) continue;
      // Without an argument, changes are dropped. A failing Save throws before its document is
      // closed.
      if (SaveChanges.value_or(wd::wdDoNotSaveChanges) == wd::wdSaveChanges && !doc->Saved()) doc->Save();
      CloseDocument(doc);
    }
  } catch (...) {
    // Documents closed before the failure stay closed; the flag is reset so that later closes
    // announce activations again.
    FQuitting = false;
    throw;
  }
  FQuitting = false;
  FEvents.RaiseQuit();
  return true;
}

}  // namespace ooxml
}  // namespace word
