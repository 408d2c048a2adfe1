// The standard descriptors 0, 1 and 2 of a program that may have been
// started with some of them closed (`prog 2>&-`).
#pragma once

namespace kavrel {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// the next file, pipe or connection the program opens never becomes one of
// them (a display connection on 2 would receive the program's warnings; a
// saved file on 2, its error messages). The descriptors that were open stay
// as they were; the ones opened are inherited by programs started later.
// Call it first in main, before any library opens anything. False when
// /dev/null cannot be opened (a descriptor may then still be closed).
bool OpenClosedStandardDescriptors();

}  // namespace kavrel
