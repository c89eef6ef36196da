// Shows message boxes as Qt message boxes, owned by the active modal form,
// else the active window, else the main form. Installed by FoundationUi::Init.
#pragma once

#include "ZuMsgBoxU.h"

class QMessageBox;

class TQtMsgBoxPresenter : public IMsgBoxPresenter {
public:
  int Present(const TMsgBoxRequest& request) override;

  // The box for a request, not yet shown (each button carries its answer id).
  static QMessageBox* CreateBox(const TMsgBoxRequest& request);
  // The answer id a button of such a box stands for; 0 for none.
  static int AnswerOf(const QMessageBox* box);
};
