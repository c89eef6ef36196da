// The lowest layer of small helpers: the process-wide 64-bit id generator,
// the retry runner for operations that fail now and then, object cloning,
// main-thread tests and a handful of number and point routines.
#pragma once

#include "SysUtilsU.h"
#include "ZuNotificationTypeU.h"

#include <QPoint>

#include <functional>

class TZuObject;

enum TBinaryBitness { bbUnknown, bb32bit, bb64bit };
enum TNodeVisitOrder { nvoPreOrder, nvoInOrder, nvoPostOrder };

// Process-wide ids: unique within the run, and across runs through their time
// part (milliseconds since 1 January of a base year, UTC, in the upper bits;
// 22 random bits below). Ids are opaque numbers.
class TUIDUtils {
public:
  // A new id this process has never handed out before. Thread-safe.
  static qint64 Generate64BitUUIDAndCheckDuplicate(int aOffsetFromYear);
  // Start and end of the id store (Foundation::Init / Shutdown). Ids handed
  // out before Init or after Finalize are still unique; Finalize forgets them.
  static void Init();
  static void Finalize();
  // How many ids the store remembers.
  static qsizetype IssuedCount();
};

class TZuUtils {
public:
  // The calling thread is the main thread (qn::IsMainThread: the Qt
  // application's thread, or before there is one the thread that started
  // the foundation).
  static bool IsMainThread();
  // A copy of aSrcObj: a TZuPersistent through NewInstance + Assign, an
  // IZuCloneable through Clone. False (and aDestObj nullptr) when the object
  // offers neither. An Assign that raises frees the half-made copy.
  static bool TryCloneObject(const TZuObject* aSrcObj, TZuObject*& aDestObj);
};

// Called after each failure of a retried procedure: the exception, the number
// of failures so far, and two flags that start true: aRaise and aGoOn.
// Clearing aGoOn stops the retries: the exception then propagates unchanged
// while aRaise stays true, and RetryExec returns normally when aRaise is
// cleared as well.
using TErrorHandlingProc = std::function<void(const Exception& aException, int aFailCount, bool& aRaise, bool& aGoOn)>;

class TZuRetryExec {
public:
  // Runs aProc until it returns, at most aTotalRetry times (at least once),
  // sleeping aSleepMs through qn::Clock() between tries. Exceptions that do
  // not derive from Exception propagate at once. When every try fails the
  // last exception propagates with its message prefixed by the history of
  // earlier failures: "<n>: <class>: <message>" + aErrMsgSeparator for the
  // first failure and for each failure whose message differs from the last
  // one recorded.
  static void RetryExec(const std::function<void()>& aProc, const TErrorHandlingProc& aOnErrorFunc,
                        int aTotalRetry, int aSleepMs, const QString& aErrMsgSeparator);
};

// The calling thread is the main thread (same test as TZuUtils::IsMainThread).
bool InMainThread();
// The local time as UTC; 0 when the local time cannot be converted.
TDateTime LocalToUtc(TDateTime aLocal);
// Decimal digits of a non-negative 32-bit number: 1 to 10.
int DecimalDigitCount(quint32 N);
bool IsZeroPoint(const QPoint& P);
// A - B for negative A, else A + B.
int AddAwayFromZero(int A, int B);
bool PointsEqual(const QPoint& P1, const QPoint& P2);
// Raises V to aMin, then lowers it to aMax.
void ClampInt(int& V, int aMin, int aMax);
// Sleeps aMs through qn::Clock(); 0 only yields the processor.
void SleepOrYield(int aMs);
