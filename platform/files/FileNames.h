// File names as the file system takes them: a path it can be handed at all,
// a name within its limit (which counts bytes of UTF-8, not characters), and
// a free name made by numbering.
#pragma once

#include <QString>

namespace qn {

// Not empty and without a NUL character (the system would cut the path there).
bool IsUsablePath(const QString& path);

// s cut to at most maxBytes of UTF-8, never splitting a character.
QString CutToUtf8Bytes(const QString& s, int maxBytes);

// Splits "dir/name.ext" into "dir/name" and ".ext" (the extension of the file
// name only; none: ext is empty).
void SplitFileExt(const QString& path, QString& stem, QString& ext);
// The numbered form of a name for n: stem + n in two digits at least + ext.
QString NumberedFileName(const QString& stem, const QString& ext, int n);
// When something exists at path (a dangling link counts), appends 02, 03,
// ... to the name part until the name is free; True when the name changed.
bool MakeFileNameUnique(QString& path);

}  // namespace qn
