// TQnProjectOperator: conversions, copies, content, compiling, compile
// options and the hint summary of a document.
#include "QnProjectOperatorU.h"

#include "LocalizedConstU.h"
#include "PrjMainWindowIntfU.h"
#include "QnAppServicesU.h"
#include "QnProjectU.h"
#include "TobrinUtils.h"
#include "ZuLogger.h"
#include "ZuMsgBoxU.h"

#include <QBuffer>
#include <QFile>

#include <memory>

// These strings are the names the options are stored under: if one is changed, values saved under
// the old name are no longer found.
const QString TQnCompileOptionKeys::VisibleDocsOnly = QStringLiteral("Compile.VisibleDocsOnly");
const QString TQnCompileOptionKeys::ExplicitlyIncludedOnly = QStringLiteral("Compile.ExplicitlyIncludedOnly");
const QString TQnCompileOptionKeys::IncludeTitles = QStringLiteral("Compile.IncludeTitles");
const QString TQnCompileOptionKeys::ApplyHeadingStyles = QStringLiteral("Compile.ApplyHeadingStyles");
const QString TQnCompileOptionKeys::GenerateTOC = QStringLiteral("Compile.GenerateTOC");
const QString TQnCompileOptionKeys::TOCAtDocEnd = QStringLiteral("Compile.TOCAtDocEnd");
const QString TQnCompileOptionKeys::IncludeTexts = QStringLiteral("Compile.IncludeTexts");

namespace {

const QString cFolderExt = QStringLiteral("folder");
const QString cCrLf = QStringLiteral("\r\n");
constexpr int cHintWrapCol = 60;
// The width of a label column with its ": ", so 12 characters are left for the label itself.
// hintLine and wrapForHint both use it, which keeps continuation lines under the value.
constexpr int cHintLabelWidth = 14;

// The seven options with their keys and defaults, in the order stored.
struct TCompileOption {
  // The address and not a copy, so the table does not depend on the key strings being constructed
  // before it.
  const QString* Key;
  // A pointer to member lets saving and reading go through the same table in a loop, without
  // naming each field.
  bool TQnCompileOptions::*Field;
  bool Default;
};
// SaveCompileOptions and ReadCompileOptions both work from this table, so an option without a row
// here is neither stored nor read back.
const TCompileOption cCompileOptions[] = {
    {&TQnCompileOptionKeys::VisibleDocsOnly, &TQnCompileOptions::VisibleDocsOnly, true},
    {&TQnCompileOptionKeys::ExplicitlyIncludedOnly, &TQnCompileOptions::ExplicitlyIncludedOnly, true},
    {&TQnCompileOptionKeys::IncludeTitles, &TQnCompileOptions::IncludeTitles, true},
    {&TQnCompileOptionKeys::ApplyHeadingStyles, &TQnCompileOptions::ApplyHeadingStyles, true},
    {&TQnCompileOptionKeys::GenerateTOC, &TQnCompileOptions::GenerateTOC, true},
    {&TQnCompileOptionKeys::TOCAtDocEnd, &TQnCompileOptions::TOCAtDocEnd, false},
    {&TQnCompileOptionKeys::IncludeTexts, &TQnCompileOptions::IncludeTexts, true},
};

// The text wrapped at 60 columns, continuation lines trimmed and indented
// under the hint's labels.
QString wrapForHint(const QString& aText) {
  const QString wrapped = TZuHelper::MyWideWrapText(aText.trimmed(), cHintWrapCol, DefaultWrapBreakChars,
                                                    QStringLiteral("\n"));
  QStringList lines = wrapped.split(QLatin1Char('\n'));
  // Starts at 1 because the first line follows the label and needs no indent. Each other line is
  // trimmed first, so that blanks left by the wrapping do not add to the 14.
  for (qsizetype i = 1; i < lines.size(); ++i)
    lines[i] = QString(cHintLabelWidth, QLatin1Char(' ')) + lines[i].trimmed();
  return lines.join(cCrLf);
}

// "Words/Target" fills the 12 columns exactly and "Label" gets 7 blanks in front, so the values
// start in one column. A longer label is not cut and would push its value to the right.
QString hintLine(const QString& aLabel, const QString& aValue) {
  return aLabel.rightJustified(cHintLabelWidth - 2) + QStringLiteral(": ") + aValue;
}

}  // namespace

