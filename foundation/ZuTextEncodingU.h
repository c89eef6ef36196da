// Reading and writing plain-text files whose encoding nobody wrote down. A
// byte-order mark decides (UTF-8, UTF-16 LE or BE); without one, bytes that
// are valid UTF-8 are UTF-8 and anything else is Windows-1252, the code page
// such files come in from Windows. Every reader of outside text files (the
// Word stand-in, the importers) decodes through here, so one file never reads
// as two different texts.
#pragma once

#include <QByteArray>
#include <QString>

enum class TZuTextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

struct TZuDecodedText {
  QString Text;
  TZuTextEncoding Encoding = TZuTextEncoding::Utf8;
};

// The text of the bytes and the encoding they were found in; a mark is not
// part of the text.
TZuDecodedText DecodeTextBytes(const QByteArray& aBytes);
// The bytes read in the given encoding; a leading mark of that encoding is
// skipped (UTF-8's for Utf8 and Utf8Bom), Windows-1252 skips nothing.
QString DecodeTextBytesAs(const QByteArray& aBytes, TZuTextEncoding aEncoding);
// The text in the encoding, with its mark for Utf8Bom and the UTF-16 ones.
// A character Windows-1252 lacks becomes "?".
QByteArray EncodeText(const QString& aText, TZuTextEncoding aEncoding);
// Whether the bytes begin with the mark of the encoding (never for UTF-8
// without mark and Windows-1252).
bool HasByteOrderMark(const QByteArray& aBytes, TZuTextEncoding aEncoding);
