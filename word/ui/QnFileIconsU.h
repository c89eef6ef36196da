// The shell's small icon of a file's kind (by its extension), as the import
// dialogs show it beside a path.
#pragma once

#include <QIcon>
#include <QString>

// A null icon when the shell has none for the extension.
QIcon QnFileKindIcon(const QString& aFile);
// The side of those icons in pixels.
int QnFileKindIconSize();
