#pragma once
// SaveBuildManager: every save point of the scene by name. The game manager makes it at start-up, before
// the player, and holds it in GM::saveBuildManager (as the player's ISaveBuildManager) for the life of
// the scene. Main thread only; the save points it returns are valid for the calling frame.

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/core/ISaveBuildManager.h"
#include "game/world/SaveBuild.h"

namespace game {

class GM;

class SaveBuildManager : public ISaveBuildManager {
public:
    static inline const std::string kStartName = "初始之地";  // the starting place

    // The game manager's save points; none before the start-up made them.
    static SaveBuildManager* Of(const GM& gm);

    // Every registered save point by name; names are unique among them.
    std::map<std::string, engine::Handle<SaveBuild>> allSaveBuild;

    // Registers every save point of the game manager's scene whose object is active, and initialises
    // each. A second save point of a name already registered is left out with an error; the first one
    // is kept.
    void Init();
    // The save point of that name. An empty or unregistered name gives "初始之地"; none when that is
    // missing too (logged).
    SaveBuild* GetBuildByName(const std::string& name) override;
    // The active save points, by sortOrder ascending (equal ones by name).
    std::vector<SaveBuild*> GetAllActiveSaveBuild() const;
};

}  // namespace game
