// Screen-shape fitting: the letterbox masks, the root's 16:9 area and scale, and the cameras' field
// of view on narrow and wide screens, outside play and in it; the portrait fitter.
#include <gtest/gtest.h>

#include "engine/render/CameraRig.h"
#include "game/ui/CanvasFix.h"
#include "game/ui/CanvasFixer.h"
#include "tests/ui/UiGameFixture.h"

using namespace uigame;

namespace {

// Builds a fresh fixer with its root, masks and cameras for each screen shape, then follows it
// through changes of the game state.
class ScreenFittingTest : public UiGameTest {
protected:
    game::CanvasFixer& MakeFixer() {
        // The root is stretched over the canvas, so a width other than the screen's must come from
        // the fixer. The masks start inactive for the same reason: an active one was switched on
        // by the fixer.
        SceneObject& root = scene().CreateObject("CanvasRoot", &canvas->transform());
        Stretch(root);
        auto& fixer = canvas->gameObject().AddComponent<game::CanvasFixer>();
        fixer.canvasRoot = root.GetComponent<RectTransform>();
        for (const char* name : {"top mask", "bottom mask"}) {
            auto& mask = Child(canvas->gameObject(), name).gameObject().AddComponent<Image>();
            mask.gameObject().SetActive(false);
            fixer.masks.emplace_back(&mask);
        }
        rigs.push_back(&scene().CreateObject("camera").AddComponent<CameraRig>());
        // The second camera is inactive, so the field of view checks also require the fixer to
        // reach cameras that are switched off.
        SceneObject& off = scene().CreateObject("inactive camera");
        rigs.push_back(&off.AddComponent<CameraRig>());
        off.SetActive(false);
        return fixer;
    }
    // Plain pointers to components owned by the scene; they have to be cleared before each case
    // because the previous case destroyed its cameras.
    std::vector<CameraRig*> rigs;
};

TEST_F(ScreenFittingTest, NarrowScreensAreLetterboxedOutsidePlayAndWideOnesNever) {
    // For 4:3 the root is 1200 * 16 / 9 = 2133.33 wide and its scale is 1600 / 2133.33 * 1.01 =
    // 0.7575, which makes it 1616 wide on screen, 1% over the edges. The 3:2 field of view lies on
    // a straight line between 84 at 4:3 and 61 at 16:9: 1.5 is 0.375 of the way, and 84 - 0.375 *
    // 23 = 75.375.
    const struct {
        const char* what;
        int width, height;
        bool narrow;
        float rootWidth, rootScale, fieldOfView;
    } cases[] = {
        {"4:3", 1600, 1200, true, 1200 * 16.0f / 9, 1600 / (1200 * 16.0f / 9) * 1.01f, 84},
        {"3:2", 1620, 1080, true, 1920, 1620 / 1920.0f * 1.01f, 75.375f},
        {"21:9", 2520, 1080, false, 2520, 1.01f, 61},
        {"16:9", 1920, 1080, false, 1920, 1.01f, 61},
        {"just above the threshold (1.76)", 1760, 1000, false, 1760, 1.01f, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::SetResolution(c.width, c.height, false);
        // Set before Init, since the previous case ended in play and the letterbox is expected
        // only outside it.
        gm->ChangeGameState(game::GameState::Title);
        rigs.clear();
        game::CanvasFixer& fixer = MakeFixer();
        fixer.Init();
        RectTransform& root = *fixer.canvasRoot;
        EXPECT_NEAR(root.rect().width, c.rootWidth, 0.01f);
        // The height stays that of the screen in all cases; fitting changes only the width and the
        // scale.
        EXPECT_FLOAT_EQ(root.rect().height, static_cast<float>(c.height));
        EXPECT_NEAR(root.transform().localScale().x, c.rootScale, 1e-5f);
        EXPECT_NEAR(root.WorldCenter().x, c.width / 2.0f, 0.01f) << "centred";
        for (const auto& mask : fixer.masks) {
            EXPECT_EQ(mask->gameObject().activeSelf(), c.narrow);
            if (c.narrow) {
                EXPECT_EQ(mask->color, (Color{0, 0, 0, 1}));
            }
        }
        for (CameraRig* rig : rigs) EXPECT_FLOAT_EQ(rig->fieldOfView, c.fieldOfView);
        EXPECT_EQ(fixer.IsEnable(), c.narrow);

        // Play fills the screen; a pause brings the letterbox back, on narrow screens only.
        gm->ChangeGameState(game::GameState::Gaming);
        EXPECT_FLOAT_EQ(root.rect().width, static_cast<float>(c.width));
        EXPECT_FLOAT_EQ(root.transform().localScale().x, 1.01f);
        for (const auto& mask : fixer.masks) EXPECT_FALSE(mask->gameObject().activeSelf());
        for (CameraRig* rig : rigs) EXPECT_FLOAT_EQ(rig->fieldOfView, 61);
        gm->ChangeGameState(game::GameState::Pause);
        EXPECT_NEAR(root.transform().localScale().x, c.rootScale, 1e-5f);
        for (const auto& mask : fixer.masks) EXPECT_EQ(mask->gameObject().activeSelf(), c.narrow);
        gm->ChangeGameState(game::GameState::Gaming);

        // The root and masks are reached through the fixer, so the fixer is destroyed last. The
        // frame then passes before the next case adds another fixer to the same canvas object.
        scene().Destroy(fixer.canvasRoot->gameObject());
        for (const auto& mask : fixer.masks) scene().Destroy(mask->gameObject());
        for (CameraRig* rig : rigs) scene().Destroy(rig->gameObject());
        scene().Destroy(fixer);
        Frame();
    }
}

TEST_F(ScreenFittingTest, ThePortraitFitterTakesAWidthOf1080) {
    // In the second row the height is 1920 although the screen is only 1080 high, and the scale is
    // 1 / 1.77778 / 1.77685, about 0.3166. The first row gives about 1.0009, slightly over full
    // size.
    const struct {
        int width, height;
        float expectHeight, expectScale;
    } cases[] = {
        {1080, 1920, 1920, 1 / (1920.0f / 1920) / (1079.0f / 1080)},
        {1920, 1080, 1920, 1 / (1920.0f / 1080) / (1919.0f / 1080)},
        {1080, 2400, 2400, 1 / (2400.0f / 2400) / (1079.0f / 1080)},
    };
    for (const auto& c : cases) {
        Screen::SetResolution(c.width, c.height, false);
        SceneObject& o = scene().CreateObject("portrait", &canvas->transform());
        SceneObject& black = scene().CreateObject("black");
        black.SetActive(false);
        // The object is inactive while the component is added, so "black" is already in the list
        // when activation starts the fitter.
        o.SetActive(false);
        o.AddComponent<game::CanvasFix>().black.emplace_back(&black);
        o.SetActive(true);
        EXPECT_FLOAT_EQ(o.GetComponent<RectTransform>()->sizeDelta().x, 1080);
        EXPECT_NEAR(o.GetComponent<RectTransform>()->sizeDelta().y, c.expectHeight, 1e-3f);
        EXPECT_NEAR(o.transform().localScale().x, c.expectScale, 1e-6f);
        // The object was switched off above, so it is the fitter that turned it on.
        EXPECT_TRUE(black.activeSelf());
        scene().Destroy(o);
        scene().Destroy(black);
    }
}

}  // namespace
