/*
 * Imports a text file by letting the base load its bytes and decoding those same bytes into the
 * node's text.
 */
#include "TextFileImporterU.h"

#include "QnDocU.h"
#include "SysUtilsU.h"
#include "TextFileExtsU.h"
#include "ZuTextEncodingU.h"

#include <QBuffer>

bool TTextFileImporter::Supports(const QString& aFileName) {
  const QString ext = ExtractFileExt(aFileName);
  // A name without an extension is refused before the extension test.
  return !ext.isEmpty() && word::IsTextFileExt(ext);
}

bool TTextFileImporter::ImportDoc(TQnProject* aPrj, TQnDoc* aTargetDoc, QBuffer* aDocContent,
                                  const QString& aSrcFile, const TQnImportOptions& aOptions) {
  if (!SourceExists(aSrcFile)) return false;
  // The text comes from the same bytes the content holds, read once.
  QBuffer own;
  // Without a buffer from the caller a local one takes the bytes, as the text is needed either
  // way.
  QBuffer* content = aDocContent ? aDocContent : &own;
  if (!TQnDocImporter::ImportDoc(aPrj, aTargetDoc, content, aSrcFile, aOptions)) return false;
  aTargetDoc->SetText(DecodeTextBytes(content->data()).Text);
  return true;
}
