/*
 * Describes the test record classes by listing their columns, and builds the model that ties them
 * to a root. Each description is a function-local static, so it is built on first use and keeps
 * one address, which the model stores as a pointer.
 */
#include "TestRecords.h"

namespace {
std::vector<TZuColumn> noteColumns() {
  return {ZuColumn("Title", &TSQLTestNote::Title), ZuColumn("Count", &TSQLTestNote::Count),
          ZuColumn("Score", &TSQLTestNote::Score), ZuColumn("Done", &TSQLTestNote::Done),
          ZuColumn("Stamp", &TSQLTestNote::Stamp, TZuColumnKind::DateTime), ZuColumn("Data", &TSQLTestNote::Data)};
}
}  // namespace

const TZuRecordClass& TSQLTestNote::Class() {
  static const TZuRecordClass c = TZuRecordClass::Of<TSQLTestNote>(QStringLiteral("TestNote"), noteColumns());
  return c;
}

// Same table name as the first version plus one column, so both describe the same table in two
// states.
const TZuRecordClass& TSQLTestNoteV2::Class() {
  static const TZuRecordClass c = [] {
    auto columns = noteColumns();
    columns.push_back(ZuColumn("Extra", &TSQLTestNoteV2::Extra));
    return TZuRecordClass::Of<TSQLTestNoteV2>(QStringLiteral("TestNote"), columns);
  }();
  return c;
}

const TZuRecordClass& TSQLCasedRecord::Class() {
  static const TZuRecordClass c = [] {
    auto r = TZuRecordClass::Of<TSQLCasedRecord>(
        QStringLiteral("Cased"), {ZuColumn("Name", &TSQLCasedRecord::Name),
                                  ZuColumn("When", &TSQLCasedRecord::When, TZuColumnKind::DateTime)});
    // Has to be set before the object is copied into the const static.
    r.Caseless = false;
    return r;
  }();
  return c;
}

std::shared_ptr<TZuSQLModel> TestModel() {
  return std::make_shared<TZuSQLModel>(QStringLiteral("root"), std::vector<const TZuRecordClass*>{
                                                                   &TSQLZuOptionRecord::Class(), &TSQLTestNote::Class(),
                                                                   &TSQLCasedRecord::Class()});
}
