// The file-system steps the model takes: private temporary folders for a
// project and for drag-out copies, file names made from document titles, and
// removing what the model made.
#pragma once

#include <QString>

namespace qn::model {

// A new folder "<temporary folder>/<GUID>" created exclusively, owner-only
// (0700). Raises EInOutError when it cannot be created.
QString MakePrivateTempFolder();

// A file name made from a document's title and extension that always stays a
// single name inside a folder: separators, NUL, control and reserved
// characters are replaced, and a title with nothing usable left becomes
// "Untitled". The extension keeps its dot.
QString SafeDocFileName(const QString& aTitle, const QString& aExt);

// aFolder + "/" + aFileName, made unique when taken (Name02.ext, Name03.ext...).
QString UniqueFileInFolder(const QString& aFolder, const QString& aFileName);

// Deletes the file when it exists; false when it existed and stayed.
bool DeleteFileIfExists(const QString& aFile);
// Deletes the folder with its content when it exists; false when it stayed.
bool DeleteFolderTree(const QString& aFolder);

}  // namespace qn::model
