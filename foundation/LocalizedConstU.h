// The two lookups every user-visible text goes through. Neither ever raises:
// an unknown name or a pattern that does not fit its arguments gives
// "Can't find language AnsiString for ID " followed by the name.
#pragma once

#include "SysUtilsU.h"

QString GetLocalizedConst(const QString& name);
// The constant's text used as a Format pattern. Language texts come from
// files a user may edit, so the pattern is only ever used through the checked
// Format.
QString GetLocalizedConstFmt(const QString& name, TVarRecs args);
