// The document tree: construction, type tests, editing, moving, freeing and
// the positions kept per sibling list.
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace qnmodeltest;
using DT = TQnDocType;

TEST(QnDocNode, ANodeWithoutRootIsItsOwnRootAndNeverHasAnId) {
  TTree root = NewTree();
  EXPECT_TRUE(root->IsRoot());
  EXPECT_EQ(root->RootDoc(), root.get());
  EXPECT_EQ(root->DocType(), DT::dtRootDoc);
  // Setting an id on the root is silently ignored and the id stays -1. Without a parent it has no
  // place among siblings either, so both positions are -1.
  root->SetDocId(42);
  EXPECT_EQ(root->DocId(), -1);
  EXPECT_EQ(root->Idx(), -1);
  EXPECT_EQ(root->VisibleIdx(), -1);
}

TEST(QnDocNode, ANewNodeStartsWithTheDocumentedValues) {
  TTree root = NewTree();
  TQnDoc* d = AddDoc(root.get(), "A");
  EXPECT_FALSE(d->IsRoot());
  EXPECT_EQ(d->RootDoc(), root.get());
  EXPECT_EQ(d->DocId(), -1);
  EXPECT_EQ(d->DocType(), DT::dtNormal);
  EXPECT_TRUE(d->IncludedInOutput());
  EXPECT_TRUE(d->IsVisible());
  EXPECT_TRUE(d->MatchesFilter());
  EXPECT_EQ(d->DocLastZoom(), 100);
  EXPECT_EQ(d->CardXPos(), -1);
  EXPECT_EQ(d->CardYPos(), -1);
  EXPECT_EQ(d->InsertBreakBefore(), TQnBreakType::btNoBreak);
  EXPECT_TRUE(d->EntireTopLevelFolderShareStyles());
  EXPECT_GT(d->CreatedTime(), 0);
  // The two times are compared exactly, so a new node must start with the same value in both.
  EXPECT_EQ(d->ModifiedTime(), d->CreatedTime());
  d->SetDocId(7);
  EXPECT_EQ(d->DocId(), 7);
}

TEST(QnDocNode, SettersWithRules) {
  TTree root = NewTree();
  TQnDoc* d = AddDoc(root.get(), "A");
  // Becoming a folder overwrites the extension with "folder". It is then set back by hand while
  // the node is still a folder, so the change to a normal document can show that it leaves the
  // extension alone.
  d->SetExt(".docx");
  d->SetDocType(DT::dtFolder);
  EXPECT_EQ(d->Ext(), "folder");
  d->SetExt(".docx");
  d->SetDocType(DT::dtNormal);
  EXPECT_EQ(d->Ext(), ".docx") << "only becoming a folder changes the extension";

  // ModifiedTime is set back to 1.0 before each call so that an update can be seen. The first 5.5
  // is a new value and is passed on; the second equals the stored one and changes nothing.
  d->SetModifiedTime(1.0);
  d->SetFileContentModifiedTime(5.5);
  EXPECT_EQ(d->ModifiedTime(), 5.5);
  d->SetModifiedTime(1.0);
  d->SetFileContentModifiedTime(5.5);
  EXPECT_EQ(d->ModifiedTime(), 1.0) << "an unchanged value leaves ModifiedTime alone";
}

TEST(QnDocNode, InboxIsHiddenWhileEmpty) {
  TTree root = NewTree();
  TQnDoc* inbox = AddDoc(root.get(), "Inbox", DT::dtInbox);
  TQnDoc* after = AddDoc(root.get(), "After");
  // The flag alone is not enough: an Inbox without children reports itself hidden even after it
  // was set visible.
  inbox->SetIsVisible(true);
  EXPECT_FALSE(inbox->IsVisible());
  // VisibleIdx counts just the visible siblings in front, so the hidden Inbox leaves "After" at 0.
  EXPECT_EQ(after->VisibleIdx(), 0);
  // Adding a child makes the Inbox visible without a call to SetIsVisible. The positions kept for
  // its siblings, one level up, must therefore be renewed by edits to its child list as well.
  AddDoc(inbox, "Child");
  EXPECT_TRUE(inbox->IsVisible());
  EXPECT_EQ(after->VisibleIdx(), 1) << "the sibling positions follow the Inbox showing";
  inbox->DeleteChildren(true);
  EXPECT_FALSE(inbox->IsVisible());
  EXPECT_EQ(after->VisibleIdx(), 0);
}

