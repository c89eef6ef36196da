// Helpers of the tab window tests: a main window whose tab strip answers
// what a test sets, a tab kind of the tests' own whose content is a byte
// array, and a fixture with a real project file (made and opened by the
// project operator) and a tab sheet to put windows on.
#pragma once

#include "OperatorTestSupport.h"
#include "OutlineTestSupport.h"
#include "TabWindowBaseForm.h"

#include <QByteArray>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace tabtest {

// The strip holds the windows at Index (-1: not at all), Active is the
// active one and ShowingDoc the one GetTabWindowByDoc answers; caption and
// icon updates are recorded in Calls.
class TTabsMainWindow : public outlinetest::TRecordingMainWindow {
public:
  int Index = -1;
  QWidget* Active = nullptr;
  QWidget* ShowingDoc = nullptr;

  int GetTabIndxByTabWindow(QWidget*) override { return Index; }
  void SetTabCaption(int aIndex, const QString& aCaption) override;
  void SetTabIcon(int aIndex, int aImageIndex) override;
  bool IsTabWindowActive(QWidget* aTabWindow) override { return aTabWindow && aTabWindow == Active; }
  QWidget* GetTabWindowByDoc(TQnDoc*) override { return ShowingDoc; }
};

// A kind that shows plain documents; its content is Content. What the base
// calls of it is recorded in Calls.
class TStubTabWindow : public TfrmTabWindowBase {
public:
  using TfrmTabWindowBase::TfrmTabWindowBase;
  static QString ClassName() { return QStringLiteral("TStubTabWindow"); }
  static bool SupportsDoc(TQnProject*, TQnDoc* aDoc, TQnSelectorType);

  QByteArray Content;
  bool Modified = false;     // what IsModified answers
  bool HasContent = true;    // what SaveDocToStream answers
  int ImageIndex = -1;       // what GetImageIndex answers
  QStringList Calls;

  bool LoadDocFromStream(TQnDoc* aDoc, QIODevice& aStream) override;
  bool SaveDocToStream(TQnDoc* aDoc, QIODevice& aStream, bool aForce) override;
  bool IsModified() override { return Modified; }
  int GetImageIndex() override { return ImageIndex; }
  void InitializeTabWindow(QWidget* aParent, TQnProject* aPrj, int aUidInDb, TQnDoc* aDoc, int aTag) override;
  void UpdateFontSize(int aBaseFontSize, int aScaledFontSize, float aScale) override;
};

// Per test: the operator's project file opened (Prj, Db), a tab sheet, and
// a main window for the windows made on it.
class TabWindowTest : public optest::OperatorTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // A stub window on the sheet showing aDoc, made through its kind; its
  // forwarder is registered with the project, as the strip does.
  TStubTabWindow* NewWindow(TQnDoc* aDoc);
  // The stored content of aDoc, through a connection of its own.
  QByteArray StoredContent(const TQnDoc* aDoc) const;
  // A change to the project file from outside, through a connection of its own.
  void ExecOutside(const QString& aSql, const TSqlValues& aValues) const;

  std::shared_ptr<TTabsMainWindow> MainWin = std::make_shared<TTabsMainWindow>();
  std::unique_ptr<QWidget> Sheet;
};

}  // namespace tabtest
