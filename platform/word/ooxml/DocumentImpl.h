// A document of the OOXML implementation. Its heavy state (package, DOMs,
// zip handle) lives in State and is freed at Close; the object itself stays
// as long as handles refer to it, and then answers only IsClosed().
#pragma once

#include "LineNumberingImpl.h"
#include "Loader.h"
#include "StoryIndex.h"
#include "StyleTable.h"
#include "WordApi.h"

#include <QThread>

#include <functional>
#include <memory>

namespace word::ooxml {

class ApplicationImpl;
class Package;
struct MergeIds;
struct CleanupBaseline;
class WindowImpl;

// What an edit did: at x, d characters deleted and i inserted. An edit of
// text (typed, deleted or reformatted) names the span it rewrote, [x, x +
// runs): the runs of its paragraphs are compacted at the next save. Content
// put in from elsewhere (a merge, a table, a field) leaves runs at -1 and is
// written as it came.
struct EditSpan {
  int x = 0;
  int d = 0;
  int i = 0;
  int runs = -1;
};

class DocumentImpl : public word::Document, public std::enable_shared_from_this<DocumentImpl> {
public:
  struct State {
    ConvertedFilePtr converted;  // the converter's file pkg reads from (outlives it)
    std::unique_ptr<Package> pkg;
    QString mainPart;
    int format = wd::wdFormatXMLDocument;
    std::optional<text::Encoding> textEncoding;
    bool saved = true;
    bool readOnly = false;
    bool hasFile = false;     // FullName names a file (opened or saved)
    qint64 bytesOnDisk = 0;   // the file's size at the last open or save
    std::unique_ptr<StoryIndex> index;  // built on first use
    int protection = wd::wdNoProtection;
    std::unique_ptr<StyleTable> styles;  // built on first use
    QString stylesPart;
    std::shared_ptr<MergeIds> mergeIds;  // the merge's id counters, built at the first merge
    InsertReport lastInsert;
    // What was already unreferenced before the first change; the clean-up
    // at save never removes those.
    std::shared_ptr<CleanupBaseline> cleanupBaseline;
    std::optional<int> zoom;  // set through the view; written at the next save
    PendingLineNumbering pendingLineNumbering;  // of sections without active numbering
    int tocFormat = wd::wdTOCTemplate;  // kept; has no effect
  };

  DocumentImpl(std::weak_ptr<ApplicationImpl> app, LoadedFile file, QString fullName, bool hasFile, bool visible);
  ~DocumentImpl() override;

  QString FullName() override;
  QString Name() override;
  QString Path() override;
  bool Saved() override;
  void SetSaved(bool on) override;
  bool ReadOnly() override;
  void UndoClear() override;
  ApplicationPtr Application() override;

  RangePtr Content() override;
  RangePtr Range(std::optional<int> Start, std::optional<int> End) override;
  ParagraphsPtr Paragraphs() override;
  SectionsPtr Sections() override;
  StylesPtr Styles() override;
  TablesPtr Tables() override;
  HyperlinksPtr Hyperlinks() override;
  InlineShapesPtr InlineShapes() override;
  TablesOfContentsPtr TablesOfContents() override;
  BibliographyPtr Bibliography() override;
  DocumentPropertyPtr BuiltInDocumentProperties(int index) override;
  int ComputeStatistics(int Statistic, std::optional<bool> IncludeFootnotesAndEndnotes) override;
  int ProtectionType() override;
  void Protect(int Type, std::optional<bool> NoReset, std::optional<QString> Password) override;
  void Unprotect(std::optional<QString> Password) override;
  bool TrackRevisions() override;
  void SetTrackRevisions(bool on) override;

  WindowPtr ActiveWindow() override;
  void Activate() override;
  bool Save() override;
  bool SaveAs(const SaveAsArgs& args) override;
  bool Close(std::optional<int> SaveChanges) override;

  bool IsClosed() override { return !FState; }
  bool SaveFromUi(bool saveAsUi, std::optional<SaveAsArgs> saveAsTarget) override;
  bool SaveFromUi(bool saveAsUi, const SaveTargetPrompt& askTarget) override;
  bool CloseFromUi(const SaveChoicePrompt& askSave, const SaveTargetPrompt& askTarget) override;
  InsertReport LastInsertReport() override;
  QVector<RunInfo> ParagraphRuns(int index) override;
  IndexStats Stats() override;

  // ---- internal
  State& S();  // raises ObjectDeleted once closed
  bool IsVisible() const { return FVisible; }
  std::shared_ptr<ApplicationImpl> App() const { return FApp.lock(); }
  // The main story's index (built on first use; raises once closed).
  StoryIndex& Index();
  // The one way the main story changes: checks protection, runs fn, shifts
  // the other anchors, notes the paragraphs whose runs it rewrote, marks the
  // part dirty and clears Saved.
  void Edit(const Anchor* self, const std::function<EditSpan(StoryIndex&)>& fn);
  RangePtr MakeRange(int start, int end);
  StyleTable& Styles_();
  void StylesChanged();
  // The document's id counters (list, note, comment, bookmark, revision,
  // drawing ids, bookmark names, paragraph ids), scanned on first use. Code
  // that adds such ids takes them from here, or calls InvalidateMergeIds so
  // the next merge scans again.
  MergeIds& Ids();
  void InvalidateMergeIds() { S().mergeIds.reset(); }
  // Frees the state and the window (the document is closed afterwards).
  void Free();

private:
  bool RaiseBeforeSave(bool& saveAsUi);
  bool SaveInPlace();
  // DocumentBeforeClose: the result when the close ends there (cancelled, or
  // closed by a handler), nullopt when it goes on.
  std::optional<bool> AskBeforeClose();
  void CloseNow();
  void SaveAsNoEvent(const SaveAsArgs& args);
  // Compacts the runs of the paragraphs the user edited (RunCompaction.h).
  void CompactEditedRuns();
  // target is a path SaveTargetPath resolved.
  void WriteTo(const QString& target, int format, std::optional<text::Encoding> encoding);

  std::weak_ptr<ApplicationImpl> FApp;
  std::unique_ptr<State> FState;
  QString FFullName;
  bool FVisible;
  std::shared_ptr<WindowImpl> FWindow;
  QThread* FThread;
};

}  // namespace word::ooxml
