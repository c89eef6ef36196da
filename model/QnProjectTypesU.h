// Records the panes, tab windows, compiler and exporters exchange with a
// project.
#pragma once

#include "SysUtilsU.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class TQnDoc;
class TQnProject;

// A selection in the working Word document; StoryType 1 is the main text.
struct TWordSelectionInfo {
  qint32 StoryType = 1;
  qint32 SelStart = -1;
  qint32 SelEnd = -1;
};

// One stored tab of the tab strip.
struct TQnTabInfo {
  qint32 TabGroup = 0;
  qint32 TabIdx = 0;
  QString TabTypeName;         // the tab kind's registered name
  QPointer<QObject> TabWindow;  // the tab's form; memory only
  qint32 TabUidInDb = 0;       // row id of the tab in the project file
};
using TQnTabInfoArray = QList<TQnTabInfo>;

struct TQnExportOptions {
  TQnDoc* Doc = nullptr;
  bool VisibleDocsOnly = false;
  TQnProject* Project = nullptr;
  QString ExportTarget;
  QString ReturnStr;  // filled by the exporter
};

// A document that was handed to an outside program.
class TExternalExeOpenFileInfo {
public:
  TExternalExeOpenFileInfo(TQnProject* aProject, TQnDoc* aDoc, const QString& aFilePath, TDateTime aOpenTime)
      : FDoc(aDoc), FProject(aProject), FFilePath(aFilePath), FOpenTime(aOpenTime) {}

  TQnDoc* FDoc;
  TQnProject* FProject;
  QString FFilePath;
  TDateTime FOpenTime;
};
