#include "tax/CaseComputation.h"

#include "tax/AmountText.h"
#include "tax/Atol.h"
#include "tax/ExtendedPrecision.h"
#include "tax/RateSchedule.h"

namespace kavrel {
namespace {

constexpr std::uint32_t kDeductionPerHeir = 9500;
constexpr std::int32_t kDeductionBase = 48000;

Extended X(double value) { return static_cast<Extended>(value); }

static_assert(kAmountTextSize <= ResultSlots::kTextSize, "a result text must fit its slot");

}  // namespace

CaseAmounts ComputeAmounts(std::int32_t s, std::int32_t c, std::int32_t p) {
  const double property = static_cast<double>(p);
  // 32-bit signed arithmetic; wrapping (never reached by any case) is made
  // defined instead of undefined.
  const auto heirs = static_cast<std::uint32_t>(s) + static_cast<std::uint32_t>(c);
  const double deduction = static_cast<double>(static_cast<std::int32_t>(
      heirs * kDeductionPerHeir + static_cast<std::uint32_t>(kDeductionBase)));

  const Extended estate_difference = X(property) - X(deduction);
  const double taxable = estate_difference < 0 ? 0.0 : static_cast<double>(estate_difference);

  const double spouse_share = s != 0 ? static_cast<double>(X(taxable) / 2) : 0.0;
  const double spouse_tax = TaxOnShare(spouse_share);

  double child_share = 0.0;
  if (c != 0) {
    child_share =
        s == 0 ? static_cast<double>(X(taxable) / c) : static_cast<double>((X(taxable) / 2) / c);
  }
  const double child_tax = TaxOnShare(child_share);

  const double total = static_cast<double>(static_cast<Extended>(c) * X(child_tax) + X(spouse_tax));
  const double reduction = (total == 0 || s == 0) ? 0.0 : static_cast<double>(X(total) / 2);
  const Extended net_difference = X(total) - X(reduction);
  const double net = net_difference < 0 ? 0.0 : static_cast<double>(net_difference);

  return CaseAmounts{{property, deduction, taxable, spouse_share, spouse_tax, child_share,
                      child_tax, total, reduction, net}};
}

void FillResultSlots(const CaseAmounts& amounts, ResultSlots& slots) {
  for (int i = 0; i < ResultSlots::kCount; ++i) {
    const int length = FormatAmount(amounts.Value[i], slots.ResultText[i]);
    slots.ResultLen[i] = static_cast<std::int16_t>(length);
    slots.ResultOffset[i] =
        static_cast<std::int16_t>((ResultSlots::kDigitColumns - length) * ResultSlots::kDigitWidth);
  }
}

ResultSlots ComputeResultSlots(const char* spouse_text, const char* children_text,
                               const char* property_text) {
  ResultSlots slots{};
  FillResultSlots(ComputeAmounts(atol(spouse_text), atol(children_text), atol(property_text)),
                  slots);
  return slots;
}

}  // namespace kavrel