// ---------------------------------------------------------------- type tests

struct TypeRow {
  DT Type;
  // Folder is true for built-in and user folders alike, while the first two columns exclude each
  // other. CanAddChild is the answer for an argument of false.
  bool BuiltInFolder, BuiltInDoc, Folder, CanBeDeleted, CanAddChild;
};

TEST(QnDocTypeTests, ByDocType) {
  // Being built in does not settle deletion: the research and notes folders can be deleted, while
  // drafts, Inbox and trash cannot. The trash is also the one folder that takes no new blank
  // child.
  const TypeRow rows[] = {
      {DT::dtNormal, false, false, false, true, true},
      {DT::dtDraftsFolder, true, false, true, false, true},
      {DT::dtResearchFolder, true, false, true, true, true},
      {DT::dtNotesFolder, true, false, true, true, true},
      {DT::dtInbox, true, false, true, false, true},
      {DT::dtTrashFolder, true, false, true, false, false},
      {DT::dtPrjSettings, false, true, false, false, false},
      {DT::dtNativeCompileOutput, false, true, false, false, false},
      {DT::dtFolder, false, false, true, true, true},
  };
  TTree root = NewTree();
  for (const TypeRow& r : rows) {
    // The trace adds the ordinal of the type to a failure message, as the checks below look the
    // same for each row.
    SCOPED_TRACE(int(r.Type));
    TQnDoc* d = AddDoc(root.get(), "X", r.Type);
    EXPECT_EQ(d->IsBuiltInFolder(), r.BuiltInFolder);
    EXPECT_EQ(d->IsBuiltInDoc(), r.BuiltInDoc);
    EXPECT_EQ(d->IsBuiltIn(), r.BuiltInFolder || r.BuiltInDoc);
    EXPECT_EQ(d->IsFolder(), r.Folder);
    // This needs no column of its own, because a node can be moved exactly when it is not built
    // in.
    EXPECT_EQ(d->CanBeMoved(), !(r.BuiltInFolder || r.BuiltInDoc));
    EXPECT_EQ(d->CanBeDeleted(), r.CanBeDeleted);
    EXPECT_EQ(d->CanAddNewBlankChildDocByEndUser(false), r.CanAddChild);
    EXPECT_EQ(d->IsNormalDoc(), r.Type == DT::dtNormal);
    EXPECT_EQ(d->IsUserFolder(), r.Type == DT::dtFolder);
    EXPECT_EQ(d->IsTrashFolder(), r.Type == DT::dtTrashFolder);
    EXPECT_TRUE(d->IsTopLevel());
    EXPECT_EQ(d->IsTopLevelFolder(), r.Folder);
    // The Inbox, the trash and the two built-in documents are left out of the exportable types.
    EXPECT_EQ(d->GetExportableDocTypes().Contains(r.Type),
              r.Type == DT::dtNormal || r.Type == DT::dtFolder || r.Type == DT::dtDraftsFolder ||
                  r.Type == DT::dtResearchFolder || r.Type == DT::dtNotesFolder);
  }
  EXPECT_FALSE(root->CanAddNewBlankChildDocByEndUser(false));
}

TEST(QnDocTypeTests, WorkModes) {
  TTree root = NewTree();
  TQnDoc* doc = AddDoc(root.get(), "D");
  TQnDoc* folder = AddDoc(root.get(), "F", DT::dtFolder);
  TQnDoc* output = AddDoc(root.get(), "O", DT::dtNativeCompileOutput);
  TQnDoc* settings = AddDoc(root.get(), "S", DT::dtPrjSettings);
  using WM = TQnWorkMode;
  // A document takes all four modes, a folder all but editing, the compile output just editing,
  // and the settings none.
  for (WM m : {WM::wmDocumentEdit, WM::wmOutliner, WM::wmCorkBoard, WM::wmMindmap}) {
    EXPECT_TRUE(doc->SupportsWorkMode(m));
    EXPECT_EQ(folder->SupportsWorkMode(m), m != WM::wmDocumentEdit);
    EXPECT_EQ(output->SupportsWorkMode(m), m == WM::wmDocumentEdit);
    EXPECT_FALSE(settings->SupportsWorkMode(m));
  }
  // The document is the widest case above, so its refusal shows that wmUnknown is not let through
  // by a general yes.
  EXPECT_FALSE(doc->SupportsWorkMode(WM::wmUnknown));
}

