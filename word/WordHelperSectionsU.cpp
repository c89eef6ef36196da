// The layout of each Word section (page setup, line numbering, text columns)
// and the texts of its headers and footers, kept as the "Sections" member of
// a document node's metadata. Only the layout is ever applied back: the Word
// file itself carries the headers and footers.
#include "WordHelperU.h"

#include "QnDocU.h"
#include "SectionLayoutU.h"
#include "WordSessionU.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

using namespace word;

const char* const TMSWordHelper::cDefaultSectionsInfo =
    R"([{"PageSetup":{)"
    R"("LineNumbering":{"RestartMode":2,"StartingNumber":1,"DistanceFromText":0,"CountBy":1,"Active":0},)"
    R"("TextColumns":{"Count":1,"EvenlySpaced":-1,"LineBetween":0,"Width":432,"Spacing":9999999},)"
    R"("Orientation":0,"LeftMargin":90,"TopMargin":72,"RightMargin":90,"BottomMargin":72,"Gutter":0,)"
    R"("HeaderDistance":35.4000015258789,"FooterDistance":35.4000015258789,"PageWidth":612,"PageHeight":792,)"
    R"("FirstPageTray":0,"OtherPagesTray":0,"SectionStart":2,"OddAndEvenPagesHeaderFooter":0,)"
    R"("DifferentFirstPageHeaderFooter":0,"VerticalAlignment":0,"SuppressEndnotes":0,"MirrorMargins":0,)"
    R"("TwoPagesOnOne":false,"GutterPos":0,"LayoutMode":0}}])";

