// The part of Word's object model the system calls, as abstract classes held
// by std::shared_ptr. Names follow Word's, so code reads like the Word calls
// it mirrors: a property is Foo() plus SetFoo(v); text is QString; positions
// and lengths are UTF-16 units; lengths in points are float (Word's Single);
// Word's Long booleans read as int -1/0 and its Boolean ones as bool;
// enumerations are plain ints (WordConst.h); variants are QVariant.
// Optional arguments are std::optional, so "omitted" stays distinct from
// false; methods with many of them take an argument struct.
//
// Lifetimes: the Application owns its documents, and a document has exactly
// one DocumentPtr while open (Documents()->Item(i) returns the same pointer).
// Other handles (Range, Paragraph, Selection, ...) are new small objects per
// call that follow the document's edits. After Document::Close every member
// of every handle of that document raises WordError(ObjectDeleted); only
// IsClosed() still answers.
//
// Everything Word would refuse raises WordError. Members marked "host" have
// no Word counterpart; the host program and tests use them.
#pragma once

#include "WordEventHandlers.h"
#include "WindowHost.h"
#include "WordConst.h"
#include "WordError.h"
#include "WordFwd.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

namespace word {

// ------------------------------------------------------------ argument structs

struct ApplicationConfig {
  QString version = QStringLiteral("16.0");
  // Empty: look up "soffice", then "libreoffice" on PATH; "-" disables the
  // converter (formats other than OOXML and text then fail clearly).
  QString sofficePath{};
  int converterTimeoutMs = 120000;
};

struct OpenArgs {
  QString FileName{};
  std::optional<bool> ConfirmConversions{};
  std::optional<bool> ReadOnly{};
  std::optional<bool> AddToRecentFiles{};
  std::optional<QString> PasswordDocument{};
  std::optional<QString> PasswordTemplate{};
  std::optional<bool> Revert{};
  std::optional<QString> WritePasswordDocument{};
  std::optional<QString> WritePasswordTemplate{};
  std::optional<int> Format{};
  std::optional<int> Encoding{};  // text files: 65001, 1200 or 1252
  std::optional<bool> Visible{};
  std::optional<bool> OpenAndRepair{};
  std::optional<int> DocumentDirection{};
  std::optional<bool> NoEncodingDialog{};
};

struct AddArgs {
  std::optional<QString> Template{};  // a .docx/.dotx/.docm/.dotm to start from
  std::optional<bool> NewTemplate{};
  std::optional<int> DocumentType{};  // 0 (blank) only
  std::optional<bool> Visible{};
};

struct SaveAsArgs {
  QString FileName{};
  std::optional<int> FileFormat{};  // WdSaveFormat; omitted: from the extension
  std::optional<bool> LockComments{};
  std::optional<QString> Password{};
  std::optional<bool> AddToRecentFiles{};
  std::optional<QString> WritePassword{};
  std::optional<bool> ReadOnlyRecommended{};
  std::optional<bool> EmbedTrueTypeFonts{};
  std::optional<bool> SaveNativePictureFormat{};
  std::optional<bool> SaveFormsData{};
  std::optional<bool> SaveAsAOCELetter{};
  std::optional<int> Encoding{};  // text formats: 65001, 1200 or 1252
};

struct InsertFileArgs {
  QString FileName{};
  std::optional<QString> Range{};
  std::optional<bool> ConfirmConversions{};
  std::optional<bool> Link{};
  std::optional<bool> Attachment{};
};

struct FindArgs {
  std::optional<QString> FindText{};
  std::optional<bool> MatchCase{};
  std::optional<bool> MatchWholeWord{};
  std::optional<bool> MatchWildcards{};
  std::optional<bool> MatchSoundsLike{};
  std::optional<bool> MatchAllWordForms{};
  std::optional<bool> Forward{};
  std::optional<int> Wrap{};
  std::optional<bool> Format{};
  std::optional<QString> ReplaceWith{};
  std::optional<int> Replace{};
  std::optional<bool> MatchKashida{};
  std::optional<bool> MatchDiacritics{};
  std::optional<bool> MatchAlefHamza{};
  std::optional<bool> MatchControl{};
};

struct TocAddArgs {
  RangePtr Range{};
  std::optional<bool> UseHeadingStyles{};
  std::optional<int> UpperHeadingLevel{};  // default 1
  std::optional<int> LowerHeadingLevel{};  // default 9
  std::optional<bool> UseFields{};
  std::optional<QString> TableID{};
  std::optional<bool> RightAlignPageNumbers{};
  std::optional<bool> IncludePageNumbers{};
  std::optional<QString> AddedStyles{};
  std::optional<bool> UseHyperlinks{};
  std::optional<bool> HidePageNumbersInWeb{};
};

// host: one run of a paragraph as the host's editing area shows it.
struct RunInfo {
  QString text;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int color = wd::wdColorAutomatic;  // BGR, as Font::Color
};

// host: what the last InsertFile carried and what it left out.
struct InsertReport {
  QString sourceFile;
  bool sectionPropertiesCarried = false;   // the source's final page setup
  bool documentPropertiesCarried = false;  // core and custom properties
  QStringList notes;                       // readable notes on what was not carried
};

// host/tests: work counters of the position index.
struct IndexStats {
  int fullRebuilds = 0;
  qint64 startsRecomputed = 0;
  qint64 parasWalked = 0;
};

// ------------------------------------------------------------ application

class Application {
public:
  virtual ~Application() = default;

