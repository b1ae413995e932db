#pragma once
// Walking a live list of T* whose entries a callback may add or remove while it is walked: the walk
// runs over the list as it was when the walk started and skips an entry that has left the live list
// since. The outermost walk reuses one buffer kept between frames (no allocation per frame); a walk
// that a callback starts meanwhile takes a list of its own. Main thread only.

#include <algorithm>
#include <vector>

namespace engine::detail {

template <class T, class Fn>
void ForEachStillListed(const std::vector<T*>& live, Fn&& fn) {
    static std::vector<T*> kept;
    static bool keptInUse = false;
    std::vector<T*> own;
    const bool outer = !keptInUse;
    std::vector<T*>& snapshot = outer ? kept : own;
    struct Release {
        bool outer;
        ~Release() {
            if (outer) keptInUse = false;
        }
    } release{outer};
    keptInUse = true;
    snapshot.assign(live.begin(), live.end());
    for (T* entry : snapshot)
        if (std::find(live.begin(), live.end(), entry) != live.end()) fn(*entry);
}

}  // namespace engine::detail
