/*
 * Builds the table descriptions of the two test records, each once on the first call to its
 * Class(), so the pointers given to models and clients stay valid.
 */
#include "RestTestRecords.h"

const TZuRecordClass& TSQLRestNote::Class() {
  static const TZuRecordClass c = TZuRecordClass::Of<TSQLRestNote>(
      QStringLiteral("RestNote"), {ZuColumn("Title", &TSQLRestNote::Title), ZuColumn("Count", &TSQLRestNote::Count),
                                   ZuColumn("Data", &TSQLRestNote::Data)});
  return c;
}

const TZuRecordClass& TSQLForeignNote::Class() {
  static const TZuRecordClass c =
      TZuRecordClass::Of<TSQLForeignNote>(QStringLiteral("ForeignNote"), {ZuColumn("Title", &TSQLForeignNote::Title)});
  return c;
}
