/*
 * Turns the result slots into Unicode text in three forms. ResultTableRows decodes the CP932 bytes
 * into label, value and unit; the plain, accessible and HTML functions only join those strings
 * with their own separators, so all three carry the same content.
 */
#include "display/ResultTableText.h"

#include <cstring>
#include <string_view>

#include <QStringList>

#include "display/ResultLayout.h"
#include "display/ResultTablePainter.h"
#include "platform/paint/QtText.h"

namespace kavrel {

std::array<ResultRowText, ResultSlots::kCount> ResultTableRows(const ResultSlots& results) {
  using L = ResultLayout;
  // The fixed texts are decoded once; only the values change.
  static const std::array<ResultRowText, ResultSlots::kCount> fixed = [] {
    std::array<ResultRowText, ResultSlots::kCount> rows;
    for (int row = 0; row < L::kRows; ++row) {
      rows[static_cast<std::size_t>(row)] = {
          FromCp932(std::string_view(L::RowLabel[row], static_cast<std::size_t>(L::LabelLen[row]))),
          QString(), FromCp932(std::string_view(L::UnitText, L::kUnitLen))};
    }
    return rows;
  }();
  // A copy, so that one call's values never reach the shared rows, whose values stay empty.
  std::array<ResultRowText, ResultSlots::kCount> rows = fixed;
  for (int row = 0; row < L::kRows; ++row) {
    // The scan is bounded by the count the painter draws, so a slot without a NUL is not overrun.
    // A length of 5 over "123" and a NUL gives 3.
    const std::size_t count =
        strnlen(results.ResultText[row], static_cast<std::size_t>(ValueByteCount(results, row)));
    rows[static_cast<std::size_t>(row)].Value =
        FromCp932(std::string_view(results.ResultText[row], count));
  }
  return rows;
}

QString ResultTablePlainText(const ResultSlots& results) {
  QString text;
  for (const ResultRowText& row : ResultTableRows(results))
    text += row.Label + '\t' + row.Value + '\t' + row.Unit + '\n';
  return text;
}

QString ResultTableAccessibleText(const ResultSlots& results) {
  QStringList lines;
  for (const ResultRowText& row : ResultTableRows(results))
    lines << row.Label + ' ' + row.Value + ' ' + row.Unit;
  // The line feeds go between the rows only, so unlike the plain text this one has none at its
  // end.
  return lines.join('\n');
}

QString ResultTableHtml(const ResultSlots& results) {
  QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n<table>\n");
  for (const ResultRowText& row : ResultTableRows(results)) {
    html += QStringLiteral("<tr><td>") + row.Label.toHtmlEscaped() +
            QStringLiteral("</td><td align=\"right\">") + row.Value.toHtmlEscaped() +
            QStringLiteral("</td><td>") + row.Unit.toHtmlEscaped() + QStringLiteral("</td></tr>\n");
  }
  html += QStringLiteral("</table>\n</body></html>\n");
  return html;
}

}  // namespace kavrel
