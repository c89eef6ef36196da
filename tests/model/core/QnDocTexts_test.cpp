// Texts, metadata JSON, the drag-out copy, copying properties, the field
// table, and the small lists of the unit.
#include "ModelTestSupport.h"
#include "QnDocFieldsU.h"
#include "QnDocLabelU.h"
#include "QnDocStatusU.h"
#include "paths/PlatformPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace qnmodeltest;
using DT = TQnDocType;

// ---------------------------------------------------------------- synopsis

TEST(QnDocSynopsis, TakenFromTheText) {
  TTree root = NewTree();
  TQnDoc* d = AddDoc(root.get(), "D");
  // 250 characters are more than a synopsis keeps: the first 200 stay and three dots are appended,
  // which makes 203 in total.
  d->SetText(QString(250, QLatin1Char('x')));
  d->ExtractSynopsisFromText();
  EXPECT_EQ(d->Synopsis(), QString(200, QLatin1Char('x')) + "...");

  // A synopsis of nothing but blanks counts as missing, so extraction fills it again. The 50
  // characters fit under the limit and get no dots.
  d->SetSynopsis("   ");
  d->SetText(QString(50, QLatin1Char('y')));
  d->ExtractSynopsisFromText();
  EXPECT_EQ(d->Synopsis(), QString(50, QLatin1Char('y')));

  d->SetText("Something else entirely");
  d->ExtractSynopsisFromText();
  EXPECT_EQ(d->Synopsis(), QString(50, QLatin1Char('y'))) << "an existing synopsis is left alone";

  d->SetSynopsis({});
  // The outer blanks are trimmed and the line breaks dropped with no space in their place, so the
  // two lines run together.
  d->SetText("  Line one\r\nLine two\n");
  d->ExtractSynopsisFromText();
  EXPECT_EQ(d->Synopsis(), "Line oneLine two");
}

// ---------------------------------------------------------------- texts

TEST(QnDocTexts, NamesAndRelations) {
  TTree root = NewTree();
  TQnDoc* a = AddDoc(root.get(), "A");
  TQnDoc* b = AddDoc(root.get(), "B");
  AddDoc(b, "B1");
  b->SetExt(".DOCX");
  EXPECT_EQ(b->TitleAndExt(), "B.DOCX");
  EXPECT_EQ(b->ExtLowerCase(), ".docx");
  // "Parent: " ends in nothing because the root exists but has an empty title. A missing parent
  // reads "<NO PARENT>" instead, as the detached node below shows.
  EXPECT_EQ(b->GetReadableRelations(),
            "SELF: B\r\nParent: \r\nPrev Sibling: A\r\nNext Sibling: <NO NextSibling>\r\n");
  EXPECT_EQ(a->GetReadableRelations(),
            "SELF: A\r\nParent: \r\nPrev Sibling: <NO PrevSibling>\r\nNext Sibling: B\r\n");
  TQnDoc detached;
  EXPECT_EQ(detached.GetReadableRelations(),
            "SELF: \r\nParent: <NO PARENT>\r\nPrev Sibling: <NO PrevSibling>\r\nNext Sibling: <NO NextSibling>\r\n");
  // The root itself is not printed. Its children start at four spaces and each further level adds
  // four, so B1 gets eight.
  EXPECT_EQ(root->GetReadableChildrenStruct(), "    A\r\n    B\r\n        B1\r\n");
  EXPECT_FALSE(a->CreatedTimeAsString().isEmpty());
  EXPECT_FALSE(a->ModifiedTimeTimeAsString().isEmpty());
}

TEST(QnDocTexts, BreakTypeNames) {
  TTree root = NewTree();
  TQnDoc* d = AddDoc(root.get(), "D");
  const std::pair<TQnBreakType, const char*> rows[] = {
      {TQnBreakType::btNoBreak, "No Break"},
      {TQnBreakType::btPageBreak, "Page Break"},
      {TQnBreakType::btSectionBreakNextPage, "Section Break - Next Page"},
      {TQnBreakType::btSectioinBreakContinuous, "Section Break - Continuous"},
  };
  for (const auto& [type, text] : rows) {
    d->SetInsertBreakBefore(type);
    EXPECT_EQ(d->GetBreakTypeName(), text);
  }
  // The two conversions treat a bad ordinal differently: an unknown break type falls back to
  // btNoBreak, while an unknown document type throws. For document types 9 is the last valid
  // value, so 10 and -1 test both ends of the range.
  EXPECT_EQ(QnBreakTypeFromOrdinal(9), TQnBreakType::btNoBreak);
  EXPECT_EQ(QnBreakTypeFromOrdinal(2), TQnBreakType::btSectionBreakNextPage);
  EXPECT_EQ(QnDocTypeFromOrdinal(9), DT::dtFolder);
  EXPECT_THROW(QnDocTypeFromOrdinal(10), EConvertError);
  EXPECT_THROW(QnDocTypeFromOrdinal(-1), EConvertError);
}

// ---------------------------------------------------------------- metadata JSON

TEST(QnDocMetaData, ParsedCreatedAndMembers) {
  TTree root = NewTree();
  TQnDoc* d = AddDoc(root.get(), "D");
  // With false nothing is created: the result has no value and the stored text stays empty.
  EXPECT_FALSE(d->GetDocMetaDataAsJSON(false).has_value());
  EXPECT_TRUE(d->DocMetaData().isEmpty());
  d->SetDocMetaData("not json");
  // With true, text that does not parse is replaced by an empty object, which is also written
  // back, so the stored string changes from "not json" to "{}".
  std::optional<QJsonObject> obj = d->GetDocMetaDataAsJSON(true);
  ASSERT_TRUE(obj.has_value());
  EXPECT_TRUE(obj->isEmpty());
  EXPECT_EQ(d->DocMetaData(), "{}");

  QJsonObject meta;
  meta["Headers"] = QJsonObject{{"First", "Chapter"}};
  meta["Sections"] = QJsonArray{1, 2};
  d->SaveJSONAsDocMetaData(meta);
  EXPECT_EQ(d->GetHeadersAsJSONString(), "{\"First\":\"Chapter\"}");
  // A member that is absent gives an empty string, not "{}", so a caller can tell no footers from
  // an empty footers object.
  EXPECT_EQ(d->GetFootersAsJSONString(), "");
  EXPECT_EQ(d->GetWordDocSectionsInfoAsJSON(), QJsonValue(QJsonArray{1, 2}));

  TQnDoc* e = AddDoc(root.get(), "E");
  // Reading the sections goes through the creating form of the getter, so a mere read changes the
  // metadata of E from empty to "{}". The absent member itself comes back as undefined, not as
  // null.
  EXPECT_TRUE(e->GetWordDocSectionsInfoAsJSON().isUndefined());
  EXPECT_EQ(e->DocMetaData(), "{}") << "made on the way";
  // D has headers and E has none, so they differ until the whole metadata string is copied across.
  // That copy brings no footers, because D has none either.
  EXPECT_FALSE(d->HeadersAreSameWith(e));
  e->SetDocMetaData(d->DocMetaData());
  EXPECT_TRUE(d->HeadersAreSameWith(e));
  EXPECT_FALSE(d->FootersAreSameWith(e)) << "empty footers are never the same";
}

// ---------------------------------------------------------------- drag-out copy

TEST(QnDocDragOut, PathStaysInsideItsFolder) {
  TTree root = NewTree();
  struct Row {
    const char* Title;
    const char* Ext;
    const char* Expected;
  };
  // Separators, colons and control characters each become one underscore. Once its slash is
  // replaced, a leading ".." is an ordinary part of the name and stays, but a title that is just
  // ".." or empty turns into "Untitled". The blank after \x01 also ends the hex escape, which
  // would otherwise take in the "c" of "control".
  const Row rows[] = {
      {"../x/y", ".docx", ".._x_y.docx"},
      {"..", ".docx", "Untitled.docx"},
      {"", ".pdf", "Untitled.pdf"},
      {"a\\b:c", ".txt", "a_b_c.txt"},
      {"Tab\tand\x01 control", "", "Tab_and_ control"},
      {"Chapter 1", ".docx", "Chapter 1.docx"},
      {"/", ".docx", "_.docx"},
  };
  for (const Row& r : rows) {
    // A fresh node per row is needed because a node keeps its drag-out path once it is made.
    TQnDoc* d = AddDoc(root.get(), QString::fromUtf8(r.Title));
    d->SetExt(r.Ext);
    const QString folder = d->DraggingFileFolder();
    const QString file = d->DraggingFile();
    // Comparing the parent folder of the file with the node's folder proves that no title can lead
    // the path elsewhere.
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(folder).absoluteFilePath()) << r.Title;
    EXPECT_EQ(QFileInfo(file).fileName(), r.Expected) << r.Title;
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The mask picks out three permission bits, and the result must be empty: group and others
    // cannot read the folder, and others cannot write to it.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions()) << "owner only";
  }
  // A zero character cannot go into the table above, since a C string would end there, so this
  // title is put together from a QChar.
  TQnDoc* nul = AddDoc(root.get(), QString("a") + QChar(0) + "b");
  EXPECT_EQ(QFileInfo(nul->DraggingFile()).fileName(), "a_b");
}

