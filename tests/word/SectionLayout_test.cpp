// Applying a stored section layout to a page setup that records every write:
// only values that differ are written, in Word's order, lengths compared at
// Word's float precision, columns' width and spacing only for several columns.
#include "SectionLayoutU.h"
#include "WordHelperU.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <gtest/gtest.h>

using namespace word;

namespace {

// Values by name; every setter call is logged as "Name=value".
struct Store {
  // A name that was never stored reads as 0.
  QHash<QString, double> values;
  QStringList writes;
  double Get(const char* name) const { return values.value(QLatin1String(name)); }
  // Logs even when the value equals the stored one, so a needless write shows up in the log.
  void Set(const char* name, double v) {
    writes << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(v);
    values[QLatin1String(name)] = v;
  }
};

// Builds a getter and a setter on the store. The property's own name becomes the key and the log
// text, so SetPageWidth(792) logs "PageWidth=792". All values are kept as double; a bool is logged
// as 0 or 1.
#define QN_FAKE_PROP(Type, Name)                                    \
  Type Name() override { return Type(FStore->Get(#Name)); }         \
  void Set##Name(Type v) override { FStore->Set(#Name, double(v)); }

class FakeLineNumbering : public LineNumbering {
public:
  explicit FakeLineNumbering(Store* s) : FStore(s) {}
  QN_FAKE_PROP(int, Active)
  QN_FAKE_PROP(int, CountBy)
  QN_FAKE_PROP(int, StartingNumber)
  QN_FAKE_PROP(float, DistanceFromText)
  QN_FAKE_PROP(int, RestartMode)

private:
  // Not owned; the store must outlive the fake.
  Store* FStore;
};

class FakeTextColumns : public TextColumns {
public:
  explicit FakeTextColumns(Store* s) : FStore(s) {}
  int Count() override { return int(FStore->Get("Count")); }
  void SetCount(int v) override { FStore->Set("Count", v); }
  QN_FAKE_PROP(int, EvenlySpaced)
  QN_FAKE_PROP(int, LineBetween)
  QN_FAKE_PROP(float, Width)
  QN_FAKE_PROP(float, Spacing)

private:
  Store* FStore;
};

// The page setup, its line numbering and its columns share one store, so the log shows the order
// of writes across all three. This works because their property names do not overlap.
class FakePageSetup : public PageSetup {
public:
  explicit FakePageSetup(Store* s) : FStore(s) {}
  QN_FAKE_PROP(int, Orientation)
  QN_FAKE_PROP(float, PageWidth)
  QN_FAKE_PROP(float, PageHeight)
  QN_FAKE_PROP(float, LeftMargin)
  QN_FAKE_PROP(float, TopMargin)
  QN_FAKE_PROP(float, RightMargin)
  QN_FAKE_PROP(float, BottomMargin)
  QN_FAKE_PROP(float, Gutter)
  QN_FAKE_PROP(float, HeaderDistance)
  QN_FAKE_PROP(float, FooterDistance)
  QN_FAKE_PROP(int, FirstPageTray)
  QN_FAKE_PROP(int, OtherPagesTray)
  QN_FAKE_PROP(int, SectionStart)
  QN_FAKE_PROP(int, OddAndEvenPagesHeaderFooter)
  QN_FAKE_PROP(int, DifferentFirstPageHeaderFooter)
  QN_FAKE_PROP(int, VerticalAlignment)
  QN_FAKE_PROP(int, SuppressEndnotes)
  QN_FAKE_PROP(int, MirrorMargins)
  QN_FAKE_PROP(bool, TwoOnOne)
  QN_FAKE_PROP(int, GutterPos)
  QN_FAKE_PROP(int, LayoutMode)
  LineNumberingPtr LineNumbering() override { return std::make_shared<FakeLineNumbering>(FStore); }
  // A new object for each call is enough, since the state lives in the store.
  TextColumnsPtr TextColumns() override { return std::make_shared<FakeTextColumns>(FStore); }

private:
  Store* FStore;
};

#undef QN_FAKE_PROP

// Takes the first section of the built-in default. Qt answers a missing array entry or member with
// an empty object, so a broken default would give an empty result here rather than an exception.
QJsonObject DefaultPageSetup() {
  return QJsonDocument::fromJson(QByteArray(TMSWordHelper::cDefaultSectionsInfo))
      .array()
      .at(0)
      .toObject()
      .value(QStringLiteral("PageSetup"))
      .toObject();
}

// Word's own values for a blank Letter page: the default's, as Word's floats.
Store LetterWord() {
  Store s;
  const QJsonObject ps = DefaultPageSetup();
  for (auto it = ps.begin(); it != ps.end(); ++it) {
    if (it.value().isObject()) {
      const QJsonObject inner = it.value().toObject();
      // Members of nested objects are stored flat under their own names, as the fakes read them.
      // The trip through float gives the single-precision value that Word would report.
      for (auto jt = inner.begin(); jt != inner.end(); ++jt) s.values[jt.key()] = double(float(jt.value().toDouble()));
    } else {
      // The stored layout and the page setup use different names for this one property; the others
      // share theirs.
      s.values[it.key() == QLatin1String("TwoPagesOnOne") ? QStringLiteral("TwoOnOne") : it.key()] =
          double(float(it.value().toDouble()));
    }
  }
  return s;
}

TEST(SectionLayout, TheDefaultOnALetterPageWritesNothing) {
  Store word = LetterWord();
  // Together with the next check this shows that the test means something: the stored
  // 35.4000015258789 and the widened float differ as doubles, so an exact comparison would write
  // HeaderDistance.
  ASSERT_EQ(word.Get("HeaderDistance"), double(35.4f));
  ASSERT_NE(word.Get("HeaderDistance"), 35.4000015258789);  // the stored text is not Word's float widened
  FakePageSetup ps(&word);
  TSectionLayout::ApplyPageSetup(ps, DefaultPageSetup());
  EXPECT_TRUE(word.writes.isEmpty()) << word.writes.join(QLatin1Char(' ')).toStdString();
}

TEST(SectionLayout, DifferencesAreWrittenInWordsOrderAndMissingMembersAsZero) {
  Store word = LetterWord();
  FakePageSetup ps(&word);
  QJsonObject json = DefaultPageSetup();
  // A missing number counts as 0 and not as "leave alone", so it is written as LeftMargin=0.
  json.remove(QStringLiteral("LeftMargin"));
  json.insert(QStringLiteral("Orientation"), 1);
  json.insert(QStringLiteral("PageWidth"), 792);
  json.insert(QStringLiteral("PageHeight"), 612);
  json.insert(QStringLiteral("TwoPagesOnOne"), true);
  // Qt hands out a copy of the nested object; the change takes effect once it is inserted again
  // below.
  QJsonObject ln = json.value(QStringLiteral("LineNumbering")).toObject();
  // -1 is Word's value for true.
  ln.insert(QStringLiteral("Active"), -1);
  json.insert(QStringLiteral("LineNumbering"), ln);
  TSectionLayout::ApplyPageSetup(ps, json);
  // The expected order is not that of the JSON, whose keys Qt keeps sorted: there LineNumbering
  // would come before Orientation, but Active is written last.
  EXPECT_EQ(word.writes, (QStringList{QStringLiteral("Orientation=1"), QStringLiteral("LeftMargin=0"),
                                      QStringLiteral("PageWidth=792"), QStringLiteral("PageHeight=612"),
                                      QStringLiteral("TwoOnOne=1"), QStringLiteral("Active=-1")}));
}

// With one column nothing is written although width 200 and spacing 30 are given. With two, Count
// comes first, then width and spacing; EvenlySpaced and LineBetween are not written because they
// already match.
TEST(SectionLayout, ColumnWidthAndSpacingFollowTheColumnCount) {
  struct Case {
    int count;
    QStringList writes;
  } cases[] = {
      {1, {}},
      {2, {QStringLiteral("Count=2"), QStringLiteral("Width=200"), QStringLiteral("Spacing=30")}},
  };
  for (const auto& c : cases) {
    // A fresh store for each case, so that neither values nor writes carry over.
    Store word = LetterWord();
    FakePageSetup ps(&word);
    QJsonObject json = DefaultPageSetup();
    json.insert(QStringLiteral("TextColumns"),
                QJsonObject{{QStringLiteral("Count"), c.count}, {QStringLiteral("EvenlySpaced"), -1},
                            {QStringLiteral("LineBetween"), 0}, {QStringLiteral("Width"), 200},
                            {QStringLiteral("Spacing"), 30}});
    TSectionLayout::ApplyPageSetup(ps, json);
    EXPECT_EQ(word.writes, c.writes) << c.count;
  }
  // Without a "TextColumns" object the columns are left alone.
  Store word = LetterWord();
  // Unlike a missing number, a missing object is not read as zeros: the three columns stay and no
  // Count is written.
  word.values[QStringLiteral("Count")] = 3;
  FakePageSetup ps(&word);
  QJsonObject json = DefaultPageSetup();
  json.remove(QStringLiteral("TextColumns"));
  TSectionLayout::ApplyPageSetup(ps, json);
  EXPECT_TRUE(word.writes.isEmpty()) << word.writes.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
