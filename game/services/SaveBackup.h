#pragma once
// SaveBackup: what the wallet asks of the login service after each change of the balance: a backup of
// the whole save once a few quiet seconds have passed. The login manager implements it.

namespace game {

class SaveBackup {
public:
    virtual ~SaveBackup() = default;
    // Asks for a backup `time` seconds of real time from now; a later request replaces a pending one.
    virtual void UpLoadSaveDataWithWait(float time) = 0;
};

}  // namespace game