TEST(QnDocTypeTests, PlaceInTheTree) {
  TTree root = NewTree();
  TQnDoc* trash = AddDoc(root.get(), "Trash", DT::dtTrashFolder);
  TQnDoc* drafts = AddDoc(root.get(), "Drafts", DT::dtDraftsFolder);
  TQnDoc* notes = AddDoc(root.get(), "Notes", DT::dtNotesFolder);
  // Two levels below the trash, so that the checks must climb through the ancestors and cannot
  // stop at the direct parent.
  TQnDoc* trashed = AddDoc(AddDoc(trash, "F", DT::dtFolder), "Deep");
  TQnDoc* draft = AddDoc(drafts, "Draft");
  TQnDoc* note = AddDoc(notes, "Note");

  EXPECT_TRUE(trashed->IsTrashed());
  // The folder itself does not count as being inside: the trash is not trashed, and drafts is not
  // in the drafts folder.
  EXPECT_FALSE(trash->IsTrashed());
  EXPECT_FALSE(draft->IsTrashed());
  EXPECT_TRUE(draft->IsInDraftsFolder());
  EXPECT_FALSE(drafts->IsInDraftsFolder());
  EXPECT_TRUE(note->IsInNotesFolder());
  // The argument decides whether being in the trash matters: with true, a trashed document takes
  // no new child.
  EXPECT_TRUE(trashed->CanAddNewBlankChildDocByEndUser(false));
  EXPECT_FALSE(trashed->CanAddNewBlankChildDocByEndUser(true));
  // The search includes the node itself, so a top-level node is its own answer. The root lies
  // above that level and gets null.
  EXPECT_EQ(trashed->GetTopLevelParent(), trash);
  EXPECT_EQ(trash->GetTopLevelParent(), trash);
  EXPECT_EQ(root->GetTopLevelParent(), nullptr);
  EXPECT_EQ(draft->GetTrashFolder(), trash);
  // The second argument allows more than one step: the trash is the grandparent here, so the
  // answer is no without it.
  EXPECT_TRUE(trashed->IsChildOf(trash, true));
  EXPECT_FALSE(trashed->IsChildOf(trash, false));
  // Levels count from the root at 0: the trash is 1, the folder 2 and "Deep" 3. Measured from the
  // trash, 3 less 1 leaves 2.
  EXPECT_EQ(trashed->GetLevel(), 3);
  EXPECT_EQ(trashed->GetLevelFromParent(trash), 2);
  EXPECT_EQ(trashed->GetLevelFromParent(drafts), 3) << "not an ancestor: counted to the top";
  EXPECT_EQ(root->GetLevel(), 0);
  EXPECT_EQ(draft->GetLevelStr(), "2");
}

TEST(QnDocTypeTests, StyleSetsTagsAndTargets) {
  TTree root = NewTree();
  TQnDoc* d = AddDoc(root.get(), "D");
  // The first entry is in capitals to show that the extension is compared without regard to case.
  for (const char* ext : {".DOCX", ".doc", ".dot", ".dotx", ".dotm"}) {
    d->SetExt(ext);
    EXPECT_TRUE(d->ContainsStyleSet()) << ext;
  }
  d->SetExt(".pdf");
  EXPECT_FALSE(d->ContainsStyleSet());

  // Tags are found by id or by name, and the name comparison ignores case, so "hero" finds "Hero".
  d->SetTags({{3, "Hero", 0}, {5, "Plot", 0}});
  EXPECT_TRUE(d->TagExists("hero"));
  EXPECT_TRUE(d->TagExists(5));
  EXPECT_FALSE(d->TagExists(4));
  EXPECT_FALSE(d->TagExists("Villain"));

  // Both count and target are still zero here. A plain comparison would call that reached, so a
  // zero target has to be ruled out first.
  EXPECT_FALSE(d->IsTargetWordCountReached()) << "no target";
  d->SetTargetWordCount(100);
  // Meeting the target exactly is enough: 99 of 100 is short and 100 is reached. The character
  // count below tests going past it, with 11 of 10.
  d->SetWordCount(99);
  EXPECT_FALSE(d->IsTargetWordCountReached());
  d->SetWordCount(100);
  EXPECT_TRUE(d->IsTargetWordCountReached());
  d->SetTargetCharCount(10);
  d->SetCharCount(11);
  EXPECT_TRUE(d->IsTargetCharCountReached());
}