  // The process instance when useExisting and one was registered; otherwise
  // a new, isolated instance with the same configuration.
  static ApplicationPtr Connect(bool useExisting);
  // host/tests
  static void SetProcessInstance(ApplicationPtr app);
  static ApplicationPtr ProcessInstance();
  static ApplicationPtr Create(const ApplicationConfig& config = {});

  virtual QString Version() = 0;
  virtual DocumentsPtr Documents() = 0;
  virtual DocumentPtr ActiveDocument() = 0;
  virtual WindowPtr ActiveWindow() = 0;
  virtual SelectionPtr Selection() = 0;
  virtual bool ScreenUpdating() = 0;
  virtual void SetScreenUpdating(bool on) = 0;
  virtual int DisplayAlerts() = 0;
  virtual void SetDisplayAlerts(int value) = 0;
  virtual OptionsPtr Options() = 0;
  virtual bool Visible() = 0;
  virtual void SetVisible(bool on) = 0;
  virtual TemplatePtr NormalTemplate() = 0;
  virtual FileConvertersPtr FileConverters() = 0;
  virtual COMAddInsPtr COMAddIns() = 0;
  virtual void OrganizerCopy(const QString& Source, const QString& Destination, const QString& Name,
                             int Object) = 0;
  // Asks every open document (last to first) through DocumentBeforeClose; a
  // cancel aborts and returns false. Then closes them (saving only with
  // SaveChanges = -1) and raises Quit.
  virtual bool Quit(std::optional<int> SaveChanges = std::nullopt) = 0;
  virtual AppEvents& Events() = 0;

  // host
  virtual ApplicationConfig Config() = 0;
  virtual void SetWindowHost(WindowHostPtr host) = 0;  // nullptr: no host at all
  virtual WindowHostPtr Host() = 0;
  virtual void RegisterComAddIn(const QString& description, bool connected) = 0;
};

class Documents {
public:
  virtual ~Documents() = default;
  virtual int Count() = 0;
  virtual DocumentPtr Item(int index) = 0;  // 1-based, in opening order
  virtual DocumentPtr Open(const OpenArgs& args) = 0;
  virtual DocumentPtr OpenNoRepairDialog(const OpenArgs& args) = 0;
  virtual DocumentPtr Add(const AddArgs& args = {}) = 0;
};

class Options {
public:
  virtual ~Options() = default;
  virtual bool WarnBeforeSavingPrintingSendingMarkup() = 0;
  virtual void SetWarnBeforeSavingPrintingSendingMarkup(bool on) = 0;
};

class Template {
public:
  virtual ~Template() = default;
  virtual bool Saved() = 0;
  virtual void SetSaved(bool on) = 0;
};

class FileConverters {
public:
  virtual ~FileConverters() = default;
  virtual int Count() = 0;
  virtual FileConverterPtr Item(int index) = 0;
};

class FileConverter {
public:
  virtual ~FileConverter() = default;
  virtual QString FormatName() = 0;
  virtual QString Extensions() = 0;  // blank-separated, without dots
  virtual bool CanOpen() = 0;
  virtual bool CanSave() = 0;
  virtual int SaveFormat() = 0;
  virtual QString ClassName() = 0;
};

class COMAddIns {
public:
  virtual ~COMAddIns() = default;
  virtual int Count() = 0;
  virtual COMAddInPtr Item(int index) = 0;
};

class COMAddIn {
public:
  virtual ~COMAddIn() = default;
  virtual QString Description() = 0;
  virtual bool Connect() = 0;
};

// ------------------------------------------------------------ document

// host: the dialogs a Save or Close from the host's user interface may need.
using SaveTargetPrompt = std::function<std::optional<QString>(const DocumentPtr&)>;  // Save As: a file, or nullopt
enum class SavePrompt { Save, DontSave, Cancel };                                   // "Save changes?"
using SaveChoicePrompt = std::function<SavePrompt(const DocumentPtr&)>;

class Document {
public:
  virtual ~Document() = default;

