// The replaceable lookup through which the lowest layers reach localized texts
// without depending on the language store. Until the store's provider is
// installed, the lookup answers with the caller's English default.
#pragma once

#include <QString>

using TLocalizedTextLookup = QString (*)(const QString& name, const QString& defaultText);

// The default lookup: the default when not empty, else the name itself.
QString DefaultLocalizedTextLookup(const QString& name, const QString& defaultText);

// Calls the hook in force.
QString LocalizedTextHook(const QString& name, const QString& defaultText);

// Replaces the hook (nullptr restores the default); returns the previous one.
// Written once during start-up, before other threads exist; read-only after.
TLocalizedTextLookup SetLocalizedTextHook(TLocalizedTextLookup hook);
