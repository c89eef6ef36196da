// Window.View and View.Zoom. The zoom is view state: setting it leaves
// Saved alone and is written to settings.xml at the next save.
#pragma once

#include "WordApi.h"

namespace word::ooxml {

class WindowImpl;

class ViewImpl : public word::View {
public:
  explicit ViewImpl(std::shared_ptr<WindowImpl> window) : FWindow(std::move(window)) {}
  ZoomPtr Zoom() override;

private:
  std::shared_ptr<WindowImpl> FWindow;
};

class ZoomImpl : public word::Zoom {
public:
  explicit ZoomImpl(std::shared_ptr<WindowImpl> window) : FWindow(std::move(window)) {}
  int Percentage() override;
  void SetPercentage(int percent) override;  // 10-500

private:
  std::shared_ptr<WindowImpl> FWindow;
};

}  // namespace word::ooxml