TEST(QnDocDragOut, KeptOnceMadeUniqueWhenTakenAndRemovedWithTheNode) {
  TTree root = NewTree();
  TQnDoc* d = AddDoc(root.get(), "Scene");
  d->SetExt(".docx");
  EXPECT_FALSE(d->IsDraggingFileAvailable());
  EXPECT_TRUE(d->DraggingFileIfMade().isEmpty()) << "nothing is made until asked";
  const QString folder = d->DraggingFileFolder();
  // This takes the plain name before DraggingFile picks one, which forces the numbered name
  // "Scene02.docx". Done after that call it would have no effect, as the path is then fixed.
  qntest::WriteFile(folder + "/Scene.docx", "taken");
  const QString file = d->DraggingFile();
  EXPECT_EQ(QFileInfo(file).fileName(), "Scene02.docx");
  EXPECT_EQ(d->DraggingFile(), file);
  // Choosing a path does not create the file. The copy counts as available once something exists
  // at that path, which the next write provides.
  EXPECT_FALSE(d->IsDraggingFileAvailable());
  qntest::WriteFile(file, "copy");
  EXPECT_TRUE(d->IsDraggingFileAvailable());
  EXPECT_EQ(root->FindChildByDraggingFileName(file, true), d);
  // An empty name must match no node, not even one that has no drag-out path yet.
  EXPECT_EQ(root->FindChildByDraggingFileName("", true), nullptr);

  // Unlinking comes first so that the root holds no pointer to the node when it is freed.
  d->ExtractFromTree();
  delete d;
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_FALSE(QFileInfo::exists(folder)) << "the node made the folder, so it removes it";
}

TEST(QnDocDragOut, ANodeThatMadeNothingDeletesNothing) {
  // The inner block ends the life of the tree, so its nodes are destroyed before the second
  // listing is taken.
  const QString before = QDir(qn::PlatformFolder(qn::TPlatformFolder::Temp)).entryList().join(",");
  {
    TTree root = NewTree();
    AddDoc(root.get(), "Never dragged");
  }
  EXPECT_EQ(QDir(qn::PlatformFolder(qn::TPlatformFolder::Temp)).entryList().join(","), before)
      << "no folder is made just to be deleted";
}

TEST(QnDocDragOut, FindByNamesWalksFromTheLast) {
  TTree root = NewTree();
  TQnDoc* a = AddDoc(root.get(), "A");
  // B sits one level down in a folder, so it is found just because the search below is recursive.
  TQnDoc* b = AddDoc(AddDoc(root.get(), "F", DT::dtFolder), "B");
  QStringList names = {a->DraggingFile(), "/elsewhere/x.docx", b->DraggingFile()};
  // The names are walked from the end, which puts B before A in the result. A matched name is also
  // removed from the caller's list, so what remains are the names that belong to no node.
  TQnDocList found = root->FindChildrenByDraggingFileNames(names, true);
  EXPECT_EQ(Titles(found), QStringList({"B", "A"}));
  EXPECT_EQ(names, QStringList({"/elsewhere/x.docx"}));

  TQnDocList list;
  list.Add(a);
  list.Add(b);
  EXPECT_EQ(list.GetDraggingFiles(), a->DraggingFile() + "\r\n" + b->DraggingFile());
}

// ---------------------------------------------------------------- copying properties

