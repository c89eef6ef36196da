// A small INI file kept in memory: sections and their keys in file order,
// names compared without regard to case. It reads what Windows programs and
// editors write (a byte-order mark or none, UTF-16LE or UTF-8, CRLF or LF,
// the value after the first "=") and writes UTF-16LE with its mark and CRLF,
// as the backup archive's index is stored.
#pragma once

#include "SysUtilsU.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

QN_DECLARE_EXCEPTION(EIniValueRefused, Exception)

class TQnIniFile {
public:
  static TQnIniFile Parse(const QByteArray& aBytes);

  QStringList Sections() const;
  bool HasSection(const QString& aSection) const;
  // aDefault when the section or the key is missing.
  QString Value(const QString& aSection, const QString& aKey, const QString& aDefault = QString()) const;
  // Adds the section and the key when missing (at the end). A name or value
  // holding a line break, or a name holding "]" or "=", would change the
  // file's structure: refused with EIniValueRefused.
  void SetValue(const QString& aSection, const QString& aKey, const QString& aValue);

  QByteArray ToUtf16Le() const;

private:
  struct TKey {
    QString Name, Value;
  };
  struct TSection {
    QString Name;
    std::vector<TKey> Keys;
  };
  const TSection* find(const QString& aSection) const;
  std::vector<TSection> FSections;
};
