/*
 * Issues process-wide ids, clones objects, retries failing procedures and offers small time and
 * number routines. The id functions share one locked store that remembers each issued id until it
 * is cleared. Time and sleeping go through qn::Clock(), so ids and retry pauses follow whatever
 * clock is installed there.
 */
#include "ZuUtils.h"

#include "ZuMainThreadCallU.h"
#include "ZuObjectU.h"
#include "clock/Clock.h"

#include <QSet>

#include <memory>
#include <mutex>
#include <random>

// ---------------------------------------------------------------- ids

namespace {

struct TIdStore {
  std::mutex Lock;
  QSet<qint64> Issued;
  std::mt19937_64 Random{std::random_device{}()};
};

// Built on first use, so ids can be issued before Init has run.
TIdStore& idStore() {
  static TIdStore store;
  return store;
}

constexpr quint32 kRandomBound = 0x3FFFFF;  // random part: 0 .. 4,194,302

}  // namespace

qint64 TUIDUtils::Generate64BitUUIDAndCheckDuplicate(int aOffsetFromYear) {
  TIdStore& s = idStore();
  // Held from the duplicate test to the insert, so two threads cannot both find the same candidate
  // free.
  std::lock_guard<std::mutex> g(s.Lock);
  // UTC, so that the time part never runs backwards when the clocks go back
  // an hour at the end of daylight-saving time.
  const QDateTime base(QDate(aOffsetFromYear, 1, 1), QTime(0, 0), Qt::UTC);
  // A base year in the future gives a negative distance; abs keeps the time part positive.
  const qint64 t = std::abs(base.msecsTo(qn::Clock().Now()));
  std::uniform_int_distribution<qint64> random(0, kRandomBound - 1);
  qint64 candidate;
  do {
    // The random part is at most 0x3FFFFE and fits in the 22 freed bits, so the OR leaves the time
    // part intact. With t = 1000 the ids start at 1000 x 4,194,304 = 4,194,304,000.
    candidate = qint64(quint64(t) << 22) | random(s.Random);
  } while (s.Issued.contains(candidate));
  s.Issued.insert(candidate);
  return candidate;
}

void TUIDUtils::Init() {
  TIdStore& s = idStore();
  std::lock_guard<std::mutex> g(s.Lock);
  s.Issued.clear();
}

void TUIDUtils::Finalize() { Init(); }

qsizetype TUIDUtils::IssuedCount() {
  TIdStore& s = idStore();
  std::lock_guard<std::mutex> g(s.Lock);
  return s.Issued.size();
}

// ---------------------------------------------------------------- TZuUtils

bool TZuUtils::IsMainThread() { return qn::IsMainThread(); }

bool TZuUtils::TryCloneObject(const TZuObject* aSrcObj, TZuObject*& aDestObj) {
  aDestObj = nullptr;
  if (!aSrcObj) return false;
  if (auto* persistent = dynamic_cast<const TZuPersistent*>(aSrcObj)) {
    // Held by a unique_ptr until Assign has succeeded, so an exception there frees the copy.
    std::unique_ptr<TZuObject> copy(persistent->NewInstance());
    if (auto* target = dynamic_cast<TZuPersistent*>(copy.get())) {
      target->Assign(*aSrcObj);
      aDestObj = copy.release();
      return true;
    }
  }
  // Also tried when NewInstance returned something that is not a TZuPersistent.
  if (auto* cloneable = dynamic_cast<const IZuCloneable*>(aSrcObj)) {
    aDestObj = cloneable->Clone();
    return aDestObj != nullptr;
  }
  return false;
}

// ---------------------------------------------------------------- retry

void TZuRetryExec::RetryExec(const std::function<void()>& aProc, const TErrorHandlingProc& aOnErrorFunc,
                             int aTotalRetry, int aSleepMs, const QString& aErrMsgSeparator) {
  QString history;
  QString lastRecorded;
  int failCount = 0;
  for (;;) {
    try {
      aProc();
      return;
    } catch (Exception& e) {
      ++failCount;
      if (aOnErrorFunc) {
        bool raise = true;
        bool goOn = true;
        aOnErrorFunc(e, failCount, raise, goOn);
        if (!goOn) {
          if (raise) throw;
          return;
        }
      }
      if (failCount >= aTotalRetry) {
        // The exception is caught by reference, so the rethrow carries the new message. With three
        // tries failing as "A", "A", "B", the history holds only failure 1 and the final message
        // ends in "B".
        e.SetMessage(history + e.Message());
        throw;
      }
      // Compared with the last recorded message only, so "A", "B", "A" records all three when a
      // fourth try follows.
      if (failCount == 1 || e.Message() != lastRecorded) {
        history += QString::number(failCount) + QStringLiteral(": ") + e.ClassName() + QStringLiteral(": ") +
                   e.Message() + aErrMsgSeparator;
        lastRecorded = e.Message();
      }
    }
    // Outside the catch block, so the handled exception is released before the pause.
    qn::Clock().SleepMs(aSleepMs);
  }
}

// ---------------------------------------------------------------- small routines

bool InMainThread() { return TZuUtils::IsMainThread(); }

TDateTime LocalToUtc(TDateTime aLocal) {
  const QDateTime local = DateTimeToQDateTime(aLocal, Qt::LocalTime);
  if (!local.isValid()) return 0;
  const QDateTime utc = local.toUTC();
  // Keeps the UTC clock reading but drops its UTC mark.
  return QDateTimeToDateTime(QDateTime(utc.date(), utc.time()));
}

int DecimalDigitCount(quint32 N) {
  // Starts at 1 because 0 also has one digit; 1000 is divided three times and gives 4.
  int digits = 1;
  while (N >= 10) {
    N /= 10;
    ++digits;
  }
  return digits;
}

bool IsZeroPoint(const QPoint& P) { return P.x() == 0 && P.y() == 0; }

int AddAwayFromZero(int A, int B) { return A < 0 ? A - B : A + B; }

bool PointsEqual(const QPoint& P1, const QPoint& P2) { return P1 == P2; }

void ClampInt(int& V, int aMin, int aMax) {
  if (V < aMin) V = aMin;
  // Tested last, so aMax wins if the limits are crossed.
  if (V > aMax) V = aMax;
}

void SleepOrYield(int aMs) { qn::Clock().SleepMs(aMs > 0 ? aMs : 0); }
