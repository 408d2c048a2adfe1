// A child process in which a case file test may drop root's privileges or
// limit file sizes.
#pragma once

#include <functional>

namespace kavrel::test {

// How a child process runs `body`.
enum class ChildUser { Same, Unprivileged };

// What a child reported: its body's answer, or that it could not be set up.
enum class ChildOutcome { True, False, NotPossible };

// Runs `body` in a forked child. With ChildUser::Unprivileged a root process
// becomes the user nobody (65534) first, so that file modes apply; a process
// that is not root already meets them. nobody reaches only what is open to
// others: its files belong in a TempFolder open to everyone.
// `limit_file_size` > 0 caps the size of
// every file the child writes (writes beyond it fail with EFBIG).
ChildOutcome RunInChild(ChildUser user, long limit_file_size, const std::function<bool()>& body);

}  // namespace kavrel::test
