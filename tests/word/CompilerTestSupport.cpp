#include "CompilerTestSupport.h"

#include "QnDocU.h"
#include "RawZip.h"

namespace compilertest {

// The order matters: the project file must exist before the database opens it, and the tree must
// be loaded before the drafts folder can be looked up in it.
TCompileProject::TCompileProject(const QString& aWordVersion) {
  const QString prjFile = FDir.filePath(QStringLiteral("Novel.qnprj"));
  TQnProjectOperator op;
  if (!op.CreateAndSaveNewProject(prjFile)) throw Exception(QStringLiteral("The project could not be made"));
  Db->OpenDatabase(prjFile, false, true);
  Prj = std::make_unique<TQnProject>(prjFile, QString(), Db);
  QString err;
  op.LoadProjectFromDb(nullptr, Prj.get(), err);
  Drafts = Prj->RootDoc()->FindChildByType(TQnDocType::dtDraftsFolder, false);

  word::ApplicationConfig cfg;
  cfg.sofficePath = QStringLiteral("-");
  cfg.version = aWordVersion;
  App = word::Application::Create(cfg);
  FWorkingFile = FDir.filePath(QStringLiteral("Novel_QNTempWorking.docx"));
  // The document is saved, closed and opened again, so WorkingDoc is one that was read from its
  // file, with old text in it for a compile to replace.
  word::DocumentPtr blank = App->Documents()->Add();
  blank->Content()->SetText(QStringLiteral("What the working document showed before"));
  blank->SaveAs({.FileName = FWorkingFile});
  blank->Close(0);
  WorkingDoc = App->Documents()->Open({.FileName = FWorkingFile});
  // The lookup hands out this same application and document, so what a compiler does through it
  // can be seen on WorkingDoc.
  Lookup->App = App;
  Lookup->Doc = WorkingDoc;
}

TCompileProject::~TCompileProject() {
  // The project holds the database, so it goes before the connection is closed.
  Prj.reset();
  Db->CloseDatabase();
}

namespace {

// Makes the node in memory only; the caller still has to save it. An empty extension makes a
// folder.
TQnDoc* NewNode(TDocsDb& aDb, TQnProject& aPrj, TQnDoc* aParent, const QString& aTitle, const QString& aExt) {
  auto* doc = new TQnDoc(aPrj.RootDoc());
  doc->SetDocId(aDb.GetNewDocId());
  doc->SetTitle(aTitle);
  if (aExt.isEmpty())
    doc->SetDocType(TQnDocType::dtFolder);
  else
    doc->SetExt(aExt);
  // Appended after the last child, so the order of the Add calls is the order of the siblings.
  aParent->AddChild(doc, aParent->GetLastChild());
  return doc;
}

}  // namespace

QString TCompileProject::MakeDocx(const QStringList& aParas) {
  const QString file = FDir.filePath(QStringLiteral("source%1.docx").arg(++FFiles));
  word::DocumentPtr d = App->Documents()->Add({.Visible = false});
  // Word separates paragraphs with a carriage return: {"a", "b"} becomes "a\rb", two paragraphs.
  d->Content()->SetText(aParas.join(QLatin1Char('\r')));
  d->SaveAs({.FileName = file});
  d->Close(0);
  return file;
}

TQnDoc* TCompileProject::AddFile(TQnDoc* aParent, const QString& aTitle, const QString& aExt, TQnBreakType aBreak,
                               const QString& aFile) {
  TQnDoc* doc = NewNode(*Db, *Prj, aParent, aTitle, aExt);
  // Set before the node is saved, so that the break is part of what is written.
  doc->SetInsertBreakBefore(aBreak);
  Db->SaveNewDoc(doc, nullptr, false, Prj.get(), -1);
  Db->SaveDocContentFromFile(doc->DocId(), aFile);
  return doc;
}

TQnDoc* TCompileProject::AddDocx(TQnDoc* aParent, const QString& aTitle, const QStringList& aParas,
                                 TQnBreakType aBreak, const QString& aExt) {
  return AddFile(aParent, aTitle, aExt, aBreak, MakeDocx(aParas));
}

// Makes a normal .docx, then adds the style definition just before the closing tag of its styles
// part. The name goes into the XML unescaped, so it must not contain characters such as & or <.
TQnDoc* TCompileProject::AddDocxWithStyle(TQnDoc* aParent, const QString& aTitle, const QString& aStyleName) {
  const QString file = MakeDocx({aTitle});
  QVector<wordtest::RawEntry> entries = wordtest::ReadEntries(file);
  for (wordtest::RawEntry& e : entries)
    if (e.name == QStringLiteral("word/styles.xml"))
      e.data.replace("</w:styles>", QStringLiteral("<w:style w:type=\"paragraph\" w:customStyle=\"1\" "
                                                   "w:styleId=\"CompilerTest\"><w:name w:val=\"%1\"/>"
                                                   "<w:basedOn w:val=\"Normal\"/></w:style></w:styles>")
                                        .arg(aStyleName)
                                        .toUtf8());
  QFile out(file);
  out.open(QIODevice::WriteOnly | QIODevice::Truncate);
  // The whole archive is written anew, because the changed part has a different length.
  out.write(wordtest::RawZip(entries));
  out.close();
  return AddFile(aParent, aTitle, QStringLiteral(".docx"), TQnBreakType::btNoBreak, file);
}

TQnDoc* TCompileProject::AddRaw(TQnDoc* aParent, const QString& aTitle, const QString& aExt,
                                const QByteArray& aBytes) {
  // The file's own name has no extension; aExt describes the node, and the bytes need not be a
  // readable document.
  const QString file = FDir.filePath(QStringLiteral("raw%1").arg(++FFiles));
  QFile f(file);
  f.open(QIODevice::WriteOnly);
  f.write(aBytes);
  f.close();
  return AddFile(aParent, aTitle, aExt, TQnBreakType::btNoBreak, file);
}

TQnDoc* TCompileProject::AddFolder(TQnDoc* aParent, const QString& aTitle) {
  TQnDoc* doc = NewNode(*Db, *Prj, aParent, aTitle, QString());
  Db->SaveNewDoc(doc, nullptr, false, Prj.get(), -1);
  return doc;
}

TQnDocList TCompileProject::Sources(TQnDoc* aParent) const {
  TQnCompileOptions all;
  TQnDocList list;
  aParent->GetChildList_ForCompilation(list, all, true);
  return list;
}

TQnCompileOptions TCompileProject::AllOn(TQnDoc* aParent) {
  TQnCompileOptions o;
  o.ParentDoc = aParent;
  o.IncludeTitles = o.ApplyHeadingStyles = o.GenerateTOC = o.IncludeTexts = true;
  return o;
}

}  // namespace compilertest
