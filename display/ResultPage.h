// The result on paper: one page with a title, the date it was made, the rate
// schedule it follows, the preconditions of the result, the table and the
// graph as the drawing area shows them, the model's assumptions and a notice
// that it is a simulation, not tax advice.
//
// The page is painted through the device context as vector drawing: the
// table and the graph with the drawing area's coordinates and colours, one
// page pixel (1/96 inch) a window pixel, every text as text of the cell font,
// which a PDF embeds. On A4 (and on letter) the drawing area's corner lies on
// whole page pixels, so that a rendering at 96 dots per inch, or a multiple,
// puts each window pixel on a whole block of pixels.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QSizeF>
#include <QTransform>

#include "tax/ResultSlots.h"

class QPainter;

namespace kavrel {

struct ResultPageContent {
  ResultSlots Table{};               // the table as the drawing area shows it
  std::optional<ResultSlots> Graph;  // the result the graph shown was drawn from; none: no graph
  // The preconditions the table was computed from (CP932, as typed).
  std::string Spouse;
  std::string Children;
  std::string Property;
  bool PreconditionsChanged = false;  // other preconditions were entered since
  std::string Date;                   // CP932, from PageDate
};

// Page pixels per inch.
constexpr int kPagePixelsPerInch = 96;

// The date as the page shows it: "2026年12月20日" (CP932), the day of `time`
// in the local time zone, or in UTC when `utc` (a fixed time given for a
// reproducible page).
std::string PageDate(std::time_t time, bool utc);

// The lines under the preconditions' heading (CP932): "配偶者: " あり for
// "1", なし for "0"; "子供の人数: " the number and 人; "取得財産の価額: "
// the number and 千円 (a text that is no plain number shown as typed); then,
// when other preconditions were entered since, a line saying so.
std::vector<std::string> PreconditionLines(const ResultPageContent& content);

// Where the drawing area goes on a sheet of `sheet` page pixels: its logical
// pixels to page pixels. A translation by whole page pixels where the sheet
// holds the page at full size (A4, letter); on a smaller sheet the whole
// page is scaled down to fit.
QTransform ResultPageAreaTransform(const QSizeF& sheet);

// Paints the page through `painter`, active on a vector device, on a sheet
// of `sheet` page pixels whose page pixels `to_device` maps to the device.
// The painter's state is as it was afterwards.
void PaintResultPage(QPainter& painter, const QSizeF& sheet, const QTransform& to_device,
                     const ResultPageContent& content);

// The page as a PDF of one A4 portrait page, titled as the page. When
// `created` (seconds since the epoch) is given, the PDF's times are that
// time and its document id follows from its bytes (FixPdfStamps), so that
// the same content gives the same bytes; else they are Qt's. Empty when it
// cannot be made.
QByteArray ResultPagePdf(const ResultPageContent& content,
                         std::optional<std::time_t> created = std::nullopt);

}  // namespace kavrel
