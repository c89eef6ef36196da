// Shows the owner-drawn popup menu, the small controls (a chrome bar with a
// search box and a link label) and the wait window half-way through its work.
//   qn-menus-demo [--screenshot FILE]
// With --screenshot the menu is opened, the screen around it is taken, then
// the wait window is run to half-way and drawn too; both pictures go side by
// side into FILE (PNG) and the program ends. Without it, choosing a menu item
// runs the wait window.

#include "DemoSupport.h"
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "QnLinkLabel.h"
#include "QnPopupMenu.h"
#include "ZuButtonedEdit.h"
#include "ZuEditControlKeyboardEnhancerU.h"
#include "ZuMainThreadCallU.h"
#include "ZuMenuOwnerDrawU.h"
#include "ZuWaitFormU.h"
#include "zuChromePanelU.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <future>

namespace {

QIcon swatch(const QColor& colour, bool round) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(colour);
  g.setPen(colour.darker(140));
  if (round)
    g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  else
    g.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
  return QIcon(p);
}

// A 16-pixel button glyph drawn with a grey pen.
QPixmap glyph(const QColor& pen, const std::function<void(QPainter&)>& draw) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(pen, 2));
  draw(g);
  return p;
}

QPixmap magnifier() {
  return glyph(QColor(90, 90, 90), [](QPainter& g) {
    g.drawEllipse(QRectF(2, 2, 8, 8));
    g.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
  });
}

QPixmap cross() {
  return glyph(QColor(120, 120, 120), [](QPainter& g) {
    g.drawLine(QPointF(4, 4), QPointF(12, 12));
    g.drawLine(QPointF(12, 4), QPointF(4, 12));
  });
}

void buildMenu(TQnPopupMenu& menu) {
  menu.addAction(swatch(QColor(70, 130, 200), false), QStringLiteral("&New document"))
      ->setStatusTip(QStringLiteral("Adds an empty document below the selection."));
  menu.addAction(swatch(QColor(230, 170, 40), false), QStringLiteral("&Rename"))
      ->setStatusTip(QStringLiteral("&F2"));
  QAction* find = menu.addAction(swatch(QColor(90, 170, 90), true), QStringLiteral("&Find in project"));
  find->setStatusTip(QStringLiteral("&Ctrl+Shift+F"));
  menu.addSeparator()->setStatusTip(QStringLiteral("Status"));
  QAction* draft = menu.addAction(QStringLiteral("First &draft"));
  draft->setCheckable(true);
  draft->setChecked(true);
  menu.addAction(QStringLiteral("&Revised"))->setStatusTip(QStringLiteral("Read through once after writing."));
  menu.addSeparator();
  QMenu* tags = menu.addMenu(swatch(QColor(180, 90, 160), true), QStringLiteral("&Tags"));
  tags->addAction(QStringLiteral("Plot"));
  tags->addAction(QStringLiteral("Character"));
  QAction* trash = menu.addAction(swatch(QColor(200, 70, 60), false), QStringLiteral("Move to &Trash"));
  trash->setStatusTip(QStringLiteral("The Trash is emptied from the outline."));
  trash->setEnabled(false);
  dmMenuOwnerDraw().SetupOwnerDraw(&menu);
  menu.setActiveAction(find);
}

// The main window: a chrome bar with a search box and a link over a plain
// client area.
QMainWindow* buildWindow() {
  auto* window = new QMainWindow;
  window->setWindowTitle(QStringLiteral("Quillnest - menus and small controls"));
  window->resize(620, 400);
  auto* central = new QWidget(window);
  window->setCentralWidget(central);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* bar = new TzuChromePanel(central);
  bar->setFixedHeight(56);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(12, 10, 12, 10);
  auto* search = new TZuButtonedEdit(bar);
  search->setPlaceholderText(QStringLiteral("Search in the project..."));
  search->setText(QStringLiteral("lighthouse"));
  search->SetLeftButtonGlyphs(magnifier());
  search->SetRightButtonGlyphs(cross());
  search->setFixedHeight(31);
  new TZuEditControlKeyboardEnhancer(search);
  row->addWidget(search, 1);
  auto* link = new TQnLinkLabel(QStringLiteral("<u>Start page</u>"), bar);
  link->setStyleSheet(QStringLiteral("color: rgb(0, 54, 108)"));
  row->addWidget(link);
  column->addWidget(bar);
  auto* client = new QLabel(QStringLiteral("Right-click for the outline menu."), central);
  client->setAlignment(Qt::AlignCenter);
  column->addWidget(client, 1);
  return window;
}

QImage grabArea(const QRect& area, QWidget* fallback) {
  if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
  return fallback->grab().toImage();
}

void runWaitWindow(QWidget* parent, const std::function<void(TfrmWait*)>& atHalfWay) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  TWait::Run(parent, QStringLiteral("Splitting the document"), QStringLiteral("Reading the headings..."),
             [&](TWait& wait) {
               wait.SetProgressBarMaxValue(10);
               for (int part = 1; part <= 5; ++part) {
                 wait.SetProgressText(QStringLiteral("Writing part %1 of 10: \"Chapter %1\"").arg(part));
                 wait.StepProgressBar(1);
               }
               TfrmWait* form = wait.Form();
               qn::QueueToMainThread([&, form] {
                 atHalfWay(form);
                 release.set_value();
               }, QStringLiteral("menus demo"));
               released.wait();
             });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString screenshot = ScreenshotArgument(app, QStringLiteral("Write the menu and the wait window to <file> and quit."));
  Foundation::Init();
  FoundationUi::Init();

  QMainWindow* window = buildWindow();
  window->move(40, 40);
  window->show();
  TQnPopupMenu menu;
  buildMenu(menu);
  int rc = 0;

  if (screenshot.isEmpty()) {
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(window, &QWidget::customContextMenuRequested, [&](const QPoint& at) {
      menu.popup(window->mapToGlobal(at));
    });
    // Choosing an item runs the wait window, which pauses half-way for a while.
    QObject::connect(&menu, &QMenu::triggered, [&] {
      QTimer::singleShot(0, window, [window] {
        runWaitWindow(window, [](TfrmWait*) {
          QEventLoop pause;
          QTimer::singleShot(2000, &pause, &QEventLoop::quit);
          pause.exec();
        });
      });
    });
    rc = app.exec();
  } else {
    QImage menuShot, waitShot;
    QTimer::singleShot(300, &app, [&] { menu.popup(window->mapToGlobal(QPoint(150, 90))); });
    QTimer::singleShot(1300, &app, [&] {
      const QRect area = window->frameGeometry().united(menu.geometry()).adjusted(-10, -10, 10, 10);
      menuShot = grabArea(area, window);
      menu.hide();
      runWaitWindow(window, [&](TfrmWait* form) {
        // Let the window system map and paint the window first.
        QEventLoop pause;
        QTimer::singleShot(800, &pause, &QEventLoop::quit);
        pause.exec();
        // The window as it paints itself (without a window manager, Xvfb
        // draws no title bar to show the caption in).
        waitShot = form->grab().toImage();
      });
      QImage out(menuShot.width() + waitShot.width() + 20, qMax(menuShot.height(), waitShot.height()),
                 QImage::Format_RGB32);
      out.fill(QColor(58, 76, 94));
      QPainter p(&out);
      p.drawImage(0, 0, menuShot);
      p.drawImage(menuShot.width() + 20, 0, waitShot);
      p.end();
      app.exit(out.save(screenshot) ? 0 : 1);
    });
    rc = app.exec();
  }
  delete window;
  FoundationUi::Shutdown();
  Foundation::Shutdown();
  return rc;
}
