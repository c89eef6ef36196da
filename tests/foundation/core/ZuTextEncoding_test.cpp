// Outside text files decode the same way wherever they are read: the mark
// decides, then valid UTF-8, then Windows-1252.
#include "ZuTextEncodingU.h"

#include <gtest/gtest.h>

namespace {

// The euro sign and the curly quotes are single bytes between 0x80 and 0x9F in Windows-1252 but
// not in Latin-1, so the sample tells the two apart.
const QString kSample = QStringLiteral("Gr\u00fc\u00dfe \u20ac \u201cquoted\u201d");

struct DecodeCase {
  const char* name;
  QByteArray bytes;
  TZuTextEncoding encoding;
  QString text;
};

TEST(ZuTextEncoding, TheMarkDecidesElseUtf8ElseWindows1252) {
  // In the broken row 0xC3 0xBC alone would be "ü", but the later 0xFC is invalid UTF-8. All bytes
  // are then read singly, giving two characters for the first pair. Plain ASCII and empty input
  // pass as UTF-8.
  const DecodeCase cases[] = {
      {"utf-8", kSample.toUtf8(), TZuTextEncoding::Utf8, kSample},
      {"utf-8 with mark", EncodeText(kSample, TZuTextEncoding::Utf8Bom), TZuTextEncoding::Utf8Bom, kSample},
      {"utf-16 le", EncodeText(kSample, TZuTextEncoding::Utf16LE), TZuTextEncoding::Utf16LE, kSample},
      {"utf-16 be", EncodeText(kSample, TZuTextEncoding::Utf16BE), TZuTextEncoding::Utf16BE, kSample},
      {"windows-1252", QByteArray("Gr\xFC\xDF" "e \x80 \x93quoted\x94"), TZuTextEncoding::Windows1252, kSample},
      // One stray byte in otherwise UTF-8 text makes the whole file 1252.
      {"broken utf-8", QByteArray("\xC3\xBC \xFC"), TZuTextEncoding::Windows1252, QStringLiteral("\u00c3\u00bc \u00fc")},
      {"undefined 1252 bytes stay", QByteArray("\x81\x8D"), TZuTextEncoding::Windows1252, QStringLiteral("\u0081\u008d")},
      {"ascii", QByteArray("plain"), TZuTextEncoding::Utf8, QStringLiteral("plain")},
      {"empty", QByteArray(), TZuTextEncoding::Utf8, QString()},
  };
  for (const DecodeCase& c : cases) {
    const TZuDecodedText d = DecodeTextBytes(c.bytes);
    EXPECT_EQ(d.Text, c.text) << c.name;
    EXPECT_EQ(d.Encoding, c.encoding) << c.name;
  }
}

TEST(ZuTextEncoding, WritingBackInTheFoundEncodingGivesTheSameBytes) {
  for (TZuTextEncoding e : {TZuTextEncoding::Utf8, TZuTextEncoding::Utf8Bom, TZuTextEncoding::Utf16LE,
                            TZuTextEncoding::Utf16BE, TZuTextEncoding::Windows1252}) {
    // The sample can be written in all five encodings, so nothing is lost and any mark must
    // reappear as well.
    const QByteArray bytes = EncodeText(kSample, e);
    const TZuDecodedText d = DecodeTextBytes(bytes);
    EXPECT_EQ(d.Encoding, e) << int(e);
    EXPECT_EQ(EncodeText(d.Text, d.Encoding), bytes) << int(e);
  }
  // A character without a Windows-1252 byte becomes "?", so such text does not survive the round
  // trip.
  EXPECT_EQ(EncodeText(QStringLiteral("a\u4e2d"), TZuTextEncoding::Windows1252), QByteArray("a?"));
}

TEST(ZuTextEncoding, ReadingAsAGivenEncodingSkipsOnlyItsOwnMark) {
  const QByteArray marked8 = EncodeText(QStringLiteral("x"), TZuTextEncoding::Utf8Bom);
  EXPECT_EQ(DecodeTextBytesAs(marked8, TZuTextEncoding::Utf8), QStringLiteral("x"));
  // Read as Windows-1252, the three mark bytes EF BB BF are ordinary characters and stay in the
  // text.
  EXPECT_EQ(DecodeTextBytesAs(marked8, TZuTextEncoding::Windows1252), QStringLiteral("\u00ef\u00bb\u00bfx"));
  // The explicit length keeps the zero byte, which is the high half of the little-endian "x".
  EXPECT_EQ(DecodeTextBytesAs(QByteArray("x\0", 2), TZuTextEncoding::Utf16LE), QStringLiteral("x"));
}

}  // namespace
