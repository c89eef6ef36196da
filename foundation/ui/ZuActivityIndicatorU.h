// A busy animation: a ring of points, one of them bright, going round while
// the indicator is active.
#pragma once

#include <QTimer>
#include <QWidget>

class TZuActivityIndicator : public QWidget {
  Q_OBJECT
public:
  static constexpr int PointCount = 8;

  explicit TZuActivityIndicator(QWidget* parent = nullptr);

  bool Active() const { return FTimer.isActive(); }
  void SetActive(bool aActive);
  // Which point is bright (0..PointCount-1).
  int Frame() const { return FFrame; }
  void SetFrame(int aFrame);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QTimer FTimer;
  int FFrame = 0;
};
