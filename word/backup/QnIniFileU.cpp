/*
 * Turns the bytes of an INI file into an ordered list of sections and keys, answers lookups on it
 * and turns it back into bytes. Parsing decodes the whole text first, then walks its lines with a
 * pointer to the section that following keys belong to. Names are found by linear search, and both
 * parsing and setting reuse a match, so no section or key within it occurs twice. Comments and
 * lines outside a section are not kept.
 */
#include "QnIniFileU.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Marks are tested first and cut off. Without one, the bytes 5B 00 52 00 ("[R") have a zero second
// byte and are read as UTF-16LE; all else, an empty array included, is UTF-8.
QString decode(const QByteArray& aBytes) {
  if (aBytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE).decode(aBytes.mid(2));
  if (aBytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(aBytes.mid(3));
  // No mark: UTF-16LE shows as a zero in every other byte of ASCII text.
  if (aBytes.size() >= 2 && aBytes[1] == '\0' && aBytes[0] != '\0')
    return QStringDecoder(QStringDecoder::Utf16LE).decode(aBytes);
  return QString::fromUtf8(aBytes);
}

// A value may hold "=" because Parse splits at the first one only: "a=b=c" gives the key "a" and
// the value "b=c".
void checkText(const QString& aText, bool aIsName) {
  const bool breaks = aText.contains(QLatin1Char('\r')) || aText.contains(QLatin1Char('\n'));
  const bool structural = aIsName && (aText.contains(QLatin1Char(']')) || aText.contains(QLatin1Char('=')));
  if (breaks || structural)
    throw EIniValueRefused(QStringLiteral("An INI name or value may not hold a line break: ") + aText);
}

}  // namespace

TQnIniFile TQnIniFile::Parse(const QByteArray& aBytes) {
  TQnIniFile ini;
  const QString text = decode(aBytes);
  TSection* current = nullptr;
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) continue;
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
      const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed();
      current = nullptr;
      for (TSection& s : ini.FSections)
        if (sameName(s.Name, name)) current = &s;
      // A repeated header continues the earlier section, so keys after a second [rev 1] join those
      // of [REV 1].
      if (!current) {
        ini.FSections.push_back({name, {}});
        // Taken again after each push_back, which may move the vector's elements.
        current = &ini.FSections.back();
      }
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (!current || eq < 0) continue;
    const QString key = line.left(eq).trimmed();
    const QString value = line.mid(eq + 1).trimmed();
    // A repeated key keeps its first position and takes the last value.
    bool replaced = false;
    for (TKey& k : current->Keys)
      if (sameName(k.Name, key)) {
        k.Value = value;
        replaced = true;
      }
    if (!replaced) current->Keys.push_back({key, value});
  }
  return ini;
}

const TQnIniFile::TSection* TQnIniFile::find(const QString& aSection) const {
  for (const TSection& s : FSections)
    if (sameName(s.Name, aSection)) return &s;
  return nullptr;
}

QStringList TQnIniFile::Sections() const {
  QStringList names;
  for (const TSection& s : FSections) names << s.Name;
  return names;
}

bool TQnIniFile::HasSection(const QString& aSection) const { return find(aSection) != nullptr; }

QString TQnIniFile::Value(const QString& aSection, const QString& aKey, const QString& aDefault) const {
  if (const TSection* s = find(aSection))
    for (const TKey& k : s->Keys)
      if (sameName(k.Name, aKey)) return k.Value;
  return aDefault;
}

void TQnIniFile::SetValue(const QString& aSection, const QString& aKey, const QString& aValue) {
  // All three texts are checked before the first change, so a refusal leaves the sections as they
  // were.
  checkText(aSection, true);
  checkText(aKey, true);
  checkText(aValue, false);
  TSection* section = const_cast<TSection*>(find(aSection));
  if (!section) {
    FSections.push_back({aSection, {}});
    section = &FSections.back();
  }
  for (TKey& k : section->Keys)
    if (sameName(k.Name, aKey)) {
      k.Value = aValue;
      return;
    }
  section->Keys.push_back({aKey, aValue});
}

QByteArray TQnIniFile::ToUtf16Le() const {
  QString text;
  for (const TSection& s : FSections) {
    text += QLatin1Char('[') + s.Name + QStringLiteral("]\r\n");
    for (const TKey& k : s.Keys) text += k.Name + QLatin1Char('=') + k.Value + QStringLiteral("\r\n");
    text += QStringLiteral("\r\n");
  }
  QByteArray bytes("\xFF\xFE", 2);
  // The encoder adds no mark by default, so it is put in front by hand.
  bytes += QByteArray(QStringEncoder(QStringEncoder::Utf16LE).encode(text));
  return bytes;
}
