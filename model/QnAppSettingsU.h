// The product's run-time settings: values a user or an installation may set
// in the parameter store ("Params.ini"), each with its default. Nothing here
// is enciphered or compiled in as a secret; a secret setting (an access
// token) has no default, and its value is never logged or shown.
#pragma once

#include <QString>

// The product's display name: the application context's name and the
// default title of alerts and message boxes.
inline const QString confAppName = QStringLiteral("AppName");
inline const QString cDefaultAppName = QStringLiteral("Quillnest");

// Registers every setting with its default (part of the globals' start).
void RegisterQnAppSettings();

QString QnAppName();
