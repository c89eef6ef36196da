// TDocsDb: the recent-project info. Not built yet: it raises ENotImplemented
// naming itself, so a caller that reaches it fails loudly instead of reading
// an empty answer.
#include "DocsDbU.h"

std::shared_ptr<TQnProjectInfo> TDocsDb::ReadProjectInfo(const QString&) {
  throw ENotImplemented(QStringLiteral("TDocsDb.ReadProjectInfo is not implemented yet"));
}
