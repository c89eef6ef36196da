// Helpers of the project-file tests: a fresh folder per test, project files
// made through TDocsDb, small trees, and looks at a file from outside.
#pragma once

#include "DocsDbU.h"
#include "QnDocU.h"
#include "SQLite3DbU.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace docsdbtest {

class TTempFolder {
public:
  TTempFolder();
  QString File(const QString& aName) const { return FDir.filePath(aName); }
  QString Path() const { return FDir.path(); }

private:
  QTemporaryDir FDir;
};

// Frees a whole tree through its root.
struct TTreeDeleter {
  void operator()(TQnDoc* aRoot) const {
    aRoot->FreeChildren();
    delete aRoot;
  }
};
using TTree = std::unique_ptr<TQnDoc, TTreeDeleter>;
inline TTree NewTree() { return TTree(new TQnDoc()); }

// A new node with an id, appended as the last child of aParent.
TQnDoc* AddDoc(TQnDoc* aParent, qint64 aId, const QString& aTitle, TQnDocType aType = TQnDocType::dtNormal);

// A project file made (or opened) through TDocsDb, upgraded as an ordinary
// open does.
std::shared_ptr<TDocsDb> OpenProjectDb(const QString& aFile, bool aUpgrade = true);

// The first column of the first row of a query on the object's connection.
qint64 QueryInt(TDocsDb& aDb, const QString& aSql);
// The same through a connection of its own (what another process sees).
qint64 QueryIntOutside(const QString& aFile, const QString& aSql);

// The stored properties of every node below aParent, one line per node,
// depth first, indented by level.
QStringList DescribeTree(const TQnDoc* aParent);

// A document row written straight into the file, as a damaged or foreign
// file may hold it (the columns without default 0, type 0 unless given),
// with a DocsFTS row titled aTitle unless aTitle is null.
void InsertRawDoc(TSqlDbConnection& aConnection, qint64 aId, qint64 aParentId, qint64 aIdx = 0, qint64 aType = 0,
                  const QString& aTitle = QStringLiteral("raw"));

// A document's search results, one line per hit with every field.
QStringList DescribeHits(const TQnDoc* aDoc);

// Whether the file or any of its -wal/-shm/-journal companions exists.
bool AnyDbFileExists(const QString& aFile);

}  // namespace docsdbtest
