/*
 * Pure string functions on package names, without state. Entry names lack the leading slash that
 * part names have; relationship targets may be relative to their source's folder, and Resolve and
 * Relative convert between the two forms. Names keep their spelling, and comparisons go through
 * Key.
 */
#include "PartName.h"

#include <QStringList>
#include <QUrl>

namespace word::ooxml::partname {

QString FromEntry(const QString& entry) { return QLatin1Char('/') + entry; }

QString ToEntry(const QString& part) { return part.startsWith(QLatin1Char('/')) ? part.mid(1) : part; }

// Names are nearly always lower case already: those are returned shared,
// without a copy; only ASCII letters fold.
QString Key(const QString& part) {
  auto upper = [](char16_t u) { return u >= u'A' && u <= u'Z'; };
  const QChar* d = part.constData();
  const qsizetype n = part.size();
  qsizetype i = 0;
  while (i < n && !upper(d[i].unicode())) ++i;
  // Returning the argument shares its buffer; the copy below is made only when a capital was
  // found.
  if (i == n) return part;
  QString k = part;
  // data() detaches k, so the caller's string is not altered.
  QChar* o = k.data();
  for (; i < n; ++i)
    if (upper(o[i].unicode())) o[i] = QChar(char16_t(o[i].unicode() + (u'a' - u'A')));
  return k;
}

QString Folder(const QString& part) {
  const int slash = part.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QStringLiteral("/") : part.left(slash + 1);
}

QString RelsPartOf(const QString& source) {
  if (source.isEmpty() || source == QLatin1String("/")) return QStringLiteral("/_rels/.rels");
  const int slash = source.lastIndexOf(QLatin1Char('/'));
  // "/word/document.xml" gives "/word/_rels/document.xml.rels".
  return source.left(slash + 1) + QStringLiteral("_rels/") + source.mid(slash + 1) + QStringLiteral(".rels");
}

QString SourceOfRels(const QString& relsPart) {
  // The tests use the folded name, while the result is cut from the original to keep its spelling.
  const QString k = Key(relsPart);
  if (k == QLatin1String("/_rels/.rels")) return QStringLiteral("/");
  if (!k.endsWith(QLatin1String(".rels"))) return {};
  const int slash = relsPart.lastIndexOf(QLatin1Char('/'));
  const QString folder = relsPart.left(slash);  // ".../_rels"
  if (!Key(folder).endsWith(QLatin1String("/_rels"))) return {};
  const QString name = relsPart.mid(slash + 1);
  // "_rels" and ".rels" are both five characters long: "/word/_rels/document.xml.rels" gives
  // "/word/" plus "document.xml".
  return folder.left(folder.size() - 5) + name.left(name.size() - 5);
}

QString Resolve(const QString& source, const QString& target) {
  QString t = target.contains(QLatin1Char('%')) ? QUrl::fromPercentEncoding(target.toUtf8()) : target;
  const int hash = t.indexOf(QLatin1Char('#'));
  if (hash >= 0) t.truncate(hash);
  const QString full = t.startsWith(QLatin1Char('/')) ? t : Folder(source.isEmpty() ? QStringLiteral("/") : source) + t;
  QStringList out;
  const QStringList segments = full.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (const QString& s : segments) {
    if (s == QLatin1String(".")) continue;
    if (s == QLatin1String("..")) {
      // A step above the package root has no part to name, so the result is empty.
      if (out.isEmpty()) return {};
      out.removeLast();
      continue;
    }
    out << s;
  }
  // From "/word/document.xml", the target "../customXml/item1.xml" becomes "/customXml/item1.xml".
  return out.isEmpty() ? QString() : QLatin1Char('/') + out.join(QLatin1Char('/'));
}

QString Relative(const QString& source, const QString& part) {
  const QStringList from = Folder(source.isEmpty() ? QStringLiteral("/") : source).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  const QStringList to = part.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // Counts shared leading folders. The loop stops short of the part's last segment, so the file
  // name always remains in the result.
  int common = 0;
  while (common < from.size() && common < to.size() - 1 && Key(from[common]) == Key(to[common])) ++common;
  QStringList rel;
  for (int i = common; i < from.size(); ++i) rel << QStringLiteral("..");
  for (int i = common; i < to.size(); ++i) rel << to[i];
  return rel.join(QLatin1Char('/'));
}

QString Extension(const QString& part) {
  const int slash = part.lastIndexOf(QLatin1Char('/'));
  const int dot = part.lastIndexOf(QLatin1Char('.'));
  // A dot before the last slash belongs to a folder, not to an extension.
  return dot > slash ? Key(part.mid(dot + 1)) : QString();
}

// Returns a phrase to build into an error message, or an empty string when no check objects. Steps
// are compared as whole segments, so a name like "a..b" passes.
QString EntryProblem(const QString& entry) {
  if (entry.isEmpty()) return QStringLiteral("an empty entry name");
  if (entry.contains(QLatin1Char('\\'))) return QStringLiteral("a backslash in the entry name \"%1\"").arg(entry);
  if (entry.startsWith(QLatin1Char('/'))) return QStringLiteral("the absolute entry name \"%1\"").arg(entry);
  for (const QString& s : entry.split(QLatin1Char('/')))
    if (s == QLatin1String("..") || s == QLatin1String("."))
      return QStringLiteral("a relative step in the entry name \"%1\"").arg(entry);
  return {};
}

}  // namespace word::ooxml::partname
