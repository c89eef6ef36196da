/*
 * Tests the object list and the access to fields and methods by name, using a small item class
 * that describes itself through a field table. Most list tests build their lists from letters,
 * call one operation and compare the letters again, so order and membership show in one string.
 * The fixture owns those items and its lists only point to them. Tests of ownership create their
 * items with new instead and count destructor runs. The last tests read and call by name, on the
 * item class and on a QObject.
 */
#include "ZuFastRttiUtilsU.h"
#include "ZuObjectList.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Raised by every TItem destructor, those of derived objects included, and set to zero before each
// list test.
int gDeaths = 0;

// A small class with every kind of field the lists and lookups use.
class TItem : public TZuPersistent {
public:
  explicit TItem(QString name = {}, qint64 num = 0) : Name(std::move(name)), Num(num) {}
  ~TItem() override { ++gDeaths; }

  static const TZuFieldTable& StaticFieldTable() {
    // Built once on first use and linked to the parent's table, so inherited fields are found too.
    // Label has no setter and can only be read.
    static const TZuFieldTable t(
        QStringLiteral("TItem"), &TZuPersistent::StaticFieldTable(),
        {ZuField<TItem>(QStringLiteral("Name"), TZuFieldKind::fkString, [](const TItem& o) { return o.Name; },
                        [](TItem& o, const QVariant& v) { o.Name = v.toString(); }),
         ZuField<TItem>(QStringLiteral("Num"), TZuFieldKind::fkInteger, [](const TItem& o) { return o.Num; },
                        [](TItem& o, const QVariant& v) { o.Num = v.toLongLong(); }),
         ZuField<TItem>(QStringLiteral("Flag"), TZuFieldKind::fkBoolean, [](const TItem& o) { return o.Flag; },
                        [](TItem& o, const QVariant& v) { o.Flag = v.toBool(); }),
         ZuField<TItem>(QStringLiteral("Label"), TZuFieldKind::fkString,
                        [](const TItem& o) { return QStringLiteral("#") + o.Name; }),
         ZuField<TItem>(QStringLiteral("OnChange"), TZuFieldKind::fkEvent,
                        [](const TItem& o) { return o.OnChange; },
                        [](TItem& o, const QVariant& v) { o.OnChange = v.value<TZuEventHandler>(); })},
        {ZuMethod<TItem>(QStringLiteral("Bump"), [](TItem& o) {
          // Counts first and calls the handler second, so a handler already sees the new number.
          ++o.Num;
          if (o.OnChange) o.OnChange.Proc(&o);
        })});
    return t;
  }
  // Virtual, so a lookup through a base pointer reaches the table of the object's real class.
  const TZuFieldTable& FieldTable() const override { return StaticFieldTable(); }
  TZuObject* NewInstance() const override { return new TItem; }
  // Copies Name and Num only. A copy that has Flag set must therefore have been filled through the
  // field table. The cast throws if the source is not a TItem.
  void Assign(const TZuObject& src) override {
    auto& s = dynamic_cast<const TItem&>(src);
    Name = s.Name;
    Num = s.Num;
  }

  QString Name;
  qint64 Num = 0;
  bool Flag = false;
  TZuEventHandler OnChange;
};

// Inherits TItem's NewInstance without overriding it: not copyable by fields.
class TSubItem : public TItem {
public:
  static const TZuFieldTable& StaticFieldTable() {
    // Adds no fields, but gives the class its own name. NewInstance still creates a TItem, so a
    // copy would be of another class than its source.
    static const TZuFieldTable t(QStringLiteral("TSubItem"), &TItem::StaticFieldTable());
    return t;
  }
  const TZuFieldTable& FieldTable() const override { return StaticFieldTable(); }
};

// Has neither fields nor a way to create a new instance, and so stands for objects that cannot be
// copied.
class TBare : public TZuObject {};

