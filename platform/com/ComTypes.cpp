/*
 * Converts result codes and class ids to and from their text forms. Parse checks the overall shape
 * first and then reads fixed positions, and ToString writes a form that Parse accepts again.
 */
#include "ComTypes.h"

namespace com {

QString HResultText(HRESULT hr) {
  // The unsigned cast and zero padding give eight digits for any code: E_FAIL becomes 0x80004005,
  // S_FALSE 0x00000001.
  return QStringLiteral("0x%1").arg(uint32_t(hr), 8, 16, QLatin1Char('0'));
}

namespace {
int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// Reads `digits` hex digits at pos; false on any other character.
bool readHex(QStringView s, qsizetype pos, int digits, uint64_t* out) {
  uint64_t v = 0;
  for (int i = 0; i < digits; ++i) {
    const int d = hexDigit(s[pos + i]);
    if (d < 0) return false;
    // Each digit shifts the earlier ones up by four bits: "1F" gives 1, then 16 + 15 = 31.
    v = (v << 4) | uint64_t(d);
  }
  *out = v;
  return true;
}
}  // namespace

std::optional<Guid> Guid::Parse(QStringView text) {
  QStringView s = text;
  if (s.startsWith(u'{') || s.endsWith(u'}')) {
    // A brace on one side only is refused.
    if (!(s.startsWith(u'{') && s.endsWith(u'}')) || s.size() < 2) return std::nullopt;
    s = s.mid(1, s.size() - 2);
  }
  // 8-4-4-4-12
  if (s.size() != 36) return std::nullopt;
  // The length check above keeps these indexes, and those passed to readHex, in range.
  for (qsizetype dash : {8, 13, 18, 23})
    if (s[dash] != u'-') return std::nullopt;
  Guid g;
  uint64_t v = 0;
  if (!readHex(s, 0, 8, &v)) return std::nullopt;
  g.d1 = uint32_t(v);
  if (!readHex(s, 9, 4, &v)) return std::nullopt;
  g.d2 = uint16_t(v);
  if (!readHex(s, 14, 4, &v)) return std::nullopt;
  g.d3 = uint16_t(v);
  for (int i = 0; i < 2; ++i) {
    if (!readHex(s, 19 + 2 * i, 2, &v)) return std::nullopt;
    g.d4[i] = uint8_t(v);
  }
  // Starts at 24 to step over the dash at 23; the six bytes fill d4[2] to d4[7].
  for (int i = 0; i < 6; ++i) {
    if (!readHex(s, 24 + 2 * i, 2, &v)) return std::nullopt;
    g.d4[2 + i] = uint8_t(v);
  }
  return g;
}

QString Guid::ToString() const {
  auto hex = [](uint64_t v, int width) {
    return QStringLiteral("%1").arg(v, width, 16, QLatin1Char('0')).toUpper();
  };
  QString tail;
  for (int i = 2; i < 8; ++i) tail += hex(d4[i], 2);
  return QStringLiteral("{%1-%2-%3-%4%5-%6}")
      .arg(hex(d1, 8), hex(d2, 4), hex(d3, 4), hex(d4[0], 2), hex(d4[1], 2), tail);
}

}  // namespace com