TEST(QnDocTypeTests, StyleSharingIsKeptOnTheTopLevelAncestor) {
  TTree root = NewTree();
  TQnDoc* top = AddDoc(root.get(), "Top", DT::dtFolder);
  TQnDoc* deep = AddDoc(AddDoc(top, "Mid"), "Deep");
  // Both setters are called two levels down but store their value on "Top", so a change made on
  // one document applies to the whole top-level folder.
  deep->SetEntireTopLevelFolderShareStyles(false);
  deep->SetTemplateFile("/t/book.dotx");
  EXPECT_FALSE(top->EntireTopLevelFolderShareStyles());
  EXPECT_EQ(top->TemplateFile(), "/t/book.dotx");
  EXPECT_TRUE(deep->OwnTemplateFile().isEmpty());
}

// ---------------------------------------------------------------- editing

TEST(QnDocEditing, AddChildFirstAfterAndLast) {
  TTree root = NewTree();
  TQnDoc* b = AddDoc(root.get(), "B");
  auto* a = new TQnDoc(root.get());
  a->SetTitle("A");
  // A null second argument means the front of the list, not the end.
  root->AddChild(a, nullptr);
  auto* c = new TQnDoc(root.get());
  c->SetTitle("C");
  // B is the last child at this point, so the pointer to the last child must move to C. Inserting
  // BB afterwards goes into the middle and must relink C's previous sibling.
  root->AddChild(c, b);
  auto* bb = new TQnDoc(root.get());
  bb->SetTitle("BB");
  root->AddChild(bb, b);
  EXPECT_EQ(ChildTitles(root.get()), QStringList({"A", "B", "BB", "C"}));
  EXPECT_EQ(root->GetLastChild(), c);
  EXPECT_EQ(c->PrevSibling(), bb);
  EXPECT_EQ(bb->Parent(), root.get());
  EXPECT_EQ(root->GetChildCount(false), 4);
  EXPECT_EQ(c->Idx(), 3);
  // B stood at position 1 behind A. The new node in front pushes it to 2, and the one added after
  // it takes 3.
  b->AddPrevSibling(new TQnDoc(root.get()));
  b->AddNextSibling(new TQnDoc(root.get()));
  EXPECT_EQ(b->Idx(), 2);
  EXPECT_EQ(b->PrevSibling()->Idx(), 1);
  EXPECT_EQ(b->NextSibling()->Idx(), 3);
}

TEST(QnDocEditing, AddChildWithAForeignInsertAfterLeavesTheTreeUnchanged) {
  TTree root = NewTree();
  TQnDoc* p1 = AddDoc(root.get(), "P1", DT::dtFolder);
  TQnDoc* p2 = AddDoc(root.get(), "P2", DT::dtFolder);
  AddDoc(p1, "A");
  TQnDoc* foreign = AddDoc(p2, "X");
  TQnDoc* moving = AddDoc(p2, "M");
  const QString before = root->GetReadableChildrenStruct();
  // The exception is caught by hand, since the message is checked too and not just the type.
  try {
    p1->AddChild(moving, foreign);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TQnDoc.AddChild: param aInsertAfter must be a child of \"self\"");
  }
  // The sibling has to be checked before the node is unlinked from its old parent. In the other
  // order the exception would leave "M" outside the tree.
  EXPECT_EQ(root->GetReadableChildrenStruct(), before);
  EXPECT_EQ(moving->Parent(), p2);
  EXPECT_EQ(p2->GetLastChild(), moving);
}

