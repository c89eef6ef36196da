// Compiling N generated documents into one (InsertFile of each at the end
// of an empty target, then one save), against the floor of a bare
// libzip+pugixml concatenation of the bodies measured in the same run
// (goal: <= 3x) and against
// "pandoc -o out.docx in*.docx" (goal: faster). The argument is N.
#include "BenchRatio.h"
#include "DocxConcat.h"
#include "WordBenchDocs.h"

#include <benchmark/benchmark.h>

namespace {

QStringList Sources(int n) {
  QStringList out;
  for (int i = 0; i < n; ++i)
    out << wordbench::MakeDocument(QStringLiteral("chapter-%1.docx").arg(i + 1, 4, 10, QLatin1Char('0')), 1, 10);
  return out;
}

QString Out(const char* name) { return QDir(wordbench::Folder().path()).filePath(QLatin1String(name)); }

void BM_Pandoc(benchmark::State& state) {
  const QStringList sources = Sources(int(state.range(0)));
  for (auto _ : state) {
    const QString why = wordbench::PandocConcatenate(sources, Out("pandoc.docx"));
    if (!why.isEmpty()) {
      state.SkipWithError(why.toStdString().c_str());
      break;
    }
  }
}

void Compile(word::Application& app, const QStringList& sources) {
  word::DocumentPtr doc = app.Documents()->Add({.Visible = false});
  try {
    for (const QString& source : sources) {
      const int end = doc->Content()->End();
      doc->Range(end - 1, end - 1)->InsertFile({.FileName = source});
      doc->Content()->InsertParagraphAfter();
    }
    doc->SaveAs({.FileName = Out("compiled.docx"), .FileFormat = word::wd::wdFormatXMLDocument});
  } catch (...) {
    doc->Close();
    throw;
  }
  doc->Close();
}

// The compile, with the bare concatenation as its floor.
void BM_Compile(benchmark::State& state) {
  const QStringList sources = Sources(int(state.range(0)));
  auto app = word::Application::Create({.sofficePath = QStringLiteral("-")});
  try {
    wordbench::Paired(
        state, [&] { wordbench::Concatenate(sources, Out("floor.docx")); }, [&] { Compile(*app, sources); });
  } catch (const word::WordError& e) {
    state.SkipWithError(e.Message().toStdString().c_str());
  }
}

BENCHMARK(BM_Compile)->Arg(250)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pandoc)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
