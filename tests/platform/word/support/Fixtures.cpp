/*
 * Generates the sample documents by running pandoc, LibreOffice and python-docx, and keeps their
 * results on disk. Those three go through Cached, which picks a file name from a hash, takes a
 * lock and calls the generator only when no usable file exists. The LibreOffice sample is
 * converted from the pandoc one, so it needs both tools. Blank bypasses the cache and saves
 * through the layer under test into a temporary directory. A generator reports failure as an empty
 * path, with the cause in *reason.
 */
#include "Fixtures.h"

#include "OfficeTools.h"
#include "WordApi.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLockFile>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>

namespace wordtest::fixtures {

namespace {

// Makes Dir()/<base>-<hash of what it is made from>.docx once: make(tempPath)
// writes it, returning "" or an error. The hash covers the inputs and the
// versions of the tools that make the file, so neither a changed generator
// nor an upgraded tool reuses an old file.
QString Cached(const QString& base, const QByteArray& inputs, std::initializer_list<Tool> tools, QString* reason,
               const std::function<QString(const QString&)>& make) {
  QByteArray key = inputs;
  // The zero byte keeps the inputs and each version apart, so that text moving from one to the
  // next cannot give the same key.
  for (Tool tool : tools) key += '\0' + ToolVersion(tool);
  const QString name = base + QLatin1Char('-') +
                       QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(10)) +
                       QStringLiteral(".docx");
  const QString path = Dir() + QLatin1Char('/') + name;
  QLockFile lock(path + QStringLiteral(".lock"));
  // Turns off expiry by age. Qt's default is 30 seconds, while a pandoc run may take up to 120,
  // and a waiting process would otherwise break the lock of one still at work.
  lock.setStaleLockTime(0);
  lock.lock();
  // Checked only once the lock is held, so a process that waited finds the file the other one
  // made. A missing file also has size 0, so an empty leftover is made again like an absent one.
  if (QFileInfo(path).size() > 0) return path;
  // The generator writes beside the final name and the file is renamed when complete, so a run
  // that dies halfway leaves nothing that the size check above would accept.
  const QString temp = path + QStringLiteral(".part");
  QFile::remove(temp);
  const QString error = make(temp);
  if (!error.isEmpty() || QFileInfo(temp).size() == 0) {
    if (reason) *reason = error.isEmpty() ? QStringLiteral("making %1 produced nothing").arg(name) : error;
    QFile::remove(temp);
    return {};
  }
  // QFile::rename does not overwrite, so an empty file left under the final name has to go first.
  QFile::remove(path);
  QFile::rename(temp, path);
  return path;
}

const char* kPythonDocxScript = R"PY(
import sys
import docx
from docx.enum.text import WD_BREAK
d = docx.Document()
d.add_heading('Chapter One', 1)
d.add_paragraph('Plain text with umlauts: \u00e4\u00f6\u00fc \u2014 and an em dash.')
d.add_paragraph('First point', style='List Bullet')
d.add_paragraph('Second point', style='List Bullet')
t = d.add_table(rows=2, cols=2)
t.cell(0, 0).text = 'a1'
t.cell(0, 1).text = 'b1'
t.cell(1, 0).text = 'a2'
t.cell(1, 1).text = 'b2'
p = d.add_paragraph('Before the page break')
p.add_run().add_break(WD_BREAK.PAGE)
d.add_heading('Chapter Two', 1)
d.add_paragraph('The end.')
d.save(sys.argv[1])
)PY";

}  // namespace

QString Dir() {
  const QString dir = QStringLiteral(QN_WORD_FIXTURES);
  QDir().mkpath(dir);
  return dir;
}

