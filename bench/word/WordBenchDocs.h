// Documents the Word stand-in benchmarks work on, generated through the
// layer's own API into a folder that lives as long as the program.
#pragma once

#include "WordApi.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

namespace wordbench {

inline QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

// An integer from the environment, or fallback.
inline int EnvInt(const char* name, int fallback) {
  const QByteArray v = qgetenv(name);
  bool ok = false;
  const int n = v.toInt(&ok);
  return ok && n > 0 ? n : fallback;
}

// A deterministic paragraph of about `chars` characters.
inline QString Paragraph(int seed, int chars) {
  static const char* words[] = {"manuscript", "chapter", "the",    "of",      "river",  "quiet", "morning",
                                "letters",    "and",     "window", "through", "garden", "a",     "remembered"};
  QString out;
  unsigned x = unsigned(seed) * 2654435761u + 1;
  while (out.size() < chars) {
    x = x * 1103515245u + 12345u;
    if (!out.isEmpty()) out += QLatin1Char(' ');
    out += QLatin1String(words[(x >> 16) % (sizeof(words) / sizeof(*words))]);
  }
  return out + QLatin1Char('.');
}

// A .docx of `headings` Heading 1 paragraphs (or of the level `level` gives
// heading h), each followed by `body` Normal paragraphs of about 350 characters.
inline QString MakeDocument(const QString& name, int headings, int body, int (*level)(int) = nullptr) {
  const QString path = QDir(Folder().path()).filePath(name);
  if (QFileInfo::exists(path)) return path;
  auto app = word::Application::Create({.sofficePath = QStringLiteral("-")});
  word::DocumentPtr doc = app->Documents()->Add({.Visible = false});
  QString text;
  for (int h = 0; h < headings; ++h) {
    text += QStringLiteral("Heading %1 of %2\r").arg(h + 1).arg(name);
    for (int p = 0; p < body; ++p) text += Paragraph(h * 1000 + p, 350) + QLatin1Char('\r');
  }
  doc->Content()->InsertAfter(text);
  word::ParagraphsPtr paras = doc->Paragraphs();
  for (int i = 1, h = 0; h < headings; ++h, i += body + 1)
    paras->Item(i)->Range()->SetStyle(word::wd::wdStyleHeading1 - ((level ? level(h) : 1) - 1));
  doc->SaveAs({.FileName = path});
  doc->Close();
  return path;
}

}  // namespace wordbench