namespace {

// These keys are part of the stored metadata; with a changed key, layouts saved earlier would no
// longer be found.
const QString kSections = QStringLiteral("Sections");
const QString kPageSetup = QStringLiteral("PageSetup");
const QString kLineNumbering = QStringLiteral("LineNumbering");
const QString kTextColumns = QStringLiteral("TextColumns");

// One value of a Word object as JSON: how it is read, and how a JSON value
// is written back only when it differs from Word's. A missing member reads
// as 0 (false).
template <typename Obj>
struct TField {
  // Serves as the JSON key for both reading and applying.
  QString name;
  std::function<QJsonValue(Obj&)> read;
  std::function<void(Obj&, const QJsonValue&)> apply;
};

// Binds a getter and setter pair of a Word object to one JSON key.
template <typename Obj>
TField<Obj> IntField(const char* name, int (Obj::*get)(), void (Obj::*set)(int)) {
  return {QLatin1String(name), [get](Obj& o) { return QJsonValue((o.*get)()); },
          [get, set](Obj& o, const QJsonValue& v) {
            // Taken as a double and cut to an int, because QJsonValue's toInt falls back to its
            // default for a number with a fraction. So 2.7 gives 2, and a value that is no number
            // gives 0.
            const int want = int(v.toDouble(0));
            if ((o.*get)() != want) (o.*set)(want);
          }};
}

// Word keeps lengths as 32-bit floats and they are stored widened; the
// comparison is made at Word's precision, so a stored value that is the same
// length as Word's (35.4000015258789 against 35.4) is not written again.
template <typename Obj>
TField<Obj> FloatField(const char* name, float (Obj::*get)(), void (Obj::*set)(float)) {
  // Widening a float to double is exact, so narrowing it again in apply gives back the very same
  // float.
  return {QLatin1String(name), [get](Obj& o) { return QJsonValue(double((o.*get)())); },
          [get, set](Obj& o, const QJsonValue& v) {
            const float want = float(v.toDouble(0));
            if ((o.*get)() != want) (o.*set)(want);
          }};
}

template <typename Obj>
TField<Obj> BoolField(const char* name, bool (Obj::*get)(), void (Obj::*set)(bool)) {
  return {QLatin1String(name), [get](Obj& o) { return QJsonValue((o.*get)()); },
          [get, set](Obj& o, const QJsonValue& v) {
            // Only a JSON true counts as true; a stored number such as 1 reads as false here.
            const bool want = v.toBool(false);
            if ((o.*get)() != want) (o.*set)(want);
          }};
}

// In the order they are written and applied.
const std::vector<TField<PageSetup>>& PageSetupFields() {
  // Orientation has to come first, because Word turns the page size and margins along with it.
  // Going from a 612 by 792 portrait page to landscape already yields 792 by 612, and the lengths
  // that follow correct only what still differs. Set last, it would turn the values just written.
  static const std::vector<TField<PageSetup>> fields = {
      IntField("Orientation", &PageSetup::Orientation, &PageSetup::SetOrientation),
      FloatField("LeftMargin", &PageSetup::LeftMargin, &PageSetup::SetLeftMargin),
      FloatField("TopMargin", &PageSetup::TopMargin, &PageSetup::SetTopMargin),
      FloatField("RightMargin", &PageSetup::RightMargin, &PageSetup::SetRightMargin),
      FloatField("BottomMargin", &PageSetup::BottomMargin, &PageSetup::SetBottomMargin),
      FloatField("Gutter", &PageSetup::Gutter, &PageSetup::SetGutter),
      FloatField("HeaderDistance", &PageSetup::HeaderDistance, &PageSetup::SetHeaderDistance),
      FloatField("FooterDistance", &PageSetup::FooterDistance, &PageSetup::SetFooterDistance),
      FloatField("PageWidth", &PageSetup::PageWidth, &PageSetup::SetPageWidth),
      FloatField("PageHeight", &PageSetup::PageHeight, &PageSetup::SetPageHeight),
      IntField("FirstPageTray", &PageSetup::FirstPageTray, &PageSetup::SetFirstPageTray),
      IntField("OtherPagesTray", &PageSetup::OtherPagesTray, &PageSetup::SetOtherPagesTray),
      IntField("SectionStart", &PageSetup::SectionStart, &PageSetup::SetSectionStart),
      IntField("OddAndEvenPagesHeaderFooter", &PageSetup::OddAndEvenPagesHeaderFooter,
               &PageSetup::SetOddAndEvenPagesHeaderFooter),
      IntField("DifferentFirstPageHeaderFooter", &PageSetup::DifferentFirstPageHeaderFooter,
               &PageSetup::SetDifferentFirstPageHeaderFooter),
      IntField("VerticalAlignment", &PageSetup::VerticalAlignment, &PageSetup::SetVerticalAlignment),
      IntField("SuppressEndnotes", &PageSetup::SuppressEndnotes, &PageSetup::SetSuppressEndnotes),
      IntField("MirrorMargins", &PageSetup::MirrorMargins, &PageSetup::SetMirrorMargins),
      BoolField("TwoPagesOnOne", &PageSetup::TwoOnOne, &PageSetup::SetTwoOnOne),
      IntField("GutterPos", &PageSetup::GutterPos, &PageSetup::SetGutterPos),
      IntField("LayoutMode", &PageSetup::LayoutMode, &PageSetup::SetLayoutMode),
  };
  return fields;
}

const std::vector<TField<LineNumbering>>& LineNumberingFields() {
  static const std::vector<TField<LineNumbering>> fields = {
      IntField("RestartMode", &LineNumbering::RestartMode, &LineNumbering::SetRestartMode),
      IntField("StartingNumber", &LineNumbering::StartingNumber, &LineNumbering::SetStartingNumber),
      FloatField("DistanceFromText", &LineNumbering::DistanceFromText, &LineNumbering::SetDistanceFromText),
      IntField("CountBy", &LineNumbering::CountBy, &LineNumbering::SetCountBy),
      IntField("Active", &LineNumbering::Active, &LineNumbering::SetActive),
  };
  return fields;
}

// Width and Spacing (the last two) apply only to more than one column.
const std::vector<TField<TextColumns>>& TextColumnsFields() {
  // The positions matter: ApplyPageSetup applies entries 0 to 2 in one step and those from 3 on in
  // another. A field put in before Width means changing that 3 too.
  static const std::vector<TField<TextColumns>> fields = {
      IntField("Count", &TextColumns::Count, &TextColumns::SetCount),
      IntField("EvenlySpaced", &TextColumns::EvenlySpaced, &TextColumns::SetEvenlySpaced),
      IntField("LineBetween", &TextColumns::LineBetween, &TextColumns::SetLineBetween),
      FloatField("Width", &TextColumns::Width, &TextColumns::SetWidth),
      FloatField("Spacing", &TextColumns::Spacing, &TextColumns::SetSpacing),
  };
  return fields;
}

template <typename Obj>
QJsonObject ReadFields(Obj& obj, const std::vector<TField<Obj>>& fields) {
  // QJsonObject keeps its members sorted by key, so the list's order sets the order of the calls
  // to Word but not that of the stored text.
  QJsonObject out;
  for (const auto& f : fields) out.insert(f.name, f.read(obj));
  return out;
}

// Applies the fields from "from" up to but not including "to"; the defaults cover the whole list.
template <typename Obj>
void ApplyFields(Obj& obj, const std::vector<TField<Obj>>& fields, const QJsonObject& json, size_t from = 0,
                 size_t to = size_t(-1)) {
  // The upper bound is cut to the list's size. A key the object lacks comes back as an undefined
  // value, which the field turns into 0 or false and writes if Word has something else.
  for (size_t i = from; i < std::min(to, fields.size()); ++i) fields[i].apply(obj, json.value(fields[i].name));
}

// "Primary", "FirstPage", "EvenPages": the texts as Word's ranges give them.
QJsonObject HeaderFooterTexts(const HeadersFootersPtr& list) {
  static const char* const names[] = {"Primary", "FirstPage", "EvenPages"};
  QJsonObject out;
  // Word's indexes for the three kinds are 1 for primary, 2 for first page and 3 for even pages,
  // so the names must stay in this order. All three are read, whether or not the section shows
  // them.
  for (int k = 1; k <= 3; ++k) out.insert(QLatin1String(names[k - 1]), list->Item(k)->Range()->Text());
  return out;
}

// Reads the node's metadata, replaces the one member and saves the whole object, so that the other
// members survive. A node without metadata starts from an empty object.
void StoreSections(TQnDoc* aQnDoc, const QJsonArray& aSections) {
  QJsonObject meta = aQnDoc->GetDocMetaDataAsJSON(true).value_or(QJsonObject());
  meta.insert(kSections, aSections);
  aQnDoc->SaveJSONAsDocMetaData(meta);
}

}  // namespace

