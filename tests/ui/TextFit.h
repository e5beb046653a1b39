#pragma once
// Whether the texts of a dialog's widgets fit in them as drawn: a label, check box, button or
// group box title within its widget, each item of a drop-down list within the list's text field,
// and the window title beside the title bar's buttons.
#include <QStringList>
#include <QWidget>

namespace tavrix::test {

// One line per text that does not fit: the widget, the text, its width and the room it had.
QStringList TextsCut(const QWidget& window);

}  // namespace tavrix::test
