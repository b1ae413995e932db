/*
 * Closes a panel by taking it off the manager's stack and then destroying its object; without a
 * manager it is only destroyed.
 */
#include "game/onlineconfig/OnlineConfigPanelBase.h"

#include "game/onlineconfig/OnlineConfigManager.h"
#include "game/onlineconfig/OnlineConfigUIManager.h"

namespace game::OnlineConfigMng {

void OnlineConfigPanelBase::Close() {
    if (!IsAlive()) return;
    if (OnlineConfigManager* manager = OnlineConfigManager::instance; manager && manager->uiManager)
        manager->uiManager->RemoveFromStack(*this);
    scene().Destroy(gameObject());
}

}  // namespace game::OnlineConfigMng
