// --png FILE: the drawing area as it looks after the result and graph
// commands for the case, written as a PNG picture.
#pragma once

#include <string>

#include <QImage>

#include "tax/ResultSlots.h"

namespace kavrel {

// The whole drawing area (display/DrawingArea.h), white, with the result
// table and then the graph painted by the window's own painters. Needs a
// QGuiApplication.
QImage ResultPicture(const ResultSlots& results);

// Writes ResultPicture to `path` (a new file or a replaced one, never a half
// written one), creating an offscreen QGuiApplication when none exists.
// Returns an empty string, or the message why the file was not written.
std::string WriteResultPng(const ResultSlots& results, const std::string& path);

}  // namespace kavrel
