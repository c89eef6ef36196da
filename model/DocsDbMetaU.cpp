// TDocsDb: tags, statuses, labels, project options, the stored tab layout,
// the content search and the recent-project info. Not built yet: each raises
// ENotImplemented naming itself, so a caller that reaches one fails loudly
// instead of reading an empty answer.
#include "DocsDbU.h"

namespace {

[[noreturn]] void notYet(const char* aName) {
  throw ENotImplemented(Format(QStringLiteral("TDocsDb.%s is not implemented yet"), {aName}));
}

}  // namespace

bool TDocsDb::TagDoc(TQnDoc*, qint32) { notYet("TagDoc"); }
bool TDocsDb::UnTagDoc(TQnDoc*, qint32) { notYet("UnTagDoc"); }
bool TDocsDb::DeleteTag(qint32) { notYet("DeleteTag"); }
qint32 TDocsDb::AddTagToProject(const TQnTag&) { notYet("AddTagToProject"); }
bool TDocsDb::UpdateTag(const TQnTag&) { notYet("UpdateTag"); }
QString TDocsDb::ReadDocTagNames(qint64, const QString&) { notYet("ReadDocTagNames"); }
bool TDocsDb::ReadDocTags(TQnDoc*) { notYet("ReadDocTags"); }
bool TDocsDb::ReadProjectTags(TQnTagArray&) { notYet("ReadProjectTags"); }
bool TDocsDb::AddStatusList(const TQnDocStatusList&) { notYet("AddStatusList"); }
bool TDocsDb::AddStatus(const TQnDocStatus&) { notYet("AddStatus"); }
bool TDocsDb::AddLabelList(const TQnDocLabelList&) { notYet("AddLabelList"); }
bool TDocsDb::AddLabel(const TQnDocLabel&) { notYet("AddLabel"); }
bool TDocsDb::UpdateStatus(const TQnDocStatus&) { notYet("UpdateStatus"); }
bool TDocsDb::UpdateLabel(const TQnDocLabel&) { notYet("UpdateLabel"); }
bool TDocsDb::UpdateDocStatus(TQnDoc*, qint32) { notYet("UpdateDocStatus"); }
bool TDocsDb::UpdateDocLabel(TQnDoc*, qint32) { notYet("UpdateDocLabel"); }
bool TDocsDb::ReadStatusList(TQnDocStatusList&) { notYet("ReadStatusList"); }
bool TDocsDb::ReadLabelList(TQnDocLabelList&) { notYet("ReadLabelList"); }

QString TDocsDb::ReadProjectStrOption(const QString&) { notYet("ReadProjectStrOption"); }
bool TDocsDb::ReadProjectBoolOption(const QString&, bool) { notYet("ReadProjectBoolOption"); }
qint32 TDocsDb::ReadProjectIntOption(const QString&) { notYet("ReadProjectIntOption"); }
bool TDocsDb::ProjectOptionExists(const QString&) { notYet("ProjectOptionExists"); }
bool TDocsDb::SaveProjectStrOption(const QString&, const QString&) { notYet("SaveProjectStrOption"); }
bool TDocsDb::SaveProjectBoolOption(const QString&, bool) { notYet("SaveProjectBoolOption"); }
bool TDocsDb::SaveProjectIntOption(const QString&, qint32) { notYet("SaveProjectIntOption"); }
void TDocsDb::ClearLastOpnedTabs() { notYet("ClearLastOpnedTabs"); }
bool TDocsDb::SaveTabList(TQnTabInfoArray&) { notYet("SaveTabList"); }
TQnTabInfoArray TDocsDb::ReadTabList(qint32) { notYet("ReadTabList"); }
QString TDocsDb::ReadTabSettingStr(qint32, const QString&) { notYet("ReadTabSettingStr"); }
qint32 TDocsDb::ReadTabSettingInt(qint32, const QString&) { notYet("ReadTabSettingInt"); }
bool TDocsDb::SaveTabSetting(qint32, const QString&, const QString&) { notYet("SaveTabSetting"); }

bool TDocsDb::DoesDocMatchSearchString(TQnDoc*, const QString& aFilterStr, bool) {
  FLastSearchText = aFilterStr;
  notYet("DoesDocMatchSearchString");
}

std::shared_ptr<TQnProjectInfo> TDocsDb::ReadProjectInfo(const QString&) { notYet("ReadProjectInfo"); }
