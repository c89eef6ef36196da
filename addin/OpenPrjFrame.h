// TfraOpenPrj: the recent projects of the per-user data as a list with a
// filter box, a link that loads a project file from disk, and a context menu
// that shows, copies, renames or forgets an entry. Choosing a row (double
// click, or the hidden "&Select Project" item) hands its file name to the
// confirm handler the frame was made with.
//
// The rows point at the items of the user data's recent-projects list,
// which the frame refills after every change; the list owns them.
//
// Main thread only.
#pragma once

#include "VirtualTreeNodes.h"

#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class TQnLinkLabel;
class TQnPopupMenu;
class TQnProjectInfo;
class TQnProjectInfoList;
class TQnStringTree;
class TZuButtonedEdit;

class TfraOpenPrj : public QWidget {
  Q_OBJECT
public:
  using TConfirmHandler = std::function<void(const QString& aFileName)>;

  TfraOpenPrj(QWidget* aParent, TConfirmHandler aOnConfirm);
  // Frees the tree first: its rows and events would otherwise call back
  // into this frame from QWidget's destructor, when it is no longer one.
  ~TfraOpenPrj() override;

  // Refills the rows from the per-user data (newest closed first): an
  // entry shows when its file exists and the filter, trimmed of blanks and
  // control characters, is empty or found, without regard to case, in its
  // project name or its file name. Entries of missing files stay stored.
  void LoadRecentProjectsIntoTreeView();
  // The file of the row under the mouse, else of the first selected row;
  // empty without one. (A double click chooses the row it hit; Enter and
  // "&Select Project" the selected row.)
  QString GetSelectedProjectFileName() const;
  // Whether the row's text is markup (the file's name drawn black): not
  // for a path holding "<", which the markup would read as a tag.
  static bool IsDrawnAsMarkup(const TQnProjectInfo& aInfo);
  // Focuses the filter edit when it can take the focus.
  void FocusSearchBox();
  // Row height and font size, already scaled; rows are measured again.
  void UpdateControlSizes(int aRowHeight, int aFontSize);

  // "Load From Disk...": the open dialog, then ChooseFileFromDisk.
  void LoadFromDisk();
  // A listed file (compared without regard to case) is chosen; another is
  // read as a project, added to the recent projects and chosen. A file the
  // project model refuses is shown with the refusal's message and not
  // chosen. True when a file was chosen.
  bool ChooseFileFromDisk(const QString& aFile);
  // Gives the entry's file a new name in its folder (its extension kept):
  // the entry then carries the new file and name. Refused, with a message
  // and nothing changed: a name that is empty after trimming or holds a
  // path separator, "..", or another character no file name may hold; an
  // existing target; a project open in a window or with a "-wal" file
  // beside it. A name that differs only in letter case does nothing. True
  // when the file was renamed.
  bool RenameProjectFile(TQnProjectInfo* aInfo, const QString& aNewName);
  // The entry of the row the context menu acts on (the focused row); nil
  // without one.
  TQnProjectInfo* FocusedProjectInfo() const;

  TQnStringTree* treeOldFiles = nullptr;
  TZuButtonedEdit* edtFilter = nullptr;
  TQnLinkLabel* lnkLoadFromDisk = nullptr;
  TQnPopupMenu* pmTreeview = nullptr;
  QAction* actSelectProject = nullptr;  // hidden; the confirm
  QAction* actShowInFolder = nullptr;
  QAction* actCopyFilePath = nullptr;
  QAction* actRenameFile = nullptr;
  QAction* actRemoveFromList = nullptr;

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;

private:
  void createTree();
  void createMenu();
  TQnProjectInfoList& recentProjects() const;
  TQnProjectInfo* infoOf(PVirtualNode aNode) const;
  QString rowText(const TQnProjectInfo& aInfo) const;
  void filterChanged();
  void updateClearButton();
  void confirm(const QString& aFileName);
  void chooseSelected();
  void selectFirstRow();
  // Refills and selects the entry of that file (when it shows).
  void reloadAndSelect(const QString& aFileName);
  void renameFocused();
  void removeFocused();
  void updateHotNode(const QPoint& aViewportPos);

  TConfirmHandler FOnConfirm;
  PVirtualNode FHotNode = nullptr;
};
