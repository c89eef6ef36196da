/*
 * Folds a widget away under a clickable header. A click goes through SetExpanded, which turns the
 * arrow, shows or hides the content and then calls OnChange.
 */
#include "QnFlipPanelU.h"

#include <QToolButton>
#include <QVBoxLayout>

TQnFlipPanel::TQnFlipPanel(int aHeaderHeight, QWidget* parent) : QWidget(parent), FHeader(new QToolButton(this)) {
  FLayout = new QVBoxLayout(this);
  FLayout->setContentsMargins(0, 0, 0, 0);
  FLayout->setSpacing(0);
  FHeader->setObjectName(QStringLiteral("btnFlipHeader"));
  FHeader->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FHeader->setArrowType(Qt::DownArrow);
  FHeader->setAutoRaise(true);
  FHeader->setFixedHeight(aHeaderHeight);
  FHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(FHeader, &QToolButton::clicked, this, [this] { SetExpanded(!FExpanded); });
  FLayout->addWidget(FHeader);
}

QString TQnFlipPanel::Caption() const { return FHeader->text(); }

void TQnFlipPanel::SetCaption(const QString& aCaption) { FHeader->setText(aCaption); }

void TQnFlipPanel::SetContent(QWidget* aContent) {
  // The previous content is deleted at once, so the new widget must be a different one; null
  // leaves the header alone.
  if (FContent) {
    FLayout->removeWidget(FContent);
    delete FContent;
  }
  FContent = aContent;
  if (!FContent) return;
  FContent->setParent(this);
  FLayout->addWidget(FContent, 1);
  // Content set while the panel is folded stays hidden until it is expanded.
  FContent->setVisible(FExpanded);
}

void TQnFlipPanel::SetExpanded(bool aExpanded) {
  // Setting the present state again does nothing, so OnChange is not called for it.
  if (aExpanded == FExpanded) return;
  FExpanded = aExpanded;
  FHeader->setArrowType(FExpanded ? Qt::DownArrow : Qt::RightArrow);
  if (FContent) FContent->setVisible(FExpanded);
  if (OnChange) OnChange(this);
}
