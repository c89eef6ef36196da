// The outline's header menu (flags, columns, visual style) and its settings
// in the project's metadata.
#include "PrjTreeViewForm.h"

#include "ImagesModuleU.h"
#include "LocalizedConstU.h"
#include "QnProjectU.h"
#include "QnStickyMenuU.h"
#include "ZuMenuOwnerDrawU.h"

#include <QActionGroup>
#include <QCursor>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// The header menu's groups: what an item's check mark stands for.
constexpr int kGroupColumns = 1;
constexpr int kGroupTitleFixed = 2;
constexpr int kGroupStyle = 3;
constexpr int kGroupAlwaysFocusDoc = 4;
constexpr int kGroupWordWrapping = 5;
constexpr int kGroupDocTypeIcons = 6;

int GroupOf(const QAction* aItem) { return TQnStickyMenu::GroupIndex(aItem); }
// The tag's meaning depends on the group: a column index for kGroupColumns, a visual style for
// kGroupStyle. The flag items carry 0, which is not read.
int TagOf(const QAction* aItem) { return aItem->data().toInt(); }

// Keys of the stored settings.
const QString kVisualStyle = QStringLiteral("VisualStyle");
const QString kTitleColFixed = QStringLiteral("TitleColFixed");
const QString kAlwaysFocusDoc = QStringLiteral("AlwaysFocusDoc");
const QString kWordWrapping = QStringLiteral("WordWrapping");
const QString kShowDocTypeIcon = QStringLiteral("ShowDocTypeIcon");
const QString kColumns = QStringLiteral("Columns");
// Idx is written for each column, but ApplyTreeViewSettings goes by an entry's place in the array
// and does not read it.
const QString kIdx = QStringLiteral("Idx");
const QString kPosition = QStringLiteral("Position");
const QString kWidth = QStringLiteral("Width");
const QString kVisible = QStringLiteral("Visible");

}  // namespace

// ---------------------------------------------------------------- header menu

void TfrmPrjTreeView::CreateHeaderMenu() {
  pmHeader = new TQnStickyMenu(this);
  pmHeader->setObjectName(QStringLiteral("pmHeader"));
  auto add = [this](const QString& aTextConst, int aGroup, int aTag, bool aChecked) {
    QAction* item = pmHeader->addAction(GetLocalizedConst(aTextConst));
    item->setCheckable(true);
    item->setChecked(aChecked);
    TQnStickyMenu::SetGroupIndex(item, aGroup);
    item->setData(aTag);
    return item;
  };
  // The item is created hidden, so this menu does not offer the flag, yet the flag is still saved
  // and loaded with the others.
  add(QStringLiteral("sMenuWordWrapping"), kGroupWordWrapping, 0, FWordWrapping)->setVisible(false);
  add(QStringLiteral("sMenuShowDocTypeIcon"), kGroupDocTypeIcons, 0, FShowDocTypeIcons);
  add(QStringLiteral("sMenuKeepDocWindowFocused"), kGroupAlwaysFocusDoc, 0, FAlwaysFocusDoc);
  pmHeader->addSeparator();
  QAction* caption = pmHeader->addSection(GetLocalizedConst(QStringLiteral("sMenuShowHideColumns")));
  caption->setEnabled(false);
  // Only the label and status columns can be switched here. The title and menu columns have no
  // item.
  add(QStringLiteral("sMenuColumnLabel"), kGroupColumns, LabelColumn, true);
  add(QStringLiteral("sMenuColumnStatus"), kGroupColumns, StatusColumn, true);
  pmHeader->addSeparator();
  auto* styles = new QActionGroup(pmHeader);
  // Being exclusive, the group keeps the current style checked when it is clicked again, so the
  // click handler goes by the item's tag and not by its check mark.
  styles->setExclusive(true);
  for (QAction* style : {add(QStringLiteral("sMenuTextBasedOutline"), kGroupStyle, TextBasedOutline, true),
                         add(QStringLiteral("sMenuShapeBasedOutline"), kGroupStyle, ShapeBasedOutline, false)}) {
    styles->addAction(style);
    TQnStickyMenu::SetClosesMenu(style, true);
  }
  dmMenuOwnerDraw().SetupOwnerDraw(pmHeader);
  connect(pmHeader, &QMenu::triggered, this, [this](QAction* aItem) { HeaderMenuItemClicked(aItem); });
  // Any click on the header opens the menu where the mouse is.
  treePrj->OnHeaderClick = [this](TVirtualStringTree*, const THeaderClickInfo&) {
    SyncHeaderMenuChecks();
    pmHeader->popup(QCursor::pos());
  };
  // Qt emits customContextMenuRequested only under this policy. The connection below then passes a
  // right click to OnHeaderClick, so both routes refresh the check marks before the menu opens.
  treePrj->header()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(treePrj->header(), &QWidget::customContextMenuRequested, this,
          [this] { treePrj->OnHeaderClick(treePrj, THeaderClickInfo{NoColumn, Qt::RightButton}); });
}

