/*
 * Reads settings from the parameter store and falls back to one built-in table of defaults.
 * Registration hands the same table to the store, so a default is written down in a single place.
 */
#include "QnAppSettingsU.h"

#include "params/ParamStore.h"

#include <QHash>

namespace {

const QHash<QString, QString>& Defaults() {
  static const QHash<QString, QString> defaults = {
      {confAppName, cDefaultAppName},
      {confWebSiteURL, QStringLiteral("https://www.quillnest.com/")},
      {confOnlineFAQURL, QStringLiteral("https://www.quillnest.com/faq/")},
      {confNewsLetterSignupUrl, QStringLiteral("https://www.quillnest.com/newsletter/")},
      {confContactPage, QStringLiteral("https://www.quillnest.com/contact/")},
      {confSupportEmail, QStringLiteral("support@quillnest.com")},
      {confOtherProductName, QStringLiteral("Inkharbor Notes")},
      {confOtherProductURL, QStringLiteral("https://www.quillnest.com/notes/")},
      {confDevUserManualFile, QString()},
  };
  return defaults;
}

}  // namespace

void RegisterQnAppSettings() {
  for (auto it = Defaults().cbegin(); it != Defaults().cend(); ++it)
    qn::TParamStore::Instance().RegisterParam(it.key(), it.value());
}

QString QnAppSetting(const QString& aName) {
  const QString value = qn::TParamStore::Instance().GetStr(aName).trimmed();
  // A stored value made only of blanks counts as unset. A name that is not in the table then gives
  // an empty string, because QHash::value returns a default-constructed QString for an unknown
  // key.
  return value.isEmpty() ? Defaults().value(aName) : value;
}

QString QnAppName() { return QnAppSetting(confAppName); }
