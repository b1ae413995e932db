#pragma once
// The failure of a file, folder or store operation; what() names the path and the cause.

#include <stdexcept>

namespace engine {

class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