// Line numbering and text columns are separate objects in Word but are nested inside "PageSetup"
// here, which is where ApplyPageSetup looks for them; the header and footer texts stand beside it.
QJsonObject TSectionLayout::SectionToJson(Section& section) {
  const PageSetupPtr ps = section.PageSetup();
  QJsonObject pageSetup = ReadFields(*ps, PageSetupFields());
  pageSetup.insert(kLineNumbering, ReadFields(*ps->LineNumbering(), LineNumberingFields()));
  pageSetup.insert(kTextColumns, ReadFields(*ps->TextColumns(), TextColumnsFields()));
  QJsonObject out;
  out.insert(kPageSetup, pageSetup);
  out.insert(QStringLiteral("Headers"), HeaderFooterTexts(section.Headers()));
  out.insert(QStringLiteral("Footers"), HeaderFooterTexts(section.Footers()));
  return out;
}

void TSectionLayout::ApplyPageSetup(PageSetup& ps, const QJsonObject& json) {
  ApplyFields(ps, PageSetupFields(), json);
  // A missing "LineNumbering" becomes an empty object, so its fields are all brought to 0. Missing
  // columns are treated differently below: they leave Word's columns alone.
  ApplyFields(*ps.LineNumbering(), LineNumberingFields(), json.value(kLineNumbering).toObject());
  const QJsonValue columns = json.value(kTextColumns);
  if (!columns.isObject()) return;
  const TextColumnsPtr tc = ps.TextColumns();
  // The count goes in first because the next step depends on it.
  ApplyFields(*tc, TextColumnsFields(), columns.toObject(), 0, 3);
  // The count is asked of Word after it was applied, not taken from the JSON. With one column, as
  // in the default layout, the stored Width of 432 and Spacing of 9999999 never reach Word.
  if (tc->Count() > 1) ApplyFields(*tc, TextColumnsFields(), columns.toObject(), 3);
}

