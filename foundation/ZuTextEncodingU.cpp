/*
 * Turns bytes of text files into QString and back in five encodings. DecodeTextBytes finds the
 * encoding in a fixed order: byte-order mark, then strict UTF-8, then Windows-1252, which accepts
 * any bytes and so must come last. DecodeTextBytesAs and EncodeText work with an encoding the
 * caller names, and HasByteOrderMark serves both ways of decoding. Windows-1252 is converted here
 * through a table, the others by Qt's converters.
 */
#include "ZuTextEncodingU.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace {

// Windows-1252 bytes 0x80-0x9F; the five undefined ones map to themselves,
// as Windows does.
const char16_t k1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const char kMarkUtf8[] = "\xEF\xBB\xBF";
const char kMarkUtf16LE[] = "\xFF\xFE";
const char kMarkUtf16BE[] = "\xFE\xFF";

QString From1252(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const uchar b = uchar(ch);
    // Outside 0x80-0x9F the byte equals the code point, so 0xE9 becomes U+00E9; 0x80 takes table
    // entry 0, U+20AC.
    out += (b >= 0x80 && b <= 0x9F) ? QChar(k1252[b - 0x80]) : QChar(b);
  }
  return out;
}

QByteArray To1252(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // These ranges have the same number in both, so the table is searched only for the rest.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out += char(u);
      continue;
    }
    char mapped = '?';
    for (int i = 0; i < 32; ++i)
      if (k1252[i] == u) mapped = char(0x80 + i);
    out += mapped;
  }
  return out;
}

bool StartsWith(const QByteArray& b, const char* prefix, qsizetype n) {
  // The size is tested first so that memcmp never reads past the end of short input.
  return b.size() >= n && std::memcmp(b.constData(), prefix, size_t(n)) == 0;
}

QString Decode(QStringDecoder::Encoding encoding, const QByteArray& bytes) {
  // Stateless makes a sequence cut off at the end an error instead of keeping it for a next call.
  QStringDecoder dec(encoding, QStringDecoder::Flag::Stateless);
  return dec(bytes);
}

}  // namespace

bool HasByteOrderMark(const QByteArray& aBytes, TZuTextEncoding aEncoding) {
  switch (aEncoding) {
    case TZuTextEncoding::Utf8Bom: return StartsWith(aBytes, kMarkUtf8, 3);
    case TZuTextEncoding::Utf16LE: return StartsWith(aBytes, kMarkUtf16LE, 2);
    case TZuTextEncoding::Utf16BE: return StartsWith(aBytes, kMarkUtf16BE, 2);
    case TZuTextEncoding::Utf8:
    case TZuTextEncoding::Windows1252: return false;
  }
  return false;
}

QString DecodeTextBytesAs(const QByteArray& aBytes, TZuTextEncoding aEncoding) {
  switch (aEncoding) {
    case TZuTextEncoding::Utf8:
    case TZuTextEncoding::Utf8Bom:
      // The mark is optional for both UTF-8 kinds, so a file named as plain UTF-8 does not get it
      // into its text.
      return Decode(QStringDecoder::Utf8, HasByteOrderMark(aBytes, TZuTextEncoding::Utf8Bom) ? aBytes.mid(3) : aBytes);
    case TZuTextEncoding::Utf16LE:
    case TZuTextEncoding::Utf16BE: {
      const bool le = aEncoding == TZuTextEncoding::Utf16LE;
      const QByteArray body = HasByteOrderMark(aBytes, aEncoding) ? aBytes.mid(2) : aBytes;
      return Decode(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, body);
    }
    // A UTF-8 mark read this way shows up as the three characters U+00EF, U+00BB and U+00BF.
    case TZuTextEncoding::Windows1252: return From1252(aBytes);
  }
  return {};
}

TZuDecodedText DecodeTextBytes(const QByteArray& aBytes) {
  for (TZuTextEncoding marked : {TZuTextEncoding::Utf8Bom, TZuTextEncoding::Utf16LE, TZuTextEncoding::Utf16BE})
    if (HasByteOrderMark(aBytes, marked)) return {DecodeTextBytesAs(aBytes, marked), marked};
  QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The converter does its work when its result becomes a QString, so the type must be spelled out
  // here and hasError asked only afterwards.
  QString text = dec(aBytes);
  // Plain ASCII and empty input end here as Utf8. "caf" followed by the single byte 0xE9 is an
  // unfinished sequence, so it falls through to Windows-1252 and reads as "café".
  if (!dec.hasError()) return {text, TZuTextEncoding::Utf8};
  return {From1252(aBytes), TZuTextEncoding::Windows1252};
}

QByteArray EncodeText(const QString& aText, TZuTextEncoding aEncoding) {
  switch (aEncoding) {
    case TZuTextEncoding::Utf8: return aText.toUtf8();
    case TZuTextEncoding::Utf8Bom: return QByteArray(kMarkUtf8) + aText.toUtf8();
    case TZuTextEncoding::Utf16LE:
    case TZuTextEncoding::Utf16BE: {
      const bool le = aEncoding == TZuTextEncoding::Utf16LE;
      QStringEncoder enc(le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
      // The encoder writes no mark by default, so it is put in front here; the length 2 is given
      // because the mark is raw bytes.
      return QByteArray(le ? kMarkUtf16LE : kMarkUtf16BE, 2) + QByteArray(enc(aText));
    }
    case TZuTextEncoding::Windows1252: return To1252(aText);
  }
  return {};
}