// Copies the form's state into the check marks. The flags can also change through the public
// setters or by loading settings, so the marks may be stale until this runs. QAction::setChecked
// does not emit triggered, so HeaderMenuItemClicked is not called from here.
void TfrmPrjTreeView::SyncHeaderMenuChecks() {
  for (QAction* item : pmHeader->actions()) {
    if (!item->isCheckable()) continue;
    const int tag = TagOf(item);
    switch (GroupOf(item)) {
      case kGroupColumns:
        if (treePrj->Header().IsValidColumn(tag)) item->setChecked(GetColumnVisible(tag));
        break;
      case kGroupTitleFixed: item->setChecked(TitleColumnIsFixed()); break;
      case kGroupStyle: item->setChecked(FVisualStyle == tag); break;
      case kGroupAlwaysFocusDoc: item->setChecked(FAlwaysFocusDoc); break;
      case kGroupWordWrapping: item->setChecked(FWordWrapping); break;
      case kGroupDocTypeIcons: item->setChecked(FShowDocTypeIcons); break;
      default: break;
    }
  }
}

void TfrmPrjTreeView::HeaderMenuItemClicked(QAction* aItem) {
  const int group = GroupOf(aItem);
  // Qt toggles a checkable item before it emits triggered, so this is already the new state and is
  // applied as it stands.
  const bool checked = aItem->isChecked();
  bool keepOpen = false;
  switch (group) {
    case kGroupColumns:
      SetColumnVisible(TagOf(aItem), checked);
      treePrj->Invalidate();
      // Clicking a column item at the icon bar leaves the menu open, so several columns can be
      // switched in one go. The other groups leave keepOpen false and hide the menu.
      keepOpen = pmHeader->IsCursorAtIconBar();
      break;
    case kGroupTitleFixed: SetTitleColumnIsFixed(checked); break;
    case kGroupAlwaysFocusDoc: FAlwaysFocusDoc = checked; break;
    case kGroupWordWrapping: SetWordWrapping(checked); break;
    case kGroupDocTypeIcons: SetShowDocTypeIcons(checked); break;
    case kGroupStyle:
      if (TagOf(aItem) == TextBasedOutline || TagOf(aItem) == ShapeBasedOutline) SetVisualStyle(TagOf(aItem));
      break;
    default: break;
  }
  if (!keepOpen) pmHeader->hide();
}

// ---------------------------------------------------------------- flags

void TfrmPrjTreeView::SetVisualStyle(int aStyle) {
  FVisualStyle = aStyle;
  if (aStyle == TextBasedOutline)
    treePrj->IncludeOptions(toShowHorzGridLines);
  else
    treePrj->ExcludeOptions(toShowHorzGridLines);
  treePrj->Invalidate();
}

void TfrmPrjTreeView::SetWordWrapping(bool aValue) {
  FWordWrapping = aValue;
  PopulateTree(true);
}

void TfrmPrjTreeView::SetShowDocTypeIcons(bool aValue) {
  FShowDocTypeIcons = aValue;
  treePrj->Invalidate();
}

// ---------------------------------------------------------------- stored settings

