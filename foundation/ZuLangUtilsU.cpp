/*
 * Holds the lookup in an atomic function pointer that is never null, since a nullptr is replaced
 * by the default, so calls need no check.
 */
#include "ZuLangUtilsU.h"

#include <atomic>

namespace {
std::atomic<TLocalizedTextLookup> gHook{&DefaultLocalizedTextLookup};
}

QString DefaultLocalizedTextLookup(const QString& name, const QString& defaultText) {
  return defaultText.isEmpty() ? name : defaultText;
}

QString LocalizedTextHook(const QString& name, const QString& defaultText) {
  return gHook.load()(name, defaultText);
}

TLocalizedTextLookup SetLocalizedTextHook(TLocalizedTextLookup hook) {
  return gHook.exchange(hook ? hook : &DefaultLocalizedTextLookup);
}
