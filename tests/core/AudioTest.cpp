/*
 * Checks how an AudioObject plays through the AudioSource it borrows from the AudioManager, and
 * that the source comes back however the sound ends. A lent source is in playingAudios and a
 * returned one in freeAudios, so the two sizes and SourceCount() reveal a source that was lost or
 * handed back twice. Time moves only by frames of 1/64 s: 16 frames are a quarter second and 64 a
 * whole one. Game state, settings and groups then change what a started sound does.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/time/Time.h"
#include "game/core/AudioObjectGroup.h"
#include "tests/core/CoreFixture.h"

using namespace engine;
using namespace game;
using namespace testsupport;

namespace {

class AudioTest : public coretest::CoreTest {
protected:
    // Length and fade are in seconds. With the default fade of 0, Stop ends the sound within the
    // call, which several tests rely on when they check right after it.
    AudioObject Sound(float length, float fade = 0) {
        AudioObject o;
        o.audioClip = std::make_shared<AudioClip>("clip", length);
        o.fadeStopTime = fade;
        return o;
    }
    AudioManager& manager() { return *gm->audioManager; }
};

TEST_F(AudioTest, TheManagerMakesItsHolderUnderTheGameManager) {
    ASSERT_TRUE(manager().holder);
    EXPECT_EQ(manager().holder->name(), "AudioManager");
    EXPECT_EQ(manager().holder->transform().Parent(), &gm->transform());
}

// The second Play comes 8 frames (0.125 s) into a 1 s clip and sets the timer back to 0, so the 64
// frames that follow are the whole length of the restarted sound.
TEST_F(AudioTest, PlayingTwiceCutsTheFirstAndReusesOneSource) {
    AudioObject click = Sound(1);
    click.Play();
    ASSERT_TRUE(click.isPlaying);
    Frames(8);
    click.Play();
    EXPECT_TRUE(click.isPlaying);
    EXPECT_EQ(click.playTimer, 0);
    EXPECT_EQ(manager().SourceCount(), 1u);
    EXPECT_EQ(manager().playingAudios.size(), 1u);
    Frames(64);
    EXPECT_FALSE(click.isPlaying);
    EXPECT_FALSE(click.audioSource);
    EXPECT_EQ(manager().freeAudios.size(), 1u);
    EXPECT_TRUE(manager().playingAudios.empty());
}

// 1 s at speed 2 lasts 0.5 s, which is 32 frames: still playing after 31, ended by the next.
TEST_F(AudioTest, ANonLoopingSoundEndsAfterItsLengthOverSpeed) {
    AudioObject o = Sound(1);
    o.speed = 2;
    o.Play();
    Frames(31);
    EXPECT_TRUE(o.isPlaying);
    Frame();
    EXPECT_FALSE(o.isPlaying);
}

// 3 s are 192 frames, so the loop must outlive its 1 s clip and still sound at frame 191.
TEST_F(AudioTest, CustomStopTimeEndsALoop) {
    AudioObject o = Sound(1);
    o.loopType = AudioLoopType::Loop;
    o.customStopTime = 3;
    o.Play();
    Frames(64 * 3 - 1);
    EXPECT_TRUE(o.isPlaying);
    EXPECT_TRUE(o.audioSource->loop);
    Frame();
    EXPECT_FALSE(o.isPlaying);
}

// Both timers reach 0.25 s before the pause. During it the held sound stays there while the free
// one goes on to 0.5 s; after resuming, 16 more frames bring the held one to 0.5 s.
TEST_F(AudioTest, GamePauseHoldsOnlyTheSoundsThatAskForIt) {
    AudioObject held = Sound(10), free = Sound(10);
    held.pauseOnGamePause = true;
    held.Play();
    free.Play();
    Frames(16);
    gm->ChangeGameState(GameState::Pause);
    Frames(16);
    EXPECT_FLOAT_EQ(held.playTimer, 0.25f);
    EXPECT_FALSE(held.audioSource->isPlaying());
    EXPECT_FLOAT_EQ(free.playTimer, 0.5f);
    EXPECT_TRUE(free.audioSource->isPlaying());
    gm->ChangeGameState(GameState::Gaming);
    EXPECT_TRUE(held.audioSource->isPlaying());
    Frames(16);
    EXPECT_FLOAT_EQ(held.playTimer, 0.5f);
    held.Stop();
    // The free sound is still playing here, so this also shows that a sound without the flag
    // leaves no listener on the game state.
    EXPECT_FALSE(gm->OnGameStateChange.HasListeners()) << "the pause hook goes with the sound";
}

// First 1 × 0.8 × 1 = 0.8, then 0.5 × 0.8 × 0.5 = 0.2. The sound setting stays at 1, so the result
// also proves that a Music object takes the music volume.
TEST_F(AudioTest, VolumeIsRuntimeTimesBaseTimesTheSetting) {
    auto settings = std::make_shared<coretest::FakeSettings>();
    settings->music = 0.5;
    AudioObject m = Sound(10);
    m.audioType = AudioType::Music;
    m.volume = 0.8f;
    m.Play();
    EXPECT_FLOAT_EQ(m.audioSource->volume, 0.8f) << "volume 1 while the settings are absent";
    gm->settingData = settings;
    m.runtimeVolume = 0.5f;
    manager().RefreshVolume();
    EXPECT_FLOAT_EQ(m.audioSource->volume, 0.2f);
}

// The 0.5 s delay is 32 frames, and 33 are run to be past it. pauseOnGamePause also picks the
// clock of the delay: with it the wait follows game time, without it real time.
TEST_F(AudioTest, DelayedStartsOnTheirClockAndStopCancelsThem) {
    AudioObject scaled = Sound(10), real = Sound(10), cancelled = Sound(10);
    scaled.dely = real.dely = cancelled.dely = 0.5f;
    scaled.pauseOnGamePause = true;
    scaled.Play();
    real.Play();
    cancelled.Play();
    EXPECT_FALSE(real.isPlaying);
    cancelled.Stop();
    gm->ChangeGameState(GameState::Pause);
    Frames(33);
    EXPECT_TRUE(real.isPlaying);
    EXPECT_FALSE(scaled.isPlaying) << "scaled time stands still in Pause";
    gm->ChangeGameState(GameState::Gaming);
    Frames(33);
    EXPECT_TRUE(scaled.isPlaying);
    EXPECT_FALSE(cancelled.isPlaying);
    // Both real-time delays have the same length, so they share a single entry, and the cancelled
    // one leaves no second.
    EXPECT_EQ(gm->poolManagerForClassList->waitForSecondsRealtimeDic.size(), 1u) << "one shared wait";

    // Two delayed starts: the first to start leaves the later one cancellable.
    AudioObject twice = Sound(10);
    // The starts fall due at frames 32 and 40. Stop comes at frame 33, between them, and 16
    // further frames pass the second due time, so a start that had escaped the cancel would show.
    twice.dely = 0.5f;
    twice.Play();
    Frames(8);
    twice.Play();
    Frames(25);
    ASSERT_TRUE(twice.isPlaying);
    twice.Stop();
    Frames(16);
    EXPECT_FALSE(twice.isPlaying) << "the later start was cancelled by Stop";
}

// The fade takes 32 frames, twice the clip's 16, and runs in Pause, where game time stands still.
// Halfway, OutQuad has covered 1 - 0.5² = 0.75 of the way from 1 to 0, leaving 0.25. A single free
// source at the end means that clip end and fade end did not both return it.
TEST_F(AudioTest, StopFadesOnRealTimeAndReturnsTheSourceOnce) {
    AudioObject o = Sound(0.25f, 0.5f);
    o.Play();
    gm->ChangeGameState(GameState::Pause);
    o.Stop();
    Frames(16);
    EXPECT_TRUE(o.isPlaying) << "fading";
    EXPECT_NEAR(o.runtimeVolume, 0.25f, 1e-5) << "OutQuad at half time";
    EXPECT_FLOAT_EQ(o.audioSource->volume, o.runtimeVolume);
    Frames(16);  // the clip ended meanwhile; repeated stops add no fade
    EXPECT_FALSE(o.isPlaying);
    EXPECT_EQ(manager().freeAudios.size(), 1u);
}

// With no source to fade, only runtimeVolume moves, and SourceCount() stays 0 because stopping
// borrows nothing.
TEST_F(AudioTest, StopWithAFadeOnAnIdleSoundFadesItsRuntimeVolumeToZero) {
    AudioObject o = Sound(10, 0.5f);
    o.Stop();
    o.Stop();  // one fade
    Frames(16);
    EXPECT_NEAR(o.runtimeVolume, 0.25f, 1e-5) << "OutQuad at half time";
    Frames(16);
    EXPECT_EQ(o.runtimeVolume, 0);
    EXPECT_FALSE(o.isPlaying);
    EXPECT_EQ(manager().SourceCount(), 0u);

    // A start during such a fade is not pulled down by it.
    o.Stop();
    // Play comes 8 frames into a 32-frame fade. The 32 frames after it cover the 24 that were
    // left, so a fade still alive would have lowered the volume by the last checks.
    Frames(8);
    o.Play();
    EXPECT_EQ(o.runtimeVolume, 1);
    Frames(32);
    EXPECT_TRUE(o.isPlaying);
    EXPECT_EQ(o.runtimeVolume, 1);
    EXPECT_EQ(o.audioSource->volume, 1);
}

TEST_F(AudioTest, RestartWhileFadingKeepsTheNewSoundWhole) {
    AudioObject o = Sound(10, 0.5f);
    o.Play();
    Frames(4);
    o.Stop();
    Frames(8);
    // The pointer is taken before Play because Play gives the object another source, after which
    // the old one can no longer be reached through it.
    AudioSource* old = o.audioSource.Get();
    o.Play();
    EXPECT_EQ(o.runtimeVolume, 1);
    EXPECT_NE(o.audioSource.Get(), old);
    EXPECT_TRUE(old->isPlaying()) << "the old source fades out on its own";
    // 24 frames of the old fade remain; 64 are run so that it has surely ended while the 10 s
    // sound goes on.
    Frames(64);
    EXPECT_TRUE(o.isPlaying) << "the old fade does not end the new sound";
    EXPECT_EQ(o.runtimeVolume, 1);
    EXPECT_FALSE(old->isPlaying());
    EXPECT_EQ(manager().freeAudios.size(), 1u);
    EXPECT_EQ(manager().freeAudios.back().Get(), old);
}

// A limit of 0 is raised to 1 by playing. With a alone sounding, b still gets in; with two
// sounding, c does not.
TEST_F(AudioTest, GroupAdmitsMaxPlusOneAndMuteRefuses) {
    auto& group = scene().CreateObject("Group").AddComponent<AudioObjectGroup>();
    group.maxPlayCount = 0;
    AudioObject a = Sound(10), b = Sound(10), c = Sound(10);
    for (AudioObject* o : {&a, &b, &c}) o->audioObjectGroup = &group;
    a.Play();
    b.Play();
    c.Play();
    EXPECT_EQ(group.maxPlayCount, 1);
    EXPECT_TRUE(a.isPlaying);
    EXPECT_TRUE(b.isPlaying) << "one sounds: the second is still admitted";
    EXPECT_FALSE(c.isPlaying);
    a.Stop();
    // Stopping a leaves only b, a count at which b itself was admitted, so this time the refusal
    // of c comes from mute alone.
    group.mute = true;
    c.Play();
    EXPECT_FALSE(c.isPlaying);
    // Four Play calls leave three entries: a stopped or refused object remains listed, and c,
    // refused twice, is not listed twice.
    EXPECT_EQ(group.audioObjects.size(), 3u);
}

// Group and player sit on one object and die together. play.audio goes with its component, so from
// then on only the manager's lists are checked; the unrelated sound must keep its source.
TEST_F(AudioTest, ADestroyedGroupStopsItsLoopsAndADestroyedOwnerGivesItsSourceBack) {
    SceneObject& owner = scene().CreateObject("Speaker");
    auto& group = owner.AddComponent<AudioObjectGroup>();
    auto& play = owner.AddComponent<PlayAudio>();
    play.audio = Sound(10);
    play.audio.loopType = AudioLoopType::Loop;
    play.audio.audioObjectGroup = &group;
    play.Play();
    ASSERT_TRUE(play.audio.isPlaying);
    AudioObject other = Sound(10);
    other.Play();
    scene().Destroy(owner);
    Frame();
    EXPECT_EQ(manager().playingAudios.size(), 1u);
    EXPECT_EQ(manager().freeAudios.size(), 1u);
    Frames(4);
    EXPECT_TRUE(other.isPlaying);
}

TEST_F(AudioTest, PlayAudioStartsWhenItsObjectBecomesActive) {
    SceneObject& o = scene().CreateObject("Jingle");
    // Deactivated before the component is added, so that startPlay and the clip are set by the
    // time activation starts it.
    o.SetActive(false);
    auto& play = o.AddComponent<PlayAudio>();
    play.startPlay = true;
    play.audio = Sound(10);
    EXPECT_FALSE(play.audio.isPlaying);
    o.SetActive(true);
    EXPECT_TRUE(play.audio.isPlaying);
}

// Play by address returns before the clip is there; the next frame sets the clip, starts the sound
// and runs the callback.
TEST_F(AudioTest, LoadAndPlayByAddress) {
    Assets::Register("Sfx/Coin", std::make_shared<AudioClip>("Coin", 0.5f));
    AudioObject target;
    int called = 0;
    manager().Play(target, "Sfx/Coin", [&] { ++called; });
    EXPECT_FALSE(target.isPlaying);
    Frame();
    EXPECT_TRUE(target.isPlaying);
    EXPECT_EQ(target.audioClip->name, "Coin");
    EXPECT_EQ(called, 1);
    // Loaded over a looping playback: the old one ends and its source goes back to the pool.
    target.loopType = AudioLoopType::Loop;
    target.Play();
    manager().Play(target, "Sfx/Coin", nullptr);
    Frame();
    EXPECT_EQ(manager().SourceCount(), 1u) << "the old source was returned and lent again";
    EXPECT_EQ(manager().playingAudios.size(), 1u);
    target.Stop();
    EXPECT_EQ(manager().freeAudios.size(), manager().SourceCount()) << "every source is back";
    std::shared_ptr<AudioObject> made;
    // This call makes a new object instead of filling a given one, and hands it over loaded but
    // not started.
    manager().GetAudioObjectByPath(*this, "Sfx/Coin",
                                   [&](std::shared_ptr<AudioObject> o) { made = std::move(o); });
    Frame();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->audioClip->name, "Coin");
    EXPECT_EQ(made->audioType, AudioType::Sound);
    EXPECT_FALSE(made->isPlaying);
}

// The callback reports that the load ended, not that it succeeded, so it runs once here too, while
// the sound that was playing before is stopped.
TEST_F(AudioTest, AFailedLoadAndPlayLendsNoSourceAndEndsTheOldPlayback) {
    Assets::SetFailing("Sfx/Missing", true);
    AudioObject target = Sound(10);
    target.Play();
    int called = 0;
    manager().Play(target, "Sfx/Missing", [&] { ++called; });
    Frame();
    EXPECT_EQ(called, 1) << "the load ended";
    EXPECT_FALSE(target.isPlaying);
    EXPECT_FALSE(target.audioSource);
    EXPECT_TRUE(manager().playingAudios.empty());
    EXPECT_EQ(manager().freeAudios.size(), manager().SourceCount()) << "every source is back in the pool";
    EXPECT_EQ(log.Count(LogLevel::Error, "Sfx/Missing"), 1u);
    Frames(4);
    EXPECT_EQ(manager().freeAudios.size(), manager().SourceCount());

    // The load belongs to the object: gone before the load ends, nothing plays and nothing is called.
    auto gone = std::make_unique<AudioObject>();
    Assets::Register("Sfx/Coin", std::make_shared<AudioClip>("Coin", 0.5f));
    manager().Play(*gone, "Sfx/Coin", [&] { ++called; });
    gone.reset();
    Frame();
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(manager().playingAudios.empty());
}

// Either clip of the list is accepted, but the object and its source must agree on the one picked.
TEST_F(AudioTest, ObjectsWithoutAClipDoNothingAndAClipListPicksOne) {
    AudioObject none;
    none.Play();
    none.Stop();
    EXPECT_FALSE(none.isPlaying);
    AudioObject many;
    many.audioClips = {std::make_shared<AudioClip>("a", 1.0f), std::make_shared<AudioClip>("b", 1.0f)};
    many.Play();
    ASSERT_TRUE(many.isPlaying);
    EXPECT_TRUE(many.audioClip == many.audioClips[0] || many.audioClip == many.audioClips[1]);
    EXPECT_EQ(many.audioSource->clip, many.audioClip);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
