// Opening and saving a document that holds many megabytes of images: the
// images are copied raw (never inflated), so the time should be close to a
// plain file copy and the memory far below the file size.
// QN_BENCH_IMAGE_MB sets the image volume (30 MB by default; the design
// figure is 300).
#include "WordBenchDocs.h"
#include "Package.h"
#include "XmlNames.h"

#include <QFile>
#include <QRandomGenerator>

#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

QString ImageDocument() {
  static QString path;
  if (!path.isEmpty()) return path;
  const int mb = wordbench::EnvInt("QN_BENCH_IMAGE_MB", 30);
  const QString blank = wordbench::MakeDocument(QStringLiteral("one-para.docx"), 1, 1);
  auto pkg = word::ooxml::Package::Open(blank);
  const QString main = pkg->MainPart();
  QRandomGenerator rng(42);
  for (int i = 0; i < mb; ++i) {  // 1 MB each, incompressible like real image data
    QByteArray bytes(1 << 20, Qt::Uninitialized);
    rng.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    const QString part = QStringLiteral("/word/media/image%1.png").arg(i + 1);
    pkg->PutPart(part, QStringLiteral("image/png"), bytes);
    pkg->Rels(main).AddInternal(word::ooxml::rel::Type("image"), part);
  }
  path = QDir(wordbench::Folder().path()).filePath(QStringLiteral("images.docx"));
  pkg->SaveTo(path);
  return path;
}

// Starts measuring the peak resident memory afresh (Linux).
void ResetPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}
// A figure of /proc/self/status ("VmHWM", "VmRSS") in MB.
double StatusMb(const QByteArray& key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key + ':')) return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

void BM_OpenSaveImages(benchmark::State& state) {
  const QString source = ImageDocument();
  const QString out = QDir(wordbench::Folder().path()).filePath(QStringLiteral("images-copy.docx"));
  auto app = word::Application::Create({.sofficePath = QStringLiteral("-")});
  double extra = 0;
  for (auto _ : state) {
    const double base = StatusMb("VmRSS");
    ResetPeak();
    word::DocumentPtr doc = app->Documents()->Open({.FileName = source, .ReadOnly = true, .Visible = false});
    doc->Content()->InsertAfter(QStringLiteral("changed"));
    doc->SaveAs({.FileName = out, .FileFormat = word::wd::wdFormatXMLDocument});
    doc->Close();
    extra = std::max(extra, StatusMb("VmHWM") - base);
  }
  state.counters["file_MB"] = double(QFileInfo(source).size()) / (1 << 20);
  state.counters["peak_extra_MB"] = extra;
}

void BM_FileCopy(benchmark::State& state) {
  const QString source = ImageDocument();
  const QString out = QDir(wordbench::Folder().path()).filePath(QStringLiteral("images-plain.docx"));
  for (auto _ : state) {
    QFile::remove(out);
    QFile::copy(source, out);
    QFile f(out);  // as the save does: on disk before it counts as done
    if (f.open(QIODevice::ReadWrite)) ::fsync(f.handle());
  }
  state.counters["file_MB"] = double(QFileInfo(source).size()) / (1 << 20);
}

BENCHMARK(BM_OpenSaveImages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileCopy)->Unit(benchmark::kMillisecond);

}  // namespace
