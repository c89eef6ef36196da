// The file routine that needs a font: shortening a path to a pixel width.
#pragma once

#include <QFontMetrics>
#include <QString>

// The path shortened to fit maxWidth pixels in the font: leading folders are
// replaced by "..." one at a time ("/.../docs/file.txt"), then the root and
// the ellipsis go; the file name itself is never cut.
QString MinimizeFileName(const QString& path, const QFontMetrics& metrics, int maxWidth);
