#pragma once
// The room a widget gives its text as the style draws it: a check box's beside its indicator, a
// drop-down list's beside its arrow, a button's within its margins, a label's and a group box
// title's within the widget.
#include <QStringList>
#include <QWidget>

namespace tavrix {

// The width in pixels the widget's text may take; -1 for a widget whose text is not measured.
int TextRoom(const QWidget& widget);

// By how much (a factor, 1 at least) the widget must grow across for its own text, each of its
// list items and each of `moreTexts` to fit. Only the room grows with it; the indicator, arrow or
// margins stay as wide as they are.
double WidthFactorToFit(const QWidget& widget, const QStringList& moreTexts);

}  // namespace tavrix
