/*
 * Runs an open document on top of its OOXML package: story edits, lazily built indexes,
 * statistics, protection, saving and closing. Members reach the shared state through S(), which
 * raises once Free has dropped it, so handles that outlive the document get an error. Story
 * changes pass through Edit, which keeps anchors, dirty marks and the saved flag in step. The save
 * paths meet in WriteTo, which chooses native, text or converter output and records the new format
 * after the write. Event handlers run before saves and closes and may cancel them or close the
 * document, so the state is checked again after an event.
 */
#include "DocumentImpl.h"

#include "MergeIds.h"
#include "RunCompaction.h"
#include "SaveCleanup.h"

#include "ApplicationImpl.h"
#include "AtomicFile.h"
#include "BibliographyImpl.h"
#include "BlankDocument.h"
#include "Converter.h"
#include "DocProps.h"
#include "FileConvertersImpl.h"
#include "FontImpl.h"
#include "HyperlinksImpl.h"
#include "InlineShapesImpl.h"
#include "Package.h"
#include "ParagraphsImpl.h"
#include "RangeImpl.h"
#include "SectionsImpl.h"
#include "SettingsPart.h"
#include "SettingsValues.h"
#include "Statistics.h"
#include "StylesImpl.h"
#include "TablesImpl.h"
#include "TablesOfContentsImpl.h"
#include "Relationships.h"
#include "WindowImpl.h"
#include "XmlNames.h"
#include "ViewImpl.h"
#include "clock/Clock.h"

#include <QFileInfo>

