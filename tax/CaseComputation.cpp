#include "tax/CaseComputation.h"

#include "tax/AmountText.h"
#include "tax/AmountTextInline.h"
#include "tax/Atol.h"
#include "tax/ExtendedPrecision.h"
#include "tax/ExtendedSteps.h"
#include "tax/RateScheduleInline.h"

namespace kavrel {
namespace {

constexpr std::uint32_t kDeductionPerHeir = 9500;
constexpr std::int32_t kDeductionBase = 48000;

static_assert(kAmountTextSize <= ResultSlots::kTextSize, "a result text must fit its slot");

}  // namespace

template <class E>
CaseAmounts ComputeAmountsIn(std::int32_t s, std::int32_t c, std::int32_t p) {
  const double property = static_cast<double>(p);
  // 32-bit signed arithmetic; wrapping (never reached by any case) is made
  // defined instead of undefined.
  const auto heirs = static_cast<std::uint32_t>(s) + static_cast<std::uint32_t>(c);
  const double deduction = static_cast<double>(static_cast<std::int32_t>(
      heirs * kDeductionPerHeir + static_cast<std::uint32_t>(kDeductionBase)));

  // Steps whose exact result is a double are done in doubles: rounding to
  // the extended format and then to a double gives the same value, and the
  // tests against zero see the same sign. Whole numbers below 2^32 in
  // magnitude subtract exactly; halving is exact.
  const double estate_difference = property - deduction;
  const double taxable = estate_difference < 0 ? 0.0 : estate_difference;

  const double spouse_share = s != 0 ? taxable / 2 : 0.0;
  const double spouse_tax = schedule::TaxOnShareIn<E>(spouse_share);

  // One child's share, taxable / c, or with a spouse taxable / 2c: one
  // rounding of the exact quotient. With a spouse the dividend is the half
  // of the estate, which is exact (taxable is a whole number), so the
  // divisor stays c and the exact quotient is the same.
  const double child_share =
      c != 0 ? ExtendedSteps<E>::Quotient(s == 0 ? taxable : taxable / 2, c) : 0.0;
  const double child_tax = schedule::TaxOnShareIn<E>(child_share);

  // c × child's tax + spouse's tax.
  const double total = ExtendedSteps<E>::ProductPlus(c, child_tax, spouse_tax);
  // Both taxes added are of the same sign (a negative c has shares and taxes
  // of at most 0), so the total is 0 or far above the subnormal range: its
  // half is exact, and total − half (or total − 0) is exact and not negative.
  const double reduction = (total == 0 || s == 0) ? 0.0 : total / 2;
  const double net_difference = total - reduction;
  // Coverage: the zero is never taken, as just shown; it stays for the
  // rule that a net tax below zero is shown as zero.
  const double net = net_difference < 0 ? 0.0 : net_difference;  // GCOVR_EXCL_BR_LINE

  return CaseAmounts{{property, deduction, taxable, spouse_share, spouse_tax, child_share,
                      child_tax, total, reduction, net}};
}

template CaseAmounts ComputeAmountsIn<PortableExtended>(std::int32_t, std::int32_t, std::int32_t);
#if defined(KAVREL_HAS_X87_EXTENDED)
template CaseAmounts ComputeAmountsIn<long double>(std::int32_t, std::int32_t, std::int32_t);
#endif

CaseAmounts ComputeAmounts(std::int32_t s, std::int32_t c, std::int32_t p) {
  return ComputeAmountsIn<Extended>(s, c, p);
}

void FillResultSlots(const CaseAmounts& amounts, ResultSlots& slots) {
  for (int i = 0; i < ResultSlots::kCount; ++i) {
    const int length = amount_text::FormatAmount(amounts.Value[i], slots.ResultText[i]);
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
