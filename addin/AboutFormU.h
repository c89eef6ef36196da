// TfrmAbout: the product's identity: name, version (double-click copies it),
// slogan, the notice with the current year, the support and web addresses,
// a panel for the maker's other product, the trademark line and Close.
#pragma once

#include "BaseDialogForm.h"

class QLabel;
class QPushButton;
class TQnLinkLabel;

class TfrmAbout : public TfrmBaseDialog {
  Q_OBJECT
public:
  explicit TfrmAbout(QWidget* aParent = nullptr);

  // As a splash screen there is no Close button.
  void RunAsSplashScreen();

  QLabel* lblProductName;
  QLabel* lblVersion;
  QLabel* lblSlogan;
  QLabel* lblNotice;
  TQnLinkLabel* lblSupportEmail;
  TQnLinkLabel* lblWebSite;
  TQnLinkLabel* lblOtherProduct;
  QLabel* lblTrademark;
  QPushButton* btnClose;

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;
};

// Shows the About dialog modally, centred and on top, and frees it.
void ShowAboutDialog(QWidget* aParent = nullptr);
