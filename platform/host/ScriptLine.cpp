/*
 * Splits a line in one pass over its characters, with a mode for plain text, single quotes and
 * double quotes. Expand replaces a variable and moves the caller's index to its last character. A
 * refusal is told through ScriptWords::error, which the caller has to look at before the words.
 */
#include "ScriptLine.h"

namespace host {

namespace {

bool NameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Expands the variable at line[i] == '$'; i ends on its last character.
bool Expand(const QString& line, int& i, const QHash<QString, QString>& variables, QString& into, QString& error) {
  int start = i + 1, end = start;
  const bool braced = start < line.size() && line[start] == u'{';
  if (braced) {
    end = line.indexOf(u'}', start);
    if (end < 0) {
      error = QStringLiteral("unclosed ${ at column %1").arg(i + 1);
      return false;
    }
    ++start;
  } else {
    while (end < line.size() && NameChar(line[end])) ++end;
  }
  const QString name = line.mid(start, end - start);
  // Also met by ${}: i stays on the dollar sign, so the braces follow as plain text.
  if (name.isEmpty()) {  // a lone dollar sign stands for itself
    into += u'$';
    return true;
  }
  if (!variables.contains(name)) {
    error = QStringLiteral("unknown variable $%1 (only $ROOT and $TMP are expanded)").arg(name);
    return false;
  }
  // The value joins the word as it is, so blanks or quotes in it do not split anything.
  into += variables.value(name);
  // $TMP at 0 ends with i = 3, ${TMP} with i = 5; the caller's ++i steps on from there.
  i = braced ? end : end - 1;
  return true;
}

}  // namespace

ScriptWords SplitScriptLine(const QString& line, const QHash<QString, QString>& variables) {
  ScriptWords out;
  QString word;
  // Tells an empty word written as '' from no word at all.
  bool inWord = false;
  enum { Plain, Single, Double } mode = Plain;
  for (int i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (mode == Single) {
      if (c == u'\'') mode = Plain;
      else word += c;
      continue;
    }
    if (mode == Double) {
      if (c == u'"') {
        mode = Plain;
      } else if (c == u'\\' && i + 1 < line.size() && QStringView(u"\"\\$").contains(line[i + 1])) {
        // Before other characters the backslash is kept in the word.
        word += line[++i];
      } else if (c == u'$') {
        if (!Expand(line, i, variables, word, out.error)) return out;
      } else {
        word += c;
      }
      continue;
    }
    if (c.isSpace()) {
      if (inWord) out.words << word;
      word.clear();
      inWord = false;
      continue;
    }
    // Inside a word, as in a#b, the sign is plain text.
    if (c == u'#' && !inWord) break;
    inWord = true;
    if (c == u'\'') {
      mode = Single;
    } else if (c == u'"') {
      mode = Double;
    } else if (c == u'\\') {
      if (i + 1 < line.size()) word += line[++i];
    } else if (c == u'$') {
      if (!Expand(line, i, variables, word, out.error)) return out;
    } else {
      word += c;
    }
  }
  if (mode != Plain) {
    out.error = QStringLiteral("unclosed quote");
    out.words.clear();
    return out;
  }
  if (inWord) out.words << word;
  return out;
}

}  // namespace host
