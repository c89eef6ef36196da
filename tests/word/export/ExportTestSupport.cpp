/*
 * Builds a real project database in a temporary folder and gives export tests the means to fill it
 * and to see what an export did. A document is made as a node in the tree, saved to the database
 * and then given its content, in that order, because the content is stored under the document's
 * id. While the project object lives, message boxes go to a scripted presenter, and the former one
 * is put back at the end. The folder listing and the fake index exporter record the files and
 * links that an export leaves.
 */
#include "ExportTestSupport.h"

#include "QnDocU.h"
#include "TobrinUtils.h"

#include <QBuffer>
#include <QDirIterator>

namespace exporttest {

TExportProject::TExportProject(std::shared_ptr<TDocsDb> aDb) : Db(aDb ? std::move(aDb) : std::make_shared<TDocsDb>()) {
  // Installed before the database is opened, so a box shown during opening is answered by the
  // script too.
  FPreviousPresenter = SetMsgBoxPresenter(MsgBoxes);
  const QString file = Dir.filePath(QStringLiteral("Book.qnprj"));
  if (!Db->OpenDatabase(file, true, true)) throw Exception(QStringLiteral("OpenDatabase failed"));
  Prj = std::make_unique<TQnProject>(file, QString(), Db);
  Prj->CreateDefaultProjectStructure();
  Db->SaveNewDoc(Prj->RootDoc(), nullptr, true, Prj.get(), -1);
}

TExportProject::~TExportProject() {
  // The project uses the database, so it goes before the database is closed. The presenter is
  // restored last, which keeps boxes raised while closing in the script.
  Prj.reset();
  Db->CloseDatabase();
  SetMsgBoxPresenter(FPreviousPresenter);
}

TQnDoc* TExportProject::NewNode(TQnDoc* aParent, const QString& aTitle, TQnDocType aType) {
  auto* doc = new TQnDoc(Prj->RootDoc());
  doc->SetDocId(Db->GetNewDocId());
  doc->SetTitle(aTitle);
  doc->SetDocType(aType);
  // Appends after the last child, so siblings keep the order in which a test adds them. Saving is
  // left to the caller, because AddDoc still has the extension to set.
  aParent->AddChild(doc, aParent->GetLastChild());
  return doc;
}

TQnDoc* TExportProject::AddDoc(TQnDoc* aParent, const QString& aTitle, const QByteArray& aContent,
                               const QString& aExt) {
  TQnDoc* doc = NewNode(aParent, aTitle, TQnDocType::dtNormal);
  doc->SetExt(aExt);
  Db->SaveNewDoc(doc, nullptr, false, Prj.get(), -1);
  // Null and empty differ here: QByteArray() stores nothing, while QByteArray("") stores content
  // of zero length.
  if (!aContent.isNull()) {
    QByteArray bytes = aContent;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    if (!Db->SaveDocContentFromStream(doc->DocId(), in)) throw Exception(QStringLiteral("content not stored"));
  }
  return doc;
}

TQnDoc* TExportProject::AddDoc(TQnDoc* aParent, const QString& aTitle) {
  // Text and every byte value, so a file written as text would differ.
  QByteArray content = aTitle.toUtf8() + '#' + QByteArray::number(++FCounter) + '\n';
  // The first document gets "#1" after its title and then the bytes 1 to 255 and 0; the second
  // gets "#2" and starts at 2.
  for (int i = 0; i < 256; ++i) content += char((i + FCounter) & 0xff);
  return AddDoc(aParent, aTitle, content);
}

TQnDoc* TExportProject::AddFolder(TQnDoc* aParent, const QString& aTitle) {
  TQnDoc* folder = NewNode(aParent, aTitle, TQnDocType::dtFolder);
  Db->SaveNewDoc(folder, nullptr, false, Prj.get(), -1);
  return folder;
}

TQnDoc* TExportProject::Drafts() const { return Prj->GetDraftsFolder(); }

QByteArray TExportProject::StoredContent(const TQnDoc* aDoc) const {
  QByteArray bytes;
  QBuffer out(&bytes);
  out.open(QIODevice::ReadWrite);
  Db->ReadDocContentToStream(aDoc->DocId(), out);
  return bytes;
}

TQnExportOptions TExportProject::Options(TQnDoc* aBranch, const QString& aTarget, bool aVisibleOnly) {
  TQnExportOptions o;
  o.Doc = aBranch;
  o.Project = Prj.get();
  o.ExportTarget = aTarget;
  o.VisibleDocsOnly = aVisibleOnly;
  return o;
}

QStringList TExportProject::Boxes() const {
  QStringList out;
  for (const TScriptedMsgBox& b : MsgBoxes->Shown()) out << b.Request.Message;
  return out;
}

QStringList ListTree(const QString& aFolder) {
  QStringList out;
  QDirIterator it(aFolder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  const QDir base(aFolder);
  while (it.hasNext()) {
    it.next();
    out << base.relativeFilePath(it.filePath()) + (it.fileInfo().isDir() ? QStringLiteral("/") : QString());
  }
  // QDirIterator promises no order, so the list is sorted for comparison. A folder sub with one
  // file gives "sub/" and "sub/a.docx".
  out.sort();
  return out;
}

namespace {

// Goes down depth first and leaves out aParent itself, which is why DoExport notes the branch
// before it calls this.
void NoteLinks(const TQnDoc* aParent, QStringList& aLinks) {
  for (const TQnDoc* d = aParent->FirstChild(); d; d = d->NextSibling()) {
    if (!d->LastExportedFile().isEmpty()) aLinks << d->Title() + QLatin1Char('=') + d->LastExportedFile();
    NoteLinks(d, aLinks);
  }
}

}  // namespace

bool TFakeIndexExporter::DoExport(TQnExportOptions& aOptions) {
  ++Calls;
  // Runs before the links are read, so a test can look at or change the state at that moment.
  if (OnExport) OnExport();
  if (!aOptions.Doc->LastExportedFile().isEmpty())
    SeenLinks << aOptions.Doc->Title() + QLatin1Char('=') + aOptions.Doc->LastExportedFile();
  NoteLinks(aOptions.Doc, SeenLinks);
  Produced = TZuHelper::GetTempFileName(Ext);
  QFile f(Produced);
  if (!f.open(QIODevice::WriteOnly) || f.write(Content) != Content.size()) return false;
  f.close();
  aOptions.ReturnStr = Produced;
  // With Succeed false the file and ReturnStr are there all the same, so a test can check what the
  // caller does with them.
  return Succeed;
}

}  // namespace exporttest
