// The texts of the backup archive: the readme, revision names and labels,
// and the bytes of texts read back (UTF-8, or Windows-1252 from archives
// written on Windows).
#pragma once

#include "SysUtilsU.h"

#include <QByteArray>
#include <QString>

namespace qnbackup {

// "REV " + n; padded to the last seven digits of a zero-filled number for
// folder names, plain for index sections.
QString FormatRevLabel(qint64 aRev, bool aPad);
// "yyyy-mm-dd hhnn".
QString FormatRevTime(TDateTime aTime);
// A revision name fit for a folder name and an index value: control
// characters and \ / * ? < > : | " dropped, blanks trimmed; "." and ".."
// become empty.
QString CleanRevName(const QString& aName);
// Whether the text holds a control character.
bool HasControlChars(const QString& aText);
// The readme's text for an archive made from aPrjFile.
QString ReadmeText(const QString& aPrjFile, const QString& aWebSite);
// Bytes as UTF-8, or as Windows-1252 when they are not valid UTF-8.
QString DecodeText(const QByteArray& aBytes);

}  // namespace qnbackup
