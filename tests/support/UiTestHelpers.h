// Helpers for widget tests: acting on a modal window once it shows up.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace qntest {

// Polls the event loop for a modal widget of type W; once one is up, runs
// action on it (from the event loop that shows it). Returns at once.
void WhenModal(const std::function<bool(QWidget*)>& match, std::function<void(QWidget*)> action);

template <class W>
void WhenModalOf(std::function<void(W*)> action) {
  WhenModal([](QWidget* w) { return qobject_cast<W*>(w) != nullptr; },
            [action](QWidget* w) { action(qobject_cast<W*>(w)); });
}

// The widget painted into an image of its size (or aSize), over magenta so
// that unpainted pixels stand out.
QImage RenderWidget(QWidget& w, QSize aSize = {});

// A widget's picture read column by column for dark pixels (text, arrows):
// the last run of such columns (a drop-down arrow at the right), and how
// many clear columns part it from the dark pixels before it (-1 when there
// are none before it).
struct TTrailingInk {
  int left = -1;
  int right = -1;
  int gapBefore = -1;
};
TTrailingInk TrailingInk(QWidget& w);

// Sends a key press and release to the widget.
void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace qntest