TEST(QnDocEditing, AddChildRefusesCyclesAndMovesALinkedChild) {
  TTree root = NewTree();
  TQnDoc* a = AddDoc(root.get(), "A", DT::dtFolder);
  TQnDoc* b = AddDoc(a, "B", DT::dtFolder);
  // A is the parent of B, so linking it below B would close a loop that no walk up or down could
  // leave. Both refusals come before any unlinking, so A keeps its place.
  EXPECT_THROW(b->AddChild(a, nullptr), EInvalidOperation);
  EXPECT_THROW(a->AddChild(a, nullptr), EInvalidOperation);
  EXPECT_EQ(ChildTitles(root.get()), QStringList({"A"}));

  TQnDoc* c = AddDoc(root.get(), "C");
  // C is still linked under the root. AddChild takes it out there first, so it does not end up in
  // two child lists.
  b->AddChild(c, nullptr);
  EXPECT_EQ(ChildTitles(root.get()), QStringList({"A"}));
  EXPECT_EQ(c->Parent(), b);
}

TEST(QnDocEditing, ExtractFromTreeUnlinks) {
  TTree root = NewTree();
  TQnDoc* a = AddDoc(root.get(), "A");
  TQnDoc* b = AddDoc(root.get(), "B");
  TQnDoc* c = AddDoc(root.get(), "C");
  AddDoc(b, "B1");
  // Removing the first and then the last child tests both ends of the list: the first-child
  // pointer must move on to B, and later the last-child pointer back to B.
  a->ExtractFromTree();
  EXPECT_EQ(root->FirstChild(), b);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(a->Idx(), -1);
  c->ExtractFromTree();
  EXPECT_EQ(root->GetLastChild(), b);
  EXPECT_EQ(b->Idx(), 0);
  EXPECT_EQ(b->GetChildCount(false), 1) << "its children stay";
  // An extracted node is no longer reached when the tree is freed, so it belongs to the caller.
  delete a;
  delete c;
}

struct MoveRow {
  const char* What;
  // Nodes are named by title and looked up once the tree exists, which lets the table stand before
  // it.
  const char* Node;
  const char* NewParent;
  const char* NewPrev;  // nullptr: first
  bool Allowed;
};

TEST(QnDocEditing, CanMoveToRefusesInOrder) {
  // Root: Drafts(Chapter(Scene), Ch2), Output, Notes
  const MoveRow rows[] = {
      {"same place, same previous sibling", "Ch2", "Drafts", "Chapter", false},
      {"same place, after itself", "Ch2", "Drafts", "Ch2", false},
      {"into its own child", "Chapter", "Scene", nullptr, false},
      {"onto itself", "Chapter", "Chapter", nullptr, false},
      {"a normal document to the root", "Chapter", "Root", nullptr, false},
      {"a built-in folder into a normal document", "Notes", "Scene", nullptr, false},
      {"anything into the compile output", "Ch2", "Output", nullptr, false},
      {"a folder into the compile output", "Notes", "Output", nullptr, false},
      {"to the front of its own folder", "Ch2", "Drafts", nullptr, true},
      {"under a sibling", "Ch2", "Chapter", "Scene", true},
      {"a document into a built-in folder", "Scene", "Notes", nullptr, true},
      {"a built-in folder to the root", "Notes", "Root", nullptr, true},
      {"no parent at all", "Ch2", nullptr, nullptr, false},
  };
  // The titles must stay unique, because the lookup below returns the first match.
  TTree root = NewTree();
  root->SetTitle("Root");
  TQnDoc* drafts = AddDoc(root.get(), "Drafts", DT::dtDraftsFolder);
  TQnDoc* chapter = AddDoc(drafts, "Chapter");
  AddDoc(chapter, "Scene");
  AddDoc(drafts, "Ch2");
  AddDoc(root.get(), "Output", DT::dtNativeCompileOutput);
  AddDoc(root.get(), "Notes", DT::dtNotesFolder);
  auto find = [&](const char* title) -> TQnDoc* {
    // A null title gives a null node, which covers both "first" as the previous sibling and the
    // row without a parent.
    if (!title) return nullptr;
    if (QString(title) == "Root") return root.get();
    TQnDocList all;
    root->GetChildList_ChildFirst(all, true, {});
    for (TQnDoc* d : all)
      if (d->Title() == title) return d;
    return nullptr;
  };
  // CanMoveTo just answers and moves nothing, so the rows see the same tree and do not depend on
  // their order.
  for (const MoveRow& r : rows)
    EXPECT_EQ(find(r.Node)->CanMoveTo(find(r.NewParent), find(r.NewPrev)), r.Allowed) << r.What;
}

