/*
 * Hands out card papers and file-type icons as pointers into its own hash tables. Papers are
 * decoded in the constructor, from the given folder or the compiled-in resources, while icons are
 * added by callers or loaded from two default pictures when a lookup finds the cache empty.
 * Extensions are lower-cased both when stored and when looked up, which is what makes matching
 * ignore case. A returned pointer is good only until its table changes or the instance is freed.
 */
#include "CorkboardGraphicsU.h"

#include "LocalizedConstU.h"
#include "NinePatchU.h"
#include "SysUtilsU.h"

#include <QDir>

// The resources are compiled into this static library; a static library's
// resources are registered by hand.
static void InitCorkboardResources() { Q_INIT_RESOURCE(corkboard); }

namespace {
std::unique_ptr<TdmCorkboardGraphics>& Instance() {
  static std::unique_ptr<TdmCorkboardGraphics> instance;
  return instance;
}
}  // namespace

TdmCorkboardGraphics& TdmCorkboardGraphics::GetInstance() {
  auto& inst = Instance();
  // After FreeInstance the pointer is null again, so a later call builds a new instance and
  // decodes the papers anew.
  if (!inst) inst = std::make_unique<TdmCorkboardGraphics>();
  return *inst;
}

void TdmCorkboardGraphics::FreeInstance() { Instance().reset(); }

TdmCorkboardGraphics::TdmCorkboardGraphics(const QString& aImageRoot) : FImageRoot(aImageRoot) {
  if (FImageRoot.isEmpty()) {
    InitCorkboardResources();
    FImageRoot = QStringLiteral(":/corkboard");
  }
  // The order here is the index that GetCardBackgroundName takes, and the thumbnails follow it
  // too.
  FBackgroundNames = {DefaultBackground, QStringLiteral("LIGHT_GREEN_CARD_BG"), QStringLiteral("LIGHT_BLUE_CARD_BG"),
                      QStringLiteral("LIGHT_YELLOW_CARD_BG")};
  LoadCardBackgrounds();
}

QString TdmCorkboardGraphics::ImagePath(const QString& aName) const {
  return FImageRoot + QLatin1Char('/') + aName + QStringLiteral(".png");
}

void TdmCorkboardGraphics::LoadCardBackgrounds() {
  FBackgrounds.clear();
  FThumbnails.clear();
  for (const QString& name : FBackgroundNames) {
    const QImage bmp = LoadNinePatch(ImagePath(name), name);
    FBackgrounds.insert(name, bmp);
    // Appended in name order, so thumbnail i shows the paper named at index i; the aspect ratio is
    // ignored to make each exactly 100 by 96.
    FThumbnails.append(
        bmp.scaled(ThumbnailWidth, ThumbnailHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
}

const QImage* TdmCorkboardGraphics::GetCardBackground(const QString& aName) {
  auto it = FBackgrounds.constFind(aName);
  // An unknown name gets the default paper, so null is returned only when that one is not in the
  // table either.
  if (it == FBackgrounds.constEnd()) it = FBackgrounds.constFind(DefaultBackground);
  return it == FBackgrounds.constEnd() ? nullptr : &*it;
}

void TdmCorkboardGraphics::GetCardBackgroundName(int aIndex, QString& aName) const {
  aName = (aIndex >= 0 && aIndex < FBackgroundNames.size()) ? FBackgroundNames[aIndex] : QString();
}

QString TdmCorkboardGraphics::GetCardBackgroundDisplayName(const QString& aName) {
  return GetLocalizedConst(aName);
}

void TdmCorkboardGraphics::LoadDefaultIcons() {
  const std::pair<QString, QString> defaults[] = {{FolderExt, QStringLiteral("ICON_FOLDER_96")},
                                                  {UnknownFileExt, QStringLiteral("ICON_UnknownFileType_96")}};
  for (const auto& [ext, resource] : defaults) {
    const QImage png(ImagePath(resource), "PNG");
    if (png.isNull()) throw Exception(QStringLiteral("Error loading icon from resource: ") + resource);
    AddFileTypeIconPng(ext, png);
  }
}

const QImage* TdmCorkboardGraphics::GetFileTypeIcon(const QString& aExt) {
  const QString ext = (aExt.isEmpty() ? UnknownFileExt : aExt).toLower();
  if (FIcons.isEmpty()) LoadDefaultIcons();
  auto it = FIcons.constFind(ext);
  if (it == FIcons.constEnd()) {
    // An icon of its own wins over an alias, and an alias is followed one step only: its target
    // must itself be a key in the icon cache.
    const auto alias = FAliases.constFind(ext);
    if (alias != FAliases.constEnd()) it = FIcons.constFind(*alias);
  }
  // The constant has capitals in it while the keys are lower case, so it must be lowered to be
  // found.
  if (it == FIcons.constEnd()) it = FIcons.constFind(UnknownFileExt.toLower());
  return it == FIcons.constEnd() ? nullptr : &*it;
}

void TdmCorkboardGraphics::AddFileTypeIconBitmap(const QString& aFileExt, const QImage& aBmp32) {
  FIcons.insert(aFileExt.toLower(), aBmp32.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TdmCorkboardGraphics::AddFileTypeIconPng(const QString& aFileExt, const QImage& aPng) {
  AddFileTypeIconBitmap(aFileExt, PngToBitmap32(aPng));
}

void TdmCorkboardGraphics::RegisterFileExtensionAlias(const QString& aFileExt, const QString& aAlias) {
  FAliases.insert(aFileExt.toLower(), aAlias.toLower());
}

QImage TdmCorkboardGraphics::PngToBitmap32(const QImage& aPng) {
  // The PNG reader already turns a transparent colour into clear pixels and
  // keeps an alpha channel; a picture without either comes out opaque.
  return aPng.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
