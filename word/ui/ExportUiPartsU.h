// Small makers the export dialogs and the export frame share: design sizes
// scaled to the screen, named widgets, a bold caption and the grey button
// bar at a dialog's foot.
#pragma once

#include <QFont>
#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;
class TzuChromePanel;

namespace exportui {

// A design-time pixel size at the screen's pixels per inch.
int S(int aDesignPixels);

// Gives the widget its object name and returns it.
template <class W>
W* Named(W* aWidget, const char* aName) {
  aWidget->setObjectName(QString::fromLatin1(aName));
  return aWidget;
}

// The bold variant of the widget's font.
QFont BoldFontOf(const QWidget* aWidget);
// A label in the bold variant of its font.
QLabel* NewCaption(const QString& aText, QWidget* aParent, const char* aName);

// The light grey bar with a line at its top that holds a dialog's buttons,
// aDesignHeight high; aButtons receives its row layout.
TzuChromePanel* NewButtonBar(QWidget* aParent, const char* aName, int aDesignHeight, QHBoxLayout*& aButtons);

}  // namespace exportui
