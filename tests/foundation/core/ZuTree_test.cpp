/*
 * Checks tree nodes and their child lists: paths, searches, walks, moves, insertion, sorting,
 * deletion and cell texts. The fixture builds a small book tree before each test and keeps plain
 * pointers to its nodes, while the child lists own them. A test changes the tree through a node or
 * a list, then reads it back as joined captions, counts or paths. Those pointers go stale once
 * their node is deleted, so a test that deletes must not touch them afterwards.
 */
#include "ZuTreeU.h"

#include <gtest/gtest.h>

namespace {

// Global because a destructor has no other way to report to the test; the test that reads it sets
// it to 0 first.
int gDataDeaths = 0;
struct TData : TZuObject {
  ~TData() override { ++gDataDeaths; }
};

// The new node belongs to the caller until a list takes it.
TZuTreeNode* newNode(const QString& caption) {
  auto* n = new TZuTreeNode;
  n->SetCaption(caption);
  return n;
}

TZuTreeNode* addChild(TZuTreeNode* parent, const QString& caption) {
  auto* n = newNode(caption);
  parent->Children()->Add(n);
  return n;
}

// Book
//   Part 1
//     Ch 1
//     Ch 2
//       Sc 1
//       Sc 2
//   Part 2
//     Ch 3
//   Part 3
class TreeTest : public ::testing::Test {
protected:
  // PositionChanges also calls this directly: assigning root frees the old tree, and every pointer
  // below is then set to a new node.
  void SetUp() override {
    root = std::make_unique<TZuTreeNode>();
    root->SetCaption("Book");
    part1 = addChild(root.get(), "Part 1");
    ch1 = addChild(part1, "Ch 1");
    ch2 = addChild(part1, "Ch 2");
    sc1 = addChild(ch2, "Sc 1");
    sc2 = addChild(ch2, "Sc 2");
    part2 = addChild(root.get(), "Part 2");
    ch3 = addChild(part2, "Ch 3");
    part3 = addChild(root.get(), "Part 3");
  }
  static QString captions(const std::vector<TZuTreeNode*>& nodes) {
    QStringList l;
    for (auto* n : nodes) l << n->Caption();
    return l.join(",");
  }
  // Records each visited node and answers false at the one captioned stopAt, which asks the walk
  // to end there. The walk's own return value goes to result.
  QString walk(TNodeVisitOrder order, bool includeSelf, const QString& stopAt = {}, bool* result = nullptr) {
    std::vector<TZuTreeNode*> seen;
    const bool r = root->IterateTree(
        [&](TZuTreeNode* n) {
          seen.push_back(n);
          return n->Caption() != stopAt;
        },
        order, includeSelf);
    if (result) *result = r;
    return captions(seen);
  }
  std::unique_ptr<TZuTreeNode> root;
  TZuTreeNode *part1, *ch1, *ch2, *sc1, *sc2, *part2, *ch3, *part3;
};

TEST_F(TreeTest, FullPaths) {
  // A top node has no path of its own, though its caption opens the paths of the nodes below it.
  EXPECT_EQ(root->FullPath(), "");
  EXPECT_EQ(part1->FullPath(), "Book\\Part 1");
  EXPECT_EQ(sc2->FullPath(), "Book\\Part 1\\Ch 2\\Sc 2");
  EXPECT_EQ(sc2->GetCellHint(0), sc2->FullPath());
  part1->SetPathDelimiter("/");
  EXPECT_EQ(part1->FullPath(), "Book/Part 1");
  EXPECT_EQ(ch1->FullPath(), "Book\\Part 1\\Ch 1");  // each node uses its own delimiter
  part1->SetPathDelimiter("");
  EXPECT_EQ(part1->PathDelimiter(), "\\");
  EXPECT_EQ(part1->FullPath(), "Book\\Part 1");
  root->SetCaption("Book\\");
  EXPECT_EQ(part1->FullPath(), "Book\\Part 1");  // no doubled delimiter
  // Levels count from 0 at the top: Book 0, Part 1 1, Ch 2 2, Sc 1 3.
  EXPECT_EQ(sc1->GetLevel(), 3);
  EXPECT_EQ(root->GetLevel(), 0);
  EXPECT_EQ(ch2->GetIndex(), 1);
  // The root is in no child list, so it has no index.
  EXPECT_EQ(root->GetIndex(), -1);
}

// A top node that stands for a folder on disk: its children's paths start there.
class TFolderNode : public TZuTreeNode {
public:
  // Only the top node answers with the folder; nodes below use the inherited path, which starts
  // from the top node's answer. The folder's closing slash is not doubled, and the top caption
  // does not appear.
  QString GetFullPath() const override { return IsTopParent() ? QStringLiteral("/home/docs/") : TZuTreeNode::GetFullPath(); }
};

TEST(TreePaths, ATopNodeWithAPathOfItsOwn) {
  TFolderNode top;
  top.SetCaption("ignored");
  auto* child = addChild(&top, "a.txt");
  child->SetPathDelimiter("/");
  EXPECT_EQ(child->FullPath(), "/home/docs/a.txt");
}

TEST_F(TreeTest, FindByPath) {
  // Case is ignored. With false the search goes no deeper than the direct children, which is why
  // the scene in the next check is not found.
  EXPECT_EQ(root->FindByPath("book\\part 1", false), part1);
  EXPECT_EQ(root->FindByPath("Book\\Part 1\\Ch 2\\Sc 1", false), nullptr);
  EXPECT_EQ(root->FindByPath("BOOK\\PART 1\\CH 2\\SC 1", true), sc1);
  EXPECT_EQ(root->FindByPath("Book\\Part 2\\Ch 3", true), ch3);
  EXPECT_EQ(root->FindByPath("Book\\Part 9", true), nullptr);
  EXPECT_EQ(root->FindByPath("", true), nullptr);
  // The node itself is also a candidate, even without recursion.
  EXPECT_EQ(ch2->FindByPath("Book\\Part 1\\Ch 2", false), ch2);
  EXPECT_EQ(root->Children()->FindByPath("Book\\Part 1\\Ch 2\\Sc 2", true), sc2);
  EXPECT_EQ(root->Children()->FindByPath("Book\\Part 1\\Ch 2\\Sc 2", false), nullptr);
  EXPECT_EQ(root->Children()->FindByPath("Book\\Part 3", false), part3);
}

TEST_F(TreeTest, PathAndCaptionLists) {
  EXPECT_EQ(root->Children()->GetAllCaptionsAsCsv(","), "Part 1,Part 2,Part 3");
  EXPECT_EQ(root->Children()->GetAllFullPaths(false, "|", 0), "Book\\Part 1|Book\\Part 2|Book\\Part 3");
  // A node comes before its own children, so Ch 2 precedes its scenes.
  EXPECT_EQ(part1->Children()->GetAllFullPaths(true, "|", 0),
            "Book\\Part 1\\Ch 1|Book\\Part 1\\Ch 2|Book\\Part 1\\Ch 2\\Sc 1|Book\\Part 1\\Ch 2\\Sc 2");
  // The last argument drops short paths: "Book\\Part 1\\Ch 2" has 16 characters and goes,
  // "Book\\Part 1\\Ch 2\\Sc 1" has 21 and stays.
  EXPECT_EQ(root->Children()->GetAllFullPaths(true, "|", 18), "Book\\Part 1\\Ch 2\\Sc 1|Book\\Part 1\\Ch 2\\Sc 2");
  EXPECT_EQ(root->GetChildrenCount(false), 3);
  // Three parts, three chapters and two scenes; the root does not count itself.
  EXPECT_EQ(root->GetChildrenCount(true), 8);
  EXPECT_TRUE(root->Contains(sc1, true));
  EXPECT_FALSE(root->Contains(sc1, false));
  EXPECT_TRUE(part1->IsParentOrAncestorOf(sc2));
  EXPECT_FALSE(sc2->IsParentOrAncestorOf(part1));
  EXPECT_FALSE(part1->IsParentOrAncestorOf(part1));
  EXPECT_EQ(root->Children()->GetObjectByStringPropValue("Caption", "part 2", false), part2);
}

TEST_F(TreeTest, Walks) {
  bool result = false;
  EXPECT_EQ(walk(nvoPostOrder, true, {}, &result), "Ch 1,Sc 1,Sc 2,Ch 2,Part 1,Ch 3,Part 2,Part 3,Book");
  EXPECT_TRUE(result);
  EXPECT_EQ(walk(nvoPostOrder, false), "Ch 1,Sc 1,Sc 2,Ch 2,Part 1,Ch 3,Part 2,Part 3");
  // A stop deep inside ends the whole walk.
  EXPECT_EQ(walk(nvoPostOrder, true, "Sc 1", &result), "Ch 1,Sc 1");
  EXPECT_FALSE(result);
  EXPECT_EQ(walk(nvoPostOrder, true, "Ch 3", &result), "Ch 1,Sc 1,Sc 2,Ch 2,Part 1,Ch 3");
  EXPECT_FALSE(result);
  // The node itself comes last and its answer does not count.
  EXPECT_EQ(walk(nvoPostOrder, true, "Book", &result), "Ch 1,Sc 1,Sc 2,Ch 2,Part 1,Ch 3,Part 2,Part 3,Book");
  EXPECT_TRUE(result);

  EXPECT_EQ(walk(nvoPreOrder, true), "Book,Part 1,Ch 1,Ch 2,Sc 1,Sc 2,Part 2,Ch 3,Part 3");
  // The stop comes at Ch 2 before its children are reached, so no scene is visited.
  EXPECT_EQ(walk(nvoPreOrder, false, "Ch 2", &result), "Part 1,Ch 1,Ch 2");
  EXPECT_FALSE(result);
  // In-order here means the first child's subtree, then the node, then the other children: Book
  // comes after all of Part 1 and before Part 2.
  EXPECT_EQ(walk(nvoInOrder, true), "Ch 1,Part 1,Sc 1,Ch 2,Sc 2,Book,Ch 3,Part 2,Part 3");

  QString seen;
  // Only the list's own items are visited, so no chapter shows up, and the false answer at Part 2
  // keeps Part 3 out.
  EXPECT_FALSE(root->Children()->IterateItems([&](TZuTreeNode* n) {
    seen += n->Caption();
    return n != part2;
  }));
  EXPECT_EQ(seen, "Part 1Part 2");
}

TEST_F(TreeTest, PositionChanges) {
  // Part 2 starts in the middle of three. Steps too large stop at the end of the list, so -5 acts
  // like -1 and 9 like 1; a step of 0 moves nothing and returns false.
  struct Case { int increment; bool moved; const char* order; } cases[] = {
      {-5, true, "Part 2,Part 1,Part 3"}, {-1, true, "Part 2,Part 1,Part 3"}, {1, true, "Part 1,Part 3,Part 2"},
      {9, true, "Part 1,Part 3,Part 2"},  {0, false, "Part 1,Part 2,Part 3"},
  };
  for (const auto& c : cases) {
    // Each case needs the starting order again, as the case before has moved Part 2.
    SetUp();
    EXPECT_EQ(part2->IncreasePosition(c.increment), c.moved) << c.increment;
    EXPECT_EQ(root->Children()->GetAllCaptionsAsCsv(","), c.order) << c.increment;
  }
  EXPECT_FALSE(root->IncreasePosition(1));
}

TEST_F(TreeTest, MoveTo) {
  EXPECT_TRUE(ch2->MoveTo(part3));
  EXPECT_EQ(ch2->Parent(), part3);
  EXPECT_EQ(part1->Children()->GetAllCaptionsAsCsv(","), "Ch 1");
  EXPECT_EQ(part3->Children()->GetAllCaptionsAsCsv(","), "Ch 2");
  // Nodes below come along, and their paths follow the new parent.
  EXPECT_EQ(sc1->FullPath(), "Book\\Part 3\\Ch 2\\Sc 1");
  EXPECT_FALSE(ch2->MoveTo(part3));   // already there
  // By now sc1 lies under part3 through ch2, so this move would close a loop in the tree.
  EXPECT_FALSE(part3->MoveTo(sc1));   // below itself
  EXPECT_FALSE(part3->MoveTo(part3));
  EXPECT_FALSE(ch2->MoveTo(nullptr));
  // The refused moves have neither lost nor doubled a node.
  EXPECT_EQ(root->GetChildrenCount(true), 8);

  auto* loose = newNode("Loose");  // a top node handed over to the tree
  EXPECT_TRUE(loose->MoveTo(part2));
  EXPECT_EQ(loose->FullPath(), "Book\\Part 2\\Loose");
}

TEST_F(TreeTest, InsertNode) {
  // The calls go to the root's list, but for these modes the target decides the place: beside ch2
  // in its parent's list, or among ch2's own children.
  TZuTreeNodeList* any = root->Children();
  any->InsertNode(ch2, nimInsertAbove, newNode("Above"));
  auto* b = newNode("Below");
  any->InsertNode(ch2, nimInsertBelow, b);
  auto* c = newNode("Child");
  any->InsertNode(ch2, nimInsertAsLastChild, c);
  EXPECT_EQ(part1->Children()->GetAllCaptionsAsCsv(","), "Ch 1,Above,Ch 2,Below");
  EXPECT_EQ(ch2->Children()->GetAllCaptionsAsCsv(","), "Sc 1,Sc 2,Child");
  EXPECT_EQ(b->Parent(), part1);
  EXPECT_EQ(c->Parent(), ch2);

  // A node already in the tree moves; it is never in two lists.
  any->InsertNode(part3, nimInsertAsLastChild, sc1);
  EXPECT_EQ(ch2->Children()->GetAllCaptionsAsCsv(","), "Sc 2,Child");
  EXPECT_EQ(sc1->FullPath(), "Book\\Part 3\\Sc 1");
  any->InsertNode(ch1, nimInsertAbove, ch2);
  EXPECT_EQ(part1->Children()->GetAllCaptionsAsCsv(","), "Ch 2,Ch 1,Above,Below");

  auto* d = new TZuTreeNode;
  try {
    // Below needs a parent to insert into, and the root has none. The failed call leaves d
    // unattached, so the test can use it again.
    any->InsertNode(root.get(), nimInsertBelow, d);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "parentFso is nil in TZuTreeNodeList.InsertNode!");
  }
  // sc2 lies under part1 through ch2, so part1 would end up below itself.
  EXPECT_THROW(any->InsertNode(sc2, nimInsertAsLastChild, part1), EInvalidOperation);
  // The list called and the target's children are the same list here, so this does not show which
  // of the two takes the node.
  any->InsertNode(root.get(), nimUndefined, d);
  EXPECT_EQ(root->GetLastChild(), d);

