// Shows a three-column tree (markup rows, grey static text, icons, a hot
// row, a row colour for finished rows, grid lines) above the text viewer
// with the focused row's text.
//   qn-tree-demo [--screenshot FILE]
// With --screenshot the window is drawn into FILE (PNG) and the program ends.

#include "DemoSupport.h"
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "ZuModalTextEditorFormU.h"
#include "ZuVirtualTreeUtils.h"
#include "zuStringTree.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One row with its subtree. Tree nodes point straight at these objects, so a row must keep its
// address for as long as the tree lives.
struct TRow {
  QString Title;    // markup
  QString Status;
  QString Words;
  // Index into the image list built in main, 0 to 4.
  int Icon;
  QList<TRow> Children;
};

// The static list is built on the first call and never changed, which keeps the row addresses
// stable. Returning a copy would leave the nodes with dangling pointers.
const QList<TRow>& Rows() {
  static const QList<TRow> rows = {
      {QStringLiteral("<B>Draft</B>"), QStringLiteral("Working"), QStringLiteral("12,480"), 0,
       {{QStringLiteral("Chapter 1 <FONT COLOR=#808080>(revised)</FONT COLOR>"), QStringLiteral("Done"),
         QStringLiteral("4,210"), 1, {}},
        {QStringLiteral("Chapter 2 <I>The harbour</I>"), QStringLiteral("Working"), QStringLiteral("5,030"), 1, {}},
        {QStringLiteral("Chapter 3 <S>old opening</S> new opening"), QStringLiteral("To do"),
         QStringLiteral("3,240"), 1, {}}}},
      {QStringLiteral("<B>Research</B>"), QStringLiteral(""), QStringLiteral("2,005"), 0,
       {{QStringLiteral("Ships of the <U>northern</U> coast"), QStringLiteral("Done"), QStringLiteral("1,200"), 2, {}},
        {QStringLiteral("<FONT COLOR=clRed>Open questions</FONT COLOR>"), QStringLiteral("To do"),
         QStringLiteral("805"), 2, {}}}},
      {QStringLiteral("Notes <FONT SIZE=8>(scratch)</FONT SIZE>"), QStringLiteral("Working"), QStringLiteral("640"),
       3, {}},
      {QStringLiteral("<B>Trash</B>"), QStringLiteral(""), QStringLiteral("0"), 4, {}},
  };
  return rows;
}