  virtual QString FullName() = 0;  // canonical absolute path, or "Document<n>"
  virtual QString Name() = 0;
  virtual QString Path() = 0;      // folder; empty until first saved
  virtual bool Saved() = 0;
  virtual void SetSaved(bool on) = 0;
  virtual bool ReadOnly() = 0;
  virtual void UndoClear() = 0;
  virtual ApplicationPtr Application() = 0;

  virtual RangePtr Content() = 0;
  virtual RangePtr Range(std::optional<int> Start = std::nullopt, std::optional<int> End = std::nullopt) = 0;
  virtual ParagraphsPtr Paragraphs() = 0;
  virtual SectionsPtr Sections() = 0;
  virtual StylesPtr Styles() = 0;
  virtual TablesPtr Tables() = 0;
  virtual HyperlinksPtr Hyperlinks() = 0;
  virtual InlineShapesPtr InlineShapes() = 0;
  virtual TablesOfContentsPtr TablesOfContents() = 0;
  virtual BibliographyPtr Bibliography() = 0;

  virtual DocumentPropertyPtr BuiltInDocumentProperties(int index) = 0;
  virtual int ComputeStatistics(int Statistic, std::optional<bool> IncludeFootnotesAndEndnotes = std::nullopt) = 0;

  virtual int ProtectionType() = 0;
  virtual void Protect(int Type, std::optional<bool> NoReset = std::nullopt,
                       std::optional<QString> Password = std::nullopt) = 0;
  virtual void Unprotect(std::optional<QString> Password = std::nullopt) = 0;
  virtual bool TrackRevisions() = 0;
  virtual void SetTrackRevisions(bool on) = 0;

  virtual WindowPtr ActiveWindow() = 0;
  virtual void Activate() = 0;

  virtual bool Save() = 0;
  virtual bool SaveAs(const SaveAsArgs& args) = 0;
  virtual bool Close(std::optional<int> SaveChanges = std::nullopt) = 0;