  auto* e = newNode("First");
  part2->Children()->InsertNodeByIndex(0, e);
  EXPECT_EQ(part2->Children()->GetAllCaptionsAsCsv(","), "First,Ch 3");
  EXPECT_EQ(e->Parent(), part2);
  // The node is already in this list, so it changes place from 0 to 1 instead of being added
  // twice.
  part2->Children()->InsertNodeByIndex(1, e);
  EXPECT_EQ(part2->Children()->GetAllCaptionsAsCsv(","), "Ch 3,First");
}

TEST_F(TreeTest, NeverSetParent) {
  auto* n = new TZuTreeNode;
  // Has to be set before Add, which would otherwise set the parent. The flag belongs to the node:
  // m, added to the same list without it, gets its parent.
  n->SetNeverSetParent(true);
  part3->Children()->Add(n);
  EXPECT_EQ(n->Parent(), nullptr);
  auto* m = new TZuTreeNode;
  part3->Children()->Add(m);
  EXPECT_EQ(m->Parent(), part3);
}

TEST_F(TreeTest, Navigation) {
  EXPECT_EQ(part1->GetFirstChild(), ch1);
  EXPECT_EQ(part1->GetLastChild(), ch2);
  EXPECT_EQ(ch1->GetNextSibing(), ch2);
  EXPECT_EQ(ch2->GetNextSibing(), nullptr);
  EXPECT_EQ(ch2->GetPrevSibing(), ch1);
  EXPECT_EQ(ch1->GetPrevSibing(), nullptr);
  // Neither sc2 nor ch2 has a next sibling, so the search climbs to part1, whose next sibling is
  // part2.
  EXPECT_EQ(sc2->GetNextSibingOfAnyParent(), part2);
  EXPECT_EQ(part3->GetNextSibingOfAnyParent(), nullptr);
  // Follows the last child down each level: Ch 2, then Sc 2.
  EXPECT_EQ(part1->GetBottomMostChild(), sc2);
  EXPECT_EQ(part3->GetBottomMostChild(), nullptr);
  // Going down a row means the first child if there is one, otherwise the next sibling of the node
  // or of the nearest ancestor that has one.
  EXPECT_EQ(ch2->GetNextVertically(), sc1);
  EXPECT_EQ(sc2->GetNextVertically(), part2);
  EXPECT_EQ(part3->GetNextVertically(), nullptr);
  EXPECT_EQ(ch1->GetPrevVertically(false), part1);
  EXPECT_EQ(part2->GetPrevVertically(false), sc2);
  // Only visible rows: collapsed nodes are not opened.
  EXPECT_EQ(part2->GetPrevVertically(true), part1);
  part1->SetExpanded(true);
  // ch2 is visible now but still collapsed, so its scenes are skipped.
  EXPECT_EQ(part2->GetPrevVertically(true), ch2);
  ch2->SetExpanded(true);
  EXPECT_EQ(part2->GetPrevVertically(true), sc2);
  EXPECT_EQ(part3->GetPrevVertically(true), part2);
  // The proposal is the row above, here including rows inside collapsed nodes.
  EXPECT_EQ(part3->GetNodeToSelectIfSelfIsDeleted(false), ch3);
  EXPECT_EQ(ch1->GetNodeToSelectIfSelfIsDeleted(false), part1);
  // A top node's own children go with it, so none of them is proposed.
  EXPECT_EQ(root->GetNodeToSelectIfSelfIsDeleted(false), nullptr);
}

