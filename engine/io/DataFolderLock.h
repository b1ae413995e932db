#pragma once
// Holds a data folder for one program at a time, for the life of the object: an advisory lock on the
// file "DataFolder.lock" inside it, which the system drops when the program ends however it ends.
// Two programs on one folder would each write the save from their own memory and lose each other's.

#include <string>

#include "engine/io/IoError.h"

namespace engine {

class DataFolderLock {
public:
    // Takes the folder, which must exist. Throws IoError naming it when another program holds it,
    // and when the lock file cannot be made (a folder that cannot be written).
    explicit DataFolderLock(std::string folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    int fd_ = -1;
};

}  // namespace engine
