// Points the localized-text hook at the language store. The add-in installs it
// near the end of its start-up; it is never set back.
#pragma once

#include <QString>

// The constant's text (even when empty); else the default; else "ERR-" + name.
QString DkLangLocalizedTextLookup(const QString& name, const QString& defaultText);
void InstallDkLangLocalizedTextProvider();
