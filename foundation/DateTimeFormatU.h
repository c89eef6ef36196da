// Date-time texts in the run-time library's format language, so the format
// strings the system names ("hh:nn:ss", "yyyymmddhhnn", ...) keep their
// meaning: y, m, d, h, n (minutes), s, z, with "m" after an hour meaning
// minutes; c (short date and long time), ddddd / dddddd (short / long
// date), t / tt (short / long time), am/pm and a/p; quoted text and other
// characters as they stand. Letters are case-insensitive. Day and month
// names and the short and long dates come from the default QLocale.
#pragma once

#include "SysUtilsU.h"

QString FormatDateTime(const QString& format, TDateTime value);
// The date in the locale's short date format.
QString ShortDateText(TDateTime value);
// The run-time library's DateTimeToStr: short date, and when the value has a
// time part, a blank and the time as "hh:nn:ss".
QString DateTimeToStr(TDateTime value);
