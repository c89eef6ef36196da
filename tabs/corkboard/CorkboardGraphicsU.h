// The card papers and file-type icons of the corkboard, one instance per
// process. The papers are nine-patch pictures decoded once; the icons are
// loaded when first needed into a case-insensitive cache that also knows
// aliases between extensions.
#pragma once

#include "CorkboardIntfU.h"

#include <QHash>
#include <QStringList>

#include <memory>

class TdmCorkboardGraphics : public ICorkboardImageProvider {
public:
  static constexpr int ThumbnailWidth = 100, ThumbnailHeight = 96;
  static inline const QString DefaultBackground = QStringLiteral("LIGHT_PINK_CARD_BG");
  static inline const QString UnknownFileExt = QStringLiteral(".UnknownFile");
  static inline const QString FolderExt = QStringLiteral("folder");

  // The process's instance, created on first call (the papers are decoded
  // then); FreeInstance ends it at shutdown.
  static TdmCorkboardGraphics& GetInstance();
  static void FreeInstance();

  // Reads the pictures from a folder of its own (a test's); the default is
  // the library's resources. A broken paper raises the load error.
  explicit TdmCorkboardGraphics(const QString& aImageRoot = QString());

  const QImage* GetCardBackground(const QString& aName) override;
  const QImage* GetFileTypeIcon(const QString& aExt) override;
  int GetCardBackgroundCount() const override { return int(FBackgroundNames.size()); }
  void GetCardBackgroundName(int aIndex, QString& aName) const override;
  const QList<QImage>& GetCardBackgroundImageList() const override { return FThumbnails; }
  QString GetDefaultCardBackgroundName() const override { return DefaultBackground; }

  // The background's name as the user reads it ("Pink", ...).
  static QString GetCardBackgroundDisplayName(const QString& aName);

  void LoadCardBackgrounds();
  void AddFileTypeIconBitmap(const QString& aFileExt, const QImage& aBmp32);
  void AddFileTypeIconPng(const QString& aFileExt, const QImage& aPng);
  void ClearFileTypeIconCache() { FIcons.clear(); }
  void RegisterFileExtensionAlias(const QString& aFileExt, const QString& aAlias);

  // A PNG picture as a 32-bit bitmap: opaque without alpha, its transparent
  // colour clear, its alpha channel kept.
  static QImage PngToBitmap32(const QImage& aPng);

private:
  QString ImagePath(const QString& aName) const;
  void LoadDefaultIcons();

  QString FImageRoot;
  QStringList FBackgroundNames;
  QHash<QString, QImage> FBackgrounds;
  QList<QImage> FThumbnails;
  QHash<QString, QImage> FIcons;      // by lower-case extension
  QHash<QString, QString> FAliases;   // lower-case extension -> lower-case extension
};
