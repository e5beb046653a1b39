#include "ui/QtWindowWake.h"

namespace tavrix {

void QtWindowWake::Wake() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (drain_) drain_();
      },
      Qt::QueuedConnection);
}

}  // namespace tavrix
