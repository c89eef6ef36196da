// The Word compiler: joins the documents of a compile run in the project's
// working Word document (each one's break, its title as a heading, its
// text), adds a table of contents, copies the first document's styles,
// stores the statistics in the compile-output document and saves the
// working document. Screen updating is off for the run and on again after
// it, whatever happened.
//
// Each document's content goes through a file of its own, named safely
// from its title and extension, in a private owner-only folder kept for the
// run; the file is removed as soon as Word has read it (also when Word
// fails) and the folder when the run ends.
#pragma once

#include "NativeDocCompilerBaseU.h"
#include "WordApi.h"
#include "WorkingWordDocLookupU.h"

#include <functional>
#include <memory>

class QTemporaryDir;

class TNativeDocCompilerMSWord : public TNativeDocCompilerBase {
public:
  explicit TNativeDocCompilerMSWord(IWorkingWordDocLookupPtr aLookup);
  ~TNativeDocCompilerMSWord() override;

  // The extensions that take part (".docx", ".doc", ".rtf", any case).
  static bool IsCompilableExt(const QString& aExt);

protected:
  void BeginCompile() override;
  void EndCompile() override;
  bool CompileDoc(TQnDoc* aDoc, TQnDoc* aPrevDoc) override;
  bool ShouldIncludeDoc(TQnDoc* aDoc) override;

private:
  void InsertTableOfContents();
  void CopyStylesOfFirstDoc();
  // Writes aDoc's stored content to its file, hands the file to aWork and
  // removes it, also when aWork raises. False, without calling aWork, when
  // the document has no stored content.
  bool WithDocContentFile(const TQnDoc& aDoc, const std::function<void(const QString&)>& aWork);

  IWorkingWordDocLookupPtr FLookup;
  word::ApplicationPtr FWordApp;
  word::DocumentPtr FWordDoc;
  std::unique_ptr<QTemporaryDir> FRunFolder;
};