// Gives one object per section in document order, or nullopt when the layout could not be read.
// Callers store only an actual array, so the two results must stay distinct.
std::optional<QJsonArray> TMSWordHelper::DocSectionsInfoToJSON(const DocumentPtr& aDoc) {
  const SectionsPtr sections = aDoc->Sections();
  const int count = sections->Count();
  if (count < 1) return std::nullopt;
  QJsonArray result;
  try {
    for (int i = 1; i <= count; ++i)
      if (const SectionPtr s = sections->Item(i)) result.append(TSectionLayout::SectionToJson(*s));
  } catch (const EOleException&) {
    // One section that fails discards the ones already read, so a partial list never replaces a
    // stored complete one.
    return std::nullopt;
  }
  return result;
}

std::optional<QJsonArray> TMSWordHelper::DocSectionsInfoToJSON(const ApplicationPtr& aWordApp,
                                                               const QString& aDocFile) {
  // Inside the lambda the overload for an open document is chosen, so both forms give the same
  // JSON.
  return TWordSession::WithHiddenDoc(aWordApp, aDocFile,
                                     [](const DocumentPtr& doc) { return DocSectionsInfoToJSON(doc); });
}

// Pairs array entry i with Word's section i + 1. The result says only that the document has
// sections, not that a layout was applied: with three sections and one entry, the first is set,
// the others keep their layout, and true is returned.
bool TMSWordHelper::JSONToDocSectionsInfo(const ApplicationPtr&, const DocumentPtr& aDoc,
                                          const QJsonArray& aSectionsInfo) {
  const SectionsPtr sections = aDoc->Sections();
  const int count = sections->Count();
  if (count < 1) return false;
  for (int i = 0; i < count; ++i) {
    SectionPtr section;
    try {
      section = sections->Item(i + 1);
    } catch (const std::exception&) {
      // A section that cannot be fetched ends the loop but is no failure; the sections before it
      // keep what was applied.
      break;
    }
    // The first section without a usable entry stops everything after it as well; later entries
    // are not tried.
    if (!section || i >= aSectionsInfo.size() || !aSectionsInfo.at(i).isObject()) break;
    const QJsonValue pageSetup = aSectionsInfo.at(i).toObject().value(kPageSetup);
    if (!pageSetup.isObject()) break;
    TSectionLayout::ApplyPageSetup(*section->PageSetup(), pageSetup.toObject());
  }
  return true;
}

void TMSWordHelper::SaveWordDocSectionsInfoToQnDoc(TQnDoc* aQnDoc, const ApplicationPtr&,
                                                   const DocumentPtr& aWordDoc) {
  // When nothing could be read, the node keeps the sections it had.
  if (const auto sections = DocSectionsInfoToJSON(aWordDoc)) StoreSections(aQnDoc, *sections);
}

void TMSWordHelper::SaveWordDocSectionsInfoToQnDoc(TQnDoc* aQnDoc, const ApplicationPtr& aWordApp,
                                                   const QString& aDocFile) {
  if (const auto sections = DocSectionsInfoToJSON(aWordApp, aDocFile)) StoreSections(aQnDoc, *sections);
}

void TMSWordHelper::EnsureDefaultSectionsInfo(TQnDoc* aQnDoc) {
  const QJsonObject meta = aQnDoc->GetDocMetaDataAsJSON(true).value_or(QJsonObject());
  const QJsonValue current = meta.value(kSections);
  // An empty array counts as no layout, and so does a member of another type; both are replaced by
  // the default.
  if (current.isArray() && !current.toArray().isEmpty()) return;
  StoreSections(aQnDoc, QJsonDocument::fromJson(QByteArray(cDefaultSectionsInfo)).array());
}

// Applies the node's stored layout to the document. It can also change the node, since a node
// without a layout is given the default first.
bool TMSWordHelper::LoadWordDocSectionsInfo(TQnDoc* aQnDoc, const ApplicationPtr& aWordApp,
                                            const DocumentPtr& aWordDoc) {
  EnsureDefaultSectionsInfo(aQnDoc);
  // Read again because the call above may have just stored the default.
  const QJsonObject meta = aQnDoc->GetDocMetaDataAsJSON(true).value_or(QJsonObject());
  try {
    return JSONToDocSectionsInfo(aWordApp, aWordDoc, meta.value(kSections).toArray());
  } catch (const EOleException&) {
    // Sections set before the failure stay set; nothing is rolled back. Only Word's own errors end
    // here, others go on to the caller.
    return false;
  }
}
