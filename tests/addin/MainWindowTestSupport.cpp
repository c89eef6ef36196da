/*
 * Writes the two project form calls that carry arguments into the shared log, each flag as 0 or 1.
 */
#include "MainWindowTestSupport.h"

namespace addintest {

void TRecordingPrjMgrForm::ShowProjectBackupForm(QWidget*, bool aWait, const QString& aRemarks) {
  Log << QStringLiteral("form ShowProjectBackupForm %1 %2").arg(aWait).arg(aRemarks);
}

void TRecordingPrjMgrForm::SetSearchBoxText(const QString& aText, bool aClearFirst, bool aFlag) {
  Log << QStringLiteral("form SetSearchBoxText %1 %2 %3").arg(aText).arg(aClearFirst).arg(aFlag);
}

}  // namespace addintest