TEST_F(TreeTest, SortAddAndPrune) {
  // Comparing b with a turns the order round.
  auto byCaptionDesc = [](TZuTreeNode* a, TZuTreeNode* b) { return QString::compare(b->Caption(), a->Caption()); };
  // With true the sort reaches every level, as the scenes show.
  root->Children()->SortItems(byCaptionDesc, true);
  EXPECT_EQ(root->Children()->GetAllCaptionsAsCsv(","), "Part 3,Part 2,Part 1");
  EXPECT_EQ(ch2->Children()->GetAllCaptionsAsCsv(","), "Sc 2,Sc 1");

  TZuTreeNodeList flat(false);
  flat.AddFromNodeList(*part1->Children(), true);
  EXPECT_EQ(flat.GetAllCaptionsAsCsv(","), "Ch 2,Sc 2,Sc 1,Ch 1");
  EXPECT_EQ(sc1->Parent(), ch2);  // a list without a parent leaves parents alone
  flat.Add(part1);
  // Removes the four nodes that lie below part1, although part1 was added after them.
  flat.RemoveChildNodesOfOtherNodes();
  EXPECT_EQ(flat.GetAllCaptionsAsCsv(","), "Part 1");
  EXPECT_EQ(root->GetChildrenCount(true), 8);  // nothing deleted: the list does not own them
}

