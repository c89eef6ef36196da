// One of a project's labels, and the owning list of them. Their icons live in
// the UI's shared image lists, not here.
#pragma once

#include "QnIdNameListU.h"

class TQnDocLabel {
public:
  TQnDocLabel(qint32 aId, const QString& aName) : LabelId(aId), LabelName(aName) {}
  qint32 Id() const { return LabelId; }
  const QString& Name() const { return LabelName; }

  qint32 LabelId;
  QString LabelName;
};

using TQnDocLabelList = TQnIdNameList<TQnDocLabel>;
