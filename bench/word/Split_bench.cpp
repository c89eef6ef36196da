// Splitting a long manuscript at its headings (each part a new document
// filled with the part's formatted text and saved), against one open and
// save of the same file measured in the same run. Goal: split <= 3x
// open+save, linear in headings. TMPDIR on a RAM disk leaves out the
// per-file sync every save does.
// QN_BENCH_SPLIT_PARAS sets the body paragraphs (6000 by default, about 500
// pages); the argument is the number of headings.
#include "BenchRatio.h"
#include "WordBenchDocs.h"

#include <benchmark/benchmark.h>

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
  for (int k = 0; k < parts; ++k) {
    word::DocumentPtr part = app.Documents()->Add({.NewTemplate = false, .DocumentType = 0, .Visible = false});
    part->Content()->SetFormattedText(src->Range(starts[k], starts[k + 1]));
    part->SaveAs({.FileName = QDir(outDir).filePath(QStringLiteral("part.docx")),
                  .FileFormat = word::wd::wdFormatXMLDocument});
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
  state.counters["bytes"] = double(QFileInfo(source).size());
}

BENCHMARK(BM_Split)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
