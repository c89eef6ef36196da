// The extensions of files read as plain text. One list decides both which
// files the text importer takes and which documents the text tabs show, so
// that a file imported as text is always viewable as text.
#pragma once

#include <QString>
#include <QStringList>

namespace word {

// In this order; lower case, each with its dot.
inline const QStringList& TextFileExts() {
  static const QStringList kExts = {".txt", ".log",  ".sql",  ".md",   ".mdown",
                                    ".mdx", ".nfo",  ".asc",  ".csv",  ".lst",
                                    ".adoc", ".json", ".xml"};
  return kExts;
}

// aExt with or without its dot, in any letter case.
inline bool IsTextFileExt(const QString& aExt) {
  QString e = aExt.trimmed().toLower();
  if (!e.isEmpty() && !e.startsWith('.')) e.prepend('.');
  return TextFileExts().contains(e);
}

}  // namespace word
