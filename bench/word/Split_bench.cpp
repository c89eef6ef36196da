// Splitting a long manuscript at its headings (each part a new document
// filled with the part's formatted text and saved), against one open and
// save of the same file. Goal: split <= 3x open+save, linear in headings.
// QN_BENCH_SPLIT_PARAS sets the body paragraphs (6000 by default, about 500
// pages); the argument is the number of headings.
#include "WordBenchDocs.h"

#include <benchmark/benchmark.h>

namespace {

QString Manuscript(int headings) {
  const int paras = wordbench::EnvInt("QN_BENCH_SPLIT_PARAS", 6000);
  return wordbench::MakeDocument(QStringLiteral("manuscript-%1.docx").arg(headings), headings, paras / headings);
}

void BM_OpenSave(benchmark::State& state) {
  const QString source = Manuscript(int(state.range(0)));
  const QString out = QDir(wordbench::Folder().path()).filePath(QStringLiteral("copy.docx"));
  auto app = word::Application::Create({.sofficePath = QStringLiteral("-")});
  for (auto _ : state) {
    word::DocumentPtr doc = app->Documents()->Open({.FileName = source, .ReadOnly = true, .Visible = false});
    doc->SaveAs({.FileName = out, .FileFormat = word::wd::wdFormatXMLDocument});
    doc->Close();
  }
  state.counters["bytes"] = double(QFileInfo(source).size());
}

void BM_Split(benchmark::State& state) {
  const QString source = Manuscript(int(state.range(0)));
  const QString outDir = wordbench::Folder().path();
  auto app = word::Application::Create({.sofficePath = QStringLiteral("-")});
  int parts = 0;
  for (auto _ : state) {
    word::DocumentPtr src = app->Documents()->Open({.FileName = source, .ReadOnly = true, .Visible = false});
    word::ParagraphsPtr paras = src->Paragraphs();
    const int count = paras->Count();
    QVector<int> starts;
    for (int i = 1; i <= count; ++i)
      if (paras->Item(i)->OutlineLevel() == 1) starts << paras->Item(i)->Range()->Start();
    starts << src->Content()->End();
    parts = int(starts.size()) - 1;
    try {
      for (int k = 0; k < parts; ++k) {
        word::DocumentPtr part = app->Documents()->Add({.NewTemplate = false, .DocumentType = 0, .Visible = false});
        part->Content()->SetFormattedText(src->Range(starts[k], starts[k + 1]));
        part->SaveAs({.FileName = QDir(outDir).filePath(QStringLiteral("part.docx")),
                      .FileFormat = word::wd::wdFormatXMLDocument});
        part->Close(word::wd::wdDoNotSaveChanges);
      }
    } catch (const word::WordError& e) {
      state.SkipWithError(e.Message().toStdString().c_str());
      src->Close();
      break;
    }
    src->Close();
  }
  state.counters["parts"] = parts;
}

BENCHMARK(BM_OpenSave)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Split)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
