/*
 * Builds one constant table that ties property names to functions reading and writing a document
 * through QVariant. Macros generate the rows, so a property's name, getter and setter cannot drift
 * apart. The lookup returns a pointer into this table, which stays valid because the vector is
 * never changed after it is built.
 */
#include "QnDocFieldsU.h"

#include "QnDocU.h"

#include <type_traits>

// Title, for example, needs Title() and SetTitle() on the document. The lambdas capture nothing,
// which is what lets them convert to the plain function pointers of the struct. The setter
// converts to the getter's own type, and QVariant::value yields a default value when the
// conversion fails: text that is no number sets WordCount to 0.
#define QN_FIELD(Kind, Name)                                                          \
  TQnDocField {                                                                       \
    #Name, TQnFieldKind::Kind, [](const TQnDoc& d) { return QVariant::fromValue(d.Name()); }, \
        [](TQnDoc& d, const QVariant& v) { d.Set##Name(v.value<std::decay_t<decltype(d.Name())>>()); } \
  }
// The setter is null, so code that writes through the table must test Set before calling it.
#define QN_FIELD_RO(Kind, Name) \
  TQnDocField { #Name, TQnFieldKind::Kind, [](const TQnDoc& d) { return QVariant::fromValue(d.Name()); }, nullptr }
// Enums travel as their int ordinal. Writing passes through FromOrdinal instead of a bare cast,
// and a variant that is no number arrives there as 0.
#define QN_FIELD_ENUM(Name, FromOrdinal)                                                     \
  TQnDocField {                                                                              \
    #Name, TQnFieldKind::fkEnum, [](const TQnDoc& d) { return QVariant(int(d.Name())); },    \
        [](TQnDoc& d, const QVariant& v) { d.Set##Name(FromOrdinal(v.toInt())); }            \
  }

const std::vector<TQnDocField>& QnDocFields() {
  static const std::vector<TQnDocField> fields = {
      QN_FIELD(fkText, Title),
      QN_FIELD(fkInt64, DocId),
      QN_FIELD(fkDateTime, StartDate),
      QN_FIELD(fkInt32, StatusId),
      QN_FIELD_ENUM(DocType, QnDocTypeFromOrdinal),
      QN_FIELD(fkBool, Expanded),
      QN_FIELD(fkDateTime, EndDate),
      QN_FIELD(fkDateTime, CreatedTime),
      QN_FIELD(fkInt32, WordCount),
      QN_FIELD(fkBool, IncludedInOutput),
      QN_FIELD(fkDateTime, ModifiedTime),
      QN_FIELD(fkDateTime, ImportedTime),
      QN_FIELD(fkBool, LineBreakBeforeCard),
      QN_FIELD(fkDateTime, PublishedDate),
      QN_FIELD(fkInt32, TargetWordCount),
      QN_FIELD(fkInt32, TargetCharCount),
      QN_FIELD(fkInt32, CharCount),
      QN_FIELD(fkInt32, PageCount),
      QN_FIELD(fkInt32, TargetPageCount),
      QN_FIELD(fkInt32, Bytes),
      QN_FIELD(fkInt32, DocLastTopLine),
      QN_FIELD(fkInt32, DocLastSelectionStart),
      QN_FIELD(fkInt32, DocLastSelectionEnd),
      QN_FIELD(fkInt32, DocLastZoom),
      QN_FIELD(fkText, Ext),
      QN_FIELD(fkText, Author),
      QN_FIELD(fkInt32, CardXPos),
      QN_FIELD(fkInt32, CardYPos),
      QN_FIELD_RO(fkInt32, Idx),
      QN_FIELD(fkFloat, InternalDocVer),
      QN_FIELD(fkBool, IsCut),
      QN_FIELD(fkText, ImportedFrom),
      QN_FIELD(fkBool, IsVisible),
      QN_FIELD(fkBool, MatchesFilter),
      QN_FIELD(fkText, Synopsis),
      QN_FIELD(fkText, Notes),
      QN_FIELD(fkInt32, ParagraphCount),
      QN_FIELD(fkInt32, LineCount),
      QN_FIELD(fkInt32, LabelId),
      QN_FIELD(fkDateTime, FileContentModifiedTime),
      QN_FIELD_ENUM(InsertBreakBefore, QnBreakTypeFromOrdinal),
      QN_FIELD(fkText, DocMetaData),
      QN_FIELD(fkBool, EverLoadedInEditor),
      QN_FIELD_RO(fkInt32, VisibleIdx),
      QN_FIELD(fkText, Text),
      QN_FIELD(fkBool, CorkboardFreeformMode),
      QN_FIELD(fkBool, EntireTopLevelFolderShareStyles),
      QN_FIELD(fkText, LastExportedFile),
      QN_FIELD(fkText, TemplateFile),
      QN_FIELD(fkText, CardBkImgName),
  };
  return fields;
}

// A linear scan that ignores case, so "wordcount" finds WordCount; an unknown name gives nullptr.
const TQnDocField* FindQnDocField(const QString& aName) {
  for (const TQnDocField& f : QnDocFields())
    if (aName.compare(QLatin1String(f.Name), Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}