class ObjectListTest : public ::testing::Test {
protected:
  void SetUp() override { gDeaths = 0; }
  // A non-owning list of the fixture's items named by the letters.
  std::unique_ptr<TZuObjectList> listOf(const QString& letters) {
    // Not owning, since the items belong to FItems and would otherwise be deleted twice.
    auto list = std::make_unique<TZuObjectList>(false);
    for (QChar c : letters) list->Add(item(c));
    return list;
  }
  // The same letter gives the same object within a test, so lists built separately can share items
  // and pointers can be compared. Growing the vector moves only the smart pointers, never the
  // items.
  TItem* item(QChar c) {
    for (auto& i : FItems)
      if (i->Name == c) return i.get();
    FItems.push_back(std::make_unique<TItem>(QString(c)));
    return FItems.back().get();
  }
  static QString names(const TZuObjectList& list) { return list.GetOneFieldValueForAllObjectsAsCSV("Name", ""); }
  // Freed with the fixture, after the test body, so these items do not disturb the death counts in
  // it.
  std::vector<std::unique_ptr<TItem>> FItems;
};

TEST_F(ObjectListTest, CopyFromLeftAndRight) {
  // Both directions take the first count items; the right-hand one only walks them backwards. Two
  // from ABCD gives AB from the left and BA from the right, not DC. With extract set they also
  // leave the source, and a count equal to its size empties it.
  struct Case { int count; bool right; bool extract; const char* target; const char* source; } cases[] = {
      {2, false, false, "xAB", "ABCD"}, {2, true, false, "xBA", "ABCD"}, {3, false, true, "xABC", "D"},
      {3, true, true, "xCBA", "D"},     {4, false, true, "xABCD", ""},  {0, false, true, "x", "ABCD"},
  };
  for (const auto& c : cases) {
    auto target = listOf("x");
    auto source = listOf("ABCD");
    if (c.right) target->CopyFromRight(c.count, *source, c.extract);
    else target->CopyFromLeft(c.count, *source, c.extract);
    EXPECT_EQ(names(*target), c.target) << c.count << c.right << c.extract;
    EXPECT_EQ(names(*source), c.source) << c.count << c.right << c.extract;
  }
  for (bool right : {false, true}) {
    auto target = listOf("x");
    auto source = listOf("ABCD");
    // Five from a list of four must raise before anything is moved, so both lists are compared
    // afterwards.
    try {
      if (right) target->CopyFromRight(5, *source, true);
      else target->CopyFromLeft(5, *source, true);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      // Compares the exact class name, as the catch would also accept a derived exception.
      EXPECT_EQ(e.ClassName(), "Exception");
      EXPECT_EQ(e.Message(), "Number of objects to extract must be less than the count of the target list!");
    }
    EXPECT_EQ(names(*target), "x");
    EXPECT_EQ(names(*source), "ABCD");
  }
}

TEST_F(ObjectListTest, MoveObject) {
  // The target index counts in the list after the object was taken out: moving A from 0 to 2
  // leaves BC and then gives BCA. An equal or invalid index changes nothing and returns false.
  struct Case { int from, to; bool moved; const char* result; } cases[] = {
      {2, 2, false, "ABC"}, {0, 2, true, "BCA"}, {2, 0, true, "CAB"}, {1, 2, true, "ACB"},
      {-1, 0, false, "ABC"}, {0, 3, false, "ABC"},
  };
  for (const auto& c : cases) {
    auto list = listOf("ABC");
    EXPECT_EQ(list->MoveObject(c.from, c.to), c.moved) << c.from << "->" << c.to;
    EXPECT_EQ(names(*list), c.result) << c.from << "->" << c.to;
  }
}

TEST_F(ObjectListTest, MoveObjectsToPositionKeepsThemTogether) {
  // The outcome is as if the listed objects were taken out first and then put back together, in
  // the order of the moving list. For DB to 1, ACE remains and D, B go in at 1, giving ADBCE. For
  // AB to 4, only CDE remains, so they go in at 3.
  struct Case { const char* moving; int to; int moved; const char* result; } cases[] = {
      {"CD", 0, 2, "CDABE"},
      {"AB", 2, 2, "CDABE"},  // moving down: one at a time would scatter them
      {"DB", 1, 2, "ADBCE"},
      {"B", 1, 0, "ABCDE"},   // already there
      {"xE", 0, 1, "EABCD"},  // x is not in the list
      {"AB", 4, 2, "CDEAB"},  // as near the end as they fit
      {"AB", 5, 0, "ABCDE"},  // not a valid index
      {"AB", -1, 0, "ABCDE"},
  };
  for (const auto& c : cases) {
    auto list = listOf("ABCDE");
    auto moving = listOf(c.moving);
    EXPECT_EQ(list->MoveObjectsToPosition(c.to, *moving), c.moved) << c.moving << " to " << c.to;
    EXPECT_EQ(names(*list), c.result) << c.moving << " to " << c.to;
  }
}

