/*
 * Checks the conversion between day-count times and United States date text in both directions,
 * and the choice of the outline report template. Times count days from 12/30/1899 with the time of
 * day as the fraction. The date tests compare with known texts, go there and back, and then try
 * looser and unreadable input; the template test adds files to a folder one by one.
 */
#include "EnglishDateTimeU.h"
#include "OutlineReportTemplateU.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// At(45356, 14, 7, 9) is 45356 + 50829 / 86400, about 45356.5883. Meant for days from zero up,
// where the fraction adds forwards.
double At(int aDays, int aH, int aM, int aS) { return aDays + (aH * 3600 + aM * 60 + aS) / 86400.0; }

}  // namespace

TEST(EnglishDateTimeTest, WritesTheUnitedStatesForm) {
  struct Row {
    double Time;
    const char* Text;
  };
  const Row rows[] = {
      {At(45356, 14, 7, 9), "3/5/2024 2:07:09 PM"},
      {At(45356, 0, 0, 1), "3/5/2024 12:00:01 AM"},
      {At(45356, 12, 0, 0), "3/5/2024 12:00:00 PM"},
      {At(45356, 23, 59, 59), "3/5/2024 11:59:59 PM"},
      {45356, "3/5/2024"},  // midnight: no time
      {0, "12/30/1899"},
  };
  for (const Row& r : rows) EXPECT_EQ(word::DateTimeToEnglishStr(r.Time), r.Text) << r.Text;
  // Before day zero the time part still counts forwards: -1.25 is
  // 12/29/1899 6:00 AM.
  EXPECT_EQ(word::DateTimeToEnglishStr(-1.25), "12/29/1899 6:00:00 AM");
}

TEST(EnglishDateTimeTest, ReadsBackWhatItWrites) {
  for (double t : {At(45356, 14, 7, 9), At(45356, 0, 0, 1), At(36526, 12, 30, 0), 45356.0, 1.0, -1.25,
                   At(2958465, 23, 59, 59)}) {
    const QString text = word::DateTimeToEnglishStr(t);
    // The text has whole seconds, so half a second is the most that rounding may cost.
    EXPECT_NEAR(word::EnglishStrToDateTime(text), t, 0.5 / 86400) << text.toStdString();
  }
}

TEST(EnglishDateTimeTest, AcceptsTheUsualVariants) {
  // Leading zeros, missing seconds and a lower-case pm are accepted. The tolerance of 1e-9 days is
  // below a tenth of a millisecond.
  EXPECT_NEAR(word::EnglishStrToDateTime("03/05/2024 02:07 pm"), At(45356, 14, 7, 0), 1e-9);
  EXPECT_NEAR(word::EnglishStrToDateTime(" 3/5/2024 14:07:09 "), At(45356, 14, 7, 9), 1e-9);
  EXPECT_NEAR(word::EnglishStrToDateTime("3/5/2024 12:00:00 AM"), 45356, 1e-9);
}

// Zero is also the value of 12/30/1899, so a caller cannot tell that date from unreadable text. On
// the 12-hour clock neither hour 13 nor hour 0 exists, hence the two rows with AM and PM.
TEST(EnglishDateTimeTest, UnreadableTextGivesZero) {
  for (const char* text : {"", "yesterday", "2024-03-05", "13/5/2024", "2/30/2024", "3/5/2024 25:00:00",
                           "3/5/2024 13:00:00 PM", "3/5/2024 0:10:00 AM", "3/5/2024 1:60:00", "3/5"})
    EXPECT_EQ(word::EnglishStrToDateTime(text), 0) << text;
}

TEST(OutlineReportTemplateTest, DocxBeforeDocAndWithoutWordAMissingOneNamesTheDocx) {
  QTemporaryDir dir;
  const QString docx = dir.filePath("Project Outline Report.docx");
  const QString doc = dir.filePath("Project Outline Report.doc");
  try {
    word::GetPrjOutlineRptTemplateFileName(dir.path());
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Missing file: " + docx);
  }
  // The .doc alone is accepted; once the .docx exists too it wins, although the .doc is still
  // there.
  qntest::WriteFile(doc, "doc");
  EXPECT_EQ(word::GetPrjOutlineRptTemplateFileName(dir.path()), doc);
  qntest::WriteFile(docx, "docx");
  EXPECT_EQ(word::GetPrjOutlineRptTemplateFileName(dir.path()), docx);
}
