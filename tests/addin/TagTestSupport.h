// What the tag chip and tag panel tests share: a recorded tag event, a
// tag list from pairs, and mouse events sent straight to a widget, so that
// where the window system's pointer happens to be does not matter.
#pragma once

#include "QnDocTypesU.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

#include <initializer_list>
#include <utility>

namespace tagtest {

struct Call {
  qint32 TagId;
  QString TagName;
  bool operator==(const Call&) const = default;
};

inline TQnTagArray tags(std::initializer_list<std::pair<qint32, const char*>> aTags) {
  TQnTagArray result;
  for (const auto& [id, name] : aTags) result << TQnTag{id, QString::fromUtf8(name)};
  return result;
}

inline void sendMove(QWidget* w) {
  QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

inline void sendEnter(QWidget* w) {
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
  QApplication::sendEvent(w, &enter);
}

inline void sendLeave(QWidget* w) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(w, &leave);
}


}  // namespace tagtest
