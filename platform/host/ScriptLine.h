// One line of a host script split into words as a shell splits its
// arguments, without a shell ever seeing it: blanks separate words; '...'
// keeps everything literally; "..." keeps blanks and lets \" \\ \$ escape;
// a backslash outside quotes escapes the next character; a word starting
// with # begins a comment. Only $ROOT and $TMP (also as ${ROOT}, ${TMP})
// are expanded, outside single quotes; any other $NAME is an error, so a
// line can neither run a program nor read the environment.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace host {

struct ScriptWords {
  QStringList words;  // empty for a blank or comment line
  QString error;      // not empty: the line was refused
};

ScriptWords SplitScriptLine(const QString& line, const QHash<QString, QString>& variables);

}  // namespace host
