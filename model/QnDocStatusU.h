// One of a project's statuses, and the owning list of them. Their icons live
// in the UI's shared image lists, not here.
#pragma once

#include "QnIdNameListU.h"

class TQnDocStatus {
public:
  TQnDocStatus(qint32 aId, const QString& aName) : StatusId(aId), StatusName(aName) {}
  qint32 Id() const { return StatusId; }
  const QString& Name() const { return StatusName; }

  qint32 StatusId;
  QString StatusName;
};

using TQnDocStatusList = TQnIdNameList<TQnDocStatus>;
