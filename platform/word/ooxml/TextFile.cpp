#include "TextFile.h"

#include "WordError.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace word::ooxml::text {

namespace {

// Windows-1252 bytes 0x80-0x9F; the five undefined ones map to themselves,
// as Windows does.
const char16_t k1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString From1252(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const uchar b = uchar(ch);
    out += (b >= 0x80 && b <= 0x9F) ? QChar(k1252[b - 0x80]) : QChar(b);
  }
  return out;
}

QByteArray To1252(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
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

QString Utf16(const QByteArray& bytes, bool littleEndian) {
  QStringDecoder dec(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
  return dec(bytes);
}

bool StartsWith(const QByteArray& b, const char* prefix, int n) { return b.size() >= n && std::memcmp(b.constData(), prefix, size_t(n)) == 0; }

}  // namespace

Encoding FromCodePage(int codePage) {
  switch (codePage) {
    case 65001: return Encoding::Utf8;
    case 1200: return Encoding::Utf16LE;
    case 1252: return Encoding::Windows1252;
    default:
      throw WordError(WordError::NotAvailable,
                      QStringLiteral("The text encoding %1 is not supported (65001, 1200 and 1252 are).").arg(codePage));
  }
}

Decoded Decode(const QByteArray& bytes, std::optional<int> codePage) {
  const bool bom8 = StartsWith(bytes, "\xEF\xBB\xBF", 3);
  const bool bomLE = StartsWith(bytes, "\xFF\xFE", 2);
  const bool bomBE = StartsWith(bytes, "\xFE\xFF", 2);
  if (codePage) {
    switch (FromCodePage(*codePage)) {
      case Encoding::Utf16LE: return {Utf16(bomLE ? bytes.mid(2) : bytes, true), Encoding::Utf16LE};
      case Encoding::Windows1252: return {From1252(bytes), Encoding::Windows1252};
      default: {
        QStringDecoder dec(QStringDecoder::Utf8);
        return {dec(bom8 ? bytes.mid(3) : bytes), bom8 ? Encoding::Utf8Bom : Encoding::Utf8};
      }
    }
  }
  if (bom8) {
    QStringDecoder dec(QStringDecoder::Utf8);
    return {dec(bytes.mid(3)), Encoding::Utf8Bom};
  }
  if (bomLE) return {Utf16(bytes.mid(2), true), Encoding::Utf16LE};
  if (bomBE) return {Utf16(bytes.mid(2), false), Encoding::Utf16BE};
  QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = dec(bytes);
  if (!dec.hasError()) return {text, Encoding::Utf8};
  return {From1252(bytes), Encoding::Windows1252};
}

QByteArray Encode(const QString& text, Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8: return text.toUtf8();
    case Encoding::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
      const bool le = encoding == Encoding::Utf16LE;
      QStringEncoder enc(le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
      return QByteArray(le ? "\xFF\xFE" : "\xFE\xFF", 2) + QByteArray(enc(text));
    }
    case Encoding::Windows1252: return To1252(text);
  }
  return {};
}

QStringList Lines(const QString& text) {
  QStringList lines;
  QString line;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
      lines << line;
      line.clear();
      continue;
    }
    if (c.unicode() < 0x20 && c != QLatin1Char('\t')) continue;
    line += c;
  }
  if (!line.isEmpty() || lines.isEmpty()) lines << line;
  return lines;
}

QString StoryAsText(const std::vector<StoryEntry>& entries) {
  QString out;
  for (const auto& e : entries) {
    for (QChar c : e.text) {
      switch (c.unicode()) {
        case 0x0B:
        case 0x0E: out += QStringLiteral("\r\n"); break;
        case 0x01:
        case 0x02:
        case 0x05:
        case 0x1F: break;
        case 0x1E: out += QLatin1Char('-'); break;
        default: out += c;
      }
    }
    switch (e.kind) {
      case MarkKind::CellLast: out += QLatin1Char('\t'); break;
      case MarkKind::SectionEnd: out += QChar(0x0C); break;
      default: out += QStringLiteral("\r\n");
    }
  }
  return out;
}

}  // namespace word::ooxml::text