QIcon Dot(const QColor& c, bool square) {
  QPixmap p(16, 16);
  // A new pixmap has undefined content, so it must be cleared before painting. The half-pixel
  // offsets below put the one-pixel outline on whole pixels: a left edge at 1.5 covers 1 to 2.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(c);
  g.setPen(c.darker(140));
  if (square)
    g.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
  else
    g.drawEllipse(QRectF(2.5, 2.5, 11, 11));
  return QIcon(p);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString screenshot = ScreenshotArgument(app, QStringLiteral("Draw the window into <file> and quit."));
  Foundation::Init();
  FoundationUi::Init();
  int rc = 0;
  {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tree controls"));
    auto* layout = new QVBoxLayout(&window);
    auto* tree = new TZuStringTree(&window);
    TVTImageList images(QSize(16, 16), {Dot(QColor(0xE8, 0xB0, 0x30), true), Dot(QColor(0x4A, 0x90, 0xD9), false),
                                        Dot(QColor(0x6A, 0xB0, 0x4C), false), Dot(QColor(0x9B, 0x6B, 0xC8), false),
                                        Dot(QColor(0x90, 0x90, 0x90), true)});
    tree->Images = &images;
    // The order of the Add calls fixes the column numbers the handlers use: 0 title, 1 status, 2
    // words.
    tree->Header().BeginUpdate();
    tree->Header().Add(QStringLiteral("Title"), 330).MinWidth = 50;
    tree->Header().Add(QStringLiteral("Status"), 90).Hint = QStringLiteral("Status");
    tree->Header().Add(QStringLiteral("Words"), 70);
    tree->Header().AutoSizeIndex = 0;
    tree->Header().EndUpdate();
    tree->SetHeaderOptions(hoVisible | hoShowHint);
    tree->IncludeOptions(toShowHorzGridLines | toShowVertGridLines);
    TZuVirtualTreeUtils::EnableTriangleToggleButton(tree);
    tree->SetDefaultNodeHeight(24);
    tree->UseMarkupDrawing = true;
    tree->EnableHotNodeBackgroundColor(QColor(0xFF, 0xFA, 0xE6));
    // Status is column 1, so this colours "Chapter 1" and "Ships of the northern coast", the two
    // rows marked "Done".
    tree->GetRowBackgroundConditionList().append({1, QStringLiteral("Done"), QColor(0xE6, 0xF4, 0xE0)});
    tree->OnBeforeCellPaint = &TZuVirtualTreeUtils::EventHandler_BeforeCellPaint;
    auto rowOf = [](PVirtualNode n) { return n->Data.As<const TRow>(); };
    // Links a node to its row. Top-level nodes have no parent and take theirs from Rows(); others
    // look in the parent's Children, so the parent must be initialised first. "Chapter 2" has
    // index 1 under "Draft" and gets Rows()[0].Children[1].
    tree->OnInitNode = [](TVirtualStringTree* t, PVirtualNode parent, PVirtualNode node, TVirtualNodeInitStates& s) {
      const QList<TRow>& list = parent ? parent->Data.As<const TRow>()->Children : Rows();
      const TRow* row = &list.at(node->Index);
      t->SetNodeData(node, row);
      // The has-children flag is what makes the tree ask OnInitChildren for a count. That count
      // comes from the same list, so node->Index stays within it.
      if (!row->Children.isEmpty()) s |= ivsHasChildren | ivsExpanded;
    };
    tree->OnInitChildren = [](TVirtualStringTree*, PVirtualNode node, int& count) {
      count = int(node->Data.As<const TRow>()->Children.size());
    };
    tree->OnGetText = [rowOf](TVirtualStringTree*, PVirtualNode n, TColumnIndex c, TVSTTextType t, QString& s) {
      const TRow* row = rowOf(n);
      // Static text is the grey addition beside the title: "(3)" for "Draft", "(2)" for
      // "Research". Leaf rows and the other columns leave s as it came.
      if (t == TVSTTextType::ttStatic) {
        if (c == 0 && !row->Children.isEmpty()) s = QStringLiteral("(%1)").arg(row->Children.size());
        return;
      }
      s = c == 0 ? row->Title : c == 1 ? row->Status : row->Words;
    };
    tree->OnGetImageIndex = [rowOf](TVirtualStringTree*, PVirtualNode n, TVTImageKind, TColumnIndex c, bool&,
                                    int& index, TVTImageList*&) {
      if (c == 0) index = rowOf(n)->Icon;
    };
    // Comes after the handlers are set, because the nodes created here get their data and child
    // counts through them.
    tree->SetRootNodeCount(int(Rows().size()));
    layout->addWidget(tree, 3);

    auto* viewer = new TfrmZuModalTextEditor(&window, QString());
    // Turns the editor form from a window of its own into a plain child that the layout can place.
    viewer->setWindowFlags(Qt::Widget);
    layout->addWidget(viewer, 2);
    // Set before the first selection below, so that the viewer is filled at the start. A null
    // node, meaning no focus, empties it.
    tree->OnFocusChanged = [viewer, tree](TVirtualStringTree*, PVirtualNode n, TColumnIndex) {
      viewer->memText->setPlainText(n ? tree->Text(n, 0) : QString());
    };
    tree->ShowCellTextOnDblClick = true;
    window.resize(640, 520);
    window.show();
    tree->setFocus();
    // A chapter selected, another under the mouse.
    PVirtualNode draft = tree->GetFirst();
    // GetNext walks depth first: from "Draft" to "Chapter 1", then to "Chapter 2", which is
    // selected. The last child, "Chapter 3", becomes the hot row.
    tree->SetSelectedFocusedNode(tree->GetNext(tree->GetNext(draft)), false);
    const QPoint hover = tree->GetDisplayRect(tree->GetLastChild(draft), 1, false).center();
    QMouseEvent move(QEvent::MouseMove, hover, tree->viewport()->mapToGlobal(hover), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // The move goes directly to the viewport, so the hot row does not depend on the real mouse.
    // sendEvent delivers before it returns, which allows an event on the stack.
    QApplication::sendEvent(tree->viewport(), &move);
    if (!screenshot.isEmpty()) {
      QTimer::singleShot(300, &window, [&] {
        // quit() ends the loop with 0, so a failed save is reported through rc and not through the
        // result of exec().
        rc = window.grab().save(screenshot) ? 0 : 1;
        app.quit();
      });
    }
    app.exec();
  }
  FoundationUi::Shutdown();
  Foundation::Shutdown();
  return rc;
}