TEST_F(TreeTest, DeletingKeepsListsConsistent) {
  gDataDeaths = 0;
  auto* withData = new TZuTreeNode({}, true, new TData);
  part3->Children()->Add(withData);
  delete ch2;  // deleted on its own: it leaves its parent's children first
  EXPECT_EQ(part1->Children()->GetAllCaptionsAsCsv(","), "Ch 1");
  // Eight nodes plus withData, less ch2 and its two scenes.
  EXPECT_EQ(root->GetChildrenCount(true), 6);
  part3->FreeChildren();
  EXPECT_EQ(gDataDeaths, 1);
  EXPECT_FALSE(part3->HasChildren());

  // Extract hands the node to the caller, so it outlives the tree and has to be deleted by hand.
  TZuTreeNode* taken = part2->Children()->Extract(ch3);
  EXPECT_EQ(taken->Parent(), nullptr);  // it no longer points at a parent that may go first
  root.reset();
  delete taken;
}

TEST_F(TreeTest, CopyValuesFromTakesOverTheChildren) {
  TZuTreeNode copy;
  copy.CopyValuesFrom(part1, false);
  EXPECT_EQ(copy.Caption(), "Part 1");
  EXPECT_FALSE(copy.HasChildren());
  // The children are moved, not duplicated: part1 is left empty and they now belong to copy.
  copy.CopyValuesFrom(part1, true);
  EXPECT_EQ(copy.Children()->GetAllCaptionsAsCsv(","), "Ch 1,Ch 2");
  EXPECT_FALSE(part1->HasChildren());
  EXPECT_EQ(ch1->Parent(), &copy);
  EXPECT_EQ(sc1->FullPath(), "Part 1\\Ch 2\\Sc 1");
  // sc2 lies below copy through ch2, so taking copy's children would put ch2 under its own child.
  EXPECT_THROW(sc2->CopyValuesFrom(&copy, true), EInvalidOperation);
}

