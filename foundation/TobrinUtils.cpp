// TZuHelper: the global instance, temporary names, geometry and the system
// and language tests.
#include "TobrinUtils.h"

#include "ZuFileUtils.h"
#include "ZuStrUtils.h"
#include "ZuSysUtils.h"
#include "ZuUtils.h"

#include <QUuid>

#include <cmath>

TZuHelper* ZuHelper = nullptr;

// Repeating the call keeps the existing instance, so pointers to it stay valid until FreeGlobal.
void TZuHelper::CreateGlobal() {
  if (!ZuHelper) ZuHelper = new TZuHelper();
}

// Deleting nullptr does nothing, so a call without an instance is harmless; clearing the pointer
// lets a later CreateGlobal build a new one.
void TZuHelper::FreeGlobal() {
  delete ZuHelper;
  ZuHelper = nullptr;
}

// ---------------------------------------------------------------- temporary files and names

QString TZuHelper::GetTempDir() { return GetLongPathNameText(GetTempFolderPath()); }

QString TZuHelper::GetTempFileName(const QString& aExt) {
  return IncludeTrailingPathDelimiter(GetTempDir()) + GenGUID() + aExt;
}

QString TZuHelper::GenGUID() { return NewGuidStr(true).remove(QLatin1Char('-')); }

QString TZuHelper::GenShortGUID(bool AsUrl) {
  // Sixteen bytes encode to 24 characters whose last two are '=' padding, so the cut to 22 loses
  // no part of the GUID.
  QString text = QString::fromLatin1(QUuid::createUuid().toRfc4122().toBase64().left(22));
  if (AsUrl) text.replace(QLatin1Char('/'), QLatin1Char('-'));
  return text;
}

QString TZuHelper::GetLongPathName(const QString& Path) { return GetLongPathNameText(Path); }

// ---------------------------------------------------------------- geometry

double TZuHelper::GetScaleByMaxSize(const QSize& aMaxAllowedSize, const QSize& aSize) {
  const int overW = aSize.width() - aMaxAllowedSize.width();
  const int overH = aSize.height() - aMaxAllowedSize.height();
  if (overW <= 0 && overH <= 0) return 1.0;
  // At least one overflow is positive here, so the larger one is too, and with limits of 0 or more
  // the divisor is above zero. 400x200 into 100x100 overflows by 300 and 100, giving 100 / 400 =
  // 0.25.
  if (overW >= overH) return double(aMaxAllowedSize.width()) / aSize.width();
  return double(aMaxAllowedSize.height()) / aSize.height();
}

