#include "QnAppSettingsU.h"

#include "params/ParamStore.h"

void RegisterQnAppSettings() { qn::TParamStore::Instance().RegisterParam(confAppName, cDefaultAppName); }

QString QnAppName() {
  const QString name = qn::TParamStore::Instance().GetStr(confAppName).trimmed();
  return name.isEmpty() ? cDefaultAppName : name;
}