// ---------------------------------------------------------------- conversions

bool TQnProjectOperator::SaveConvertedDoc(TQnProject* aPrj, TQnDoc* aDoc, TQnDocType aOldType,
                                          const QString& aOldExt) {
  // The caller has already given aDoc its new type and extension; the old ones are passed in only
  // to be put back when saving fails.
  IDocsDb& db = DbOf(aPrj);
  const bool ok = RunQuietly(db, QStringLiteral("TQnProjectOperator.ConvertDoc"), [&] {
    db.SaveDocNoneTextProperties(aDoc, -1);
    db.SaveDocTextProperties(aDoc, false);
  });
  if (!ok) {
    // Memory goes back to what the file still says.
    aDoc->SetDocType(aOldType);
    aDoc->SetExt(aOldExt);
    return false;
  }
  aPrj->SetContentModifiedInThisSession(true);
  // Posted only after the save succeeded, so listeners do not hear of a conversion that was taken
  // back.
  PostDocModifiedEvent(nullptr, aPrj, aDoc, TQnDocProps{TQnDocProp::dpDocType});
  return true;
}

bool TQnProjectOperator::ConvertNativeDocToFolder(TQnProject* aPrj, TQnDoc* aDoc) {
  // Refused before anything is changed, so a false from here leaves the document as it was. The
  // check also allows dtNormal to be passed below as the old type.
  if (!aDoc->IsNormalDoc() || !QnAppServices()->IsNativeExt(aDoc->Ext())) return false;
  const QString oldExt = aDoc->Ext();
  LoadDocText(aPrj->Db().get(), aDoc);  // the text index is rewritten from it
  aDoc->SetDocType(TQnDocType::dtFolder);
  aDoc->SetExt(cFolderExt);
  return SaveConvertedDoc(aPrj, aDoc, TQnDocType::dtNormal, oldExt);
}

bool TQnProjectOperator::ConvertFolderToNativeDoc(TQnProject* aPrj, TQnDoc* aDoc) {
  if (!aDoc->IsUserFolder()) return false;
  const QString oldExt = aDoc->Ext();
  LoadDocText(aPrj->Db().get(), aDoc);
  // Type and extension change before the content is secured, so two places restore them: the catch
  // block below when the content fails, and SaveConvertedDoc when the properties fail.
  aDoc->SetDocType(TQnDocType::dtNormal);
  aDoc->SetExt(QnAppServices()->GetMainDocExt(true));
  try {
    EnsureDocHasDocContent(aPrj, aDoc);
  } catch (const std::exception& e) {
    TZuLogger::LogCaughtException(ExceptionClassName(e), ExceptionMessage(e),
                                  QStringLiteral("TQnProjectOperator.ConvertFolderToNativeDoc"));
    aDoc->SetDocType(TQnDocType::dtFolder);
    aDoc->SetExt(oldExt);
    return false;
  }
  return SaveConvertedDoc(aPrj, aDoc, TQnDocType::dtFolder, oldExt);
}

void TQnProjectOperator::EnsureDocHasDocContent(TQnProject* aPrj, TQnDoc* aDoc) {
  IDocsDb& db = DbOf(aPrj);
  // Existing content is never overwritten by the template, so the method can be called whenever
  // content is needed.
  if (db.DocHasContentInDb(aDoc->DocId())) return;
  // A buffer of its own gives a read position at the start and leaves that of the shared template
  // alone. setData has to come before open, as QBuffer does not accept it on an open device.
  QBuffer copy;
  copy.setData(aPrj->DefaultDocumentTemplate().data());
  copy.open(QIODevice::ReadOnly);
  db.WrapWithTransaction([&] {
    // A false result is turned into an exception, because only an exception tells
    // WrapWithTransaction that the work failed.
    if (!db.SaveDocContentFromStream(aDoc->DocId(), copy))
      throw Exception(Format(QStringLiteral("The content of document %d could not be saved."), {aDoc->DocId()}));
  });
}