QRect TZuHelper::ZoomRect(const QRect& aRect, double aZoomRate) {
  if (aZoomRate == 1.0) return aRect;
  // The edges as the operating system counts them: right and bottom lie
  // just outside the rectangle.
  const int left = Trunc(aRect.left() * aZoomRate);
  const int top = Trunc(aRect.top() * aZoomRate);
  // QRect's right and bottom are the last pixels inside, hence +1 here and -1 below: columns 0 to
  // 9 at rate 1.5 end at 14, a width of 15, while scaling 9 itself would end at 13.
  const int right = Trunc((aRect.right() + 1) * aZoomRate);
  const int bottom = Trunc((aRect.bottom() + 1) * aZoomRate);
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int TZuHelper::Trunc(double aValue) { return int(std::trunc(aValue)); }

int TZuHelper::Min(int a, int b, int c, int d) { return std::min({a, b, c, d}); }

int TZuHelper::Max(int a, int b, int c, int d) { return std::max({a, b, c, d}); }

bool TZuHelper::IsPointEqual(const QPoint& P1, const QPoint& P2) { return PointsEqual(P1, P2); }

// ---------------------------------------------------------------- system and language

namespace {

constexpr quint32 LcidChineseNeutral = 4;
constexpr quint32 LcidChinaPRC = 2052;
constexpr quint32 LcidChineseSingapore = 4100;
constexpr quint32 LcidChineseTaiwan = 1028;
constexpr quint32 LcidChineseHongKong = 3076;
constexpr quint32 LcidChineseMacau = 5124;
constexpr quint32 LcidEnglishUS = 1033;
constexpr quint32 LcidEnglishUK = 2057;

// The Arabic locale ids run 1025 + 1024 * k, one per country, in this order.
constexpr QLocale::Territory ArabicTerritories[16] = {
    QLocale::SaudiArabia, QLocale::Iraq,    QLocale::Egypt,   QLocale::Libya,
    QLocale::Algeria,     QLocale::Morocco, QLocale::Tunisia, QLocale::Oman,
    QLocale::Yemen,       QLocale::Syria,   QLocale::Jordan,  QLocale::Lebanon,
    QLocale::Kuwait,      QLocale::UnitedArabEmirates, QLocale::Bahrain, QLocale::Qatar,
};

quint32 chineseLcid(const QLocale& locale) {
  switch (locale.territory()) {
    case QLocale::China: return LcidChinaPRC;
    case QLocale::Singapore: return LcidChineseSingapore;
    case QLocale::Taiwan: return LcidChineseTaiwan;
    case QLocale::HongKong: return LcidChineseHongKong;
    case QLocale::Macau: return LcidChineseMacau;
    // The script decides only for territories not listed above; Traditional Chinese elsewhere
    // counts as Taiwan's, the rest as neutral.
    default: return locale.script() == QLocale::TraditionalChineseScript ? LcidChineseTaiwan : LcidChineseNeutral;
  }
}

}  // namespace

quint32 TZuHelper::LocaleToLcid(const QLocale& aLocale) {
  switch (aLocale.language()) {
    case QLocale::Chinese: return chineseLcid(aLocale);
    case QLocale::Arabic:
      // The position in the table gives the id: Iraq is k = 1, so 1025 + 1024 = 2049.
      for (int k = 0; k < 16; ++k)
        if (ArabicTerritories[k] == aLocale.territory()) return 1025 + 1024 * k;
      return 1025;
    case QLocale::English: return aLocale.territory() == QLocale::UnitedKingdom ? LcidEnglishUK : LcidEnglishUS;
    default: return 0;
  }
}

quint32 TZuHelper::SystemLcid() { return LocaleToLcid(QLocale::system()); }

// Matches the mainland id alone; IsOSGBEncoding is the wider test that also takes Singapore and
// neutral Chinese.
bool TZuHelper::IsOSSimplifiedChineseLang() { return SystemLcid() == LcidChinaPRC; }

bool TZuHelper::IsOSArabicLang() { return IsArabicLcid(SystemLcid()); }

bool TZuHelper::IsArabicLangId(quint16 aLangId) {
  // The remainder test leaves only the sixteen ids LocaleToLcid can give for Arabic: 2049 passes,
  // 2050 does not, and 16385 is the last.
  return aLangId >= 1025 && aLangId <= 1025 + 1024 * 15 && (aLangId - 1025) % 1024 == 0;
}

// An LCID carries its language id in the low 16 bits; the sort order above them is masked off.
bool TZuHelper::IsArabicLcid(quint32 aLcid) { return IsArabicLangId(quint16(aLcid & 0xFFFF)); }

bool TZuHelper::IsOSGBEncoding() {
  const quint32 lcid = SystemLcid();
  return lcid == LcidChineseNeutral || lcid == LcidChinaPRC || lcid == LcidChineseSingapore;
}

bool TZuHelper::IsOSBIG5Encoding() {
  const quint32 lcid = SystemLcid();
  return lcid == LcidChineseTaiwan || lcid == LcidChineseHongKong;
}

// Folds regional Chinese ids into one simplified and one traditional id: 4 gives 2052 and 3076
// gives 1028. Ids not listed, 0 included, pass through unchanged.
quint32 TZuHelper::LcidToDKLangId(quint32 aLcid) {
  switch (aLcid) {
    case LcidChineseNeutral:
    case LcidChinaPRC:
    case LcidChineseSingapore: return LcidChinaPRC;
    case LcidChineseTaiwan:
    case LcidChineseHongKong: return LcidChineseTaiwan;
    default: return aLcid;
  }
}
