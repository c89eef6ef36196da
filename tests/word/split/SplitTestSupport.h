// What the split tests share: source documents written through the Word
// stand-in from a list of (outline level, text) paragraphs, a project file
// made by the operator with the Drafts folder as destination, and the
// outline of titles read from memory and from the project file.
#pragma once

#include "OperatorTestSupport.h"
#include "QnProgressSinkU.h"
#include "WordAddinSplitMsWordImporterU.h"
#include "DocFixture.h"
#include "WordApi.h"

#include <QStringList>
#include <QVector>

namespace splittest {

// One source paragraph; level 10 is body text.
struct TPara {
  int level;
  QString text;
};
using TParas = QVector<TPara>;

// Writes the paragraphs (headings in the built-in heading styles) to a new
// .docx at aPath.
void WriteSource(const word::ApplicationPtr& aApp, const QString& aPath, const TParas& aParas);

// The titles under aParent as "[A]([B],[C]),[D]".
QString Outline(TQnDoc* aParent);
// The same read from the Docs rows of the project file.
QString OutlineInFile(const QString& aPrjFile, qint64 aParentId);
qint64 DocRowCount(const QString& aPrjFile);

// Records every progress text.
class TRecordingSink : public IQnProgressSink {
public:
  void SetProgressText(const QString& aText) override { Texts << aText; }
  QStringList Texts;
};

class SplitTest : public optest::OperatorTest {
protected:
  void SetUp() override;
  void TearDown() override;

  QString Source(const TParas& aParas, const QString& aName = QStringLiteral("source.docx"));
  // Splits aFile under Dest after aAfter with the add-in's importer.
  bool Split(const QString& aFile, QString& aErrMsg, IQnProgressSink* aSink = nullptr, TQnDoc* aAfter = nullptr);
  // The stored content of a document, written to a file of its own.
  QString ContentFile(TQnDoc* aDoc);

  word::ApplicationPtr App;
  TQnDoc* Dest = nullptr;
};

}  // namespace splittest
