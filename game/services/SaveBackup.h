#pragma once
// SaveBackup: the local backup of the whole save for one user, a file named after the user id in the
// folder "SaveDataBackUp". That folder lies beside the data folder when the data folder is an editor's
// "Assets" folder, and inside the data folder otherwise. A user id names a file only when IsValidUserId
// holds, so no id reaches outside the backup folder. Main thread only.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class SaveBackup {
public:
    static inline const std::string folderName = "SaveDataBackUp";
    // In bytes: the longest file name (255) less room for the temporary written beside the backup.
    static constexpr std::size_t kMaxUserIdLength = 200;

    // 1 to kMaxUserIdLength bytes of UTF-8: letters of any script, decimal digits, "-", "_" and ".";
    // neither "." nor "..", and no name that ends like a temporary file (".tmp<number>-<number>").
    static bool IsValidUserId(std::string_view userId);
    // The backup folder (UTF-8, no trailing slash).
    static std::string Folder();
    // The backup file of a valid user id.
    static std::string PathOf(std::string_view userId);

    // Writes the whole save into the user's backup, making the folder when it is missing; the file is
    // replaced whole (written beside it, then renamed over it). Throws engine::IoError when it cannot,
    // and what the export throws.
    static void Write(std::string_view userId);

    struct Contents {
        enum class Kind { Missing, Empty, Save, Broken };
        Kind kind = Kind::Missing;
        nlohmann::ordered_json data;  // the whole save, for Save
        std::string fault;            // why it cannot be used, for Broken
    };
    // Removes the temporary files that a backup write killed midway left in the folder; their paths.
    static std::vector<std::string> DeleteTemporaryFiles();

    // What the user's backup holds; a file that cannot be read, or a folder or other non-file in its
    // place, is Broken.
    static Contents Read(std::string_view userId);
    // A backup's text: empty, a JSON object (the whole save; whether its members are documents is the
    // import's to check), or Broken.
    static Contents Parse(std::string_view text);
};

}  // namespace game