TEST(QnDocAssign, CopiesTheListedPropertiesOnly) {
  TTree root = NewTree();
  // The source needs a folder above it, because the template file is stored on the top-level
  // ancestor and would otherwise be the source's own.
  TQnDoc* top = AddDoc(root.get(), "Top", DT::dtFolder);
  TQnDoc* src = AddDoc(top, "Source");
  src->SetDocId(5);
  src->SetExt(".docx");
  src->SetAuthor("Ann");
  src->SetSynopsis("Syn");
  src->SetNotes("Notes");
  src->SetWordCount(12);
  src->SetTargetWordCount(40);
  src->SetStatusId(2);
  src->SetLabelId(3);
  src->SetTags({{1, "T", 0}});
  src->SetCreatedTime(100.0);
  src->SetModifiedTime(200.0);
  src->SetImportedFrom("/in/file.docx");
  src->SetIsVisible(false);
  src->SetEverLoadedInEditor(true);
  src->SetTemplateFile("/t/top.dotx");  // kept on Top, not on the source
  src->SetInsertBreakBefore(TQnBreakType::btPageBreak);
  src->SetText("Text");

  // The copy lives in a second tree, which shows that copying properties leaves its parent alone.
  TTree other = NewTree();
  TQnDoc* copy = AddDoc(other.get(), "Copy");
  EXPECT_TRUE(copy->AssignDocProps(src));
  EXPECT_EQ(copy->Title(), "Source");
  EXPECT_EQ(copy->Ext(), ".docx");
  EXPECT_EQ(copy->Author(), "Ann");
  EXPECT_EQ(copy->Synopsis(), "Syn");
  EXPECT_EQ(copy->Notes(), "Notes");
  EXPECT_EQ(copy->WordCount(), 12);
  EXPECT_EQ(copy->TargetWordCount(), 40);
  EXPECT_EQ(copy->StatusId(), 2);
  EXPECT_EQ(copy->LabelId(), 3);
  EXPECT_EQ(copy->Tags().size(), 1);
  EXPECT_EQ(copy->Text(), "Text");
  EXPECT_EQ(copy->InsertBreakBefore(), TQnBreakType::btPageBreak);
  EXPECT_EQ(copy->CreatedTime(), 100.0);
  EXPECT_EQ(copy->ModifiedTime(), 100.0) << "the source's created time";
  // From here on the source holds values that differ from the defaults, such as id 5 and not
  // visible, so finding the defaults on the copy proves these properties were left out.
  EXPECT_EQ(copy->DocId(), -1);
  EXPECT_TRUE(copy->ImportedFrom().isEmpty());
  EXPECT_TRUE(copy->IsVisible());
  EXPECT_FALSE(copy->EverLoadedInEditor());
  EXPECT_TRUE(copy->OwnTemplateFile().isEmpty());
  EXPECT_EQ(copy->Parent(), other.get());

  // A folder's count is copied as its total.
  TQnDoc* folderCopy = AddDoc(other.get(), "FC");
  folderCopy->AssignDocProps(top);
  EXPECT_EQ(folderCopy->DocType(), DT::dtFolder);
}

// ---------------------------------------------------------------- field table and JSON

