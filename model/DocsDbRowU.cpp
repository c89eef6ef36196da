/*
 * Holds the stored columns of a document as plain numbers and texts, so that a node and its
 * database row can be compared, written and loaded in one form. Of fills a row from a node and
 * Read fills it from a query result; Bind hands it to a statement, ApplyTo sets it on a node, and
 * operator== tells whether two rows differ. One column table drives the SQL texts, reading and
 * binding, so its order decides every parameter and result position. Dates stay Julian day numbers
 * inside the row and are converted only where a node is read or set.
 */
#include "DocsDbRowU.h"

#include "SQLite3StatementU.h"
#include "ZuDateTimeUtilsU.h"

#include <QStringList>


namespace {

enum TKind { kInt, kReal, kText };

struct TColumn {
  const char* Name;
  TKind Kind;
};

// The order here must match the position constants below and the order in which a query selects
// the columns. A new column has to be added at the same place in both lists, or values land in the
// wrong column without an error. Kind decides which reader and binder is used, and has to agree
// with the setI, setR or setT call in Of.
constexpr TColumn cColumns[TDocsDbRow::cColumnCount] = {
    {"DocType", kInt},
    {"ParentId", kInt},
    {"Idx", kInt},
    {"Expanded", kInt},
    {"Status", kInt},
    {"StartDate", kReal},
    {"EndDate", kReal},
    {"PublishedDate", kReal},
    {"CreatedTime", kReal},
    {"ModifiedTime", kReal},
    {"ImportedTime", kReal},
    {"IncludedInOutput", kInt},
    {"PageBreakBefore", kInt},
    {"LineBreakBeforeCard", kInt},
    {"WordCount", kInt},
    {"TargetWordCount", kInt},
    {"CharCount", kInt},
    {"TargetCharCount", kInt},
    {"PageCount", kInt},
    {"TargetPageCount", kInt},
    {"Bytes", kInt},
    {"DocLastTopLine", kInt},
    {"DocLastSelectionStart", kInt},
    {"DocLastSelectionEnd", kInt},
    {"DocLastZoom", kInt},
    {"InternalDocVer", kReal},
    {"ParagraphCount", kInt},
    {"LineCount", kInt},
    {"Label", kInt},
    {"ImportedFrom", kText},
    {"FileContentModifiedTime", kReal},
    {"MetaData", kText},
    {"BreakBefore", kInt},
    {"CorkboardFreeformMode", kInt},
    {"CardXPos", kInt},
    {"CardYPos", kInt},
    {"CardBkImgName", kText},
};

// Column positions, named where the code picks a value.
enum : int {
  // Counted from 0 in the order of cColumns, so cDocType is 0 and cCardBkImgName is 36. The number
  // also serves as the bit position in FNulls, which a 64-bit mask can hold only below 64.
  cDocType = 0, cParentId, cIdx, cExpanded, cStatus, cStartDate, cEndDate, cPublishedDate, cCreatedTime,
  cModifiedTime, cImportedTime, cIncludedInOutput, cPageBreakBefore, cLineBreakBeforeCard, cWordCount,
  cTargetWordCount, cCharCount, cTargetCharCount, cPageCount, cTargetPageCount, cBytes, cDocLastTopLine,
  cDocLastSelectionStart, cDocLastSelectionEnd, cDocLastZoom, cInternalDocVer, cParagraphCount, cLineCount,
  cLabel, cImportedFrom, cFileContentModifiedTime, cMetaData, cBreakBefore, cCorkboardFreeformMode, cCardXPos,
  cCardYPos, cCardBkImgName
};

// The place of a text column among the three.
constexpr size_t textSlot(int aCol) { return aCol == cImportedFrom ? 0 : aCol == cMetaData ? 1 : 2; }

double julian(TDateTime aValue) { return aValue + JulianDayOfDelphiEpoch; }
TDateTime fromJulian(double aValue) { return TZuDateTimeUtils::SafeJulianDateToDateTime(0, aValue); }

// Cheap tests come first: different lengths settle it at once, and two strings sharing one buffer
// are equal without reading their characters.
bool sameText(const QString& a, const QString& b) {
  return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// DocId follows the table's columns in all three statements, so Bind fits each of them and the
// caller binds DocId itself at cColumnCount + 1. With Content that value comes one place later
// still.
QString makeSql(bool aInsert, bool aWithContent = false) {
  QStringList parts;
  for (const TColumn& c : cColumns)
    parts << (aInsert ? QString::fromLatin1(c.Name) : QString::fromLatin1(c.Name) + QStringLiteral("=?"));
  if (!aInsert) return QStringLiteral("update Docs set ") + parts.join(QLatin1Char(',')) + QStringLiteral(" where DocId=?");
  QStringList marks;
  // The loop includes its upper bound to make room for DocId: 37 columns give 38 marks, or 39 with
  // Content.
  for (int i = 0; i <= TDocsDbRow::cColumnCount + (aWithContent ? 1 : 0); ++i) marks << QStringLiteral("?");
  return QStringLiteral("insert into Docs (") + parts.join(QLatin1Char(',')) +
         (aWithContent ? QStringLiteral(",DocId,Content) values (") : QStringLiteral(",DocId) values (")) +
         marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid; the same holds for the two texts below.
const QString& TDocsDbRow::InsertSql() {
  static const QString sql = makeSql(true);
  return sql;
}

const QString& TDocsDbRow::InsertWithContentSql() {
  static const QString sql = makeSql(true, true);
  return sql;
}

const QString& TDocsDbRow::UpdateSql() {
  static const QString sql = makeSql(false);
  return sql;
}

// Gives the names in the order Read expects. A table name or alias qualifies each one, so "d"
// gives "d.DocType,d.ParentId" and so on, which a join needs when names repeat.
QString TDocsDbRow::ColumnList(const QString& aTable) {
  QStringList names;
  for (const TColumn& c : cColumns)
    names << (aTable.isEmpty() ? QString() : aTable + QLatin1Char('.')) + QString::fromLatin1(c.Name);
  return names.join(QLatin1Char(','));
}

const QString& TDocsDbRow::t(int aCol) const { return FTexts[textSlot(aCol)]; }
void TDocsDbRow::setT(int aCol, const QString& aValue) { FTexts[textSlot(aCol)] = aValue; }

qint64 TDocsDbRow::ParentId() const { return i(cParentId); }
qint64 TDocsDbRow::DocType() const { return i(cDocType); }

// The parent's id is passed in and not taken from the node. No null marks are set here, so a row
// built from a node differs from a stored row that has a null number, even if the numbers agree.
TDocsDbRow TDocsDbRow::Of(const TQnDoc& d, qint64 aParentId) {
  TDocsDbRow row;
  row.setI(cDocType, int(d.DocType()));
  row.setI(cParentId, aParentId);
  row.setI(cIdx, d.Idx());
  row.setI(cExpanded, d.Expanded());
  row.setI(cStatus, d.StatusId());
  row.setR(cStartDate, julian(d.StartDate()));
  row.setR(cEndDate, julian(d.EndDate()));
  row.setR(cPublishedDate, julian(d.PublishedDate()));
  row.setR(cCreatedTime, julian(d.CreatedTime()));
  row.setR(cModifiedTime, julian(d.ModifiedTime()));
  row.setR(cImportedTime, julian(d.ImportedTime()));
  row.setI(cIncludedInOutput, d.IncludedInOutput());
  // Written as 0 for every node and not read back by ApplyTo; the break before a document travels
  // in BreakBefore.
  row.setI(cPageBreakBefore, 0);
  row.setI(cLineBreakBeforeCard, d.LineBreakBeforeCard());
  row.setI(cWordCount, d.WordCount());
  // The node's own targets: a folder's derived totals stored as its target
  // would freeze them after the next load.
  row.setI(cTargetWordCount, d.OwnTargetWordCount());
  row.setI(cCharCount, d.CharCount());
  row.setI(cTargetCharCount, d.OwnTargetCharCount());
  row.setI(cPageCount, d.PageCount());
  row.setI(cTargetPageCount, d.TargetPageCount());
  row.setI(cBytes, d.Bytes());
  row.setI(cDocLastTopLine, d.DocLastTopLine());
  row.setI(cDocLastSelectionStart, d.DocLastSelectionStart());
  row.setI(cDocLastSelectionEnd, d.DocLastSelectionEnd());
  row.setI(cDocLastZoom, d.DocLastZoom());
  // Widening keeps the single-precision value: 1.1 becomes about 1.10000002. Read narrows the
  // stored number to float first, so an unchanged version compares equal.
  row.setR(cInternalDocVer, double(d.InternalDocVer()));
  row.setI(cParagraphCount, d.ParagraphCount());
  row.setI(cLineCount, d.LineCount());
  row.setI(cLabel, d.LabelId());
  row.setT(cImportedFrom, d.ImportedFrom());
  row.setR(cFileContentModifiedTime, julian(d.FileContentModifiedTime()));
  row.setT(cMetaData, d.DocMetaData());
  row.setI(cBreakBefore, int(d.InsertBreakBefore()));
  row.setI(cCorkboardFreeformMode, d.CorkboardFreeformMode());
  row.setI(cCardXPos, d.CardXPos());
  row.setI(cCardYPos, d.CardYPos());
  row.setT(cCardBkImgName, d.CardBkImgName());
  return row;
}

// aFirst is the result column holding DocType, so a query may select other values in front: with
// aFirst 1, DocType comes from column 1 and CardBkImgName from column 37. The rest must follow
// without gaps in ColumnList order.
TDocsDbRow TDocsDbRow::Read(const TSqlDbStatement& aRow, int aFirst) {
  TDocsDbRow row;
  for (int c = 0; c < cColumnCount; ++c) {
    const int col = aFirst + c;
    switch (cColumns[c].Kind) {
      case kInt:
        // Remembers the null apart from the number, since ApplyTo must tell a card position that
        // was never stored from a real 0. Text columns get no such mark.
        if (aRow.ColumnNull(col)) row.FNulls |= quint64(1) << c;
        row.setI(c, aRow.ColumnInt(col));
        break;
      case kReal:
        if (aRow.ColumnNull(col)) row.FNulls |= quint64(1) << c;
        // The version is a single-precision number the file keeps as text:
        // compared the way the node holds it.
        row.setR(c, c == cInternalDocVer ? double(float(aRow.ColumnDouble(col))) : aRow.ColumnDouble(col));
        break;
      case kText:
        row.setT(c, aRow.ColumnText(col));
        break;
    }
  }
  return row;
}

// Statement parameters count from 1 and the columns from 0, hence c + 1. The null marks are not
// consulted: a column that was null is bound as the number held for it.
void TDocsDbRow::Bind(TSqlDbStatement& aStmt) const {
  for (int c = 0; c < cColumnCount; ++c) {
    switch (cColumns[c].Kind) {
      case kInt: aStmt.BindInt64(c + 1, i(c)); break;
      case kReal: aStmt.BindDouble(c + 1, r(c)); break;
      case kText: aStmt.BindText(c + 1, t(c)); break;
    }
  }
}

// ParentId and Idx are not set here, as they concern the node's place in the tree; the parent's id
// is available through ParentId(). Whole numbers are narrowed to 32 bits on the way.
void TDocsDbRow::ApplyTo(TQnDoc& d) const {
  auto b = [&](int aCol) { return i(aCol) != 0; };
  auto n = [&](int aCol) { return qint32(i(aCol)); };
  // A null column gives -1 and a stored 0 stays 0. For CardXPos, column 34, the answer depends on
  // bit 34 of FNulls.
  auto nullable = [&](int aCol) { return (FNulls >> aCol) & 1 ? -1 : n(aCol); };
  d.SetDocType(QnDocTypeFromOrdinal(n(cDocType)));
  d.SetExpanded(b(cExpanded));
  d.SetStatusId(n(cStatus));
  d.SetStartDate(fromJulian(r(cStartDate)));
  d.SetEndDate(fromJulian(r(cEndDate)));
  d.SetPublishedDate(fromJulian(r(cPublishedDate)));
  d.SetCreatedTime(fromJulian(r(cCreatedTime)));
  d.SetModifiedTime(fromJulian(r(cModifiedTime)));
  d.SetImportedTime(fromJulian(r(cImportedTime)));
  d.SetIncludedInOutput(b(cIncludedInOutput));
  d.SetLineBreakBeforeCard(b(cLineBreakBeforeCard));
  d.SetWordCount(n(cWordCount));
  d.SetTargetWordCount(n(cTargetWordCount));
  d.SetCharCount(n(cCharCount));
  d.SetTargetCharCount(n(cTargetCharCount));
  d.SetPageCount(n(cPageCount));
  d.SetTargetPageCount(n(cTargetPageCount));
  d.SetBytes(n(cBytes));
  d.SetDocLastTopLine(n(cDocLastTopLine));
  d.SetDocLastSelectionStart(n(cDocLastSelectionStart));
  d.SetDocLastSelectionEnd(n(cDocLastSelectionEnd));
  d.SetDocLastZoom(n(cDocLastZoom));
  d.SetInternalDocVer(float(r(cInternalDocVer)));
  d.SetParagraphCount(n(cParagraphCount));
  d.SetLineCount(n(cLineCount));
  d.SetLabelId(n(cLabel));
  d.SetImportedFrom(t(cImportedFrom));
  d.SetFileContentModifiedTime(fromJulian(r(cFileContentModifiedTime)));
  d.SetDocMetaData(t(cMetaData));
  d.SetInsertBreakBefore(QnBreakTypeFromOrdinal(n(cBreakBefore)));
  d.SetCorkboardFreeformMode(b(cCorkboardFreeformMode));
  d.SetCardXPos(nullable(cCardXPos));
  d.SetCardYPos(nullable(cCardYPos));
  d.SetCardBkImgName(t(cCardBkImgName));
}

// Compares the stored form, dates as Julian numbers included, and looks at the numbers before the
// texts, which cost more to compare. A null and a stored number count as different.
bool TDocsDbRow::operator==(const TDocsDbRow& o) const {
  if (FNums != o.FNums || FNulls != o.FNulls) return false;
  for (size_t k = 0; k < FTexts.size(); ++k)
    if (!sameText(FTexts[k], o.FTexts[k])) return false;
  return true;
}
