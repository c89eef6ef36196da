// A panel with a header that folds it up: the header shows an arrow glyph
// and the caption; clicking it collapses or expands the content below.
#pragma once

#include <QWidget>

#include <functional>

class QToolButton;
class QVBoxLayout;

class TQnFlipPanel : public QWidget {
  Q_OBJECT
public:
  // aHeaderHeight in screen pixels.
  explicit TQnFlipPanel(int aHeaderHeight, QWidget* parent = nullptr);

  QString Caption() const;
  void SetCaption(const QString& aCaption);
  // The widget shown below the header while expanded; the panel owns it.
  void SetContent(QWidget* aContent);
  QWidget* Content() const { return FContent; }
  QToolButton* Header() const { return FHeader; }

  bool Expanded() const { return FExpanded; }
  // Told after every change of Expanded.
  void SetExpanded(bool aExpanded);

  std::function<void(TQnFlipPanel* Sender)> OnChange;

private:
  QToolButton* FHeader;
  QVBoxLayout* FLayout;
  QWidget* FContent = nullptr;
  bool FExpanded = true;
};