// ---------------------------------------------------------------- copies, content

TQnDoc* TQnProjectOperator::DuplicateDocAndChildren(TQnDoc* aSrcDoc, IDocsDb* aDb, TQnDocContentDict* aDocContentDict,
                                                    bool aVisibleOnly) {
  // Loaded first, so that AssignDocProps works from a source whose text is in memory. The method
  // then calls itself for each child and returns a copy that the caller owns and that is not yet
  // linked or saved.
  LoadDocText(aDb, aSrcDoc);
  auto copy = std::make_unique<TQnDoc>(aSrcDoc->RootDoc());
  copy->SetDocId(aDb->GetNewDocId());
  copy->AssignDocProps(aSrcDoc);
  // Tags live in their own table; the copy gets them when it is saved.
  copy->SetTags({});
  try {
    // Only a document with stored content gets an entry. It is keyed by the copy, since SaveNewDoc
    // later looks at the copies and not at their sources.
    if (aDb->DocHasContentInDb(aSrcDoc->DocId())) {
      auto stream = std::make_unique<QBuffer>();
      stream->open(QIODevice::ReadWrite);
      aDb->ReadDocContentToStream(aSrcDoc->DocId(), *stream);
      aDocContentDict->AddOrSetValue(copy.get(), stream.release());
    }
    for (TQnDoc* child = aSrcDoc->GetFirstChild(aVisibleOnly); child; child = child->GetNextSibling(aVisibleOnly)) {
      TQnDoc* childCopy = DuplicateDocAndChildren(child, aDb, aDocContentDict, aVisibleOnly);
      // Adding after the last child keeps the source's order: for A, B, C the first goes in with
      // no predecessor, B after A, and C after B.
      copy->AddChild(childCopy, copy->GetLastChild());
    }
  } catch (...) {
    // Nothing of a half-made copy stays behind, in the tree or the dictionary.
    TQnDocList made;
    copy->GetChildList_ChildFirst(made, true, TQnDocTypes{});
    // The entries are keyed by document pointer, so they are removed while the documents still
    // exist. A child whose own copying failed has cleaned up after itself and is not in this list.
    for (TQnDoc* d : made) aDocContentDict->Remove(d);
    aDocContentDict->Remove(copy.get());
    copy->FreeChildren();
    throw;
  }
  return copy.release();
}

bool TQnProjectOperator::CopyDoc(TQnSender aSender, TQnProject* aPrj, TQnDoc* aSrcDoc, TQnDoc* aTargetParent,
                                 TQnDoc* aInsertAfter, const QString& aTitlePostfix) {
  IDocsDb& db = DbOf(aPrj);
  TQnDocContentDict content(false, true);
  // Hidden children are copied as well, since aVisibleOnly is false. The title postfix below goes
  // to the top copy only.
  TQnDoc* copy = DuplicateDocAndChildren(aSrcDoc, &db, &content, false);
  copy->SetTitle(copy->Title() + aTitlePostfix);
  try {
    aTargetParent->AddChild(copy, aInsertAfter);
  } catch (...) {
    FreeDetachedSubtree(aPrj, copy);
    throw;
  }
  aPrj->SetModifiedTime(Now());
  // Pairs of (copy, source) for the tags, which the copies carry in the file too.
  TQnDocList copies, sources;
  copy->GetChildList_ParentFirst(copies, true, TQnDocTypes::FromBits(0xFFFF));
  try {
    // Documents, sibling order and tags are written in one transaction, so a failure in the tags
    // also takes back the copies saved before them.
    db.WrapWithTransaction([&] {
      SaveNewDoc(aSender, aPrj, copy, &content, &db, false);
      // A copy put between existing siblings moves the later ones down, so the order under the
      // target parent is stored again.
      db.SaveChildrenStructure(aTargetParent, true);
      auto copyTags = [&](TQnDoc* aCopy, qint64 aSrcId) {
        // A throwaway document with the source's id receives the tags from the file, which leaves
        // the tags the real source holds in memory untouched.
        TQnDoc src(aCopy->RootDoc());
        src.SetDocId(aSrcId);
        db.ReadDocTags(&src);
        for (const TQnTag& tag : src.Tags())
          if (!db.TagDoc(aCopy, tag.TagId)) throw Exception(QStringLiteral("Copying the tags failed."));
        aCopy->SetTags(src.Tags());
      };
      copyTags(copy, aSrcDoc->DocId());
      // Copies and their sources walk in the same order.
      TQnDocList srcList;
      aSrcDoc->GetChildList_ParentFirst(srcList, true, TQnDocTypes::FromBits(0xFFFF));
      // Pairs are made by position. For a source with children A (holding A1) and B, both lists
      // run A, A1, B, so each copy gets the tags of the document at the same index. The top pair
      // was done separately above.
      for (qint32 i = 0; i < copies.Count() && i < srcList.Count(); ++i) copyTags(copies[i], srcList[i]->DocId());
    });
  } catch (...) {
    // The transaction has undone the file; this takes the linked copy out of memory too.
    FreeDetachedSubtree(aPrj, copy);
    throw;
  }
  InformAllObserversNewDocInserted(aSender, aPrj, copy);
  return true;
}