void TfrmPrjTreeView::SaveTreeViewSettings() {
  if (!FCurrProject) return;
  QJsonObject meta = FCurrProject->GetPrjMetaDataAsJSON(true).value_or(QJsonObject());
  QJsonObject settings = meta.value(GetTreeViewSettingsKey()).toObject();
  settings[kVisualStyle] = FVisualStyle;
  settings[kTitleColFixed] = TitleColumnIsFixed();
  settings[kAlwaysFocusDoc] = FAlwaysFocusDoc;
  settings[kWordWrapping] = FWordWrapping;
  settings[kShowDocTypeIcon] = FShowDocTypeIcons;
  QJsonArray columns;
  const TVirtualTreeColumns& cols = treePrj->Header();
  // Entries are appended in column index order, not in display order, because loading matches
  // entry i to column i. The display order is kept in Position.
  for (int i = 0; i < cols.Count(); ++i)
    columns.append(QJsonObject{{kIdx, i},
                               {kPosition, cols[i].Position},
                               {kWidth, cols[i].Width},
                               {kVisible, cols[i].Visible()}});
  settings[kColumns] = columns;
  meta[GetTreeViewSettingsKey()] = settings;
  FCurrProject->SetPrjMetaData(QString::fromUtf8(QJsonDocument(meta).toJson(QJsonDocument::Compact)));
}

void TfrmPrjTreeView::LoadTreeViewSettings() {
  if (!FCurrProject) return;
  const std::optional<QJsonObject> meta = FCurrProject->GetPrjMetaDataAsJSON(false);
  if (!meta) return;
  const QJsonValue settings = meta->value(GetTreeViewSettingsKey());
  if (!settings.isObject()) return;
  // ApplyTreeViewSettings may return early, so the update is opened and closed out here, where
  // both calls are reached on each path.
  treePrj->BeginUpdate();
  ApplyTreeViewSettings(settings.toObject());
  treePrj->EndUpdate();
}

// Values that are missing or of the wrong type fall back in two ways: the style and flags go to
// fixed defaults, whereas a column's width, position and visibility keep what the column has now.
void TfrmPrjTreeView::ApplyTreeViewSettings(const QJsonObject& aSettings) {
  const int style = aSettings.value(kVisualStyle).toInt(TextBasedOutline);
  // An unknown number becomes the text-based style: a stored 7 is applied as TextBasedOutline.
  SetVisualStyle(style == ShapeBasedOutline ? ShapeBasedOutline : TextBasedOutline);
  SetTitleColumnIsFixed(aSettings.value(kTitleColFixed).toBool(false));
  FAlwaysFocusDoc = aSettings.value(kAlwaysFocusDoc).toBool(false);
  // The field is set directly because SetWordWrapping would also rebuild the rows through
  // PopulateTree.
  FWordWrapping = aSettings.value(kWordWrapping).toBool(true);
  SetShowDocTypeIcons(aSettings.value(kShowDocTypeIcon).toBool(true));
  const QJsonValue columns = aSettings.value(kColumns);
  if (!columns.isArray()) return;
  TVirtualTreeColumns& cols = treePrj->Header();
  const TdmImages* images = dmImages();
  // No loaded column gets narrower than a label image. With images 16 wide, a stored width of 5
  // becomes 16 and one of 120 stays. Without the images module the floor is 0.
  const int widthFloor = images ? images->lstLabels.Width() : 0;
  cols.BeginUpdate();
  const QJsonArray entries = columns.toArray();
  for (int idx = 0; idx < entries.size(); ++idx) {
    // Entry i stands for column i; the menu column keeps its own look.
    if (idx == MenuColumn || !cols.IsValidColumn(idx)) continue;
    const QJsonObject c = entries[idx].toObject();
    TVirtualTreeColumn& col = cols[idx];
    col.Width = std::max(c.value(kWidth).toInt(col.Width), widthFloor);
    col.Position = c.value(kPosition).toInt(col.Position);
    const bool visible = c.value(kVisible).toBool(col.Visible());
    // Only the coVisible bit changes, and the column's other options are kept.
    col.Options = visible ? (col.Options | coVisible) : (col.Options & ~unsigned(coVisible));
  }
  cols.EndUpdate();
  SyncHeaderMenuChecks();
}
