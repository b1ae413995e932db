/*
 * Checks that an object bound to a list of channels is active only when the game manager's channel
 * id is in that list. Each scene is built in the load callback with the manager and its bound
 * objects, and one frame then runs before the active state is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/ChannelObject.h"
#include "tests/services/LoginFixture.h"

using namespace game;

namespace {

class ChannelObjectTest : public servicestest::ServicesTest {};

TEST_F(ChannelObjectTest, ShowsItsObjectOnlyInTheListedChannels) {
    const struct {
        std::vector<std::string> channels;
        bool shown;
    } cases[] = {
        {{}, false},       {{"HYKB"}, true}, {{"Google", "IOS"}, false}, {{"Google", "HYKB"}, true},
        {{"hykb"}, false},
    };
    channel->channelId = "HYKB";
    // Filled in the order of the cases, so objects[i] belongs to cases[i] in the check below.
    std::vector<engine::SceneObject*> objects;
    LoadScene([&](engine::Scene& s) {
        s.CreateObject("GM").AddComponent<GM>().channel = channel;
        // With the id "HYKB", the list {"Google", "HYKB"} shows its object, while {"hykb"} hides
        // it because letter case counts.
        for (const auto& c : cases) {
            engine::SceneObject& o = s.CreateObject("Bound");
            o.AddComponent<ChannelObject>().channelName = c.channels;
            objects.push_back(&o);
        }
    });
    Frame();
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->activeSelf(), cases[i].shown) << "case " << i;
}

TEST_F(ChannelObjectTest, WithoutChannelSettingsTheObjectStaysHidden) {
    engine::SceneObject* bound = nullptr;
    LoadScene([&](engine::Scene& s) {
        s.CreateObject("GM").AddComponent<GM>();
        bound = &s.CreateObject("Bound");
        bound->AddComponent<ChannelObject>().channelName = {""};
    });
    Frame();
    EXPECT_FALSE(bound->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no channel settings"));
}

}  // namespace