void TQnProjectOperator::LoadDocText(IDocsDb* aDb, TQnDoc* aDoc) {
  // Empty text counts as not loaded, so a document that really has none is read again at each
  // call. Without a database nothing is loaded.
  if (aDb && aDoc->Text().isEmpty()) aDb->ReadDocText(aDoc);
}

void TQnProjectOperator::EnsureDraggingFileAvailable(TQnProject* aPrj, TQnDoc* aDoc) {
  // A file that is already there is used again and not written a second time.
  if (aDoc->IsDraggingFileAvailable()) return;
  const QString file = aDoc->DraggingFile();
  DbOf(aPrj).ReadDocContentToFile(aDoc->DocId(), file);
}

// ---------------------------------------------------------------- compiling

bool TQnProjectOperator::CompileDocs(QWidget* aDlgParentForm, IPrjMainWindowDocTabs* aPrjMainWin, TQnProject* aPrj,
                                     TQnDoc* aOutputDoc, TQnDoc* aSrcParentDoc, TQnCompileOptions& aOptions,
                                     bool aVisibleMode) {
  IDocsDb& db = DbOf(aPrj);
  IQnDocCompiler* compiler = QnAppServices()->NativeDocCompiler();
  // Checked before the output document is touched, so without a compiler nothing is changed or
  // saved.
  if (!compiler) {
    MsgBoxErr(GetLocalizedConst(QStringLiteral("sNoDocCompiler")));
    return false;
  }
  // Only the project's compile output gets a generated synopsis and notes; any other target
  // document keeps its own.
  const bool isOutput = aOutputDoc->DocType() == TQnDocType::dtNativeCompileOutput;
  if (isOutput) {
    aOutputDoc->SetSynopsis(
        GetLocalizedConstFmt(QStringLiteral("sCompiledOutuptSynopsis"), {aSrcParentDoc->Title()}));
    aOutputDoc->SetNotes(GetLocalizedConst(QStringLiteral("sCompiledOutuptNotes")));
  }
  if (!db.DocIdExists(aOutputDoc->DocId())) {
    SaveNewDoc(nullptr, aPrj, aOutputDoc, nullptr, nullptr, true);
  } else if (isOutput) {
    // The full save never writes texts: the new synopsis and notes are
    // written here or not at all.
    db.WrapWithTransaction([&] {
      db.SaveDocSynopsis(aOutputDoc);
      db.SaveDocNotes(aOutputDoc);
    });
  }
  // SaveNewDoc was given no content above, so a new output document gets the template here before
  // the compiler works on it.
  EnsureDocHasDocContent(aPrj, aOutputDoc);
  // Without a main window no tab is opened, but aVisibleMode still reaches the compiler.
  if (aVisibleMode && aPrjMainWin && !aPrjMainWin->ActivateDocumentTabWindow(aOutputDoc))
    aPrjMainWin->AddDocumentTab(aPrj->NativeCompileOutput());
  TQnDocList sources;
  aSrcParentDoc->GetChildList_ForCompilation(sources, aOptions, true);
  const bool result =
      compiler->CompileDocs(aDlgParentForm, aOutputDoc, aPrj, sources, aSrcParentDoc, aOptions, aVisibleMode);
  // Sent whatever the result, since synopsis, notes and content may have changed even when
  // compiling failed.
  PostDocModifiedEvent(nullptr, aPrj, aOutputDoc, TQnDocProps{TQnDocProp::dpAllProps});
  return result;
}

