// The language store: constant name -> text of the current language. English
// is built in (resources/lang/English.lng); another language loads from a
// language file in the per-user "Lang" folder and falls back to English for
// the names it lacks.
#pragma once

#include <QHash>
#include <QReadWriteLock>
#include <QString>

class TLangManager {
public:
  static TLangManager& Instance();

  // Loads the built-in English texts (done by Foundation::Init).
  void LoadEnglish();
  // Loads a language file over English; false (and English kept) when the
  // file cannot be read.
  bool LoadLanguageFile(const QString& path);
  // Parses the language file format ("[Constants]" sections of name=text
  // lines; "\n", "\t" and "\\" escapes; ';' comments) into a map.
  static QHash<QString, QString> ParseLanguageText(const QString& text);

  // The per-user folder language files are read from.
  static QString LanguageFolder();

  bool TryGetConstantValue(const QString& name, QString& value) const;
  // Raises EListError when the name is unknown (the failing lookup).
  QString GetConstantValue(const QString& name) const;
  int Count() const;
  // Tests: replace one constant.
  void SetConstant(const QString& name, const QString& value);
  void Clear();

private:
  TLangManager() = default;
  mutable QReadWriteLock FLock;
  QHash<QString, QString> FConsts;
};
