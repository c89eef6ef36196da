// Draws text written in a small tag language onto a painter, one character at
// a time: <B> <I> <U> <S> and their closing tags, <BR>, <FONT SIZE=n>,
// <FONT FAMILY=name>, <FONT COLOR=c>, <COLOUR=c> (the brush) and their
// closing tags. Tags are compared after upper-casing, exactly: no spaces
// around "=". Each kind keeps one saved value for its closing tag.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// A colour as the system stores it: red in the lowest byte, then green, then
// blue.
using TColor = qint32;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
QColor TColorToQColor(TColor aColor);
TColor QColorToTColor(const QColor& aColor);

// "cl" names (any case) as the class library names its colours; "#RRGGBB";
// otherwise an integer (0 when it does not read). An unknown name or a bad
// hexadecimal pair raises EConvertError.
TColor MarkupTextToColor(const QString& aText);

// Draws the text into the rectangle with the painter's font, pen colour (the
// font colour) and brush colour, wrapping at any character that would pass
// the right edge, and returns the x reached after the last character. Lines
// are as high as "Ag" in the starting font. Without aCenterVertically the
// first line starts 2 pixels below the top and lines whose bottom reaches
// the rectangle's bottom are measured but not drawn. The painter keeps the
// font, colours and brush the text left it with.
int DrawHtmlMarkup(const QRect& ARect, QPainter& ACanvas, const QString& AText, bool aCenterVertically);
// The width the text takes on one line when drawn with the font.
int MarkupTextWidth(const QFont& aFont, const QString& AText);
