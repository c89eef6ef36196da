// The base of the system's dialogs: a TfrmBase with the dialog icon.
#pragma once

#include "BaseForm.h"

class TfrmBaseDialog : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmBaseDialog(QWidget* parent = nullptr);
};