TEST_F(ObjectListTest, IndexHelpers) {
  auto list = listOf("ABC");
  // The last index goes back to 0 with rewind and stays where it is without. An index of -1 leads
  // to the first item, and one past the end rewinds to 0.
  struct Case { int curr; bool rewind; int next; } cases[] = {
      {0, false, 1}, {1, false, 2}, {2, true, 0}, {2, false, 2}, {-1, false, 0}, {7, true, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(list->GetNextIndex(c.curr, c.rewind), c.next) << c.curr;
  // An empty list has no index to give, not even with rewind.
  EXPECT_EQ(listOf("")->GetNextIndex(0, true), -1);

  for (auto [in, out] : {std::pair{-3, 0}, {1, 1}, {9, 2}}) {
    int idx = in;
    // Changes the variable itself, clamping it to 0..2 for three items.
    list->EnsureIndexInRange(idx);
    EXPECT_EQ(idx, out);
  }
  EXPECT_TRUE(list->IsIndexValid(2));
  EXPECT_FALSE(list->IsIndexValid(3));
  EXPECT_TRUE(listOf("")->IsEmpty());
  // Extracting at a bad index quietly gives nullptr, whereas Items raises for one.
  EXPECT_EQ(list->ExtractByIndex(5), nullptr);
  EXPECT_EQ(list->ExtractByIndex(1), item('B'));
  EXPECT_EQ(names(*list), "AC");
  // Index 2 was valid before B was taken out; now two items are left.
  EXPECT_THROW(list->Items(2), EListError);
}

TEST_F(ObjectListTest, OwningListDeletesEachItemOnce) {
  {
    TZuObjectList list(true);
    auto* a = new TItem("A");
    auto* b = new TItem("B");
    auto* c = new TItem("C");
    list.Add(a);
    list.Add(b);
    list.Add(c);
    list.Add(a);  // listed twice
    // Extract hands the object back to the caller along with the duty to delete it, so the count
    // stays 0.
    EXPECT_EQ(list.Extract(b), b);
    EXPECT_EQ(gDeaths, 0);
    delete b;
    // Remove returns the index at which the object was found and deletes it here, because the list
    // owns it.
    EXPECT_EQ(list.Remove(c), 1);  // [a, c, a] after b left
    EXPECT_EQ(gDeaths, 2);
    list.Delete(0);  // a is still listed: not deleted yet
    EXPECT_EQ(gDeaths, 2);
  }
  // Leaving the block frees the last entry of a. That makes three deaths for a, b and c, with a
  // deleted once although it was listed twice.
  EXPECT_EQ(gDeaths, 3);

  gDeaths = 0;
  TZuObjectList plain(false);
  auto* x = new TItem("X");
  plain.Add(x);
  plain.Add(new TItem("Y"));
  plain.Add(x);
  // Deletes the items even though the list does not own them, and x only once despite its two
  // entries.
  plain.FreeAllItems();
  EXPECT_EQ(gDeaths, 2);
  EXPECT_TRUE(plain.IsEmpty());
}

TEST_F(ObjectListTest, UpdateByList) {
  TZuObjectList list(true);
  auto* a = new TItem("A");
  auto* b = new TItem("B");
  list.Add(a);
  list.Add(b);
  // Must not own anything, because after the update both lists hold the same objects.
  TZuObjectList source(false);
  auto* c = new TItem("C");
  source.Add(c);
  source.Add(a);
  // Objects missing from the source go and new ones are added at the end: AB against CA loses B
  // and gains C. The order is the list's own, AC, not that of the source.
  EXPECT_TRUE(list.UpdateByList(source));
  EXPECT_EQ(names(list), "AC");
  EXPECT_EQ(gDeaths, 1);  // b, removed from an owning list
  // A second run finds nothing to change and says so.
  EXPECT_FALSE(list.UpdateByList(source));
}

TEST_F(ObjectListTest, AddRangeAndClones) {
  auto source = listOf("AB");
  TBare bare;
  source->Add(&bare);
  TZuObjectList copies(true);
  // The result is the number of objects really added, so the one that was skipped is not counted.
  EXPECT_EQ(copies.AddRange(*source, true), 2);  // the bare object cannot be copied
  EXPECT_EQ(names(copies), "AB");
  EXPECT_NE(copies.Items(0), item('A'));
  TZuObjectList same(false);
  // Without copying, the pointers themselves are added, and the bare object is as good as any
  // other.
  EXPECT_EQ(same.AddRange(*source, false), 3);
  EXPECT_EQ(same.Items(0), item('A'));

  // Set to values other than the defaults, so the checks on the copy cannot pass by chance.
  item('A')->Num = 5;
  item('A')->Flag = true;
  TZuObjectList fieldCopies(true);
  // Taken out first, so that the source holds only objects that can be copied by their fields.
  source->Extract(&bare);
  fieldCopies.CloneFrom(*source);
  fieldCopies.ClonePublishedPropsAndAdd(item('B'));
  ASSERT_EQ(fieldCopies.Count(), 3);
  auto* a2 = static_cast<TItem*>(fieldCopies.Items(0));
  EXPECT_NE(a2, item('A'));
  EXPECT_EQ(a2->Name, "A");
  EXPECT_EQ(a2->Num, 5);
  EXPECT_TRUE(a2->Flag);
  EXPECT_EQ(names(fieldCopies), "ABB");

  EXPECT_THROW(fieldCopies.ClonePublishedPropsAndAdd(&bare), ENotSupportedException);
  TSubItem sub;
  EXPECT_THROW(fieldCopies.ClonePublishedPropsAndAdd(&sub), EInvalidCast);
  // A failed copy must leave no half-made object in the list.
  EXPECT_EQ(fieldCopies.Count(), 3);
}

TEST_F(ObjectListTest, EachAndFieldLookups) {
  auto list = listOf("ABC");
  QString seen;
  list->Each([&](TZuObject* o) { seen += static_cast<TItem*>(o)->Name; });
  EXPECT_EQ(seen, "ABC");
  seen.clear();
  // The callback may set stop, which ends the walk after the current item; the result is false
  // when the walk was cut short. A callback that leaves stop alone sees every item.
  EXPECT_FALSE(list->Each([&](TZuObject* o, bool& stop) {
    seen += static_cast<TItem*>(o)->Name;
    stop = seen.size() == 2;
  }));
  EXPECT_EQ(seen, "AB");
  EXPECT_TRUE(list->Each([](TZuObject*, bool&) {}));

  QStringList lines{"first"};
  // The values are added behind the lines already there, and the field name is found whatever its
  // case.
  EXPECT_TRUE(list->FillStringListWithFieldValue(lines, "label"));
  EXPECT_EQ(lines, (QStringList{"first", "#A", "#B", "#C"}));
  QStringList none;
  EXPECT_FALSE(listOf("")->FillStringListWithFieldValue(none, "Name"));
  EXPECT_EQ(list->GetOneFieldValueForAllObjectsAsCSV("Name", ";"), "A;B;C");
  EXPECT_EQ(listOf("")->GetOneFieldValueForAllObjectsAsCSV("Name", ";"), "");

  // The last argument decides whether the case of the value counts.
  EXPECT_EQ(list->GetObjectByStringPropValue("Name", "b", false), item('B'));
  EXPECT_EQ(list->GetObjectByStringPropValue("Name", "b", true), nullptr);
  EXPECT_EQ(list->GetObjectByStringPropValue("Missing", "", true), item('A'));  // a missing field reads as empty
}

// ---------------------------------------------------------------- field access by name

TEST(TZuFastRttiUtils, ReadsFieldsByName) {
  TItem it("Anna", 42);
  it.Flag = true;
  EXPECT_EQ(TZuFastRttiUtils::GetPublishedInt64PropertyValue(&it, "num", false), 42);
  // Without raising, a missing field and one that is no number both read as -1, so the caller
  // cannot tell them from a real -1. With raising they give different exceptions.
  EXPECT_EQ(TZuFastRttiUtils::GetPublishedInt64PropertyValue(&it, "Nope", false), -1);
  EXPECT_EQ(TZuFastRttiUtils::GetPublishedInt64PropertyValue(&it, "Name", false), -1);
  EXPECT_THROW(TZuFastRttiUtils::GetPublishedInt64PropertyValue(&it, "Nope", true), EPropertyError);
  EXPECT_THROW(TZuFastRttiUtils::GetPublishedInt64PropertyValue(&it, "Name", true), EPropertyConvertError);
  EXPECT_EQ(TZuFastRttiUtils::GetPublishedPropValue(&it, "NAME"), "Anna");
  EXPECT_EQ(TZuFastRttiUtils::GetPublishedPropValue(&it, "Num"), "42");
  EXPECT_EQ(TZuFastRttiUtils::GetPublishedPropValue(&it, "Flag"), "True");
  EXPECT_EQ(TZuFastRttiUtils::GetPublishedPropValue(&it, "Nope"), "");
  // The cast picks the overload for TZuObject, as a bare nullptr could also mean a QObject.
  EXPECT_EQ(TZuFastRttiUtils::GetPublishedPropValue(static_cast<const TZuObject*>(nullptr), "Name"), "");
  EXPECT_TRUE(TZuFastRttiUtils::HasPublishedProp(&it, "label"));
  EXPECT_FALSE(TZuFastRttiUtils::HasPublishedProp(&it, "Nope"));
  EXPECT_EQ(it.ClassName(), "TItem");
}

TEST(TZuFastRttiUtils, EventsAndMethodsByName) {
  TItem it("A", 1);
  TZuObject* sender = nullptr;
  TZuFastRttiUtils::SetEventHandler(&it, TZuEventHandler{[&](TZuObject* s) { sender = s; }}, "OnChange");
  EXPECT_TRUE(TZuFastRttiUtils::CallMethodByName(&it, "bump"));
  // The method raised 1 to 2 and then passed the object itself to the handler as sender.
  EXPECT_EQ(it.Num, 2);
  EXPECT_EQ(sender, &it);
  EXPECT_FALSE(TZuFastRttiUtils::CallMethodByName(&it, "NoSuchMethod"));
  EXPECT_EQ(it.Num, 2);
  // An existing field that is no event is refused in the same way as an unknown one.
  EXPECT_THROW(TZuFastRttiUtils::SetEventHandler(&it, {}, "Name"), EPropertyError);
  EXPECT_THROW(TZuFastRttiUtils::SetEventHandler(&it, {}, "OnNothing"), EPropertyError);
}

TEST(TZuFastRttiUtils, QObjectsThroughTheMetaObjectSystem) {
  // A QTimer has no field table, so its properties and slots have to be found through Qt's own
  // meta-object data.
  QTimer timer;
  timer.setInterval(250);
  timer.setObjectName("ticker");
  EXPECT_TRUE(TZuFastRttiUtils::HasPublishedProp(&timer, "interval"));
  EXPECT_FALSE(TZuFastRttiUtils::HasPublishedProp(&timer, "nope"));
  EXPECT_EQ(TZuFastRttiUtils::GetPublishedPropValue(&timer, "interval"), "250");
  // Booleans are written with a capital letter here too, unlike Qt's own "false".
  EXPECT_EQ(TZuFastRttiUtils::GetPublishedPropValue(&timer, "singleShot"), "False");
  EXPECT_EQ(TZuFastRttiUtils::GetPublishedPropValue(&timer, "nope"), "");
  EXPECT_TRUE(TZuFastRttiUtils::CallMethodByName(&timer, "start"));
  EXPECT_TRUE(timer.isActive());
  EXPECT_TRUE(TZuFastRttiUtils::CallMethodByName(&timer, "stop"));
  EXPECT_FALSE(timer.isActive());
  EXPECT_FALSE(TZuFastRttiUtils::CallMethodByName(&timer, "explode"));
}

}  // namespace
