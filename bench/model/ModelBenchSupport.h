// Shared by the model's benchmarks: a project opened and loaded as the
// application does, and rounds timed by hand into a table of seconds that
// the last benchmark of a program prints as ratios.
#pragma once

#include "DocsDbU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectU.h"

#include <benchmark/benchmark.h>

#include <QBuffer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace modelbench {

struct TOpenProject {
  std::shared_ptr<TDocsDb> Db = std::make_shared<TDocsDb>();
  std::unique_ptr<TQnProject> Prj;
  explicit TOpenProject(const QString& aFile) {
    Db->OpenDatabase(aFile, false, true);
    Prj = std::make_unique<TQnProject>(aFile, QString(), Db);
    QString err;
    TQnProjectOperator().LoadProjectFromDb(nullptr, Prj.get(), err);
  }
  ~TOpenProject() {
    Prj.reset();
    Db->CloseDatabase();
  }
};

// A new project at aFile with aDocs scenes in folders of aDocsPerFolder under
// the built-in folder aParentType, written in one transaction. aFill gives
// each scene its text and word count; with aStoreContent the text is also
// stored as the scene's content.
inline void MakeScenesProject(const QString& aFile, TQnDocType aParentType, int aDocs, int aDocsPerFolder,
                              const std::function<void(TQnDoc*, int)>& aFill, bool aStoreContent) {
  TQnProjectOperator op;
  if (!op.CreateAndSaveNewProject(aFile)) throw Exception(QStringLiteral("The project could not be made"));
  auto db = std::make_shared<TDocsDb>();
  db->OpenDatabase(aFile, false, true);
  {
    TQnProject prj(aFile, QString(), db);
    QString err;
    op.LoadProjectFromDb(nullptr, &prj, err);
    TQnDoc* parent = prj.RootDoc()->FindChildByType(aParentType, false);
    db->WrapWithTransaction([&] {
      TQnDoc* folder = nullptr;
      for (int i = 0; i < aDocs; ++i) {
        if (i % aDocsPerFolder == 0) {
          folder = new TQnDoc(prj.RootDoc());
          folder->SetDocId(db->GetNewDocId());
          folder->SetDocType(TQnDocType::dtFolder);
          folder->SetTitle(QStringLiteral("Part %1").arg(i / aDocsPerFolder));
          parent->AddChild(folder, parent->GetLastChild());
          db->SaveNewDoc(folder, nullptr, false, &prj, -1);
        }
        auto* doc = new TQnDoc(prj.RootDoc());
        doc->SetDocId(db->GetNewDocId());
        doc->SetTitle(QStringLiteral("Scene %1").arg(i));
        doc->SetExt(QStringLiteral(".docx"));
        doc->SetSynopsis(QStringLiteral("What happens in scene %1, in a sentence or two.").arg(i));
        aFill(doc, i);
        folder->AddChild(doc, folder->GetLastChild());
        db->SaveNewDoc(doc, nullptr, false, &prj, -1);
        if (aStoreContent) {
          QBuffer content;
          content.setData(doc->Text().toUtf8());
          db->SaveDocContentFromStream(doc->DocId(), content);
        }
      }
    });
  }
  db->CloseDatabase();
}

// The bare floor of storing documents: a plain table of blobs in a file of
// its own with the project file's settings (write-ahead log, synchronous
// FULL); Insert stores blobs in one transaction, one commit.
class TBareBlobFile {
public:
  explicit TBareBlobFile(const QString& aFile) : FDb(aFile) {
    FDb.Connect();
    FDb.SetJournalMode(TSqlJournalMode::Wal);
    FDb.SetSynchronous(TSqlSynchronous::Full);
    FDb.ExecuteScript(QStringLiteral("create table if not exists T (Id integer primary key, Content blob)"));
  }
  void Insert(const std::vector<QByteArray>& aBlobs) {
    FDb.StartTransaction(true);
    for (const QByteArray& blob : aBlobs)
      FDb.ExecuteNoResult(QStringLiteral("insert into T (Content) values (?)"), {blob});
    FDb.Commit();
  }

private:
  TSqlDbConnection FDb;
};

// Seconds per round of each measured path, by key.
inline std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> s;
  return s;
}

// Times aBody alone; aPrepare runs untimed before each round.
template <typename P, typename F>
void Timed(benchmark::State& aState, const std::string& aKey, P aPrepare, F aBody) {
  double total = 0;
  for (auto _ : aState) {
    aPrepare();
    const auto t0 = std::chrono::steady_clock::now();
    aBody();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  Seconds()[aKey] = total / double(aState.iterations());
}

template <typename F>
void Timed(benchmark::State& aState, const std::string& aKey, F aBody) {
  Timed(aState, aKey, [] {}, aBody);
}

}  // namespace modelbench