QByteArray Png() {
  QImage img(32, 24, QImage::Format_RGB32);
  img.fill(QColor(200, 40, 40));
  QPainter p(&img);
  p.fillRect(8, 6, 16, 12, QColor(40, 40, 200));
  // The painter must let go of the image before it is saved.
  p.end();
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

QString Markdown() {
  return QStringLiteral(
      "# Chapter One\n\n"
      "The first paragraph has a footnote.[^1] It is followed by more text, with non-ASCII letters: "
      "\u00e4\u00f6\u00fc\u00df, \u00e9t\u00e9, and an em dash \u2014 right here.\n\n"
      "## A section\n\n"
      "- a bullet\n"
      "    - a nested bullet\n"
      "- another bullet\n\n"
      "1. first\n"
      "2. second\n"
      "    1. nested\n\n"
      "### A subsection\n\n"
      "| Name | Value |\n"
      "|------|-------|\n"
      "| one  | 1     |\n"
      "| two  | 2     |\n\n"
      "![A small square](square.png)\n\n"
      "See [the example site](https://example.org/path?q=1) for more.\n\n"
      "# Chapter Two\n\n"
      "The second chapter has a second note.[^2]\n\n"
      "[^1]: The first footnote.\n"
      "[^2]: The second footnote.\n");
}

QString Pandoc(QString* reason) {
  if (QString why = MissingPandoc(); !why.isEmpty()) {
    if (reason) *reason = why;
    return {};
  }
  return Cached(QStringLiteral("pandoc"), Markdown().toUtf8() + Png(), {Tool::Pandoc}, reason, [](const QString& out) {
    QTemporaryDir work;
    QFile md(work.filePath(QStringLiteral("in.md")));
    md.open(QIODevice::WriteOnly);
    md.write(Markdown().toUtf8());
    md.close();
    QFile png(work.filePath(QStringLiteral("square.png")));
    png.open(QIODevice::WriteOnly);
    png.write(Png());
    png.close();
    // The run starts in the work directory so that the relative square.png in the Markdown is
    // found. The output format has to be named because the path Cached passes ends in .part, from
    // which pandoc could not tell it.
    const ProcessResult r = RunProcess(QStringLiteral("pandoc"),
                                       {QStringLiteral("-f"), QStringLiteral("markdown"), QStringLiteral("-t"),
                                        QStringLiteral("docx"), QStringLiteral("-o"), out, QStringLiteral("in.md")},
                                       120000, work.path());
    return r.exitCode == 0 ? QString() : QStringLiteral("pandoc failed: ") + QString::fromUtf8(r.err);
  });
}

QString LibreOffice(QString* reason) {
  const QString source = Pandoc(reason);
  if (source.isEmpty()) return {};
  if (QString why = MissingSoffice(); !why.isEmpty()) {
    if (reason) *reason = why;
    return {};
  }
  // The source path serves as the key because its name carries the hash of the pandoc inputs and
  // version; a new pandoc file thus leads to a new conversion.
  return Cached(QStringLiteral("libreoffice"), source.toUtf8(), {Tool::Soffice}, reason, [&](const QString& out) {
    QTemporaryDir outDir;
    const QString error = libreoffice::Convert({source}, QStringLiteral("docx:MS Word 2007 XML"), outDir.path());
    if (!error.isEmpty()) return error;
    // The converted file keeps the source's name, so it goes to a directory of its own.
    // QFile::copy refuses an existing target, which holds here because Cached removes the .part
    // file first.
    return QFile::copy(outDir.filePath(QFileInfo(source).fileName()), out) ? QString()
                                                                           : QStringLiteral("LibreOffice wrote no docx");
  });
}

QString PythonDocx(QString* reason) {
  if (QString why = MissingPythonDocx(); !why.isEmpty()) {
    if (reason) *reason = why;
    return {};
  }
  return Cached(QStringLiteral("python-docx"), QByteArray(kPythonDocxScript), {Tool::PythonDocx}, reason, [](const QString& out) {
    const ProcessResult r = RunProcess(Python3(),
                                       {QStringLiteral("-c"), QLatin1String(kPythonDocxScript), out}, 60000);
    return r.exitCode == 0 ? QString() : QStringLiteral("python-docx failed: ") + QString::fromUtf8(r.err);
  });
}

QStringList Written(QString* missing) {
  QStringList paths;
  for (auto make : {Pandoc, LibreOffice, PythonDocx}) {
    QString reason;
    const QString path = make(&reason);
    // Unlike the reason pointers above, missing is used without a null check, so callers must pass
    // a string.
    if (path.isEmpty()) *missing += reason + QStringLiteral("; ");
    else paths << path;
  }
  return paths;
}

// Made afresh by each test program, so it always shows the current code.
QString Blank() {
  // Static, so the directory lasts until the program ends and later calls return the path of the
  // same file.
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("blank.docx"));
  if (QFileInfo::exists(path)) return path;
  word::ApplicationPtr app = word::Application::Create();
  word::DocumentPtr doc = app->Documents()->Add();
  word::SaveAsArgs args;
  args.FileName = path;
  args.FileFormat = word::wd::wdFormatXMLDocument;
  doc->SaveAs(args);
  doc->Close();
  return path;
}

}  // namespace wordtest::fixtures
