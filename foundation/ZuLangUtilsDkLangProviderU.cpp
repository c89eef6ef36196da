/*
 * Connects the language manager to the replaceable text hook; a constant found there wins even
 * over a non-empty default from the caller.
 */
#include "ZuLangUtilsDkLangProviderU.h"

#include "ZuLangUtilsU.h"
#include "lang/LangManager.h"

QString DkLangLocalizedTextLookup(const QString& name, const QString& defaultText) {
  QString value;
  if (TLangManager::Instance().TryGetConstantValue(name, value)) return value;
  if (!defaultText.isEmpty()) return defaultText;
  return QStringLiteral("ERR-") + name;
}

void InstallDkLangLocalizedTextProvider() { SetLocalizedTextHook(&DkLangLocalizedTextLookup); }