TEST(QnDocEditing, MoveToMovesOrDoesNothing) {
  TTree root = NewTree();
  TQnDoc* f1 = AddDoc(root.get(), "F1", DT::dtFolder);
  TQnDoc* f2 = AddDoc(root.get(), "F2", DT::dtFolder);
  TQnDoc* a = AddDoc(f1, "A");
  TQnDoc* b = AddDoc(f1, "B");
  TQnDoc* x = AddDoc(f2, "X");
  // The move renews the positions in both lists: B drops from 1 to 0 in the old folder and A lands
  // at 1 behind X.
  a->MoveTo(f2, x);
  EXPECT_EQ(ChildTitles(f1), QStringList({"B"}));
  EXPECT_EQ(ChildTitles(f2), QStringList({"X", "A"}));
  EXPECT_EQ(b->Idx(), 0);
  EXPECT_EQ(a->Idx(), 1);

  b->MoveTo(root.get(), nullptr);  // refused: a document never sits at top level
  EXPECT_EQ(b->Parent(), f1);

  const QString before = root->GetReadableChildrenStruct();
  // A move that is not allowed does nothing, but a previous sibling that is not a child of the new
  // parent throws, and this too must happen before the node is unlinked.
  EXPECT_THROW(b->MoveTo(f2, f1), Exception) << "a previous sibling from elsewhere";
  EXPECT_EQ(root->GetReadableChildrenStruct(), before) << "nothing is lost";
  EXPECT_EQ(b->Parent(), f1);
}

TEST(QnDocEditing, DeleteChildrenFreesTheWholeSubtree) {
  // Run under the sanitizer build, a leak or a use of freed memory fails.
  for (bool recursive : {true, false}) {
    TTree root = NewTree();
    TQnDoc* top = AddDoc(root.get(), "Top", DT::dtFolder);
    TQnDoc* n = top;
    // Each level holds a leaf and the node that carries the next level, so 50 rounds make 100
    // nodes that are both deep and side by side.
    for (int depth = 0; depth < 50; ++depth) {
      AddDoc(n, "Sibling");
      n = AddDoc(n, "Deeper");
    }
    EXPECT_TRUE(top->DeleteChildren(recursive));
    EXPECT_FALSE(top->HasChildren(false));
    EXPECT_EQ(top->GetChildCount(false), 0);
    EXPECT_EQ(top->GetLastChild(), nullptr);
    // A last-child pointer left over from the deletion would link this new node behind freed
    // memory, so adding again tests that it was cleared.
    AddDoc(top, "Again");
    EXPECT_EQ(ChildTitles(top), QStringList({"Again"}));
  }
}

TEST(QnDocEditing, FreeChildrenOfAVeryDeepChainKeepsTheStack) {
  TTree root = NewTree();
  TQnDoc* n = root.get();
  // With one nested call per level, freeing this chain would need 100000 stack frames, so
  // FreeChildren must work without recursion over the depth.
  for (int depth = 0; depth < 100000; ++depth) n = AddDoc(n, "D", DT::dtFolder);
  root->FreeChildren();
  EXPECT_FALSE(root->HasChildren(false));
}

// ---------------------------------------------------------------- positions

