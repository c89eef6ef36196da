/*
 * Runs outside programs on documents and turns what they say into values a test can compare. Each
 * start goes through RunProcess, which bounds the time and reports failure in its result. The
 * LibreOffice readers copy their inputs, convert them together under a lock shared between
 * processes, and read the output files back by index, so results keep the order of the inputs. The
 * choice of python3 and the tool versions are cached in function statics for the life of the
 * process.
 */
#include "OfficeTools.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <pugixml.hpp>

#include <set>
#include <string>

#include <csignal>
#include <unistd.h>

namespace wordtest {

namespace {

// Searches the PATH anew on each call and prefers soffice to libreoffice; empty when neither is
// there.
QString Soffice() {
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString found = QStandardPaths::findExecutable(QLatin1String(name));
    if (!found.isEmpty()) return found;
  }
  return {};
}

// One profile per test process, created on first use.
QString ProfileUrl() {
  // The directory lives until the process ends, when QTemporaryDir removes it.
  static QTemporaryDir profile(QDir::tempPath() + QStringLiteral("/qn-lo-profile-XXXXXX"));
  return QUrl::fromLocalFile(profile.path()).toString(QUrl::FullyEncoded);
}

// Takes the document path as argv[1] and prints one JSON object; json.dumps escapes non-ASCII
// characters, so the output does not depend on the locale. iter visits all descendants, so cell
// text includes text inside hyperlinks, and the rows and cells of a nested table appear in the
// list of the outer one. A link whose relationship id is not defined raises an exception, which
// View reports as an error.
const char* kViewScript = R"PY(
import json, sys
import docx
d = docx.Document(sys.argv[1])
out = {
  "paragraphs": [{"text": p.text, "style": p.style.name if p.style is not None else ""} for p in d.paragraphs],
  "sections": len(d.sections),
  "tables": len(d.tables),
  "styles": [s.name for s in d.styles],
  "cells": [],
}
from docx.oxml.ns import qn
def cell_view(tc):
  text = "\n".join("".join(t.text or "" for t in p.iter(qn("w:t"))) for p in tc.iter(qn("w:p")))
  colors, links = [], []
  for r in tc.iter(qn("w:r")):
    if not any(True for _ in r.iter(qn("w:t"))): continue
    c = r.find(qn("w:rPr") + "/" + qn("w:color"))
    colors.append(c.get(qn("w:val")) if c is not None else "")
  for h in tc.iter(qn("w:hyperlink")):
    rid = h.get(qn("r:id"))
    if rid: links.append(d.part.rels[rid].target_ref)
  return {"text": text, "colors": colors, "links": links}
for t in d.tables:
  out["cells"].append([[cell_view(tc) for tc in tr.iter(qn("w:tc"))] for tr in t._tbl.iter(qn("w:tr"))])
print(json.dumps(out))
)PY";

}  // namespace

QString Python3() {
  // python-docx usually comes as a system package, which a python3 earlier
  // on the PATH (a pyenv shim, a virtual environment) may not see.
  static const QString found = [] {
    // With a python3 in /a that lacks docx and one in /b that has it, the second is chosen. If
    // none has it, first is returned, so that MissingPythonDocx can name an interpreter.
    QString first;
    for (const QString& dir : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
      const QString candidate = QStandardPaths::findExecutable(QStringLiteral("python3"), {dir});
      if (candidate.isEmpty()) continue;
      if (first.isEmpty()) first = candidate;
      if (RunProcess(candidate, {QStringLiteral("-c"), QStringLiteral("import docx")}, 30000).exitCode == 0)
        return candidate;
    }
    return first;
  }();
  return found;
}

// Overwrites any sofficePath the caller set. Without LibreOffice the path becomes a dash, so it is
// not left empty.
word::ApplicationPtr ConvertingApplication(word::ApplicationConfig config) {
  const QString soffice = Soffice();
  config.sofficePath = soffice.isEmpty() ? QStringLiteral("-") : soffice;
  return word::Application::Create(config);
}

QString MissingSoffice() {
  return Soffice().isEmpty() ? QStringLiteral("LibreOffice (soffice) is not installed: scripts/setup.sh installs "
                                              "libreoffice-writer-nogui")
                             : QString();
}

