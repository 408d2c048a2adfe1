#include "tax/RateSchedule.h"

#include "tax/RateScheduleInline.h"

namespace kavrel {

double TaxOnShare(double share) { return schedule::TaxOnShare(share); }

}  // namespace kavrel