namespace {
// Positions counted the slow way, to check the kept ones against.
qint32 WalkedIdx(const TQnDoc* d) {
  // A node without a parent has no position, which matches the -1 that the kept value gives for
  // the root.
  if (!d->Parent()) return -1;
  qint32 i = 0;
  for (TQnDoc* s = d->PrevSibling(); s; s = s->PrevSibling()) ++i;
  return i;
}
// The node's own visibility plays no part: a hidden node still gets the number of visible siblings
// in front of it.
qint32 WalkedVisibleIdx(const TQnDoc* d) {
  if (!d->Parent()) return -1;
  qint32 i = 0;
  for (TQnDoc* s = d->PrevSibling(); s; s = s->PrevSibling())
    if (s->IsVisible()) ++i;
  return i;
}
}  // namespace

TEST(QnDocPositions, KeptPositionsMatchWalkedOnesThroughRandomEdits) {
  // The fixed seed repeats the same edits in each run, so a failing step number can be reproduced.
  std::mt19937 rng(20240611);
  TTree root = NewTree();
  // These three are not moved or deleted below, so their pointers stay valid throughout. The Inbox
  // is among them because its visibility changes with its children.
  std::vector<TQnDoc*> folders = {AddDoc(root.get(), "F0", DT::dtFolder), AddDoc(root.get(), "F1", DT::dtFolder),
                                  AddDoc(root.get(), "In", DT::dtInbox)};
  std::vector<TQnDoc*> docs;
  for (int step = 0; step < 3000; ++step) {
    TQnDoc* parent = folders[rng() % folders.size()];
    // Three of the six cases add a document and one removes one, so the lists grow by about one
    // node every three steps, to roughly 1000 at the end.
    switch (rng() % 6) {
      case 0:
      case 1:
        docs.push_back(AddDoc(parent, "N"));
        break;
      case 2: {
        auto* d = new TQnDoc(root.get());
        // The range is -1 to the last position: with three children, rng() % 4 gives 0 to 3, less
        // 1 gives -1 to 2. A value of -1 stands for the front.
        const qint32 at = qint32(rng() % (parent->GetChildCount(false) + 1)) - 1;
        parent->AddChild(d, at < 0 ? nullptr : parent->GetChildByIdx(at));
        docs.push_back(d);
        break;
      }
      case 3:
        if (!docs.empty()) {
          TQnDoc* d = docs[rng() % docs.size()];
          const qint32 n = parent->GetChildCount(false);
          // The previous sibling comes from the target folder, as one from elsewhere would throw.
          // An empty folder leaves null, which also keeps the modulo from dividing by zero.
          TQnDoc* prev = n ? parent->GetChildByIdx(qint32(rng() % n)) : nullptr;
          if (prev != d) d->MoveTo(parent, prev);
        }
        break;
      case 4:
        if (!docs.empty()) docs[rng() % docs.size()]->SetIsVisible(rng() % 2);
        break;
      case 5:
        if (!docs.empty()) {
          const size_t i = rng() % docs.size();
          // The node is unlinked, freed and then dropped from the vector, so no later step can
          // pick the dangling pointer.
          docs[i]->ExtractFromTree();
          delete docs[i];
          docs.erase(docs.begin() + qsizetype(i));
        }
        break;
    }
    // Checking every seventh step lets several edits pile up in between and limits the cost, as
    // walking back from each child grows with the square of the list length.
    if (step % 7 == 0) {
      for (TQnDoc* f : folders) {
        qint32 count = 0, visible = 0;
        for (TQnDoc* c = f->FirstChild(); c; c = c->NextSibling()) {
          ASSERT_EQ(c->Idx(), WalkedIdx(c)) << "step " << step;
          ASSERT_EQ(c->VisibleIdx(), WalkedVisibleIdx(c)) << "step " << step;
          ++count;
          // The bool adds 1 for a visible child and 0 for a hidden one.
          visible += c->IsVisible();
        }
        ASSERT_EQ(f->GetChildCount(false), count);
        ASSERT_EQ(f->GetVisibleChildCount(false), visible);
        // The folders are checked among their own siblings as well, since edits below the Inbox
        // can change its visibility in the root's list.
        ASSERT_EQ(f->Idx(), WalkedIdx(f));
        ASSERT_EQ(f->VisibleIdx(), WalkedVisibleIdx(f));
      }
    }
  }
}