void TQnProjectOperator::SaveCompileOptions(IDocsDb* aDb, const TQnCompileOptions& aOptions) {
  // One failed option raises and undoes those written before it, so the file does not end up with
  // a mix of old and new settings.
  aDb->WrapWithTransaction([&] {
    for (const TCompileOption& o : cCompileOptions)
      if (!aDb->SaveProjectBoolOption(*o.Key, aOptions.*o.Field))
        throw Exception(Format(QStringLiteral("The option %s could not be saved."), {*o.Key}));
  });
}

TQnCompileOptions TQnProjectOperator::ReadCompileOptions(IDocsDb* aDb) {
  TQnCompileOptions options;
  // An option the project has not stored takes the table's default: a project with none saved gets
  // TOCAtDocEnd false and the other six true.
  for (const TCompileOption& o : cCompileOptions) options.*o.Field = aDb->ReadProjectBoolOption(*o.Key, o.Default);
  return options;
}

// ---------------------------------------------------------------- hints

QString TQnProjectOperator::GetDocSumarryForHintWindow(TQnProject* aPrj, TQnDoc* aDoc) {
  const QString words = QString::number(aDoc->WordCount()) + QLatin1Char('/') + QString::number(aDoc->TargetWordCount());
  // The built-in folders and the compile output return their own short text here; every other type
  // goes on to the labelled lines below.
  switch (aDoc->DocType()) {
    case TQnDocType::dtDraftsFolder:
      return GetLocalizedConst(QStringLiteral("hintDraftsFolder")) + cCrLf + QStringLiteral("Words/Target: ") + words +
             cCrLf;
    case TQnDocType::dtResearchFolder: return GetLocalizedConst(QStringLiteral("hintResearchFolder"));
    case TQnDocType::dtNotesFolder: return GetLocalizedConst(QStringLiteral("hintNotesFolder"));
    case TQnDocType::dtInbox: return GetLocalizedConst(QStringLiteral("hintInbox"));
    case TQnDocType::dtTrashFolder: return GetLocalizedConst(QStringLiteral("hintTrashFolder"));
    case TQnDocType::dtNativeCompileOutput:
      return aDoc->Synopsis().isEmpty() ? GetLocalizedConst(QStringLiteral("sCompiledOutputDesc"))
                                        : wrapForHint(aDoc->Synopsis());
    default: break;
  }
  QStringList lines;
  lines << hintLine(QStringLiteral("Words/Target"), words);
  // By id: list positions and ids part ways once an entry is removed.
  lines << hintLine(QStringLiteral("Label"), aPrj->LabelList().GetNameById(aDoc->LabelId()));
  lines << hintLine(QStringLiteral("Status"), aPrj->StatusList().GetNameById(aDoc->StatusId()));
  QString tags;
  // The hint also works for a project without a database; it then just has no tags line.
  if (aPrj->Db()) tags = aPrj->Db()->ReadDocTagNames(aDoc->DocId(), QStringLiteral(","));
  if (!tags.isEmpty()) lines << hintLine(QStringLiteral("Tags"), tags);
  // Tested after trimming, so a synopsis of blanks alone does not leave a label with nothing
  // behind it.
  if (!aDoc->Synopsis().trimmed().isEmpty()) lines << hintLine(QStringLiteral("Synopsis"), wrapForHint(aDoc->Synopsis()));
  if (!aDoc->Notes().trimmed().isEmpty()) lines << hintLine(QStringLiteral("Notes"), wrapForHint(aDoc->Notes()));
  lines << hintLine(QStringLiteral("Compile"),
                    GetLocalizedConst(aDoc->IncludedInOutput() ? QStringLiteral("Yes") : QStringLiteral("No")));
  return lines.join(cCrLf);
}
