#pragma once
// StatisticalSdkManager: the facade through which the game reports usage statistics. No analytics
// service is bound, so every report is accepted and goes nowhere and GetOnLineConfig answers with
// nothing; callers keep their reporting points for a service to come. The two application ids are
// the service's settings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class StatisticalSdkManager {
public:
    StatisticalSdkManager() = delete;

    static inline std::string androidAppId = "0a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d";
    static inline std::string iosAppId = "9e8d7c6b5a4f3e2d1c0b9a8f7e6d5c4b";
    static bool isInit;  // whether a service was started; nothing sets it

    static void Init() {}
    static void OnUse(const std::string& name, std::int32_t count);
    // An event named by its parts joined with "/" (two at least); sent only once a service is started.
    static void OnEvent(const std::vector<std::string>& msg);
    template <class... Parts>
    static void OnEvent(const Parts&... msg) {
        OnEvent(std::vector<std::string>{std::string(msg)...});
    }
    static void SetScore(const std::string& levelName, std::int32_t score);
    static void StartLevel(const std::string& name);
    static void EndLevel(const std::string& name, bool success);
    static void OnBalance(const std::string& name, const std::string& item, std::int32_t count);
    // Always none.
    static std::optional<std::string> GetOnLineConfig(const std::string& name);
};

}  // namespace game
