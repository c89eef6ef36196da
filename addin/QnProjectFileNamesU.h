// Project file names: the ".qnprj" test and completion that the dialogs and
// the application object share. Compared case-sensitively, as the project
// file's extension is always written in lower case.
#pragma once

#include <QString>

// The name ends with ".qnprj".
bool IsQnProjectFile(const QString& aFileName);
// The name with ".qnprj" appended unless it already ends with it (so
// "Book.QNPRJ" becomes "Book.QNPRJ.qnprj").
QString EnsureProjectFileNameExt(const QString& aFileName);
