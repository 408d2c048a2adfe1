// The picture of a case: the drawing area as it looks after the result and
// graph commands.
#pragma once

#include <QImage>

#include "tax/ResultSlots.h"

namespace kavrel {

// The whole drawing area (display/DrawingArea.h), white, with the result
// table and then the graph painted by the window's own painters. Needs a
// QGuiApplication.
QImage ResultPicture(const ResultSlots& results);

}  // namespace kavrel
