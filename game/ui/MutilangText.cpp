/*
 * Looks the text up once, in Start; later changes to Key or args are not followed.
 */
#include "game/ui/MutilangText.h"

#include "game/core/Mutilang.h"

namespace game {

void MutilangText::Start() {
    if (!Text) return;
    Text->text = args.empty() ? Mutilang::Get(Key) : Mutilang::Get(Key, args);
}

}  // namespace game
