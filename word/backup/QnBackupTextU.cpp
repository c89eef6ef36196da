/*
 * Builds and cleans the texts that go into a backup archive and decodes those that come back.
 * Labels, times and names are made fit for folder names, where a colon or slash would not do. The
 * functions keep no state and don't depend on each other's order.
 */
#include "QnBackupTextU.h"

#include "ZuFileUtils.h"

#include <QDateTime>
#include <QStringDecoder>

namespace qnbackup {

QString FormatRevLabel(qint64 aRev, bool aPad) {
  const QString number = QString::number(aRev);
  if (!aPad) return QStringLiteral("REV ") + number;
  // Revision 42 gives "REV 0000042". The zeros are put in front first and the last seven
  // characters kept, so a number of more than seven digits loses its leading ones.
  return QStringLiteral("REV ") + (QStringLiteral("0000000") + number).right(7);
}

QString FormatRevTime(TDateTime aTime) {
  // Has no colon, so 14:07 is written 1407. Seconds are dropped: two times within the same minute
  // give the same text.
  return DateTimeToQDateTime(aTime).toString(QStringLiteral("yyyy-MM-dd HHmm"));
}

bool HasControlChars(const QString& aText) {
  for (QChar c : aText)
    if (c.category() == QChar::Other_Control) return true;
  return false;
}

QString CleanRevName(const QString& aName) {
  QString clean;
  for (QChar c : aName)
    if (!IsForbiddenInFileName(c)) clean += c;
  // Trimmed after the forbidden characters are gone, since dropping them can bring blanks to the
  // edge: "/ a" becomes "a".
  clean = clean.trimmed();
  // These two would mean the current and the parent folder. The test comes last because cleaning
  // can produce them, as with "./". The caller must be ready for an empty name.
  if (clean == QLatin1String(".") || clean == QLatin1String("..")) return QString();
  return clean;
}

QString ReadmeText(const QString& aPrjFile, const QString& aWebSite) {
  return QStringLiteral(
             "Warning: Don't modify or delete any files/folders in this zip archive, unless you know what you are "
             "doing!\r\n\r\nThis is a backup archive for a Quillnest Word Add-in project.\r\n") +
         QStringLiteral("Original Quillnest project file: %1").arg(aPrjFile) +
         QStringLiteral(
             "\r\n\r\nQuillnest is a Word Add-in that turns Microsoft Word into an all-in-one writing tool.\r\n") +
         QStringLiteral("Visit %1 to learn more.").arg(aWebSite) +
         QStringLiteral(
             "\r\n\r\nStructure description of Quillnest project backup archive:\r\n\r\nFiles:\r\n1. Readme.txt - "
             "It's what you are reading now.\r\n2. Revision_index.ini - Index of all project revisions in the backup "
             "archive. In most cases you shouldn't modify this file.\r\n\r\nSubfolders:\r\n1. Each subfolder in the "
             "zip archive is corresponding to a project revision.\r\n  Those subfolders are where the project file "
             "and remarks of each revision are located.\r\n  Those subfolders are named with timestamps for the sake "
             "of human readability (Sort-able and shows the time the backup was taken).");
}

QString DecodeText(const QByteArray& aBytes) {
  // Stateless makes a sequence cut off at the end count as an error instead of being held back for
  // a next call.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(aBytes);
  if (!utf8.hasError()) return text;
  // Windows-1252: Latin-1 but for 0x80..0x9F (five of them unassigned,
  // kept as the control characters Latin-1 gives).
  static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  text.clear();
  text.reserve(aBytes.size());
  for (char ch : aBytes) {
    // char may be signed, and a byte such as 0x80 would then be negative and miss the range test.
    // As unsigned, 0x80 takes slot 0 of the table, while 0xE9 is kept as it is.
    const auto b = static_cast<unsigned char>(ch);
    text += (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(b);
  }
  return text;
}

}  // namespace qnbackup
