/*
 * Checks AudioSource playback by running frames of 1/64 s and reading the play position, with a
 * one-second clip so that positions in seconds are also fractions of the clip.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/time/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;

namespace {

class AudioSourceTest : public EngineTest {
protected:
    void SetUp() override {
        LoadScene();
        source = &scene().CreateObject("Speaker").AddComponent<AudioSource>();
        source->clip = std::make_shared<AudioClip>("beep", 1.0f);
    }
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysAtItsPitchOnRealTimeAndStopsAtTheEnd) {
    source->pitch = 2;
    source->Play();
    Time::SetTimeScale(0);
    // 16 frames are 0.25 s, which pitch 2 turns into 0.5 s of clip; the next 16 reach the end,
    // where the source stops and its position returns to 0.
    Frames(16);
    EXPECT_FLOAT_EQ(source->time(), 0.5f) << "audio runs on real time";
    EXPECT_TRUE(source->isPlaying());
    Frames(16);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, LoopPauseResumeStopAndStartPosition) {
    source->loop = true;
    source->SetTime(0.75f);
    source->Play();
    // 0.75 + 0.5 = 1.25, which wraps to 0.25 in the one-second clip.
    Frames(32);
    EXPECT_FLOAT_EQ(source->time(), 0.25f) << "wrapped";
    source->Pause();
    Frames(8);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    source->UnPause();
    Frames(8);
    EXPECT_FLOAT_EQ(source->time(), 0.375f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, OneShotSoundsOverThePlayingClip) {
    source->volume = 0.5f;
    source->PlayOneShot(std::make_shared<AudioClip>("click", 0.25f), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    // The source's volume times the one-shot's own: 0.5 x 0.5.
    EXPECT_FLOAT_EQ(source->LastOneShotVolume(), 0.25f);
    Frames(16);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->OneShotCount(), 0u);
}

}  // namespace
