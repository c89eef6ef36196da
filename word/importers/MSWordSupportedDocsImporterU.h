// TMSWordSupportedDocsImporter: every file the host's Word can open. The
// content is stored in Word's main format (a file already in it keeps its
// bytes and gets its section layout; any other is converted by Word); the
// text is Word's plain-text reading of the file, and the synopsis comes from
// it. Without an installed host (or Word) it accepts nothing.
//
// The converted file and the plain text are made in a private folder that
// only its owner can enter, which goes away when the import ends, also when
// a conversion raised.
#pragma once

#include "QnDocImporterBaseU.h"
#include "WordApi.h"

class TMSWordSupportedDocsImporter : public TQnDocImporter {
public:
  static QString ClassName() { return QStringLiteral("TMSWordSupportedDocsImporter"); }
  // Word can open the extension (any letter case); Word's errors answer False.
  static bool Supports(const QString& aFileName);

  // True when the content and the text were both made. Word's failures
  // answer False (the reason goes to the debug log).
  bool ImportDoc(TQnProject* aPrj, TQnDoc* aTargetDoc, QBuffer* aDocContent, const QString& aSrcFile,
                 const TQnImportOptions& aOptions) override;

private:
  class TScratch;
  bool ImportContent(const word::ApplicationPtr& aWordApp, TQnDoc* aTargetDoc, QBuffer* aDocContent,
                     const QString& aSrcFile, TScratch& aScratch);
  bool ImportText(const word::ApplicationPtr& aWordApp, TQnDoc* aTargetDoc, const QString& aSrcFile,
                  TScratch& aScratch);
};
