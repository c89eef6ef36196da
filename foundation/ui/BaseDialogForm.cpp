/*
 * Gives the base form a dialog title and an information icon built at three sizes from the current
 * style's icon.
 */
#include "BaseDialogForm.h"

#include <QStyle>

TfrmBaseDialog::TfrmBaseDialog(QWidget* parent) : TfrmBase(parent) {
  setWindowTitle(QStringLiteral("frmBaseDialog"));
  const QIcon source = style()->standardIcon(QStyle::SP_MessageBoxInformation);
  QIcon icon;
  for (int size : {48, 32, 16})
    icon.addPixmap(source.pixmap(size, size).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  setWindowIcon(icon);
}
