/*
 * Fills the properties that imported nodes share and gives derived importers their file helpers.
 * ImportDoc sets the names first, then the times and, if a buffer is given, the bytes; the helpers
 * are static and hold no state.
 */
#include "QnDocImporterBaseU.h"

#include "QnDocU.h"
#include "SysUtilsU.h"
#include "TobrinUtils.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

bool TQnDocImporter::ImportDoc(TQnProject*, TQnDoc* aTargetDoc, QBuffer* aDocContent, const QString& aSrcFile,
                               const TQnImportOptions&) {
  const QString ext = ExtractFileExt(aSrcFile);
  const QString name = ExtractFileName(aSrcFile);
  aTargetDoc->SetExt(ext);
  // Cuts the extension off by its length: "plan.v2.docx" with ".docx" gives "plan.v2".
  aTargetDoc->SetTitle(name.left(name.size() - ext.size()));
  aTargetDoc->SetDocType(TQnDocType::dtNormal);
  aTargetDoc->SetIncludedInOutput(aTargetDoc->ShouldBeIncludedInOutput());
  aTargetDoc->SetImportedFrom(aSrcFile);

  bool contentRead = true;
  // For a missing file both times stay 0 and contentRead stays true, so its absence is not
  // reported as a failure here.
  TDateTime created = 0, lastWrite = 0;
  if (SourceExists(aSrcFile)) {
    TDateTime lastAccess = 0;
    if (!TZuHelper::GetFileLocalTimes(aSrcFile, created, lastWrite, lastAccess)) created = lastWrite = Now();
    if (aDocContent) {
      // A file that cannot be read is not imported as an empty document.
      QByteArray bytes;
      contentRead = ReadFileBytes(aSrcFile, bytes);
      if (contentRead)
        LoadBuffer(*aDocContent, bytes);
      else
        created = lastWrite = Now();
    }
  }
  aTargetDoc->SetCreatedTime(created);
  aTargetDoc->SetFileContentModifiedTime(lastWrite);
  aTargetDoc->SetImportedTime(Now());
  return contentRead;
}

bool TQnDocImporter::ReadFileBytes(const QString& aFileName, QByteArray& aBytes) {
  QFile f(aFileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  aBytes = f.readAll();
  // readAll cannot report an error itself, so the device's error state decides.
  return f.error() == QFileDevice::NoError;
}

void TQnDocImporter::LoadBuffer(QBuffer& aBuffer, const QByteArray& aBytes) {
  // QBuffer ignores setData while open, so the buffer is closed for it and reopened in its former
  // mode; one that came closed stays closed.
  const QIODevice::OpenMode mode = aBuffer.openMode();
  if (aBuffer.isOpen()) aBuffer.close();
  aBuffer.setData(aBytes);
  if (mode != QIODevice::NotOpen) aBuffer.open(mode);
}

bool TQnDocImporter::SourceExists(const QString& aSrcFile) { return QFileInfo(aSrcFile).isFile(); }
