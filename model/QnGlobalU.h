// The names and paths the whole add-in reaches through globals: the project
// extension, the working-document names, the per-user folder, and the
// process-wide start and stop of these globals.
#pragma once

#include <QString>

inline const QString cQnPrjFileExt = QStringLiteral(".qnprj");
// Put between a project's base name and the extension of its working Word
// document: Book.qnprj is edited in Book_QNTempWorking.docx beside it.
inline const QString cQnTempWorkingInfix = QStringLiteral("_QNTempWorking");

// The per-user folder: the roaming application-data folder + "/Quillnest",
// without a trailing delimiter.
QString GetAppDataFolder();
// Makes the per-user folder (owner-only, with missing parents) when it is
// not there.
void EnsureAppDataFolder();

// The PDFium library name of this build ("pdfium-qn64.dll" for 64-bit,
// "pdfium-qn32.dll" for 32-bit), kept for callers that name it; the PDF
// viewers here do not load it.
QString QnPdfiumLibraryFileName();

// The base name (file-name part without its extension) ends with
// "_QNTempWorking", compared without regard to case.
bool IsTempWorkingDocFileName(const QString& aFileName);

// The project's working Word document in the same folder: the extension of
// the file-name part is replaced by aWordDocExt (Word's default document
// extension; a missing dot is added) and "_QNTempWorking" goes where the dot
// stood. Empty when the file-name part has no dot or starts with it.
QString PrjFileNameToWorkingDocFileName(const QString& aPrjFileName, const QString& aWordDocExt);
// The same with the host's default document extension; raises when no host
// is installed.
QString PrjFileNameToWorkingDocFileName(const QString& aPrjFileName);

// The project file of a working document: one "_QNTempWorking" at the end
// of the base name is removed (without regard to case; folders are left as
// they are) and the extension becomes ".qnprj".
QString WorkingDocFileNameToPrjFileName(const QString& aFileName);

// Process start: clears the application context, registers the run-time
// settings and makes the per-user folder. Process end: frees the
// application context and releases the host. Each runs once per start;
// repeated calls do nothing.
void QnGlobalInit();
void QnGlobalFinalize();
