// TTaxWindow: the result's page on paper and as a PDF file.
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <ctime>

#include "app/FileReport.h"
#include "app/TaxWindow.h"
#include "app/resources/Resources.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Modal.h"

namespace kavrel {
namespace {

constexpr const char* kPdfPattern = "*.pdf";
constexpr std::string_view kPrintCaption = "\x88\xF3\x8D\xFC";  // 印刷
constexpr std::string_view kCannotPrint =
    "\x88\xF3\x8D\xFC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1.";  // 印刷できません.

std::string FieldText(const TaxCase& tax_case, int index) {
  return std::string(TaxCaseFieldText(tax_case, index));
}

// The printer's default paper, A4 where it names none; portrait, the page
// drawn from the sheet's corner (the page keeps its own margins).
void PreparePrinter(QPrinter& printer) {
  const QPageSize paper = QPrinterInfo(printer).defaultPageSize();
  printer.setPageSize(paper.isValid() ? paper : QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setFullPage(true);
}

// Paints the page on the printer's one sheet; false when it cannot.
bool PrintPage(QPrinter& printer, const ResultPageContent& content) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const double scale = printer.resolution() / static_cast<double>(kPagePixelsPerInch);
  const QSizeF sheet = printer.pageLayout().fullRectPoints().size() * (kPagePixelsPerInch / 72.0);
  PaintResultPage(painter, sheet, QTransform::fromScale(scale, scale), content);
  return painter.end() && printer.printerState() != QPrinter::Error;
}

}  // namespace

ResultPageContent TTaxWindow::PageContent() const {
  ResultPageContent content;
  content.Table = ResultSlots;
  content.Graph = graph_shown_;
  content.Spouse = FieldText(ResultCase, 0);
  content.Children = FieldText(ResultCase, 1);
  content.Property = FieldText(ResultCase, 2);
  for (int field = 0; field < kTaxCaseFields; ++field)
    if (TaxCaseFieldText(ResultCase, field) != TaxCaseFieldText(TaxCase, field))
      content.PreconditionsChanged = true;
  content.Date = PageDate(std::time(nullptr), false);
  return content;
}

void TTaxWindow::CmPrint() {
  if (NoResult) return;
  const ResultPageContent content = PageContent();
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer);
  if (ExecDialog(new QPrintDialog(&printer, this)) != IDOK) return;
  if (!PrintPage(printer, content))
    MessageBox(this, kCannotPrint, kPrintCaption, MB_OK | MB_ICONEXCLAMATION);
}

void TTaxWindow::CmSavePdf() {
  if (NoResult) return;
  const ResultPageContent content = PageContent();
  SaveOutput(this, PdfSaveTemplate(), kPdfPattern, [&content] { return ResultPagePdf(content); });
}

}  // namespace kavrel