  // host
  virtual bool IsClosed() = 0;
  // The host's Save (saveAsUi false) and Save As (true) commands: raises
  // DocumentBeforeSave with that SaveAsUI. Returns false when a handler
  // cancelled. Without a cancel, a Save writes in place; a Save As writes to
  // saveAsTarget when given (without raising the event again) and otherwise
  // only reports that the host may go on with its dialog.
  virtual bool SaveFromUi(bool saveAsUi, std::optional<SaveAsArgs> saveAsTarget = std::nullopt) = 0;
  // host: the Save and Save As commands in Word's order. DocumentBeforeSave
  // comes first, with SaveAsUI also true for a document never saved; a cancel
  // returns false. When SaveAsUI is true after the handlers (one may set it),
  // askTarget (the host's dialog) names the file; nullopt returns false,
  // otherwise the document is written there without a second event.
  virtual bool SaveFromUi(bool saveAsUi, const SaveTargetPrompt& askTarget) = 0;
  // host: the Close command in Word's order. DocumentBeforeClose comes first;
  // a cancel returns false. Then, for a modified document, askSave decides:
  // Save goes through SaveFromUi(false, askTarget) and a cancelled save keeps
  // the document open (false); DontSave closes without saving; Cancel keeps
  // it open (false). A save that fails raises and leaves it open.
  virtual bool CloseFromUi(const SaveChoicePrompt& askSave, const SaveTargetPrompt& askTarget) = 0;
  virtual InsertReport LastInsertReport() = 0;
  virtual QVector<RunInfo> ParagraphRuns(int index) = 0;
  virtual IndexStats Stats() = 0;
};

class DocumentProperty {
public:
  virtual ~DocumentProperty() = default;
  virtual QVariant Value() = 0;
};

class Window {
public:
  virtual ~Window() = default;
  virtual DocumentPtr Document() = 0;
  virtual bool Visible() = 0;
  virtual void Activate() = 0;
  virtual void SetFocus() = 0;
  virtual SelectionPtr Selection() = 0;
  virtual int VerticalPercentScrolled() = 0;
  virtual void SetVerticalPercentScrolled(int percent) = 0;
  virtual ViewPtr View() = 0;
  virtual void ScrollIntoView(RangePtr range, std::optional<bool> Start = std::nullopt) = 0;
};

class View {
public:
  virtual ~View() = default;
  virtual ZoomPtr Zoom() = 0;
};

class Zoom {
public:
  virtual ~Zoom() = default;
  virtual int Percentage() = 0;
  virtual void SetPercentage(int percent) = 0;  // 10-500
};

// ------------------------------------------------------------ text

class Range {
public:
  virtual ~Range() = default;
  virtual int Start() = 0;
  virtual int End() = 0;
  virtual int StoryType() = 0;
  // Always equals the same slice of the whole story's text.
  virtual QString Text() = 0;
  virtual void SetText(const QString& text) = 0;
  virtual void Collapse(std::optional<int> Direction = std::nullopt) = 0;
  virtual int Delete(std::optional<int> Unit = std::nullopt, std::optional<int> Count = std::nullopt) = 0;
  virtual void InsertAfter(const QString& text) = 0;
  virtual void InsertParagraphAfter() = 0;
  virtual void InsertBreak(std::optional<int> Type = std::nullopt) = 0;
  virtual void InsertFile(const InsertFileArgs& args) = 0;
  virtual QVariant Information(int Type) = 0;
  virtual void SetStyle(int builtinStyle) = 0;
  virtual void SetStyle(const QString& name) = 0;
  virtual QString Style() = 0;
  virtual FontPtr Font() = 0;
  virtual ParagraphFormatPtr ParagraphFormat() = 0;
  virtual NoteOptionsPtr FootnoteOptions() = 0;
  virtual NoteOptionsPtr EndnoteOptions() = 0;
  virtual RangePtr FormattedText() = 0;
  virtual void SetFormattedText(RangePtr source) = 0;
  virtual void Copy() = 0;
  virtual void Select() = 0;
  virtual DocumentPtr Document() = 0;
};

class Font {
public:
  virtual ~Font() = default;
  virtual int Color() = 0;  // BGR: R = value & 0xFF
  virtual void SetColor(int bgr) = 0;
  virtual int Bold() = 0;   // -1/0, wdUndefined when mixed
  virtual void SetBold(int on) = 0;
  virtual int Italic() = 0;
  virtual void SetItalic(int on) = 0;
  virtual int Underline() = 0;
  virtual void SetUnderline(int on) = 0;
};

class ParagraphFormat {
public:
  virtual ~ParagraphFormat() = default;
  virtual int Alignment() = 0;
  virtual void SetAlignment(int alignment) = 0;
};

class NoteOptions {
public:
  virtual ~NoteOptions() = default;
  virtual int Location() = 0;
  virtual void SetLocation(int value) = 0;
  virtual int NumberingRule() = 0;
  virtual void SetNumberingRule(int value) = 0;
  virtual int StartingNumber() = 0;
  virtual void SetStartingNumber(int value) = 0;
  virtual int NumberStyle() = 0;
  virtual void SetNumberStyle(int value) = 0;
};

class Paragraphs {
public:
  virtual ~Paragraphs() = default;
  virtual int Count() = 0;
  virtual ParagraphPtr Item(int index) = 0;
};

class Paragraph {
public:
  virtual ~Paragraph() = default;
  virtual RangePtr Range() = 0;
  virtual int OutlineLevel() = 0;  // 1-9, 10 for body text
  virtual QString StyleName() = 0;  // host
};

class Selection {
public:
  virtual ~Selection() = default;
  virtual int Start() = 0;
  virtual int End() = 0;
  virtual RangePtr Range() = 0;
  virtual DocumentPtr Document() = 0;
  virtual int StoryType() = 0;
  virtual void SetRange(int start, int end) = 0;
  virtual int EndKey(std::optional<int> Unit = std::nullopt, std::optional<int> Extend = std::nullopt) = 0;
  virtual RangePtr GoTo(std::optional<int> What = std::nullopt, std::optional<int> Which = std::nullopt,
                        std::optional<int> Count = std::nullopt, std::optional<QString> Name = std::nullopt) = 0;
  virtual void InsertParagraphAfter() = 0;
  virtual void TypeText(const QString& text) = 0;
  virtual ParagraphFormatPtr ParagraphFormat() = 0;
  virtual FindPtr Find() = 0;
  virtual void SetStory(int storyType, int start, int end) = 0;  // host
};

class Find {
public:
  virtual ~Find() = default;
  virtual bool Execute(const FindArgs& args) = 0;
  virtual bool Found() = 0;
};

// ------------------------------------------------------------ sections

class Sections {
public:
  virtual ~Sections() = default;
  virtual int Count() = 0;
  virtual SectionPtr Item(int index) = 0;
};

class Section {
public:
  virtual ~Section() = default;
  virtual RangePtr Range() = 0;
  virtual PageSetupPtr PageSetup() = 0;
  virtual HeadersFootersPtr Headers() = 0;
  virtual HeadersFootersPtr Footers() = 0;
};

class PageSetup {
public:
  virtual ~PageSetup() = default;
  virtual int Orientation() = 0;
  virtual void SetOrientation(int value) = 0;
  virtual float PageWidth() = 0;
  virtual void SetPageWidth(float points) = 0;
  virtual float PageHeight() = 0;
  virtual void SetPageHeight(float points) = 0;
  virtual float LeftMargin() = 0;
  virtual void SetLeftMargin(float points) = 0;
  virtual float TopMargin() = 0;
  virtual void SetTopMargin(float points) = 0;
  virtual float RightMargin() = 0;
  virtual void SetRightMargin(float points) = 0;
  virtual float BottomMargin() = 0;
  virtual void SetBottomMargin(float points) = 0;
  virtual float Gutter() = 0;
  virtual void SetGutter(float points) = 0;
  virtual float HeaderDistance() = 0;
  virtual void SetHeaderDistance(float points) = 0;
  virtual float FooterDistance() = 0;
  virtual void SetFooterDistance(float points) = 0;
  virtual int FirstPageTray() = 0;
  virtual void SetFirstPageTray(int value) = 0;
  virtual int OtherPagesTray() = 0;
  virtual void SetOtherPagesTray(int value) = 0;
  virtual int SectionStart() = 0;
  virtual void SetSectionStart(int value) = 0;
  virtual int OddAndEvenPagesHeaderFooter() = 0;
  virtual void SetOddAndEvenPagesHeaderFooter(int value) = 0;
  virtual int DifferentFirstPageHeaderFooter() = 0;
  virtual void SetDifferentFirstPageHeaderFooter(int value) = 0;
  virtual int VerticalAlignment() = 0;
  virtual void SetVerticalAlignment(int value) = 0;
  virtual int SuppressEndnotes() = 0;
  virtual void SetSuppressEndnotes(int value) = 0;
  virtual int MirrorMargins() = 0;
  virtual void SetMirrorMargins(int value) = 0;
  virtual bool TwoOnOne() = 0;
  virtual void SetTwoOnOne(bool on) = 0;
  virtual int GutterPos() = 0;
  virtual void SetGutterPos(int value) = 0;
  virtual int LayoutMode() = 0;
  virtual void SetLayoutMode(int value) = 0;
  virtual LineNumberingPtr LineNumbering() = 0;
  virtual TextColumnsPtr TextColumns() = 0;
};

class LineNumbering {
public:
  virtual ~LineNumbering() = default;
  virtual int Active() = 0;
  virtual void SetActive(int on) = 0;
  virtual int CountBy() = 0;
  virtual void SetCountBy(int value) = 0;
  virtual int StartingNumber() = 0;
  virtual void SetStartingNumber(int value) = 0;
  virtual float DistanceFromText() = 0;
  virtual void SetDistanceFromText(float points) = 0;
  virtual int RestartMode() = 0;
  virtual void SetRestartMode(int value) = 0;
};

class TextColumns {
public:
  virtual ~TextColumns() = default;
  virtual int Count() = 0;
  virtual void SetCount(int count) = 0;
  virtual int EvenlySpaced() = 0;
  virtual void SetEvenlySpaced(int on) = 0;
  virtual int LineBetween() = 0;
  virtual void SetLineBetween(int on) = 0;
  virtual float Width() = 0;
  virtual void SetWidth(float points) = 0;
  virtual float Spacing() = 0;
  virtual void SetSpacing(float points) = 0;
};

class HeadersFooters {
public:
  virtual ~HeadersFooters() = default;
  virtual int Count() = 0;
  virtual HeaderFooterPtr Item(int index) = 0;  // 1 primary, 2 first page, 3 even pages
};

class HeaderFooter {
public:
  virtual ~HeaderFooter() = default;
  virtual RangePtr Range() = 0;  // supports Text and SetText only
  virtual bool Exists() = 0;
};

// ------------------------------------------------------------ styles

class Styles {
public:
  virtual ~Styles() = default;
  virtual int Count() = 0;
  virtual StylePtr Item(int index) = 0;
  virtual StylePtr Item(const QString& name) = 0;
};

class Style {
public:
  virtual ~Style() = default;
  virtual QString NameLocal() = 0;
  virtual int Type() = 0;  // 1 paragraph, 2 character, 3 table, 4 list
};

// ------------------------------------------------------------ fields, tables, links

class TablesOfContents {
public:
  virtual ~TablesOfContents() = default;
  virtual int Count() = 0;
  virtual int Format() = 0;
  virtual void SetFormat(int value) = 0;
  virtual TableOfContentsPtr Add(const TocAddArgs& args) = 0;
};

class TableOfContents {
public:
  virtual ~TableOfContents() = default;
  virtual RangePtr Range() = 0;
};

class Bibliography {
public:
  virtual ~Bibliography() = default;
  virtual SourcesPtr Sources() = 0;
};

class Sources {
public:
  virtual ~Sources() = default;
  virtual int Count() = 0;
  virtual SourcePtr Item(int index) = 0;
  virtual void Add(const QString& xml) = 0;
};

class Source {
public:
  virtual ~Source() = default;
  virtual QString XML() = 0;
  virtual QString Tag() = 0;
  virtual void Delete() = 0;
};

class Tables {
public:
  virtual ~Tables() = default;
  virtual int Count() = 0;
  virtual TablePtr Item(int index) = 0;
  // A new empty table of NumRows x NumColumns in the main text, with single
  // borders and columns of equal width. It replaces the range's text and
  // stands before the paragraph holding the range's start (a paragraph
  // split there first when the range starts inside it).
  virtual TablePtr Add(RangePtr Range, int NumRows, int NumColumns) = 0;
};

class Table {
public:
  virtual ~Table() = default;
  virtual RowsPtr Rows() = 0;
  virtual CellPtr Cell(int row, int column) = 0;
};

class Rows {
public:
  virtual ~Rows() = default;
  virtual int Count() = 0;
  virtual void Add() = 0;
};

class Cell {
public:
  virtual ~Cell() = default;
  virtual RangePtr Range() = 0;
};

class Hyperlinks {
public:
  virtual ~Hyperlinks() = default;
  virtual int Count() = 0;
  virtual HyperlinkPtr Add(RangePtr Anchor, std::optional<QString> Address = std::nullopt,
                           std::optional<QString> SubAddress = std::nullopt,
                           std::optional<QString> ScreenTip = std::nullopt,
                           std::optional<QString> TextToDisplay = std::nullopt,
                           std::optional<QString> Target = std::nullopt) = 0;
};

class Hyperlink {
public:
  virtual ~Hyperlink() = default;
  virtual QString Address() = 0;
  virtual QString SubAddress() = 0;
};

class InlineShapes {
public:
  virtual ~InlineShapes() = default;
  virtual int Count() = 0;
  virtual InlineShapePtr Item(int index) = 0;
};

class InlineShape {
public:
  virtual ~InlineShape() = default;
  virtual float Height() = 0;
  virtual void SetHeight(float points) = 0;
};

}  // namespace word