QString MissingPandoc() {
  return QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty()
             ? QStringLiteral("pandoc is not installed: scripts/setup.sh installs it")
             : QString();
}

// Python3 may fall back to an interpreter without docx, so finding one is not enough and the
// import is tried here.
QString MissingPythonDocx() {
  static const QString reason = [] {
    if (Python3().isEmpty()) return QStringLiteral("python3 is not on the PATH");
    const ProcessResult r = RunProcess(Python3(), {QStringLiteral("-c"), QStringLiteral("import docx")}, 30000);
    return r.exitCode == 0 ? QString()
                           : QStringLiteral("%1 cannot import docx: scripts/setup.sh installs python3-docx")
                                 .arg(Python3());
  }();
  return reason;
}

// Each case has its own static, so a tool is started only when it is asked for, and an empty
// answer is remembered too. For python-docx the module path is part of the text, so the same
// version installed elsewhere gives another answer.
QByteArray ToolVersion(Tool tool) {
  auto ask = [](const QString& program, const QStringList& args) {
    if (program.isEmpty()) return QByteArray();
    const ProcessResult r = RunProcess(program, args, 60000);
    return r.exitCode == 0 ? r.out.trimmed() : QByteArray();
  };
  switch (tool) {
    case Tool::Pandoc: {
      static const QByteArray v = ask(QStandardPaths::findExecutable(QStringLiteral("pandoc")), {QStringLiteral("--version")});
      return v;
    }
    case Tool::Soffice: {
      static const QByteArray v = ask(Soffice(), {QStringLiteral("--version")});
      return v;
    }
    case Tool::PythonDocx: {
      static const QByteArray v = ask(Python3(), {QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, docx
try:
    from importlib.metadata import version
    v = version("python-docx")
except Exception:
    v = getattr(docx, "__version__", "")
print(sys.version, v, docx.__file__)
)PY")});
      return v;
    }
  }
  return {};
}

// exitCode is -1 both when the program does not start, with Qt's message in err, and when a signal
// ends it, as after a time-out. Zero therefore means that it ran to its end and reported success.
ProcessResult RunProcess(const QString& program, const QStringList& args, int timeoutMs, const QString& workDir) {
  ProcessResult result;
  QProcess p;
  p.setProgram(program);
  p.setArguments(args);
  if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
  // soffice is a shell script that starts soffice.bin: a group of its own
  // lets a time-out end both.
  p.setChildProcessModifier([] { ::setsid(); });
  p.start();
  if (!p.waitForStarted(30000)) {
    result.err = p.errorString().toUtf8();
    return result;
  }
  // setsid made the child the leader of its group, so its pid is also the group id and the
  // negative pid reaches the whole group. The second wait lets Qt collect the killed process
  // before its status and output are read.
  if (!p.waitForFinished(timeoutMs)) {
    result.timedOut = true;
    ::kill(-pid_t(p.processId()), SIGKILL);
    p.waitForFinished(5000);
  }
  result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  result.out = p.readAllStandardOutput();
  result.err += p.readAllStandardError();
  return result;
}

namespace libreoffice {

// An empty result means that soffice ended with code 0, not that each input gave a file; Texts and
// Models check the files themselves.
QString Convert(const QStringList& inputs, const QString& filter, const QString& outDir) {
  const QString soffice = Soffice();
  if (soffice.isEmpty()) return MissingSoffice();
  // LibreOffice runs one at a time across all test programs.
  QDir().mkpath(QStringLiteral(QN_WORD_FIXTURES));
  // Held until the function returns. With stale time 0 the age of the lock does not count: under
  // Qt's default of 30 seconds another process could take it from a conversion that may run for
  // 300.
  QLockFile lock(QStringLiteral(QN_WORD_FIXTURES) + QStringLiteral("/soffice.lock"));
  lock.setStaleLockTime(0);
  if (!lock.lock()) return QStringLiteral("cannot take the LibreOffice lock");
  QStringList args{QStringLiteral("--headless"),   QStringLiteral("--norestore"),
                   QStringLiteral("--nologo"),     QStringLiteral("--nodefault"),
                   QStringLiteral("--nolockcheck"), QStringLiteral("-env:UserInstallation=") + ProfileUrl(),
                   QStringLiteral("--convert-to"), filter,
                   QStringLiteral("--outdir"),     outDir};
  args += inputs;
  const ProcessResult r = RunProcess(soffice, args, 300000);
  if (r.timedOut) return QStringLiteral("LibreOffice timed out");
  if (r.exitCode != 0) return QStringLiteral("LibreOffice failed: ") + QString::fromUtf8(r.err);
  return {};
}

namespace {

// Converts copies of the inputs named in0, in1, ... (distinct names, so that
// inputs with the same file name do not collide) into out.
void ConvertCopies(const QStringList& inputs, const QString& filter, const QTemporaryDir& out, QString* error) {
  // The copies must exist until Convert returns. LibreOffice names its output after the input, so
  // in0.docx gives in0.txt or in0.fodt, which the callers look for.
  QTemporaryDir in;
  QStringList copies;
  for (int i = 0; i < inputs.size(); ++i) {
    const QString copy = in.filePath(QStringLiteral("in%1.%2").arg(i).arg(QFileInfo(inputs[i]).suffix()));
    QFile::copy(inputs[i], copy);
    copies << copy;
  }
  const QString why = Convert(copies, filter, out.path());
  // Set on success too, to an empty string; the callers then record only the first file that is
  // missing.
  if (error) *error = why;
}

}  // namespace

// The list has one entry per input even when the conversion failed, so an index stays valid for
// both lists.
QStringList Texts(const QStringList& inputs, QString* error) {
  QTemporaryDir out;
  ConvertCopies(inputs, QStringLiteral("txt:Text (encoded):UTF8"), out, error);
  QStringList texts;
  for (int i = 0; i < inputs.size(); ++i) {
    QFile f(out.filePath(QStringLiteral("in%1.txt").arg(i)));
    QString text;
    if (f.open(QIODevice::ReadOnly)) {
      text = QString::fromUtf8(f.readAll());
      if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
      text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    } else if (error && error->isEmpty()) {
      *error = QStringLiteral("LibreOffice wrote no text for ") + inputs[i];
    }
    texts << text;
  }
  return texts;
}

namespace {

// Collects the model in one pass over Flat ODF. Walk handles blocks and Text the inline content of
// a heading or paragraph; they call each other, since a frame in a paragraph can hold blocks
// again. Lines of such inner blocks come before the line of the paragraph around them, which is
// added once its text is complete.
struct ModelWalker {
  QStringList blocks, notes, images, links, bookmarks;
  bool toc = false;
  // Paragraph styles that break the page before their paragraph, and those
  // that start a page style (a new page, except on the first block).
  std::set<std::string> pageBreakStyles, masterPageStyles;
  bool markPageStarts = false;

  // Has to run before Walk, because PageMark looks styles up in these sets. Only attributes set on
  // the style itself are read, not those of its parent style.
  void ReadPageStarts(const pugi::xml_node& root) {
    for (const char* group : {"office:styles", "office:automatic-styles"})
      for (pugi::xml_node st : root.child(group).children("style:style")) {
        const std::string name = st.attribute("style:name").value();
        if (std::string(st.child("style:paragraph-properties").attribute("fo:break-before").value()) == "page")
          pageBreakStyles.insert(name);
        if (*st.attribute("style:master-page-name").value()) masterPageStyles.insert(name);
      }
  }

  QString PageMark(const pugi::xml_node& block) const {
    if (!markPageStarts) return {};
    const std::string style = block.attribute("text:style-name").value();
    // A page break counts even on the first block, but a page style does not, as the first block
    // starts a page anyway.
    const bool starts = pageBreakStyles.count(style) || (!blocks.isEmpty() && masterPageStyles.count(style));
    return starts ? QStringLiteral("^") : QString();
  }

  static QString Text(const pugi::xml_node& n, ModelWalker& w) {
    QString out;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
      if (c.type() == pugi::node_pcdata) {
        out += QString::fromUtf8(c.value());
        continue;
      }
      const std::string name = c.name();
      // ODF stores repeated spaces as text:s. A text:c of 3 gives three spaces; without the
      // attribute as_int returns 0 and max makes it one.
      if (name == "text:s") out += QString(std::max(1, c.attribute("text:c").as_int()), QLatin1Char(' '));
      else if (name == "text:tab") out += QLatin1Char('\t');
      else if (name == "text:line-break") out += QLatin1Char('\n');
      else if (name == "text:note") {
        out += QStringLiteral("[note]");
        QStringList body;
        for (pugi::xml_node p : c.child("text:note-body").children()) body << Text(p, w);
        w.notes << body.join(QLatin1Char('|'));
      } else if (name == "text:bookmark" || name == "text:bookmark-start") {
        w.bookmarks << QString::fromUtf8(c.attribute("text:name").value());
      } else if (name == "draw:frame" || name == "draw:image") {
        w.Walk(c);
      } else {
        if (name == "text:a") w.links << QString::fromUtf8(c.attribute("xlink:href").value());
        out += Text(c, w);
      }
    }
    return out;
  }

  void Walk(const pugi::xml_node& n) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
      const std::string name = c.name();
      if (name == "text:h")
        blocks << PageMark(c) + QStringLiteral("H%1|").arg(c.attribute("text:outline-level").as_int()) + Text(c, *this);
      else if (name == "text:p") blocks << PageMark(c) + QStringLiteral("P|") + Text(c, *this);
      else if (name == "office:binary-data") {
        // White space that breaks the base64 text into lines is removed before decoding, so equal
        // images give equal hashes whatever their layout.
        const QByteArray data = QByteArray::fromBase64(QByteArray(c.text().get()).simplified().replace(' ', ""));
        images << QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
      } else {
        // The table of contents is flagged and then walked like other elements, so its entries
        // also appear as blocks.
        if (name == "text:table-of-content") toc = true;
        if (name == "text:bookmark" || name == "text:bookmark-start")
          bookmarks << QString::fromUtf8(c.attribute("text:name").value());
        Walk(c);
      }
    }
  }
};

