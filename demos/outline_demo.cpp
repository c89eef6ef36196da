// Shows the project outline twice over one small project with search hits:
// the text-based style on the left, the shape-based style on the right.
//   qn-outline-demo [--screenshot FILE]
// With --screenshot the screen is drawn into FILE (PNG) and the program
// ends; otherwise it runs until both windows are closed. The project file
// lives in a temporary folder and goes with the program.

#include "DemoSupport.h"
#include "DocsDbU.h"
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "GlobalModule.h"
#include "ImagesModuleU.h"
#include "PrjTreeViewForm.h"
#include "QnAppU.h"
#include "QnDocU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectU.h"
#include "QnStickyMenuU.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

namespace {

TQnDoc* AddDoc(TQnProject& aPrj, TQnDoc* aParent, const QString& aTitle, bool aFolder = false,
               const QString& aExt = {}) {
  TQnDoc* d = QnApp()->GetProjectOperator().AddNewMainDoc(&aPrj, aParent, aParent->GetLastChild(), aFolder, nullptr);
  d->SetTitle(aTitle);
  if (!aExt.isEmpty()) d->SetExt(aExt);
  aPrj.Db()->SaveDocTitle(d);
  return d;
}

TQnSearchReplaceInfo Hit(const QString& aSnippet, int aPage = -1) {
  TQnSearchReplaceInfo h;
  h.Snippet = aSnippet;
  h.PageNum = aPage;
  return h;
}

// The outline of the project in a window of its own.
TfrmPrjTreeView* ShowOutline(TQnProject& aPrj, const QString& aCaption, int aStyle, const QPoint& aPos) {
  auto* pane = new QWidget;
  pane->setAttribute(Qt::WA_DeleteOnClose);
  pane->setWindowTitle(aCaption);
  pane->setGeometry(QRect(aPos, QSize(380, 560)));
  auto* view = new TfrmPrjTreeView(pane, nullptr, aPrj.RootDoc(), TQnSelectorType::stPrjMgr, &aPrj);
  aPrj.RegisterObserver(view->GetProjectObserverInterface());
  view->AfterProjectLoaded(&aPrj);
  view->SetVisualStyle(aStyle);
  view->PopulateTree(true);
  pane->show();
  return view;
}

// The mouse resting over the row of aDoc, as the outline sees it.
void Hover(TfrmPrjTreeView* aView, const TQnDoc* aDoc) {
  TQnStringTree* tree = aView->treePrj;
  const QPoint at = tree->GetDisplayRect(TQnPrjTreeControllerBase::GetVisibleNodeByDoc(tree, aDoc), 0, false).center();
  QMouseEvent move(QEvent::MouseMove, at, tree->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(tree->viewport(), &move);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString screenshot = ScreenshotArgument(app, QStringLiteral("Write the screen to <file> and quit."));

  Foundation::Init();
  FoundationUi::Init();
  int rc = 0;
  {
    TdmImages images;
    TdmGlobal global;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("The Lighthouse.qnprj"));
    TQnProjectOperator& op = QnApp()->GetProjectOperator();
    if (!op.CreateAndSaveNewProject(file)) return 1;
    auto db = std::make_shared<TDocsDb>();
    db->OpenDatabase(file, false, true);
    {
      TQnProject prj(file, QString(), db);
      QString err;
      if (!op.LoadProjectFromDb(nullptr, &prj, err)) return 1;
      TQnDoc* drafts = prj.GetDraftsFolder();
      TQnDoc* part = AddDoc(prj, drafts, QStringLiteral("Part One: The Keeper"), true);
      TQnDoc* arrival = AddDoc(prj, part, QStringLiteral("Arrival at the rock"));
      arrival->SetSearchResults({Hit(QStringLiteral("the <b>storm</b> came in from the west")),
                                 Hit(QStringLiteral("a second <b>storm</b> at dawn"), 2),
                                 Hit(QStringLiteral("no word of the <b>storm</b>"))});
      arrival->SetStatusId(4);
      arrival->SetLabelId(2);
      AddDoc(prj, arrival, QStringLiteral("The lamp room"))->SetLabelId(3);
      AddDoc(prj, arrival, QStringLiteral("First night"))->SetStatusId(1);
      TQnDoc* letters = AddDoc(prj, part, QStringLiteral("Letters home"), true);
      letters->SetMatchesFilter(false);  // shown only for a matching child
      AddDoc(prj, letters, QStringLiteral("To Margaret"))->SetStatusId(7);
      part->SetExpanded(true);
      AddDoc(prj, drafts, QStringLiteral("Part Two: The Wreck"), true);
      TQnDoc* research = prj.RootDoc()->FindChildByType(TQnDocType::dtResearchFolder, false);
      AddDoc(prj, research, QStringLiteral("Tide tables"), false, QStringLiteral(".pdf"));
      AddDoc(prj, research, QStringLiteral("Fresnel lenses"), false, QStringLiteral(".txt"));
      research->SetExpanded(true);
      TQnDoc* trash = prj.RootDoc()->FindChildByType(TQnDocType::dtTrashFolder, false);
      TQnDoc* old = AddDoc(prj, drafts, QStringLiteral("Old opening"));
      op.MoveDocToTrash(nullptr, &prj, db.get(), old);
      trash->SetExpanded(true);
      drafts->SetExpanded(true);

      TfrmPrjTreeView* textView = ShowOutline(prj, QStringLiteral("Text-based outline"),
                                              TfrmPrjTreeView::TextBasedOutline, QPoint(20, 20));
      TfrmPrjTreeView* shapeView = ShowOutline(prj, QStringLiteral("Shape-based outline"),
                                               TfrmPrjTreeView::ShapeBasedOutline, QPoint(420, 20));
      QPointer<QWidget> text = textView->parentWidget();
      QPointer<QWidget> shape = shapeView->parentWidget();
      if (!screenshot.isEmpty()) {
        // The first picture with a hot row in each style, the second with
        // the header menu open over the text-based outline.
        QTimer::singleShot(800, &app, [&] {
          Hover(textView, arrival);
          Hover(shapeView, letters);
        });
        QTimer::singleShot(1300, &app, [&] {
          if (!DrawScreen(QApplication::topLevelWidgets()).save(screenshot)) app.exit(1);
          textView->treePrj->OnHeaderClick(textView->treePrj, THeaderClickInfo{0, Qt::LeftButton});
          textView->pmHeader->move(textView->mapToGlobal(QPoint(60, 30)));
        });
        QTimer::singleShot(2300, &app, [&] {
          app.exit(DrawScreen(QApplication::topLevelWidgets()).save(ShotNameWithSuffix(screenshot, "-menu")) ? 0 : 1);
        });
      }
      rc = app.exec();
      delete text;
      delete shape;
    }
    db->CloseDatabase();
  }
  FreeQnApp();
  FoundationUi::Shutdown();
  Foundation::Shutdown();
  return rc;
}
