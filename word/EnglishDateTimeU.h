// Dates written for people and read back by the program, independent of the
// user's locale: the United States English form "M/d/yyyy h:mm:ss AM" (the
// time left out at midnight). The backup archive's revision files and the
// application object both use these, so a file written on one machine reads
// the same on any other.
#pragma once

#include "SysUtilsU.h"

#include <QString>

namespace word {

// "12/31/2025 1:05:09 PM"; "12/31/2025" when the time is exactly midnight.
QString DateTimeToEnglishStr(TDateTime aTime);
// Reads what DateTimeToEnglishStr writes (the time optional; "AM"/"PM" in
// any case; a 24-hour time without them). Anything else gives 0.
TDateTime EnglishStrToDateTime(const QString& aText);

}  // namespace word