QString ModelOf(const QString& fodt, bool markPageStarts) {
  pugi::xml_document doc;
  // parse_ws_pcdata_single keeps white space that is the sole content of an element, such as a
  // span holding one space, and drops the indentation between elements.
  if (!doc.load_file(fodt.toLocal8Bit().constData(), pugi::parse_default | pugi::parse_ws_pcdata_single)) return {};
  ModelWalker w;
  w.markPageStarts = markPageStarts;
  if (markPageStarts) w.ReadPageStarts(doc.document_element());
  w.Walk(doc.document_element().child("office:body").child("office:text"));
  w.bookmarks.sort();
  // The section headings are written even when the lists are empty, so an empty string can only
  // mean that the file did not load; Models depends on that.
  return w.blocks.join(QLatin1Char('\n')) + QStringLiteral("\n--notes\n") + w.notes.join(QLatin1Char('\n')) +
         QStringLiteral("\n--images\n") + w.images.join(QLatin1Char('\n')) + QStringLiteral("\n--links\n") +
         w.links.join(QLatin1Char('\n')) + QStringLiteral("\n--bookmarks\n") + w.bookmarks.join(QLatin1Char('\n')) +
         QStringLiteral("\n--toc ") + (w.toc ? QStringLiteral("yes") : QStringLiteral("no"));
}

}  // namespace

QStringList Models(const QStringList& inputs, QString* error, bool markPageStarts) {
  QTemporaryDir out;
  ConvertCopies(inputs, QStringLiteral("fodt:OpenDocument Text Flat XML"), out, error);
  QStringList models;
  for (int i = 0; i < inputs.size(); ++i) {
    const QString m = ModelOf(out.filePath(QStringLiteral("in%1.fodt").arg(i)), markPageStarts);
    if (m.isEmpty() && error && error->isEmpty()) *error = QStringLiteral("LibreOffice wrote no model for ") + inputs[i];
    models << m;
  }
  return models;
}

}  // namespace libreoffice

namespace pythondocx {

// Without any python3 the start fails and takes the same error path as a script that raises.
QJsonObject View(const QString& docx, QString* error) {
  const ProcessResult r = RunProcess(Python3(), {QStringLiteral("-c"), QLatin1String(kViewScript), docx}, 60000);
  if (r.exitCode != 0) {
    if (error) *error = QString::fromUtf8(r.err);
    return {};
  }
  return QJsonDocument::fromJson(r.out).object();
}

}  // namespace pythondocx
}  // namespace wordtest
