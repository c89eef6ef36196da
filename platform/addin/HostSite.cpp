/*
 * Holds one shared weak pointer to the host's window, which reads as null once that widget is
 * deleted.
 */
#include "HostSite.h"

namespace addin {

namespace {
QPointer<QWidget>& Slot() {
  static QPointer<QWidget> window;
  return window;
}
}  // namespace

QPointer<QWidget> ApplicationWindow() { return Slot(); }
void SetApplicationWindow(QPointer<QWidget> window) { Slot() = std::move(window); }

}  // namespace addin
