/*
 * Turns file bytes into text and paragraph lines, and story entries back into text. Decode settles
 * the encoding and returns it beside the text, so that the caller can pass the same value to
 * Encode; Lines and StoryAsText work on decoded strings and know nothing of encodings.
 */
#include "TextFile.h"

#include "WordError.h"

namespace word::ooxml::text {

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
  if (!codePage) {
    TZuDecodedText found = DecodeTextBytes(bytes);
    return {std::move(found.Text), found.Encoding};
  }
  // Raises for an unsupported code page before any byte is decoded.
  Encoding encoding = FromCodePage(*codePage);
  // A forced UTF-8 file keeps its mark when it is written back.
  if (encoding == Encoding::Utf8 && HasByteOrderMark(bytes, Encoding::Utf8Bom)) encoding = Encoding::Utf8Bom;
  return {DecodeTextBytesAs(bytes, encoding), encoding};
}

QByteArray Encode(const QString& text, Encoding encoding) { return EncodeText(text, encoding); }

QStringList Lines(const QString& text) {
  QStringList lines;
  QString line;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      // Steps over the LF of a CRLF so that the pair ends one line, not two.
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
      lines << line;
      line.clear();
      continue;
    }
    if (c.unicode() < 0x20 && c != QLatin1Char('\t')) continue;
    line += c;
  }
  // Text after the last break is a line too, and empty input still gives one empty line;
  // "a\r\nb\n" gives "a" and "b".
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
      // The row end that follows adds the CRLF, so cells "A" and "B" come out as "A\tB\t\r\n".
      case MarkKind::CellLast: out += QLatin1Char('\t'); break;
      case MarkKind::SectionEnd: out += QChar(0x0C); break;
      default: out += QStringLiteral("\r\n");
    }
  }
  return out;
}

}  // namespace word::ooxml::text
