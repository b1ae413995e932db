/*
 * Checks when a channel-bound object is visible in a running scene, and how channel settings are
 * read from text. The scene tests build a game manager with or without the shared `channel`
 * settings, run one frame and look at which objects are active. The reading test needs no scene:
 * it passes text straight to the reader and checks the returned settings and the captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/ChannelConfig.h"
#include "game/services/ChannelObject.h"
#include "tests/services/LoginFixture.h"

using namespace game;

namespace {

class ChannelObjectTest : public servicestest::ServicesTest {};

TEST_F(ChannelObjectTest, ShowsItsObjectOnlyInTheListedChannels) {
    // One matching entry is enough, an empty list matches no channel, and case counts: "hykb" does
    // not match "HYKB".
    const struct {
        std::vector<std::string> channels;
        bool shown;
    } cases[] = {
        {{}, false},       {{"HYKB"}, true}, {{"Google", "IOS"}, false}, {{"Google", "HYKB"}, true},
        {{"hykb"}, false},
    };
    channel->channelId = "HYKB";
    std::vector<engine::SceneObject*> objects;
    LoadScene([&](engine::Scene& s) {
        s.CreateObject("GM").AddComponent<GM>().channel = channel;
        for (const auto& c : cases) {
            engine::SceneObject& o = s.CreateObject("Bound");
            o.AddComponent<ChannelObject>().channelName = c.channels;
            // Pushed in the order of `cases`, so index i below pairs each object with its expected
            // state.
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
        // The manager gets no channel here, so the object has nothing to compare its list with.
        s.CreateObject("GM").AddComponent<GM>();
        bound = &s.CreateObject("Bound");
        bound->AddComponent<ChannelObject>().channelName = {""};
    });
    Frame();
    EXPECT_FALSE(bound->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no channel settings"));
}

// A channel asset's text: its members by the fields' names, a left-out member at its default; text that
// is not such an object gives no settings and an error naming the file and the cause.
TEST(ChannelConfigRead, ReadsTheFieldsAndRefusesWhatIsNotAChannel) {
    engine::LogCapture log;
    const auto channel =
        ChannelConfig::Read(R"({"channelId": "ours", "needLogin": true, "payType": 2})", "c.json");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->channelId, "ours");
    EXPECT_TRUE(channel->needLogin);
    EXPECT_EQ(channel->payType, ChannelConfig::PayType::PurchasingAndAd);
    EXPECT_EQ(channel->channelName, "");
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());

    // `cause` must appear in the error. Text that is no object has no field to blame, so those
    // rows expect just the file name; 3 and -1 lie directly outside the accepted 0 to 2.
    const struct {
        const char* text;
        const char* cause;
    } bad[] = {
        {"{\"channelId\": ", "c.json"},
        {"[]", "c.json"},
        {R"({"channelId": 5})", "channelId"},
        {R"({"payType": "AdOnly"})", "payType"},
        {R"({"payType": 3})", "payType 3 is none of 0, 1 and 2"},
        {R"({"payType": -1})", "payType -1"},
    };
    for (const auto& c : bad) {
        // Cleared each round so that an earlier row's error cannot satisfy this one.
        log.Clear();
        EXPECT_FALSE(ChannelConfig::Read(c.text, "c.json")) << c.text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the channel settings \"c.json\" cannot be read"))
            << c.text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.cause)) << c.text;
    }
}

}  // namespace
