// Storing and reading back one large document content in a project file.
// The size comes from QN_BENCH_CONTENT_MB (default 16; try 300). Prints the
// process's peak resident memory next to the content size. Content moves in
// chunks; what remains is SQLite building the updated Docs row once as one
// record (Content sits in the middle of the row), about the content's size,
// plus the caller's own buffer for memory streams. On kernels that count
// reads of never-written anonymous pages as resident (no shared zero page)
// the zeros that size the cell for a file show up once more.
#include "DocsDbU.h"
#include "QnDocU.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

qint64 contentBytes() {
  const qint64 mb = qEnvironmentVariableIntValue("QN_BENCH_CONTENT_MB");
  return (mb > 0 ? mb : 16) << 20;
}

// A /proc/self/status value in megabytes ("VmHWM", "VmRSS").
double procStatusMb(const char* aKey) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(aKey)) return line.mid(qstrlen(aKey) + 1).trimmed().split(' ').first().toDouble() / 1024;
  return -1;
}

// A project file with one document (id 2) and a content file of the size.
struct TFixture {
  QTemporaryDir dir;
  QString source = dir.filePath(QStringLiteral("content.bin"));
  QString target = dir.filePath(QStringLiteral("back.bin"));
  std::shared_ptr<TDocsDb> db = std::make_shared<TDocsDb>();
  TQnDoc root;
  TQnDoc* doc = new TQnDoc(&root);

  TFixture() {
    db->OpenDatabase(dir.filePath(QStringLiteral("bench.qnprj")), true, true);
    doc->SetDocId(2);
    root.AddChild(doc, nullptr);
    db->SaveNewDoc(doc, nullptr, false, nullptr, -1);
    QFile out(source);
    out.open(QIODevice::WriteOnly);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 written = 0, size = contentBytes(); written < size; written += chunk.size()) {
      for (qsizetype i = 0; i < chunk.size(); ++i) chunk[i] = char((written + i) * 31 >> 3);
      out.write(chunk.constData(), std::min<qint64>(chunk.size(), size - written));
    }
  }
  ~TFixture() {
    db->CloseDatabase();
    root.FreeChildren();
  }
};

void report(benchmark::State& aState, const char* aWhat, double aRssBeforeMb) {
  const double contentMb = double(contentBytes()) / (1 << 20);
  const double peakMb = procStatusMb("VmHWM:");
  aState.counters["content_MB"] = contentMb;
  aState.counters["peak_rss_MB"] = peakMb;
  std::printf("%s: content %.0f MB, resident before %.0f MB, peak %.0f MB\n", aWhat, contentMb, aRssBeforeMb, peakMb);
}

void BM_ContentThroughFiles(benchmark::State& aState) {
  TFixture f;
  const double before = procStatusMb("VmRSS:");
  for (auto _ : aState) {
    f.db->SaveDocContentFromFile(2, f.source);
    f.db->ReadDocContentToFile(2, f.target);
  }
  if (QFile(f.target).size() != contentBytes()) aState.SkipWithError("content came back with another size");
  report(aState, "files", before);
}
BENCHMARK(BM_ContentThroughFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ContentThroughMemoryStreams(benchmark::State& aState) {
  TFixture f;
  const double before = procStatusMb("VmRSS:");
  for (auto _ : aState) {
    {
      QFile in(f.source);
      in.open(QIODevice::ReadOnly);
      QBuffer stream;
      stream.setData(in.readAll());
      stream.open(QIODevice::ReadOnly);
      f.db->SaveDocContentFromStream(2, stream);
    }
    QBuffer back;
    back.open(QIODevice::ReadWrite);
    f.db->ReadDocContentToStream(2, back);
    if (back.size() != contentBytes()) aState.SkipWithError("content came back with another size");
  }
  report(aState, "memory streams", before);
}
BENCHMARK(BM_ContentThroughMemoryStreams)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
