/*
 * Builds widgets with scaled sizes and object names for the export dialogs; the parent passed in
 * owns each widget.
 */
#include "ExportUiPartsU.h"

#include "BaseForm.h"
#include "zuChromePanelU.h"

#include <QHBoxLayout>
#include <QLabel>

namespace exportui {

int S(int aDesignPixels) { return TfrmBase::ScaleControlSize(aDesignPixels); }

QFont BoldFontOf(const QWidget* aWidget) {
  QFont bold = aWidget->font();
  bold.setBold(true);
  return bold;
}

QLabel* NewCaption(const QString& aText, QWidget* aParent, const char* aName) {
  auto* label = Named(new QLabel(aText, aParent), aName);
  label->setFont(BoldFontOf(label));
  return label;
}

// Takes the height unscaled and scales it here, so callers pass 60, not S(60). The layout is
// already installed on the bar; callers only fill it.
TzuChromePanel* NewButtonBar(QWidget* aParent, const char* aName, int aDesignHeight, QHBoxLayout*& aButtons) {
  auto* bar = Named(new TzuChromePanel(aParent), aName);
  bar->SetColor1(QColor(242, 242, 242));
  bar->SetColor2(QColor(228, 228, 228));
  bar->SetFrameSides(TzuChromePanel::fsTop);
  bar->setFixedHeight(S(aDesignHeight));
  aButtons = new QHBoxLayout(bar);
  return bar;
}

}  // namespace exportui
