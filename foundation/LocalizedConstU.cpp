/*
 * Looks texts up in the process-wide language manager and turns whatever is thrown on the way, by
 * the lookup or by Format, into a text naming the constant.
 */
#include "LocalizedConstU.h"

#include "lang/LangManager.h"

namespace {
QString fallback(const QString& name) {
  return QStringLiteral("Can't find language AnsiString for ID ") + name;
}
}  // namespace

QString GetLocalizedConst(const QString& name) {
  try {
    return TLangManager::Instance().GetConstantValue(name);
  } catch (...) {
    return fallback(name);
  }
}

QString GetLocalizedConstFmt(const QString& name, TVarRecs args) {
  try {
    return Format(TLangManager::Instance().GetConstantValue(name), args);
  } catch (...) {
    return fallback(name);
  }
}
