// TdmImages: every image list the add-in shares (menus, the ribbon, the
// outline tree, statuses and labels, panel glyphs, the start page's large
// pictures), and the default status and label lists of a new project, which
// take their names from the status and label lists' item names.
//
// The add-in module makes one at start-up and keeps it until it unloads;
// dmImages() reaches it meanwhile. Main thread only.
#pragma once

#include "ImageListU.h"
#include "QnDocLabelU.h"
#include "QnDocStatusU.h"

#include <QColor>
#include <QImage>

#include <optional>

class TdmImages {
public:
  TdmImages();
  ~TdmImages();
  TdmImages(const TdmImages&) = delete;
  TdmImages& operator=(const TdmImages&) = delete;

  // The common icons of menus, links and buttons (66; index 32 is the tag
  // editor's delete mark, 57 a user folder).
  TImageList lstCommon;
  // The ribbon and toolbar icons (the ribbon's image indexes).
  TImageList lstCommon24;
  // Document-type icons of the outline tree (0 Drafts, 1 Research, 2 Notes,
  // 3 Trash, 5 compile output, 6 Inbox, 9 Word document).
  TImageList lstProjectTree;
  // One icon per default status (ids 0-9) / label (ids 0-8), named after it.
  TImageList lstStatus;
  TImageList lstLabels;
  // The 24-pixel status flags and label tags that menus and trees show.
  TImageList lstStatus24;
  TImageList lstLabels24;
  // Panel toggle glyphs: "angle-double-down", "angle-double-up", "close".
  TImageList lst10px;
  // Large pictures of the start page and hints.
  TImageList lstArrows;
  TImageList pngUpArrow;
  TImageList ImgLst64;
  TImageList ImgLst48;

  // Appends one status per item of lstStatus: id = index, name = item name.
  void GetDefaultDocStatusList(TQnDocStatusList& aList) const;
  // Appends one label per item of lstLabels (ids 0 to 8).
  void GetDefaultDocLabelList(TQnDocLabelList& aList) const;
  // The label names joined by line breaks.
  QString GetAllLabelNames() const;
  // The 24-pixel lists, whatever the screen width.
  const TImageList& GetStatus_ImageList(int aScreenWidth) const;
  const TImageList& GetLabels_ImageList(int aScreenWidth) const;

  // A new picture of that common icon. Without a transparent colour it is
  // opaque (the icon over the window background); with one, the icon over
  // that colour with every pixel of that colour made transparent. A null
  // image for an index out of range.
  QImage GetCommonIconBmp16(int aIndex, std::optional<QColor> aTransparentColor = std::nullopt) const;
  QImage GetCommonIconBmp24(int aIndex, std::optional<QColor> aTransparentColor = std::nullopt) const;
  // lst10px's image 1 (expand) and 0 (collapse) on a transparent ground.
  QImage GetFlipPanelBtnGlyph_Expand() const;
  QImage GetFlipPanelBtnGlyph_Collapse() const;
};

// The instance the add-in module made; nil before and after.
TdmImages* dmImages();
