// Window.View and View.Zoom. The zoom is view state: setting it leaves
// Saved alone and is written to settings.xml at the next save.
#pragma once

#include "WordApi.h"

namespace word::ooxml {

class DocumentImpl;
class WindowImpl;

// The zoom a document shows: the one set in this session, else the stored
// w:zoom@w:percent (a w:zoom without a percent, such as w:val="bestFit",
// and a missing element read as 100).
int ZoomPercent(DocumentImpl& doc);
// At save: writes a zoom set in this session into settings.xml when it
// differs from the stored one.
void WritePendingZoom(DocumentImpl& doc);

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
