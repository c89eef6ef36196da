// Nine-patch PNG pictures: a picture framed by one pixel whose black runs
// mark the stretchable parts. The corkboard draws its papers at their
// natural size and stretches the whole picture onto a card, so decoding
// checks the frame and hands back the picture inside it.
#pragma once

#include <QImage>
#include <QString>

// The picture without its frame, ARGB32 premultiplied. Every frame pixel
// must be fully transparent or opaque black, with at least one black pixel
// in the top and in the left row; otherwise an Exception "Error loading
// nine-patch PNG from resource: " + aName.
QImage DecodeNinePatch(const QImage& aImage, const QString& aName);
// Loads the file (or Qt resource) and decodes it; the same error when it
// cannot be read.
QImage LoadNinePatch(const QString& aPath, const QString& aName);
