// Plain-text files: reading a .txt into paragraphs and writing the main
// story back as text. The encoding is found as the foundation finds it for
// every outside text file (ZuTextEncodingU.h); a file is written back in the
// encoding it was read with.
#pragma once

#include "StoryText.h"
#include "ZuTextEncodingU.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace word::ooxml::text {

using Encoding = TZuTextEncoding;

struct Decoded {
  QString text;
  Encoding encoding = Encoding::Utf8;
};

// codePage forces the encoding: 65001 UTF-8, 1200 UTF-16 LE, 1252; other
// values raise WordError(NotAvailable). A matching BOM is skipped.
Decoded Decode(const QByteArray& bytes, std::optional<int> codePage = std::nullopt);
QByteArray Encode(const QString& text, Encoding encoding);
// The encoding a code page asks for (raises NotAvailable for others).
Encoding FromCodePage(int codePage);

// The file's lines, each a paragraph: CRLF, LF and CR end a line; a final
// line break ends the last paragraph rather than starting an empty one;
// tabs stay, other control characters are dropped.
QStringList Lines(const QString& text);

// The story as a text file: a paragraph mark and a row end become CRLF, a
// cell's last mark a TAB (one row, one tab-separated line), a line break
// CRLF; page and section breaks stay "\x0c"; pictures, note and comment
// references and soft hyphens are dropped, a non-breaking hyphen is "-", a
// column break is CRLF.
QString StoryAsText(const std::vector<StoryEntry>& entries);

}  // namespace word::ooxml::text
