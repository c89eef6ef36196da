// Shows a document's tags as chips in a tag panel, with the tags menu
// dropped down below its "Add" button: a search edit, the project's tags as
// check boxes (the document's own ticked, one entry hot), "Manage Tags".
//   qn-tags-demo [--screenshot FILE]
// With --screenshot the screen is drawn into FILE (PNG), then, with the
// menu filtered by "ch", into FILE with "-filtered" before the extension, and
// the program ends; otherwise it runs until the window is closed.

#include "DemoSupport.h"
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "ImagesModuleU.h"
#include "QnDocU.h"
#include "QnStickyMenuU.h"
#include "TagPanelFrame.h"
#include "TagsMenuControllerU.h"
#include "ZuMenuOwnerDrawU.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Marks the tag entries in the menu. The triggered handler and the filter and hot-entry calls all
// pass this number, so "Manage Tags" and the search edit stay out of their reach.
constexpr int kTagGroup = 1;

TQnTagArray projectTags() {
  const char* names[] = {"Plot", "Main character", "Flashback", "Needs research", "Draft 2", "Chapter end",
                         "Dialogue", "R&D"};
  TQnTagArray tags;
  // Ids start at 1 while the array starts at 0: prjTags[4] is "Draft 2" with id 5.
  for (int i = 0; i < int(std::size(names)); ++i) tags << TQnTag{i + 1, QString::fromUtf8(names[i])};
  return tags;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString screenshot = ScreenshotArgument(app, QStringLiteral("Write the screen to <file> and quit."));

  Foundation::Init();
  FoundationUi::Init();
  // Lives outside the block so the exit code survives it. The block itself ends before the
  // shutdown calls, so images, document, window and menu are destroyed while the foundations are
  // still up.
  int rc = 0;
  {
    TdmImages images;
    const TQnTagArray prjTags = projectTags();
    TQnDoc doc;
    // Five of the eight tags; "Needs research", "Dialogue" and "R&D" stay unticked in the menu.
    doc.SetTags({prjTags[0], prjTags[1], prjTags[2], prjTags[4], prjTags[5]});

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tags"));
    auto* layout = new QVBoxLayout(&window);
    auto* header = new QHBoxLayout;
    auto* count = new QLabel(QStringLiteral("Tags (%1)").arg(doc.Tags().size()));
    auto* add = new QPushButton(QStringLiteral("Add"));
    header->addWidget(count);
    header->addStretch();
    header->addWidget(add);
    layout->addLayout(header);
    auto* panel = new TfraTagPanel;
    panel->setMinimumSize(260, 80);
    layout->addWidget(panel);
    auto* status = new QLabel(QStringLiteral("Click a chip, its close button, or Add."));
    layout->addWidget(status);
    panel->UpdateTags(doc.Tags(), true);

    // The menu starts without tag entries; dropDown fills them in each time, so the ticks follow
    // the document's current tags.
    TQnStickyMenu menu;
    auto* search = new QLineEdit;
    search->setPlaceholderText(QStringLiteral("Search Tag"));
    menu.InsertControlItem(nullptr, search);
    menu.addSeparator();
    menu.addSeparator();
    menu.addAction(images.lstCommon.Icon(22), QStringLiteral("Manage Tags"));
    dmMenuOwnerDraw().SetupOwnerDraw(&menu);

    // Chips and count are both redrawn from doc, which holds the state. Each handler that calls
    // SetTags must call this afterwards, or the window keeps showing the old tags.
    const auto showTags = [&] {
      panel->UpdateTags(doc.Tags(), true);
      count->setText(QStringLiteral("Tags (%1)").arg(doc.Tags().size()));
    };
    panel->OnTagClicked = [&](QObject*, qint32, const QString& name) { status->setText("Clicked: " + name); };
    panel->OnTagDeleted = [&](QObject*, qint32 id, const QString& name) {
      // Edits a copy and writes it back with SetTags. Matching goes by id, so the name is needed
      // just for the status text.
      TQnTagArray tags = doc.Tags();
      tags.removeIf([id](const TQnTag& t) { return t.TagId == id; });
      doc.SetTags(tags);
      showTags();
      status->setText("Removed: " + name);
    };
    // Qt toggles a checkable action before it emits triggered, so isChecked() is already the new
    // state. Ticking "Dialogue" appends id 7 and takes the count from 5 to 6; unticking it removes
    // that id again.
    QObject::connect(&menu, &QMenu::triggered, [&](QAction* a) {
      if (TQnStickyMenu::GroupIndex(a) != kTagGroup) return;
      const TQnTag tag{a->data().toInt(), TTagsMenuController::TagNameOfCaption(a->text())};
      TQnTagArray tags = doc.Tags();
      if (a->isChecked())
        tags << tag;
      else
        tags.removeIf([&](const TQnTag& t) { return t.TagId == tag.TagId; });
      doc.SetTags(tags);
      showTags();
      // A click on the icon bar leaves the menu open, so several tags can be changed in a row; a
      // click elsewhere on an entry closes it.
      if (!TTagsMenuController::IsCurrMousePosAtIconBar(&menu)) menu.close();
    });
    QObject::connect(search, &QLineEdit::textChanged, [&](const QString& text) {
      TTagsMenuController::FilterTagList(&menu, text.trimmed(), kTagGroup);
      // A negative index means no entry is hot after filtering; the search from -1 then picks the
      // first one. An entry that is still hot keeps its place.
      if (TTagsMenuController::GetCurrHotTagMenuItem(&menu, kTagGroup) < 0)
        TTagsMenuController::SelectNextHotTagMenuItem(&menu, -1, kTagGroup);
    });
    // The search text is cleared before the entries are filled in, so an old filter does not carry
    // over. popup() returns at once, unlike exec(), which lets the screenshot timers go on while
    // the menu is open.
    const auto dropDown = [&] {
      search->clear();
      TTagsMenuController::PopulateTags(prjTags, &doc, kTagGroup, 2, &menu);
      menu.popup(add->mapToGlobal(QPoint(0, add->height())));
    };
    QObject::connect(add, &QPushButton::clicked, dropDown);

    window.resize(300, 190);
    window.move(40, 40);
    window.show();
    if (!screenshot.isEmpty()) {
      QTimer::singleShot(300, &app, [&] {
        dropDown();
        TTagsMenuController::SetHotTagMenuItem(&menu, 4, kTagGroup);
        // Chips are addressed by position, so the document needs at least four tags here.
        panel->Tags()[1]->SetIsHovering(true);
        panel->Tags()[3]->SetIsHoveringCloseButton(true);
      });
      // The second picture: the menu filtered by "ch", the first match hot.
      QTimer::singleShot(1300, &app, [&] {
        if (!DrawScreen(QApplication::topLevelWidgets()).save(screenshot)) app.exit(1);
        // Clearing the hot entry first makes the textChanged handler choose anew; otherwise an
        // entry that survived the filter would stay hot.
        TTagsMenuController::SetHotTagMenuItem(&menu, -1, kTagGroup);
        search->setText(QStringLiteral("ch"));
      });
      QTimer::singleShot(2000, &app, [&] {
        const QString filtered = ShotNameWithSuffix(screenshot, QStringLiteral("-filtered"));
        app.exit(DrawScreen(QApplication::topLevelWidgets()).save(filtered) ? 0 : 1);
      });
      rc = app.exec();
    } else {
      rc = app.exec();
    }
  }
  FoundationUi::Shutdown();
  Foundation::Shutdown();
  return rc;
}
