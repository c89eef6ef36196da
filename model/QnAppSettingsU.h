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

// The product's addresses: its web site (which also serves the version
// check page), the FAQ, the newsletter sign-up, the contact page, the
// support mail address, and the page of the maker's other product that the
// About dialog advertises.
inline const QString confWebSiteURL = QStringLiteral("WebSiteURL");
inline const QString confOnlineFAQURL = QStringLiteral("OnlineFAQURL");
inline const QString confNewsLetterSignupUrl = QStringLiteral("NewsLetterSignupUrl");
inline const QString confContactPage = QStringLiteral("ContactPage");
inline const QString confSupportEmail = QStringLiteral("SupportEmail");
inline const QString confOtherProductName = QStringLiteral("OtherProductName");
inline const QString confOtherProductURL = QStringLiteral("OtherProductURL");
// On the developers' machine (see IsDeveloperMachine) the manual is taken
// from this path instead of the shipped copy; empty: the shipped copy.
inline const QString confDevUserManualFile = QStringLiteral("DevUserManualFile");

// Registers every setting with its default (part of the globals' start).
void RegisterQnAppSettings();

QString QnAppName();
// The setting's value with surrounding blanks removed; its default when it
// is blank.
QString QnAppSetting(const QString& aName);
