// The two interfaces a card talks through: the board that answers every
// text, size and name (IBoard), and the source of its bitmaps
// (ICorkboardImageProvider). A card knows nothing about documents.
#pragma once

#include "CardGeometryU.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QtGui/qrgb.h>

class QPainter;
class TCardObject;

class IBoard {
public:
  virtual ~IBoard() = default;
  virtual void GetCardText(TCardObject* aCard, QString& aText) = 0;
  virtual void GetCardTitle(TCardObject* aCard, QString& aTitle) = 0;
  virtual bool IsCardStack(TCardObject* aCard) = 0;
  virtual void GetCardStampText(TCardObject* aCard, QString& aText, QRgb& aColor) = 0;
  virtual int CardHeight() const = 0;
  virtual void SetCardHeight(int Value) = 0;
  virtual int CardWidth() const = 0;
  virtual void SetCardWidth(int Value) = 0;
  virtual float BoardScale() const = 0;
  virtual void SetBoardScale(float Value) = 0;
  // Renders markup into a rectangle with the board's renderer and style sheet.
  virtual void DrawHtml(const QString& aHtml, QPainter& aPainter, const TCardRect& aRect) = 0;
  virtual void GetCardBkImageName(TCardObject* aCard, QString& aName) = 0;
  virtual void GetFileExt(TCardObject* aCard, QString& aExt) = 0;
  virtual int GetScaledCardHeight() const = 0;
  virtual int GetScaledCardWidth() const = 0;
  virtual TCardObject* GetHotCard() const = 0;
  virtual void GetCardTitleAsHtml(TCardObject* aCard, QString& aHtml) = 0;
  virtual void GetCardFooterAsHtml(TCardObject* aCard, QString& aHtml) = 0;
  virtual void GetCardTextAsHtml(TCardObject* aCard, QString& aHtml) = 0;
};

// Bitmaps are ARGB32 premultiplied images owned by the provider; a null
// pointer means there is none.
class ICorkboardImageProvider {
public:
  static constexpr const char* IID = "{D907BE2D-5FDE-426E-9624-17BD5AD6B9BB}";

  virtual ~ICorkboardImageProvider() = default;
  virtual const QImage* GetCardBackground(const QString& aName) = 0;
  virtual const QImage* GetFileTypeIcon(const QString& aExt) = 0;
  virtual int GetCardBackgroundCount() const = 0;
  virtual void GetCardBackgroundName(int aIndex, QString& aName) const = 0;
  // One thumbnail per background, in background order.
  virtual const QList<QImage>& GetCardBackgroundImageList() const = 0;
  virtual QString GetDefaultCardBackgroundName() const = 0;
};
