#pragma once
// Mutilang: the process-wide language table. Keys are the source texts; a missing key reads as
// itself. Loaded on first lookup from GM::ins->usefulAssets.langAsset in the settings' language
// ("cn" while the settings are absent); kept until ClearCache. Main thread only.
//
// A bracketed name in a text is replaced by that name's own text, expanded in turn to any depth. A
// name that leads back to a text being expanded (a cycle) is left as the bare name, and an expansion
// that would make a text longer than 64 KiB, or copy and search more than 16 MiB in all, gives the
// entry as written instead; both are logged errors.

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/util/Format.h"

namespace game {

class Mutilang {
public:
    Mutilang() = delete;

    static std::unique_ptr<std::map<std::string, std::string>> LangConfigDic;  // absent until loaded
    static bool ignoreError;

    static std::string Get(const std::string& key) { return Get(key, std::vector<engine::FormatArg>{}); }
    static std::string Get(const std::string& key, const std::vector<engine::FormatArg>& args);
    template <class... A>
    requires(sizeof...(A) > 0 && (std::is_constructible_v<engine::FormatArg, A> && ...)) static std::string
        Get(const std::string& key, A&&... args) {
        return Get(key, std::vector<engine::FormatArg>{engine::FormatArg(std::forward<A>(args))...});
    }
    static void Init();
    static bool HaveKey(const std::string& key);
    static void ClearCache() { LangConfigDic.reset(); }
};

}  // namespace game
