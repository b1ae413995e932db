#include <gtest/gtest.h>

#include <string>

#include "engine/platform/ResetRegistry.h"

using namespace engine;

namespace {

std::string order;
// Registered store first, world second: the world still resets first.
const RegisteredReset kStore{[] { order += "store "; }};
const RegisteredReset kWorld{[] { order += "world "; }, ResetStage::World};

TEST(ResetRegistryTest, TheWorldResetsBeforeTheStores) {
    order.clear();
    ResetRegistry::ResetAll();
    EXPECT_EQ(order, "world store ");
}

}  // namespace
