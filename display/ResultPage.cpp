/*
 * Composes a printable sheet of the result: title, date, preconditions, the table and graph, then
 * assumptions and a notice. Everything is placed in fixed content pixels, and ContentTransform
 * alone fits that content to a sheet, so the same painting serves any paper size or device.
 * PaintResultPage does the drawing through DeviceContexts on a QPainter; ResultPagePdf runs it on
 * a PDF writer and, given a time, has the finished bytes stamped with it. Texts stay in CP932 up
 * to the drawing call.
 */
#include "display/ResultPage.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "display/DrawingArea.h"
#include "display/GraphPainter.h"
#include "display/PdfStamps.h"
#include "display/ResultTablePainter.h"
#include "platform/paint/CellFont.h"
#include "platform/paint/DeviceContext.h"
#include "platform/paint/QtText.h"

namespace kavrel {
namespace {

constexpr std::string_view kTitle =
    "\x91\x8A\x91\xB1\x90\xC5\x8A\x7A\x82\xCC\x8E\x8E\x8E\x5A";        // 相続税額の試算
constexpr std::string_view kDateLabel = "\x8D\xEC\x90\xAC\x93\xFA: ";  // 作成日:
// A hex escape takes in every hex digit after it, so digits that directly follow one are written
// as escapes too: "\x31\x39\x39\x33" is 1993. The break before "1992" merely splits the literal.
constexpr std::string_view kSchedule =
    "\x90\xC5\x97\xA6\x95\x5C: "
    "1992\x94\x4E\x81\x45\x31\x39\x39\x33\x94\x4E\x82\xC9\x96\x53\x82\xAD\x82\xC8\x82\xC1\x82\xBD"
    "\x90\x6C\x82\xCC\x91\x8A\x91\xB1\x82\xC9\x93\x4B\x97\x70\x82\xB3\x82\xEA\x82\xBD\x90\xC5\x97"
    "\xA6\x95\x5C";  // 税率表: 1992年・1993年に亡くなった人の相続に適用された税率表
constexpr std::string_view kPreconditionsHeading = "\x91\x4F\x92\xF1\x8F\xF0\x8C\x8F";  // 前提条件
constexpr std::string_view kSpouseLabel = "\x94\x7A\x8B\xF4\x8E\xD2: ";  // 配偶者:
constexpr std::string_view kSpouseYes = "\x82\xA0\x82\xE8";              // あり
constexpr std::string_view kSpouseNo = "\x82\xC8\x82\xB5";               // なし
constexpr std::string_view kChildrenLabel =
    "\x8E\x71\x8B\x9F\x82\xCC\x90\x6C\x90\x94: ";       // 子供の人数:
constexpr std::string_view kChildrenUnit = "\x90\x6C";  // 人
constexpr std::string_view kPropertyLabel =
    "\x8E\xE6\x93\xBE\x8D\xE0\x8E\x59\x82\xCC\x89\xBF\x8A\x7A: ";  // 取得財産の価額:
constexpr std::string_view kPropertyUnit = "\x90\xE7\x89\x7E";     // 千円
constexpr std::string_view kChangedSince =
    "\x81\xA6\x82\xB1\x82\xCC\x8C\x8B\x89\xCA\x82\xCC\x8C\x76\x8E\x5A\x82\xCC\x8C\xE3\x82\xC9\x81"
    "\x41\x95\xCA\x82\xCC\x91\x4F\x92\xF1\x8F\xF0\x8C\x8F\x82\xAA\x93\xFC\x97\xCD\x82\xB3\x82\xEA"
    "\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42";  // ※この結果の計算の後に、別の前提条件が入力されています。
constexpr std::string_view kAssumptionsHeading =
    "\x8C\x76\x8E\x5A\x82\xCC\x91\x4F\x92\xF1";  // 計算の前提
// One entry is one printed line; nothing wraps text at run time. A sentence too long for a line
// goes on in the next entry, which begins with a full-width space to stand under the text after
// the bullet. The number of entries feeds kNoticeTop, so adding a line moves the notice down and
// makes the content higher.
constexpr std::string_view kAssumptions[] = {
    "\x81\x45\x91\x8A\x91\xB1\x90\x6C\x82\xCD\x94\x7A\x8B\xF4\x8E\xD2\x82\xC6\x8E\x71"
    "\x8B\x9F\x82\xBE\x82\xAF\x82\xC6\x82\xB5\x81\x41\x8A\x65\x90\x6C\x82\xAA\x96\x40"
    "\x92\xE8\x91\x8A\x91\xB1\x95\xAA\x82\xC7\x82\xA8\x82\xE8\x82\xC9\x8E\xE6\x93\xBE"
    "\x82\xB7\x82\xE9",  // ・相続人は配偶者と子供だけとし、各人が法定相続分どおりに取得する
    "\x81\x40\x82\xE0\x82\xCC\x82\xC6\x82\xB5\x82\xDC\x82\xB7("
    "\x94\x7A\x8B\xF4\x8E\xD2\x82\xAA\x82\xA2\x82\xEA\x82\xCE\x32\x95\xAA\x82\xCC\x31"
    "\x81\x41\x8E\x63\x82\xE8\x82\xF0\x8E\x71\x8B\x9F\x82\xAA\x8B\xCF\x93\x99\x82\xC9"
    "\x95\xAA\x82\xAF\x82\xDC\x82\xB7)\x81\x42",  // 　ものとします(配偶者がいれば2分の1、残りを子供が均等に分けます)。
    "\x81\x45\x94\x7A\x8B\xF4\x8E\xD2\x82\xCC\x90\xC5\x8A\x7A\x8C\x79\x8C\xB8\x82\xCD"
    "\x8E\x5A\x8F\x6F\x90\xC5\x8A\x7A\x8D\x87\x8C\x76\x82\xCC\x32\x95\xAA\x82\xCC\x31"
    "\x82\xC6\x82\xB5\x82\xDC\x82\xB7("
    "\x94\x7A\x8B\xF4\x8E\xD2\x82\xAA\x8E\xC0\x8D\xDB\x82\xC9",  // ・配偶者の税額軽減は算出税額合計の2分の1とします(配偶者が実際に
    "\x81\x40\x8E\xE6\x93\xBE\x82\xB7\x82\xE9\x8A\x7A\x82\xC9\x82\xE6\x82\xE9\x8C\x79"
    "\x8C\xB8\x81\x41\x96\x40\x92\xE8\x91\x8A\x91\xB1\x95\xAA\x82\xC6\x38\x90\xE7\x96"
    "\x9C\x89\x7E\x82\xCC\x91\xBD\x82\xA2\x95\xFB\x82\xDC\x82\xC5\x82\xCC\x8C\xC0\x93"
    "\x78\x82\xCD",  // 　取得する額による軽減、法定相続分と8千万円の多い方までの限度は
    "\x81\x40\x8C\x76\x8E\x5A\x82\xC9\x93\xFC\x82\xE8\x82\xDC\x82\xB9\x82\xF1)\x81\x42",  // 　計算に入りません)。
    "\x81\x45\x8B\xE0\x8A\x7A\x82\xCD\x90\xE7\x89\x7E\x92\x50\x88\xCA\x82\xC5\x81\x41"
    "\x96\x40\x97\xDF\x82\xCC\x92\x5B\x90\x94\x8F\x88\x97\x9D("
    "\x8E\xE6\x93\xBE\x8A\x7A\x82\xCC\x90\xE7\x89\x7E\x96\xA2\x96\x9E\x81\x41\x90\xC5"
    "\x8A\x7A\x82\xCC\x95\x53\x89\x7E",  // ・金額は千円単位で、法令の端数処理(取得額の千円未満、税額の百円
    "\x81\x40\x96\xA2\x96\x9E\x82\xCC\x90\xD8\x82\xE8\x8E\xCC\x82\xC4)"
    "\x82\xCD\x8D\x73\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81\x42",  // 　未満の切り捨て)は行いません。
    "\x81\x45\x96\xA2\x90\xAC\x94\x4E\x8E\xD2\x8D\x54\x8F\x9C\x81\x41\x8F\xE1\x8A\x51"
    "\x8E\xD2\x8D\x54\x8F\x9C\x81\x41\x90\xB6\x96\xBD\x95\xDB\x8C\xAF\x8B\xE0\x82\xCC"
    "\x94\xF1\x89\xDB\x90\xC5\x81\x41\x8F\xAC\x8B\x4B\x96\xCD\x91\xEE\x92\x6E\x93\x99"
    "\x82\xCC",  // ・未成年者控除、障害者控除、生命保険金の非課税、小規模宅地等の
    "\x81\x40\x93\xC1\x97\xE1\x82\xC8\x82\xC7\x81\x41\x82\xD9\x82\xA9\x82\xCC\x8D\x54"
    "\x8F\x9C\x82\xE2\x93\xC1\x97\xE1\x82\xCD\x8D\x6C\x97\xB6\x82\xB5\x82\xDC\x82\xB9"
    "\x82\xF1\x81\x42",  // 　特例など、ほかの控除や特例は考慮しません。
    "\x81\x45\x90\xC5\x97\xA6\x82\xCD\x31\x30%\x82\xA9\x82\xE7\x37\x30%"
    "\x82\xDC\x82\xC5\x82\xCC\x31\x33\x92\x69\x8A\x4B\x81\x41\x8A\xEE\x91\x62\x8D\x54"
    "\x8F\x9C\x82\xCD\x34\x38\x30\x30\x96\x9C\x89\x7E\x82\xC9\x96\x40\x92\xE8\x91\x8A"
    "\x91\xB1\x90\x6C",  // ・税率は10%から70%までの13段階、基礎控除は4800万円に法定相続人
    "\x81\x40\x31\x90\x6C\x82\xC9\x82\xC2\x82\xAB\x39\x35\x30\x96\x9C\x89\x7E\x82\xF0"
    "\x89\xC1\x82\xA6\x82\xBD\x8A\x7A\x82\xC5\x82\xB7\x81\x42",  // 　1人につき950万円を加えた額です。
};
constexpr std::string_view kNotice[] = {
    "\x82\xB1\x82\xCC\x8F\x91\x96\xCA\x82\xCD\x83\x56\x83\x7E\x83\x85\x83\x8C\x81\x5B\x83\x56"
    "\x83\x87\x83\x93\x82\xCC\x8C\x8B\x89\xCA\x82\xC5\x82\xA0\x82\xE8\x81\x41\x90\xC5\x96\xB1"
    "\x8F\xE3\x82\xCC\x8F\x95\x8C\xBE\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1"
    "\x81\x42",  // この書面はシミュレーションの結果であり、税務上の助言ではありません。
    "\x8E\xC0\x8D\xDB\x82\xCC\x90\x5C\x8D\x90\x82\xE2\x94\xBB\x92\x66\x82\xCD\x81\x41\x90\xC5"
    "\x97\x9D\x8E\x6D\x82\xDC\x82\xBD\x82\xCD\x90\xC5\x96\xB1\x8F\x90\x82\xC9\x82\xB2\x91\x8A"
    "\x92\x6B\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42",  // 実際の申告や判断は、税理士または税務署にご相談ください。
};
constexpr std::string_view kYear = "\x94\x4E";   // 年
constexpr std::string_view kMonth = "\x8C\x8E";  // 月
constexpr std::string_view kDay = "\x93\xFA";    // 日

// The layout, in page pixels from the content's top-left corner; the
// content is as wide as the drawing area, the texts begin where the table's
// panel does.
constexpr int kTextLeft = 20;
constexpr int kLine = 20;
constexpr int kDateTop = 48;
constexpr int kScheduleTop = kDateTop + kLine;
constexpr int kPreconditionsTop = kScheduleTop + 36;
// Five lines are kept free: the heading, three preconditions and the optional remark that they
// have changed. The area thus begins at 104 + 100 + 8 = 212 whether or not the remark is printed,
// and a further precondition line would need more room here.
constexpr int kAreaTop = kPreconditionsTop + 5 * kLine + 8;
constexpr int kAssumptionsTop = kAreaTop + kDrawingAreaHeight + 20;
// The 1 is the heading's line. With 11 assumptions this is 558 + 12 × 20 + 20 = 818.
constexpr int kNoticeTop =
    kAssumptionsTop + (1 + static_cast<int>(std::size(kAssumptions))) * kLine + 20;
// 818 and two notice lines make 858, the height that ContentTransform fits to the sheet.
constexpr int kContentHeight = kNoticeTop + static_cast<int>(std::size(kNotice)) * kLine;
constexpr int kTopMargin = 72;
constexpr int kSideMargin = 40;

// Decides whether a unit may follow an entered text. An empty text counts as no number, so a unit
// never stands alone, and neither a sign, a decimal point nor a full-width digit passes.
bool IsPlainNumber(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Joined(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string line(a);
  line.append(b).append(c);
  return line;
}

// The sheet's content box: the content's page pixels to the sheet's.
QTransform ContentTransform(const QSizeF& sheet) {
  // Shrinks but never enlarges. The height needed at full size is 72 above, 858 of content and 40
  // below, 970 in all, which is what the second quotient compares. A sheet 385 wide and 970 high
  // gives (385 - 80) / 610 = 0.5. Both sides must exceed 80 for the scale to be positive.
  const double scale =
      std::min({1.0, (sheet.width() - 2 * kSideMargin) / kDrawingAreaWidth,
                (sheet.height() - 2 * kSideMargin) / (kContentHeight + kTopMargin - kSideMargin)});
  const double left = std::round((sheet.width() - kDrawingAreaWidth * scale) / 2);
  // At full size the content hangs from the top margin; a shrunken one is centred. At scale 0.5 on
  // a height of 970 the top is (970 - 429) / 2, rounded to 271. Whole offsets keep unscaled
  // content on whole pixels.
  const double top = scale < 1 ? std::round((sheet.height() - kContentHeight * scale) / 2)
                               : static_cast<double>(kTopMargin);
  // QTransform applies the left factor first, so the offsets are in sheet pixels and are not
  // scaled themselves.
  return QTransform::fromScale(scale, scale) * QTransform::fromTranslate(left, top);
}

void Text(DeviceContext& dc, int x, int y, std::string_view text) {
  // The length is passed along because a string_view need not end in a NUL.
  dc.TextOut(x, y, text.data(), static_cast<int>(text.size()));
}

}  // namespace

std::string PageDate(std::time_t time, bool utc) {
  std::tm parts{};
  // The _r forms write into the local `parts` and share no static buffer. A time they cannot
  // convert gives an empty date, and the page then shows the label alone.
  if ((utc ? gmtime_r(&time, &parts) : localtime_r(&time, &parts)) == nullptr) return {};
  const auto number = [](int value) { return std::to_string(value); };
  // tm_year counts from 1900 and tm_mon from 0. Nothing is padded: 5 January 1993 reads 1993年1月5日.
  return number(parts.tm_year + 1900) + std::string(kYear) + number(parts.tm_mon + 1) +
         std::string(kMonth) + number(parts.tm_mday) + std::string(kDay);
}

std::vector<std::string> PreconditionLines(const ResultPageContent& content) {
  // Only the exact texts "1" and "0" are put into words; anything else is shown as it was entered.
  // The view may point into `content`, which is fine because Joined copies it before the function
  // returns.
  const std::string_view spouse = content.Spouse == "1"   ? kSpouseYes
                                  : content.Spouse == "0" ? kSpouseNo
                                                          : std::string_view(content.Spouse);
  std::vector<std::string> lines{
      Joined(kSpouseLabel, spouse),
      Joined(kChildrenLabel, content.Children,
             IsPlainNumber(content.Children) ? kChildrenUnit : std::string_view()),
      Joined(kPropertyLabel, content.Property,
             IsPlainNumber(content.Property) ? kPropertyUnit : std::string_view()),
  };
  if (content.PreconditionsChanged) lines.emplace_back(kChangedSince);
  return lines;
}

// Maps the drawing area's own pixels to the sheet, with the same factors that PaintResultPage uses
// for its area context, so the two must change together. On a sheet of 794 by 1123 the scale is 1
// and the area's corner lands at (92, 72 + 212), that is (92, 284).
QTransform ResultPageAreaTransform(const QSizeF& sheet) {
  return QTransform::fromTranslate(0, kAreaTop) * ContentTransform(sheet);
}

void PaintResultPage(QPainter& painter, const QSizeF& sheet, const QTransform& to_device,
                     const ResultPageContent& content) {
  const QTransform page = ContentTransform(sheet) * to_device;
  {
    // The title is drawn at twice the size by scaling its coordinates, hence x is kTextLeft / 2:
    // 10 doubled is 20, in line with the texts below. The block ends this context before the next
    // one is made on the same painter.
    DeviceContext title(painter, QTransform::fromScale(2, 2) * page);
    title.SetBkMode(TRANSPARENT);
    Text(title, kTextLeft / 2, 0, kTitle);
  }
  {
    DeviceContext dc(painter, page);
    dc.SetBkMode(TRANSPARENT);
    Text(dc, kTextLeft, kDateTop, Joined(kDateLabel, content.Date));
    Text(dc, kTextLeft, kScheduleTop, kSchedule);
    Text(dc, kTextLeft, kPreconditionsTop, kPreconditionsHeading);
    // Four lines at most, starting at 124; the last starts at 184 and its row ends at 204, short
    // of the area at 212.
    int y = kPreconditionsTop + kLine;
    for (const std::string& line : PreconditionLines(content)) {
      Text(dc, kTextLeft + 16, y, line);
      y += kLine;
    }
    Text(dc, kTextLeft, kAssumptionsTop, kAssumptionsHeading);
    y = kAssumptionsTop + kLine;
    for (std::string_view line : kAssumptions) {
      Text(dc, kTextLeft + 16, y, line);
      y += kLine;
    }
    y = kNoticeTop;
    for (std::string_view line : kNotice) {
      Text(dc, kTextLeft, y, line);
      y += kLine;
    }
  }
  // Shifted so that the table and graph painters can use their own coordinates from (0, 0). It
  // comes last, and the text colours and background mode they set apply to no page text.
  DeviceContext area(painter, QTransform::fromTranslate(0, kAreaTop) * page);
  PaintResultTable(area, content.Table);
  // Without a graph the right part of the area stays blank; nothing below moves up.
  if (content.Graph) PaintGraph(area, *content.Graph);
}

QByteArray ResultPagePdf(const ResultPageContent& content, std::optional<std::time_t> created) {
  // Declared outside the block because the buffer writes into it. The block's end destroys
  // painter, writer and buffer, in that order, before the bytes are changed or returned.
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    QPdfWriter writer(&buffer);
    // No margins on the writer's side: ContentTransform measures from the edge of the paper and
    // keeps its own. The layout and resolution are set before painting begins, so they hold for
    // the first page.
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(kPagePixelsPerInch);
    writer.setTitle(FromCp932(kTitle));
    writer.setCreator(QStringLiteral("Kavrel"));
    QPainter painter;
    if (!painter.begin(&writer)) return {};
    // Measured at the writer's own resolution, so one sheet pixel is one device pixel and the
    // identity suffices as the device transform.
    const QSizeF sheet = writer.pageLayout().fullRectPixels(kPagePixelsPerInch).size();
    PaintResultPage(painter, sheet, QTransform(), content);
    // Ending the painter completes the document. It is called explicitly because its result tells
    // whether that worked; a failure gives an empty array, as do the earlier ones.
    if (!painter.end()) return {};
  }
  // Needs the complete file, hence after the block. Without a time the writer's own stamps stay,
  // and two runs can differ.
  if (created) FixPdfStamps(bytes, *created);
  return bytes;
}

}  // namespace kavrel
