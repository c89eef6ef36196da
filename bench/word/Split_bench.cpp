// Splitting a long manuscript at its headings (each part a new document
// filled with the part's formatted text and saved), against one open and
// save of the same file measured in the same run. Goal: split <= 3x
// open+save, linear in headings. Each part goes where the add-in's split
// importer puts it: saved in the import's private folder (in RAM when the
// user has one, qn::RamPrivateFolder), read back, deleted; the floor saves
// next to the source, as a user's save would. TMPDIR on a RAM disk puts the
// floor's file in RAM too.
// QN_BENCH_SPLIT_PARAS sets the body paragraphs (6000 by default, about 500
// pages); the argument is the number of headings (50 and 200; 800 too with
// QN_BENCH_FULL=1).
#include "BenchRatio.h"
#include "WordBenchDocs.h"

#include "shell/PrivateFolder.h"

#include <benchmark/benchmark.h>

#include <QFile>

namespace {

QString Manuscript(int headings) {
  const int paras = wordbench::EnvInt("QN_BENCH_SPLIT_PARAS", 6000);
  return wordbench::MakeDocument(QStringLiteral("manuscript-%1.docx").arg(headings), headings, paras / headings);
}

void OpenSave(word::Application& app, const QString& source, const QString& out) {
  word::DocumentPtr doc = app.Documents()->Open({.FileName = source, .ReadOnly = true, .Visible = false});
  doc->SaveAs({.FileName = out, .FileFormat = word::wd::wdFormatXMLDocument});
  doc->Close();
}

// A part's file as the importer makes it: saved in the import's owner-only
// folder (in RAM when there is one), read into memory, deleted.
qint64 SavePart(word::Document& part, const QTemporaryDir& folder) {
  const QString file = folder.filePath(QStringLiteral("part.docx"));
  part.SaveAs({.FileName = file, .FileFormat = word::wd::wdFormatXMLDocument});
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) throw word::WordError(word::WordError::SaveFailed, f.errorString());
  const qint64 size = f.readAll().size();
  f.remove();
  return size;
}

// Returns the number of parts written.
int Split(word::Application& app, const QString& source, const QString& outDir) {
  word::DocumentPtr src = app.Documents()->Open({.FileName = source, .ReadOnly = true, .Visible = false});
  word::ParagraphsPtr paras = src->Paragraphs();
  const int count = paras->Count();
  QVector<int> starts;
  for (int i = 1; i <= count; ++i)
    if (paras->Item(i)->OutlineLevel() == 1) starts << paras->Item(i)->Range()->Start();
  starts << src->Content()->End();
  const int parts = int(starts.size()) - 1;
  const QString ram = qn::RamPrivateFolder();
  const QTemporaryDir folder((ram.isEmpty() ? outDir : ram) + QStringLiteral("/split-XXXXXX"));
  for (int k = 0; k < parts; ++k) {
    word::DocumentPtr part = app.Documents()->Add({.NewTemplate = false, .DocumentType = 0, .Visible = false});
    part->Content()->SetFormattedText(src->Range(starts[k], starts[k + 1]));
    SavePart(*part, folder);
    part->Close(word::wd::wdDoNotSaveChanges);
  }
  src->Close();
  return parts;
}

// The split, with one open+save of the same file as its floor.
void BM_Split(benchmark::State& state) {
  const QString source = Manuscript(int(state.range(0)));
  const QString outDir = wordbench::Folder().path();
  auto app = word::Application::Create({.sofficePath = QStringLiteral("-")});
  int parts = 0;
  try {
    wordbench::Paired(
        state, [&] { OpenSave(*app, source, QDir(outDir).filePath(QStringLiteral("copy.docx"))); },
        [&] { parts = Split(*app, source, outDir); });
  } catch (const word::WordError& e) {
    state.SkipWithError(e.Message().toStdString().c_str());
  }
  state.counters["parts"] = parts;
  // Linearity: about the same at every size.
  state.counters["ms_per_part"] = parts > 0 ? state.counters["ours_ms"].value / parts : 0;
  state.counters["bytes"] = double(QFileInfo(source).size());
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(50)->Arg(200);
  if (qEnvironmentVariableIntValue("QN_BENCH_FULL") > 0) b->Arg(800);
}

BENCHMARK(BM_Split)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