TEST(QnDocFields, ReadAndWriteByName) {
  TTree root = NewTree();
  TQnDoc* d = AddDoc(root.get(), "Field");
  // The lookup ignores case: "title" finds the field that the JSON below calls "Title".
  const TQnDocField* title = FindQnDocField("title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Get(*d).toString(), "Field");
  title->Set(*d, QString("Renamed"));
  EXPECT_EQ(d->Title(), "Renamed");
  FindQnDocField("DocType")->Set(*d, int(DT::dtFolder));
  EXPECT_EQ(d->Ext(), "folder") << "through the setter with its rule";
  EXPECT_THROW(FindQnDocField("DocType")->Set(*d, 99), EConvertError);
  // Idx follows from the position among the siblings, so it can be read but has no setter. Code
  // that writes fields by name must test Set for null before calling it.
  EXPECT_EQ(FindQnDocField("Idx")->Set, nullptr);
  EXPECT_EQ(FindQnDocField("NoSuchField"), nullptr);

  const QJsonObject json = QJsonDocument::fromJson(d->ToJson().toUtf8()).object();
  EXPECT_EQ(json["Title"].toString(), "Renamed");
  EXPECT_EQ(json["DocType"].toInt(), int(DT::dtFolder));
  EXPECT_EQ(json["DocLastZoom"].toInt(), 100);
  // The JSON has one member per row of the field table and one more for the tags, so a field added
  // to the table must show up here too.
  EXPECT_EQ(json.size(), qsizetype(QnDocFields().size()) + 1) << "every field and the tags";
}

// ---------------------------------------------------------------- lists

TEST(QnDocList, NeverOwnsAndAnswersAboutItsItems) {
  TTree root = NewTree();
  TQnDoc* doc = AddDoc(root.get(), "D");
  TQnDoc* drafts = AddDoc(root.get(), "Drafts", DT::dtDraftsFolder);
  {
    TQnDocList list(true);  // the flag is ignored
    EXPECT_TRUE(list.IsEmpty());
    // An empty list answers yes, as it holds nothing that would forbid the move. One built-in
    // folder among the items is enough to turn the answer to no.
    EXPECT_TRUE(list.AllDocsCanBeMoved());
    list.Add(doc);
    EXPECT_TRUE(list.AllDocsCanBeMoved());
    list.Add(drafts);
    EXPECT_FALSE(list.AllDocsCanBeMoved());
    EXPECT_TRUE(list.HasDocOfType(DT::dtDraftsFolder));
    EXPECT_FALSE(list.HasDocOfType(DT::dtInbox));
    EXPECT_EQ(list.First(), doc);
    EXPECT_EQ(list.Last(), drafts);
    // Replacing an item does not look for duplicates: the list now holds the drafts folder twice
    // and the document not at all.
    list.SetItem(0, drafts);
    EXPECT_EQ(list[0], drafts);
    // With two items the valid positions are 0 and 1, so 2 is the first one refused.
    EXPECT_THROW(list.GetItem(2), EListError);
  }
  EXPECT_EQ(doc->Title(), "D") << "still alive after the list";
}

TEST(QnDocContentDict, OwnershipDecidesWhoFrees) {
  TTree root = NewTree();
  TQnDoc* doc = AddDoc(root.get(), "D");
  // This buffer lives on the stack, so a dictionary that freed it would corrupt memory. By default
  // neither keys nor values are owned.
  QBuffer callers;
  {
    TQnDocContentDict dict;
    dict.AddOrSetValue(doc, &callers);
    EXPECT_EQ(dict.TryGetValue(doc), &callers);
    EXPECT_TRUE(dict.ContainsKey(doc));
  }
  callers.setData("still mine");  // not freed by the dictionary
  EXPECT_EQ(callers.data(), "still mine");
  {
    // The first flag is ownership of the keys and the second of the values. The document belongs
    // to the tree, so this dictionary may own just the streams.
    TQnDocContentDict dict(false, true);
    auto* first = new QBuffer;
    dict.AddOrSetValue(doc, first);
    dict.AddOrSetValue(doc, new QBuffer);  // the first is freed here
    EXPECT_EQ(dict.Count(), 1);
    // The key is given a root but is not added as a child, so the tree will not free it. The
    // removal below has to free both key and stream.
    auto* key = new TQnDoc(root.get());
    TQnDocContentDict owningKeys(true, true);
    owningKeys.AddOrSetValue(key, new QBuffer);
    owningKeys.Remove(key);
    EXPECT_EQ(owningKeys.Count(), 0);
    EXPECT_EQ(dict.TryGetValue(key), nullptr);
  }  // the sanitizer build reports any stream or key left behind
}

TEST(QnIdNameLists, LabelsAndStatuses) {
  TQnDocLabelList labels;
  labels.Add(new TQnDocLabel(1, "Red"));
  labels.Add(new TQnDocLabel(2, "Blue"));
  // The argument is a position, not an id: position 1 is "Blue", whose id is 2.
  EXPECT_EQ(labels.GetNameByIdx(1), "Blue");
  // Asking for a name outside the list gives an empty string, for a position past the end as well
  // as a negative one, whereas GetItem throws, as the last check of this test shows.
  EXPECT_EQ(labels.GetNameByIdx(2), "");
  EXPECT_EQ(labels.GetNameByIdx(-1), "");
  labels.SetItem(0, new TQnDocLabel(9, "Green"));
  EXPECT_EQ(labels.GetItem(0)->LabelId, 9);

  TQnDocStatusList statuses;
  statuses.Add(new TQnDocStatus(3, "Draft"));
  EXPECT_EQ(statuses[0]->StatusName, "Draft");
  EXPECT_EQ(statuses.GetNameByIdx(0), "Draft");
  EXPECT_THROW(statuses.GetItem(1), EListError);
}
