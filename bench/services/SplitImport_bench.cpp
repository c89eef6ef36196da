// Import and Split of a long manuscript (headings on three levels, a few
// tables and pictures) into a real project file, against one open and save
// of the same manuscript measured in the same run. Goal: the split at most
// 3x the open and save, and about the same time per part at every size.
// The counters also give the parts' stored bytes against the source's (a
// part carries only the pictures it shows) and the parts holding a picture.
// A second floor, bare_floor_ms, is the least the whole task could cost:
// the open and save plus storing the parts' bytes in a bare SQLite file
// with the project file's settings in one commit (bare_db_ms, timed after
// the rounds); bare_ratio is ours against it. parts_text_ms is what writing
// the parts' main text alone costs (each part's word/document.xml, taken
// from the project file, checksummed and deflated as the stand-in does):
// least_ms = bare_floor_ms + parts_text_ms is work no split can skip, and
// least_ratio (least_ms / floor_ms) shows how much of the 3x it takes.
// The argument is the number of headings. Small sizes by default;
// QN_BENCH_FULL=1 for the full manuscript (6,000 body paragraphs, about 500
// pages, at 50, 200 and 800 headings).
#include "../model/ModelBenchSupport.h"
#include "../word/BenchRatio.h"
#include "../word/WordBenchManuscript.h"

#include "SQLite3DbU.h"
#include "SQLite3StatementU.h"
#include "WordAddinSplitMsWordImporterU.h"
#include "ZipArchive.h"
#include "ZuMormotUtils.h"

#include <benchmark/benchmark.h>

namespace {

bool Full() { return qgetenv("QN_BENCH_FULL") == "1"; }
int BodyParagraphs() { return Full() ? 6000 : 600; }
constexpr int cTablesAndPictures = 4;

void OpenSave(const word::ApplicationPtr& app, const QString& source, const QString& out) {
  word::DocumentPtr doc = app->Documents()->Open({.FileName = source, .ReadOnly = true, .Visible = false});
  doc->SaveAs({.FileName = out, .FileFormat = word::wd::wdFormatXMLDocument});
  doc->Close();
}

void BM_SplitImport(benchmark::State& state) {
  const int headings = int(state.range(0));
  const QString source = wordbench::MakeManuscript(QStringLiteral("manuscript-%1.docx").arg(headings), headings,
                                                   BodyParagraphs() / headings, cTablesAndPictures);
  const QString prjFile = QDir(wordbench::Folder().path()).filePath(QStringLiteral("split-%1.qnprj").arg(headings));
  TQnProjectOperator op;
  if (!op.CreateAndSaveNewProject(prjFile)) {
    state.SkipWithError("the project could not be made");
    return;
  }
  qint64 lastFolderId = -1;
  TQnDoc* folder = nullptr;
  {
    modelbench::TOpenProject project(prjFile);
    TQnProject* prj = project.Prj.get();
    TQnDoc* drafts = prj->RootDoc()->FindChildByType(TQnDocType::dtDraftsFolder, false);
    auto app = word::Application::Create({.sofficePath = QStringLiteral("-")});
    const QString copy = QDir(wordbench::Folder().path()).filePath(QStringLiteral("copy.docx"));
    try {
      wordbench::Paired(
          state, [&] { OpenSave(app, source, copy); },
          [&] {
            TWordAddinSplitMsWordImporter importer(nullptr, app, prj);
            QString err;
            if (!importer.Import(source, folder, nullptr, err, nullptr)) throw Exception(err);
          },
          // Each round splits into a folder of its own, made beforehand as
          // the user's destination is.
          [&] {
            folder = op.AddNewMainDoc(prj, drafts, drafts->GetLastChild(), true, nullptr);
            lastFolderId = folder->DocId();
          });
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
  }
  // The last round's parts: every row made after its folder.
  TSqlDbConnection db(prjFile);
  db.Connect(true, true);
  const double parts = double(SelectInt64(db, QStringLiteral("select count(*) from Docs where DocId > ?"), {lastFolderId}));
  const double partBytes =
      double(SelectInt64(db, QStringLiteral("select sum(length(Content)) from Docs where DocId > ?"), {lastFolderId}));
  state.counters["parts"] = parts;
  state.counters["ms_per_part"] = parts > 0 ? state.counters["ours_ms"] / parts : 0;
  state.counters["source_kb"] = double(QFileInfo(source).size()) / 1024.0;
  state.counters["parts_kb"] = partBytes / 1024.0;
  state.counters["size_ratio"] = partBytes / double(QFileInfo(source).size());
  state.counters["parts_with_picture"] = double(SelectInt64(
      db, QStringLiteral("select count(*) from Docs where DocId > ? and instr(Content, cast('word/media/' as blob)) > 0"),
      {lastFolderId}));

  std::vector<QByteArray> blobs;
  {
    auto rows = db.Prepare(QStringLiteral("select Content from Docs where DocId > ? order by DocId"));
    rows->BindAll({lastFolderId});
    while (rows->Step()) blobs.push_back(rows->ColumnBlob(0));
  }
  modelbench::TBareBlobFile bare(QDir(wordbench::Folder().path()).filePath(QStringLiteral("bare-%1.db").arg(headings)));
  std::vector<double> bareMs;
  for (int i = 0; i < 3; ++i) bareMs.push_back(wordbench::Time([&] { bare.Insert(blobs); }).wallMs);
  const double bareFloor = state.counters["floor_ms"] + wordbench::Median(bareMs);
  state.counters["bare_db_ms"] = wordbench::Median(bareMs);
  state.counters["bare_floor_ms"] = bareFloor;
  state.counters["bare_ratio"] = bareFloor > 0 ? state.counters["ours_ms"] / bareFloor : 0;

  std::vector<QByteArray> texts;
  for (const QByteArray& blob : blobs) {
    const word::ooxml::ZipReader zip(QStringLiteral("part.docx"), blob);
    for (qint64 i = 0; i < zip.Count(); ++i)
      if (zip.Name(i) == QLatin1String("word/document.xml")) texts.push_back(zip.Read(i));
  }
  std::vector<double> textMs;
  for (int i = 0; i < 3; ++i)
    textMs.push_back(wordbench::Time([&] {
                       for (const QByteArray& text : texts) {
                         word::ooxml::ZipWriter w{QString()};
                         w.AddBytes(QStringLiteral("word/document.xml"), text);
                         w.Close();
                       }
                     }).wallMs);
  const double least = bareFloor + wordbench::Median(textMs);
  state.counters["parts_text_ms"] = wordbench::Median(textMs);
  state.counters["least_ms"] = least;
  state.counters["least_ratio"] = state.counters["floor_ms"] > 0 ? least / state.counters["floor_ms"] : 0;
}

BENCHMARK(BM_SplitImport)
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (int headings : {50, 200, 800}) b->Arg(Full() ? headings : headings / 10);
    })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