TEST_F(TreeTest, CellTexts) {
  auto* n = addChild(part3, "Chapter <One> & chap");
  // A value other than 0 shows that the call really writes the overlay.
  int overlay = 5;
  EXPECT_EQ(n->GetCellImageIndex(0, overlay), -1);
  EXPECT_EQ(overlay, 0);
  EXPECT_EQ(n->GetCellText(2), "Chapter <One> & chap");
  EXPECT_EQ(n->GetCellAltText(0), n->GetCellText(0));
  EXPECT_EQ(n->GetCellHtmlText("", 0), "<p>Chapter &lt;One&gt; &amp; chap</p>");
  EXPECT_EQ(n->GetCellHtmlText("CHAP", 0),
            "<p><span style=\"color: red; \">Chap</span>ter &lt;One&gt; &amp; "
            "<span style=\"color: red; \">chap</span></p>");
  // The search runs on the plain text and escaping comes after, so a term with angle brackets is
  // found and still shown as text.
  EXPECT_EQ(n->GetCellHtmlText("<one>", 0), "<p>Chapter <span style=\"color: red; \">&lt;One&gt;</span> &amp; chap</p>");
  // Not empty at first, so the later check proves that the call clears it.
  QString err = "x";
  EXPECT_TRUE(n->CanInsertChild(err));
  EXPECT_TRUE(err.isEmpty());
}

}  // namespace
