/*
 * Checks which documents bring up a question before deletion, what it says and how the answer
 * becomes the result. Each test gets a fresh document tree, and the scripted message boxes supply
 * the answers and record the requests.
 */
#include "AddinTestSupport.h"
#include "QnAppU.h"
#include "QnDocU.h"

#include <gtest/gtest.h>

using addintest::AddinTest;

namespace {

// A small tree: the built-in folders, a user folder, a parent document with
// a child, a lone document and a document in the Trash.
class ConfirmDelDocTest : public AddinTest {
protected:
  void SetUp() override {
    AddinTest::SetUp();
    Drafts = Add(&Root, TQnDocType::dtDraftsFolder, "Drafts");
    Research = Add(&Root, TQnDocType::dtResearchFolder, "Research");
    Notes = Add(&Root, TQnDocType::dtNotesFolder, "Notes");
    Trash = Add(&Root, TQnDocType::dtTrashFolder, "Trash");
    Folder = Add(Drafts, TQnDocType::dtFolder, "Part One");
    Parent = Add(Drafts, TQnDocType::dtNormal, "Chapter 1");
    Add(Parent, TQnDocType::dtNormal, "Scene 1");
    Lone = Add(Drafts, TQnDocType::dtNormal, "Epilogue");
    Trashed = Add(Trash, TQnDocType::dtNormal, "Old draft");
  }
  void TearDown() override {
    // The root is a member and outlives this call, so its children are freed here, before the base
    // class frees the application object.
    Root.FreeChildren();
    AddinTest::TearDown();
  }
  // Places the new document after the parent's last child, so the tree keeps the order of the
  // calls in SetUp. The constructor gets Root whichever parent follows.
  TQnDoc* Add(TQnDoc* aParent, TQnDocType aType, const QString& aTitle) {
    auto* d = new TQnDoc(&Root);
    d->SetDocType(aType);
    d->SetTitle(aTitle);
    aParent->AddChild(d, aParent->GetLastChild());
    return d;
  }

  TQnDoc Root;
  TQnDoc *Drafts, *Research, *Notes, *Trash, *Folder, *Parent, *Lone, *Trashed;
};

}  // namespace

TEST_F(ConfirmDelDocTest, NoQuestionForWhatCannotBeDeletedOrIsInTheTrash) {
  // The cast gives the null pointer the type of the other entries, without which the list would
  // not compile.
  for (TQnDoc* d : {Trashed, Drafts, Trash, static_cast<TQnDoc*>(nullptr)})
    EXPECT_FALSE(QnApp()->ConfirmDelDoc(d));
  EXPECT_EQ(Boxes->ShownCount(), 0);
}

TEST_F(ConfirmDelDocTest, EachKindHasItsTextAndTheAnswerIsTheResult) {
  struct Row {
    TQnDoc* Doc;
    const char* Text;
  };
  const Row rows[] = {
      {Research, "Delete the Research folder and everything in it?"},
      {Notes, "Delete the Notes folder and everything in it?"},
      {Folder, "Delete this folder and everything in it?"},
      {Parent, "Delete \"Chapter 1\" and all the documents under it?"},
      {Lone, "Delete \"Epilogue\"?"},
  };
  for (const Row& r : rows) {
    // Two answers for two calls: the first is OK and must give true, the second is Cancel and must
    // give false.
    Boxes->Answer({IDOK, IDCANCEL});
    EXPECT_TRUE(QnApp()->ConfirmDelDoc(r.Doc)) << r.Text;
    EXPECT_FALSE(QnApp()->ConfirmDelDoc(r.Doc)) << r.Text;
    const TMsgBoxRequest last = Boxes->Shown().last().Request;
    EXPECT_EQ(last.Message, r.Text);
    // The mask keeps only the bits for the set of buttons, so the icon is not part of the
    // comparison.
    EXPECT_EQ(last.Options & MB_TYPEMASK, MB_OKCANCEL);
  }
  // Five rows with two calls each make 10 boxes.
  EXPECT_EQ(Boxes->ShownCount(), 10);
}
