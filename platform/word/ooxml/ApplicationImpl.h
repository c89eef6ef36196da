// The Application of the OOXML implementation: owns its documents, keeps
// the active one, raises the application events and talks to the host.
#pragma once

#include "WordApi.h"

#include <QThread>

#include <memory>
#include <vector>

namespace word::ooxml {

class ConverterBackend;
class DocumentImpl;
class OrganizerSources;
class Package;
struct CleanupBaseline;

class ApplicationImpl : public word::Application, public std::enable_shared_from_this<ApplicationImpl> {
public:
  explicit ApplicationImpl(ApplicationConfig config);
  ~ApplicationImpl() override;

  QString Version() override;
  DocumentsPtr Documents() override;
  DocumentPtr ActiveDocument() override;
  WindowPtr ActiveWindow() override;
  SelectionPtr Selection() override;
  bool ScreenUpdating() override;
  void SetScreenUpdating(bool on) override;
  int DisplayAlerts() override;
  void SetDisplayAlerts(int value) override;
  OptionsPtr Options() override;
  bool Visible() override;
  void SetVisible(bool on) override;
  TemplatePtr NormalTemplate() override;
  FileConvertersPtr FileConverters() override;
  COMAddInsPtr COMAddIns() override;
  void OrganizerCopy(const QString& Source, const QString& Destination, const QString& Name, int Object) override;
  bool Quit(std::optional<int> SaveChanges) override;
  AppEvents& Events() override { return FEvents; }
  ApplicationConfig Config() override { return FConfig; }
  void SetWindowHost(WindowHostPtr host) override;
  WindowHostPtr Host() override { return FHost; }
  void RegisterComAddIn(const QString& description, bool connected) override;

  // ---- used by the collection, documents and windows
  int DocumentCount() const { return int(FDocs.size()); }
  DocumentPtr DocumentAt(int index);  // 1-based
  DocumentPtr Open(const OpenArgs& args);
  DocumentPtr Add(const AddArgs& args);
  // Makes a visible document the active one (events when it changes).
  void Activate(const std::shared_ptr<DocumentImpl>& doc);
  // Takes a document out of the list, tells the host, frees its state and
  // raises the activation events when the active document changed.
  void CloseDocument(const std::shared_ptr<DocumentImpl>& doc);
  // The open document with that full name (case-sensitive), or nullptr.
  std::shared_ptr<DocumentImpl> FindOpen(const QString& fullName) const;
  void CheckThread() const;
  // The converter for formats other than OOXML and text (LibreOffice unless
  // a test put another in); made on first use.
  std::shared_ptr<ConverterBackend> Converter();
  void SetConverter(std::shared_ptr<ConverterBackend> backend);  // tests

private:
  void Register(const std::shared_ptr<DocumentImpl>& doc, bool isNew);
  std::shared_ptr<DocumentImpl> Active() const;
  void RaiseActivation(const std::shared_ptr<DocumentImpl>& doc);

  ApplicationConfig FConfig;
  std::shared_ptr<ConverterBackend> FConverter;
  FileConvertersPtr FFileConverters;
  AppEvents FEvents;
  WindowHostPtr FHost;
  std::vector<std::shared_ptr<DocumentImpl>> FDocs;       // opening order
  std::vector<std::weak_ptr<DocumentImpl>> FActivation;   // last = active
  int FNewCount = 0;
  // The blank package new documents are cloned from, parsed on first use:
  // a split adds hundreds of documents.
  std::unique_ptr<Package> FBlank;
  // What the clean-up at save leaves alone in every blank document (the
  // same for each: scanned once, then shared read-only).
  std::shared_ptr<CleanupBaseline> FBlankBaseline;
  bool FScreenUpdating = true;
  int FDisplayAlerts = -1;  // wdAlertsAll
  bool FVisible = true;
  bool FWarnMarkup = true;
  bool FNormalSaved = true;
  bool FQuitting = false;
  struct AddInEntry {
    QString description;
    bool connected;
  };
  std::vector<AddInEntry> FAddIns;
  QThread* FThread;
  std::shared_ptr<OrganizerSources> FOrganizerSources;  // style sources read by OrganizerCopy

  friend class OptionsImpl;
  friend class TemplateImpl;
  friend class ComAddInsImpl;
};

}  // namespace word::ooxml