namespace word::ooxml {

namespace {

bool IsNativeFormat(int f) {
  return f == wd::wdFormatXMLDocument || f == wd::wdFormatXMLDocumentMacroEnabled || f == wd::wdFormatXMLTemplate ||
         f == wd::wdFormatXMLTemplateMacroEnabled;
}

bool IsTextFormat(int f) {
  return f == wd::wdFormatText || f == wd::wdFormatTextLineBreaks || f == wd::wdFormatDOSText ||
         f == wd::wdFormatDOSTextLineBreaks || f == wd::wdFormatUnicodeText;
}

// WriteTo tests the native and text formats first, so a converter filter is used for what those
// two leave over.
bool IsConverterFormat(int f) { return !converter::FilterForSaveFormat(f).isEmpty(); }

// Saving as a macro-free type drops the macro project, as Word does.
void RemoveMacros(Package& pkg, const QString& mainPart) {
  Relationships& rels = pkg.Rels(mainPart);
  // The ids are collected first because Remove changes the list that Items() walks.
  QStringList ids;
  for (const auto& r : rels.Items())
    if (r.type == QLatin1String(rel::vbaProject)) ids << r.id;
  for (const QString& id : ids) {
    const QString part = rels.ById(id)->targetPart;
    if (!part.isEmpty() && pkg.HasPart(part)) {
      // Parts the macro project refers to go before the project itself, while its relationships
      // can still be read.
      for (const auto& sub : pkg.Rels(part).Items())
        if (!sub.external && !sub.targetPart.isEmpty()) pkg.RemovePart(sub.targetPart);
      pkg.RemovePart(part);
    }
    rels.Remove(id);
  }
}

}  // namespace

// The creating thread becomes the document's only permitted one; S() asserts it. The saved and
// readOnly flags keep their defaults here, true and false.
DocumentImpl::DocumentImpl(std::weak_ptr<ApplicationImpl> app, LoadedFile file, QString fullName, bool hasFile,
                           bool visible)
    : FApp(std::move(app)),
      FState(std::make_unique<State>()),
      FFullName(std::move(fullName)),
      FVisible(visible),
      FThread(QThread::currentThread()) {
  FState->converted = std::move(file.converted);
  FState->pkg = std::move(file.pkg);
  FState->mainPart = file.mainPart;
  FState->format = file.format;
  FState->textEncoding = file.textEncoding;
  FState->hasFile = hasFile;
}

// Defaulted here rather than in the header, because deleting the unique_ptr members of State needs
// the complete types.
DocumentImpl::~DocumentImpl() = default;

// The thread check is a Q_ASSERT_X, which release builds drop, while the closed check is always
// made. The returned reference is valid until Free, so code that raises events calls S() again
// afterwards.
DocumentImpl::State& DocumentImpl::S() {
  Q_ASSERT_X(QThread::currentThread() == FThread, "word::Document", "used from another thread");
  if (!FState) throw WordError(WordError::ObjectDeleted, msg::ObjectDeleted());
  return *FState;
}

// State's members are destroyed in reverse order of declaration, so the package goes before the
// converted file it reads from. FFullName stays, but its getters raise from now on.
void DocumentImpl::Free() {
  FState.reset();
  FWindow.reset();
}

// ---------------------------------------------------------------- names and flags

QString DocumentImpl::FullName() {
  S();
  return FFullName;
}

QString DocumentImpl::Name() {
  S();
  // Without a file, FFullName is just the display name and is returned whole, with no path to
  // strip.
  return S().hasFile ? QFileInfo(FFullName).fileName() : FFullName;
}

QString DocumentImpl::Path() {
  return S().hasFile ? QFileInfo(FFullName).absolutePath() : QString();
}

bool DocumentImpl::Saved() { return S().saved; }
void DocumentImpl::SetSaved(bool on) { S().saved = on; }
bool DocumentImpl::ReadOnly() { return S().readOnly; }
void DocumentImpl::UndoClear() { S(); }  // the layer keeps no undo

ApplicationPtr DocumentImpl::Application() {
  S();
  auto app = App();
  if (!app) throw WordError(WordError::ObjectDeleted, msg::ObjectDeleted());
  return app;
}

// ---------------------------------------------------------------- not built yet

StoryIndex& DocumentImpl::Index() {
  State& s = S();
  // The index is built over the w:body node of the package's DOM, so it depends on that DOM
  // staying loaded.
  if (!s.index) s.index = std::make_unique<StoryIndex>(s.pkg->Dom(s.mainPart).document_element().child("w:body"));
  return *s.index;
}

// The order matters: protection is tested before anything is touched, fn then changes the story
// and the index, and anchors move afterwards by what fn reports. For x = 10, d = 2, i = 5 the
// story grew by 3, so an anchor well behind the edit has to move on by 3. The anchor passed as
// self is left to its owner.
void DocumentImpl::Edit(const Anchor* self, const std::function<EditSpan(StoryIndex&)>& fn) {
  State& s = S();
  if (s.protection != wd::wdNoProtection)
    throw WordError(WordError::Protected, QStringLiteral("This document is protected against changes."));
  StoryIndex& ix = Index();
  // Must come before the first fn. Taken later, the baseline would count what the edit itself
  // orphaned as old, and the clean-up would keep it.
  if (!s.cleanupBaseline) s.cleanupBaseline = cleanup::TakeBaseline(*s.pkg, s.mainPart);
  const EditSpan span = fn(ix);
  ix.ShiftAnchors(span.x, span.d, span.i, self);
  // With x = 10 and runs = 4, the paragraphs touched by 10 to 14 are marked. A pure deletion can
  // report runs = 0 and still marks its paragraph, while -1 marks none.
  if (span.runs >= 0) {
    const auto [first, last] = ix.Touched(span.x, span.x + span.runs);
    ix.MarkRunsEdited(first, last);
  }
  if (!s.pendingLineNumbering.empty()) PurgePendingLineNumbering(s.pendingLineNumbering, ix);
  s.pkg->MarkDirty(s.mainPart);
  s.saved = false;
  // The host is told last, when anchors and flags agree again and it can read the document. Hidden
  // documents and switched-off screen updating send nothing.
  if (auto app = App(); app && FVisible && app->ScreenUpdating())
    if (WindowHostPtr host = app->Host()) host->contentChanged(shared_from_this(), span.x);
}

RangePtr DocumentImpl::MakeRange(int start, int end) {
  return std::make_shared<RangeImpl>(shared_from_this(), Index().NewAnchor(start, end));
}

MergeIds& DocumentImpl::Ids() {
  State& s = S();
  if (!s.mergeIds) s.mergeIds = std::make_shared<MergeIds>(MergeIds::Scan(*s.pkg, s.mainPart));
  return *s.mergeIds;
}

StyleTable& DocumentImpl::Styles_() {
  State& s = S();
  // The part name is kept for StylesChanged. When the part is missing, the table is built from a
  // null node.
  if (!s.styles) {
    s.stylesPart = s.pkg->RelatedPart(s.mainPart, rel::Type("styles"));
    pugi::xml_node root;
    if (!s.stylesPart.isEmpty() && s.pkg->HasPart(s.stylesPart)) root = s.pkg->Dom(s.stylesPart).document_element();
    s.styles = std::make_unique<StyleTable>(root);
  }
  return *s.styles;
}

void DocumentImpl::StylesChanged() {
  State& s = S();
  // stylesPart is filled in by Styles_(), so that has to run before this.
  s.pkg->MarkDirty(s.stylesPart);
  s.saved = false;
}

RangePtr DocumentImpl::Content() { return MakeRange(0, Index().Length()); }

// Positions past the end are clamped, reversed ones swapped, and negative ones raise. In a story
// of length 20, Range(8, 3) gives 3 to 8, Range(5, 50) gives 5 to 20, and Range(50, 60) collapses
// to 19, in front of the final mark. Omitted bounds mean the whole story.
RangePtr DocumentImpl::Range(std::optional<int> Start, std::optional<int> End) {
  const int len = Index().Length();
  const int s = Start.value_or(0), e = End.value_or(len);
  if (s < 0 || e < 0) throw WordError(WordError::OutOfRange, QStringLiteral("The value is out of range."));
  int cs = std::min(s, len), ce = std::min(e, len);
  if (cs == ce && cs == len) cs = ce = len - 1;  // nothing sits after the final mark
  return MakeRange(std::min(cs, ce), std::max(cs, ce));
}
ParagraphsPtr DocumentImpl::Paragraphs() {
  // Called only to raise when the document is closed, as in the getters below. Each call returns a
  // new collection object.
  S();
  return std::make_shared<ParagraphsImpl>(shared_from_this());
}
SectionsPtr DocumentImpl::Sections() {
  S();
  return std::make_shared<SectionsImpl>(shared_from_this());
}
StylesPtr DocumentImpl::Styles() {
  S();
  return std::make_shared<StylesImpl>(shared_from_this());
}
TablesPtr DocumentImpl::Tables() {
  S();
  return std::make_shared<TablesImpl>(shared_from_this());
}
HyperlinksPtr DocumentImpl::Hyperlinks() {
  S();
  return std::make_shared<HyperlinksImpl>(shared_from_this());
}
InlineShapesPtr DocumentImpl::InlineShapes() {
  S();
  return std::make_shared<InlineShapesImpl>(shared_from_this());
}
TablesOfContentsPtr DocumentImpl::TablesOfContents() {
  S();
  return std::make_shared<TablesOfContentsImpl>(shared_from_this());
}
BibliographyPtr DocumentImpl::Bibliography() {
  S();
  return std::make_shared<BibliographyImpl>(shared_from_this());
}
namespace {
// Holds the value computed when the property was asked for; later edits do not change it.
class ValueProperty : public word::DocumentProperty {
public:
  explicit ValueProperty(QVariant v) : FValue(std::move(v)) {}
  QVariant Value() override { return FValue; }

private:
  QVariant FValue;
};
}  // namespace

// The statistics of the main story; lines and pages only when asked for,
// since they need the layout estimate.
static TextCounts Counts(DocumentImpl& doc, bool layout) {
  // On this path no estimator runs, so callers must not use the line and page counts.
  if (!layout) return CountStory(doc.Index());
  LayoutEstimator estimator;
  DocumentImpl::State& s = doc.S();
  return CountStory(doc.Index(), &estimator, &doc.Styles_(), settings::DefaultTabStop(*s.pkg, s.mainPart));
}

// At every save: modified time and revision, the zoom set in this session,
// and our statistics in app.xml.
static void UpdateDocProps(DocumentImpl& doc, const QString& version) {
  DocumentImpl::State& s = doc.S();
  docprops::TouchCore(*s.pkg, qn::Clock().Now());
  WritePendingZoom(doc);
  // The full count, with layout, because app.xml also takes pages and lines.
  const TextCounts c = Counts(doc, true);
  docprops::TouchApp(*s.pkg, version,
                     docprops::AppStatistics{c.pages, c.words, c.characters, c.charactersWithSpaces, c.lines,
                                             c.paragraphs});
}

DocumentPropertyPtr DocumentImpl::BuiltInDocumentProperties(int index) {
  State& s = S();
  // Only these two indexes need the layout estimate; the others skip its cost.
  const TextCounts c = Counts(*this, index == wd::wdPropertyPages || index == wd::wdPropertyLines);
  QVariant v;
  switch (index) {
    case wd::wdPropertyPages: v = c.pages; break;
    case wd::wdPropertyWords: v = c.words; break;
    case wd::wdPropertyCharacters: v = c.characters; break;
    // The size at the last open or save, so unsaved edits do not show in it.
    case wd::wdPropertyBytes: v = s.bytesOnDisk; break;
    case wd::wdPropertyLines: v = c.lines; break;
    case wd::wdPropertyParas: v = c.paragraphs; break;
    case wd::wdPropertyCharsWSpaces: v = c.charactersWithSpaces; break;
    default:
      throw WordError(WordError::NotAvailable, QStringLiteral("The built-in property %1 is not supported.").arg(index));
  }
  return std::make_shared<ValueProperty>(v);
}

int DocumentImpl::ComputeStatistics(int Statistic, std::optional<bool> IncludeFootnotesAndEndnotes) {
  S();
  // Omitted and false are the same; only an explicit true is refused.
  if (IncludeFootnotesAndEndnotes.value_or(false))
    throw WordError(WordError::NotAvailable, QStringLiteral("Statistics of notes are not supported."));
  const TextCounts c = Counts(*this, Statistic == wd::wdStatisticLines || Statistic == wd::wdStatisticPages);
  switch (Statistic) {
    case wd::wdStatisticWords: return c.words;
    case wd::wdStatisticLines: return c.lines;
    case wd::wdStatisticPages: return c.pages;
    case wd::wdStatisticCharacters: return c.characters;
    case wd::wdStatisticParagraphs: return c.paragraphs;
    case wd::wdStatisticCharactersWithSpaces: return c.charactersWithSpaces;
    case wd::wdStatisticFarEastCharacters: return c.farEast;
    default: throw WordError(WordError::OutOfRange, QStringLiteral("The statistic %1 is not known.").arg(Statistic));
  }
}

// Protection is held in memory: it guards this session's edits. No
// password is kept.
int DocumentImpl::ProtectionType() { return S().protection; }

void DocumentImpl::Protect(int Type, std::optional<bool>, std::optional<QString> Password) {
  State& s = S();
  // An empty password counts as none and is accepted.
  if (Password && !Password->isEmpty())
    throw WordError(WordError::NotAvailable, QStringLiteral("Protecting with a password is not supported."));
  // wdNoProtection itself is in range, so Protect can also lift the protection.
  if (Type < wd::wdNoProtection || Type > 3)
    throw WordError(WordError::OutOfRange, QStringLiteral("The protection type %1 is not known.").arg(Type));
  s.protection = Type;
}

void DocumentImpl::Unprotect(std::optional<QString>) { S().protection = wd::wdNoProtection; }
bool DocumentImpl::TrackRevisions() { return SettingsPart(*this).Flag("w:trackRevisions"); }
void DocumentImpl::SetTrackRevisions(bool on) { SettingsPart(*this).SetFlag("w:trackRevisions", on); }
QVector<RunInfo> DocumentImpl::ParagraphRuns(int index) {
  StoryIndex& ix = Index();
  // Callers count paragraphs from 1 and the index from 0, so paragraph 1 is entry 0 and Count() is
  // the last valid number.
  if (index < 1 || index > ix.Count()) throw WordError(WordError::BadIndex, msg::BadIndex());
  return ParagraphRunInfo(ix, Styles_(), index - 1);
}

InsertReport DocumentImpl::LastInsertReport() { return S().lastInsert; }

IndexStats DocumentImpl::Stats() {
  State& s = S();
  // Reports defaults instead of building the index, so asking for the figures causes no work of
  // its own.
  return s.index ? s.index->Stats() : IndexStats{};
}

// ---------------------------------------------------------------- window

WindowPtr DocumentImpl::ActiveWindow() {
  S();
  // Created at the first request and then shared, so later calls return the same window until Free
  // drops it.
  if (!FWindow) FWindow = std::make_shared<WindowImpl>(shared_from_this());
  return FWindow;
}

void DocumentImpl::Activate() {
  S();
  if (auto app = App()) app->Activate(shared_from_this());
}

// ---------------------------------------------------------------- saving

bool DocumentImpl::RaiseBeforeSave(bool& saveAsUi) {
  // Returns true when a handler cancels. saveAsUi goes in and out, so a handler can ask for or
  // suppress the dialog. Without an application no event is raised and the save goes on.
  auto app = App();
  if (!app) return false;
  const bool cancel = app->Events().RaiseDocumentBeforeSave(shared_from_this(), saveAsUi);
  S();  // a handler may have closed the document
  return cancel;
}

bool DocumentImpl::Save() {
  S();
  bool saveAsUi = false;
  // This path has no dialog, so what a handler leaves in saveAsUi is not used.
  if (RaiseBeforeSave(saveAsUi)) return false;
  return SaveInPlace();
}

bool DocumentImpl::SaveInPlace() {
  State& s = S();
  // The order of the checks decides the outcome: a read-only document raises even when unchanged,
  // while an unchanged one in a format that cannot be written back still succeeds, because its
  // format is tested after the early return.
  if (!s.hasFile)
    throw WordError(WordError::CommandFailed,
                    QStringLiteral("%1 has never been saved. Use SaveAs to give it a file name.").arg(FFullName));
  if (s.readOnly)
    throw WordError(WordError::ReadOnly,
                    QStringLiteral("%1 is read-only. Use SaveAs to save it under another name.").arg(Name()));
  // Unchanged documents whose file is still there are not written again.
  if (s.saved && QFileInfo::exists(FFullName)) return true;
  if (s.format < 0)
    throw WordError(WordError::NotAvailable,
                    QStringLiteral("%1 was converted from a format that cannot be written back. Use SaveAs to save it "
                                   "in another format.")
                        .arg(Name()));
  WriteTo(SaveTargetPath(FFullName), s.format, s.textEncoding);
  return true;
}

bool DocumentImpl::SaveAs(const SaveAsArgs& args) {
  S();
  bool saveAsUi = false;
  if (RaiseBeforeSave(saveAsUi)) return false;
  SaveAsNoEvent(args);
  return true;
}

// The checks come before WriteTo and the new name is taken after it, so a refused or failed save
// leaves the document under its old name.
void DocumentImpl::SaveAsNoEvent(const SaveAsArgs& args) {
  State& s = S();
  for (const auto* pw : {&args.Password, &args.WritePassword})
    if (pw->has_value() && !(*pw)->isEmpty())
      throw WordError(WordError::NotAvailable, QStringLiteral("Saving with a password is not supported."));
  if (args.FileName.isEmpty()) throw WordError(WordError::CommandFailed, QStringLiteral("SaveAs needs a file name."));
  // Resolved first, because the comparisons with open documents and with FFullName below work on
  // the resolved path.
  const QString target = SaveTargetPath(args.FileName);
  if (auto app = App()) {
    auto other = app->FindOpen(target);
    // Finding this same document is fine: it is then saved over its own file.
    if (other && other.get() != this)
      throw WordError(WordError::CommandFailed,
                      QStringLiteral("Word cannot save %1 because a document with that name is open.").arg(target));
  }
  // A read-only document may be saved elsewhere, and that clears the flag at the end.
  if (s.readOnly && target == FFullName)
    throw WordError(WordError::ReadOnly,
                    QStringLiteral("%1 is read-only. Use SaveAs to save it under another name.").arg(Name()));

  // An explicit format wins, then the extension, then the document's current format when the
  // extension is unknown. An explicit negative value is not replaced.
  int format = args.FileFormat ? *args.FileFormat : SaveFormatOfExtension(ExtractFileExt(target));
  if (format == wd::wdFormatDocumentDefault) format = wd::wdFormatXMLDocument;
  if (!args.FileFormat && format < 0) format = s.format;
  std::optional<text::Encoding> encoding;
  // Applies when only the extension chose Unicode text. A document held as UTF-8 text and saved
  // under another such name stays UTF-8; without this it would become UTF-16LE below.
  if (!args.FileFormat && format == wd::wdFormatUnicodeText && s.textEncoding) {
    format = s.format;  // another .txt keeps the text form the document has
    encoding = s.textEncoding;
  }
  if (IsTextFormat(format)) {
    // A requested code page comes first, then the encoding kept above, then the default: UTF-16LE
    // for Unicode text and UTF-8 for the other text formats.
    if (args.Encoding) encoding = text::FromCodePage(*args.Encoding);
    else if (!encoding) encoding = format == wd::wdFormatUnicodeText ? text::Encoding::Utf16LE : text::Encoding::Utf8;
  }
  WriteTo(target, format, encoding);
  if (format == wd::wdFormatPDF) return;  // an export: the document stays what and where it was
  FFullName = target;
  s.hasFile = true;
  s.readOnly = false;
}

void DocumentImpl::CompactEditedRuns() {
  State& s = S();
  if (!s.index) return;  // nothing was edited
  StoryIndex& ix = *s.index;
  for (int k = 0; k < ix.Count(); ++k) {
    const StoryEntry& e = ix.Entry(k);
    // Row ends are skipped. Rewalk runs only where Compact changed something, since the index
    // entry then no longer matches its nodes.
    if (e.runsEdited && e.kind != MarkKind::RowEnd && runs::Compact(e.node)) ix.Rewalk(k);
  }
}

// The format, saved flag and size are set at the very end, so an exception on the way leaves the
// document marked as it was.
void DocumentImpl::WriteTo(const QString& target, int format, std::optional<text::Encoding> encoding) {
  State& s = S();
  auto app = App();
  // Text output is left out, as run boundaries do not show in plain text.
  if (IsNativeFormat(format) || IsConverterFormat(format)) CompactEditedRuns();
  const ApplicationConfig config = app ? app->Config() : ApplicationConfig{};
  if (IsNativeFormat(format)) {
    const bool macro = format == wd::wdFormatXMLDocumentMacroEnabled || format == wd::wdFormatXMLTemplateMacroEnabled;
    const bool templ = format == wd::wdFormatXMLTemplate || format == wd::wdFormatXMLTemplateMacroEnabled;
    Package& pkg = *s.pkg;
    if (!macro) RemoveMacros(pkg, s.mainPart);
    // The baseline exists only after an edit, so a document never edited through Edit is written
    // without clean-up.
    if (s.cleanupBaseline) cleanup::Run(pkg, s.mainPart, *s.cleanupBaseline);
    // Documents, templates and their macro-enabled forms differ in the main part's content type,
    // so it has to match the format before the package is written.
    pkg.Types().SetOverride(s.mainPart, blank::MainContentType(macro, templ));
    // Comes after the compaction and clean-up and before the write, so that the new properties are
    // part of the file.
    UpdateDocProps(*this, config.version);
    pkg.SaveToTarget(target);
    // The document is no longer text, so a later save as .txt picks a default encoding instead of
    // the old one.
    s.textEncoding.reset();
  } else if (IsTextFormat(format)) {
    const text::Encoding enc = encoding.value_or(text::Encoding::Utf8);
    const pugi::xml_node body = s.pkg->Dom(s.mainPart).document_element().child("w:body");
    // The text is walked afresh from the body and fully encoded before the target is replaced; the
    // writer below gets a temporary path.
    const QByteArray bytes = text::Encode(text::StoryAsText(WalkStory(body, true)), enc);
    AtomicReplace(target, [&](const QString& temp) { WriteFileBytes(temp, bytes); });
    s.textEncoding = enc;
  } else if (IsConverterFormat(format)) {
    // The converter belongs to the application, so this branch cannot work without one, unlike the
    // two above.
    if (!app) throw WordError(WordError::ObjectDeleted, msg::ObjectDeleted());
    UpdateDocProps(*this, config.version);
    converter::SavePackageAs(*app->Converter(), *s.pkg, s.mainPart, format, target);
    // A PDF is an export, so the format, saved flag and size keep describing the document's own
    // file.
    if (format == wd::wdFormatPDF) return;
    s.textEncoding.reset();
  } else {
    throw WordError(WordError::NotAvailable, QStringLiteral("Saving in the format %1 is not supported.").arg(format));
  }
  s.format = format;
  s.saved = true;
  // Read back from disk for the bytes property.
  s.bytesOnDisk = QFileInfo(target).size();
}

bool DocumentImpl::SaveFromUi(bool saveAsUi, std::optional<SaveAsArgs> saveAsTarget) {
  S();
  // A handler may flip this, and its final value chooses between saving in place and Save As.
  bool ui = saveAsUi;
  if (RaiseBeforeSave(ui)) return false;
  if (!ui) return SaveInPlace();
  if (saveAsTarget) SaveAsNoEvent(*saveAsTarget);
  return true;
}

// Word raises the event before its Save As dialog, so a handler can refuse
// (or ask for) the dialog before the user sees it.
bool DocumentImpl::SaveFromUi(bool saveAsUi, const SaveTargetPrompt& askTarget) {
  // A document without a file starts with the dialog on. If a handler turns it off, SaveInPlace
  // raises because there is no name to write to.
  bool ui = saveAsUi || !S().hasFile;
  if (RaiseBeforeSave(ui)) return false;
  if (!ui) return SaveInPlace();
  const std::optional<QString> target = askTarget ? askTarget(shared_from_this()) : std::nullopt;
  // No callback and a dismissed dialog both end here, with nothing written.
  if (!target) return false;
  SaveAsArgs args;
  args.FileName = *target;
  SaveAsNoEvent(args);
  return true;
}

// ---------------------------------------------------------------- closing

std::optional<bool> DocumentImpl::AskBeforeClose() {
  S();
  auto app = App();
  // A cancelled close normally yields false, but true if the handler also closed the document
  // itself.
  if (app && app->Events().RaiseDocumentBeforeClose(shared_from_this())) return IsClosed();
  if (IsClosed()) return true;  // a handler closed it meanwhile
  return std::nullopt;
}

void DocumentImpl::CloseNow() {
  // The temporary shared pointer keeps this object alive while the application closes it. Without
  // an application the state is freed directly.
  if (auto app = App()) app->CloseDocument(shared_from_this());
  else Free();
}

bool DocumentImpl::Close(std::optional<int> SaveChanges) {
  if (auto done = AskBeforeClose()) return *done;
  // Omitting SaveChanges discards changes. When saving is asked for, a handler that cancels the
  // save also stops the close, and the document stays open.
  if (SaveChanges.value_or(wd::wdDoNotSaveChanges) == wd::wdSaveChanges && !S().saved && !Save()) return false;
  CloseNow();
  return true;
}

// Word asks its handlers before it asks the user: an add-in that refuses the
// close does so before any prompt appears.
bool DocumentImpl::CloseFromUi(const SaveChoicePrompt& askSave, const SaveTargetPrompt& askTarget) {
  if (auto done = AskBeforeClose()) return *done;
  if (!S().saved) {
    // Without a callback the answer is Cancel, so unsaved changes are not dropped unasked.
    switch (askSave ? askSave(shared_from_this()) : SavePrompt::Cancel) {
      case SavePrompt::Cancel: return false;
      case SavePrompt::DontSave: break;
      case SavePrompt::Save:
        if (!SaveFromUi(false, askTarget)) return false;
        // The document may have been closed during the save, and CloseNow must not run on it a
        // second time.
        if (IsClosed()) return true;
        break;
    }
  }
  CloseNow();
  return true;
}

}  // namespace word::ooxml
