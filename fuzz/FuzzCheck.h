#pragma once
// A harness's own invariants: a broken one aborts, so libFuzzer keeps the input as a crash.

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzzing
