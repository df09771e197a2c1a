/*
 * Drives location objects frame by frame and checks how fades, hover, presses, saved state and
 * character animation change their fields. The fade tests build an object without a model and call
 * Update directly. The others write a small location to disk, open it and either step the whole
 * room with a cursor or build a second object on one of its models. Order matters there: the
 * onload script runs in the first step, overlay colour trails the hover by one step, and a
 * character's record must be in the database before the object is constructed.
 */
#include "game/Sources/location/locationobject.h"

#include "engine/model/modelinstance.h"
#include "engine/shaders/shaderresource.h"
#include "game/Sources/location/location_fixture.h"
#include "game/Sources/profile/locationstate.h"
#include "game/Sources/texts/characterdatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fade driven by frames of dt: the alpha values after each update until the state settles.
std::vector<float> Fades(LocationObject& object, float dt, int frames) {
    std::vector<float> fades;
    const Ray away{cVector3(-500, -500, -100), cVector3(0, 0, 1100)};
    for (int i = 0; i < frames; ++i) {
        object.Update(dt, away, false);
        // The value is taken after the update, so a fade in with dt 0.25 lists 0.25 first and not
        // its starting 0.
        fades.push_back(object.m_fade);
    }
    return fades;
}

} // namespace

TEST(LocationObjectFade, FadeInEndsOnTheFirstValueAboveOne) {
    LocationObject object(nullptr, LocationObject::KIND_ITEM, "key", u"");
    object.StartShow();
    EXPECT_EQ(object.m_result, "wait");
    // A quarter is exact in binary, so four steps add up to exactly 1.0 and the lists can be
    // compared for equality. A step such as 0.1 would bring rounding into the check.
    EXPECT_EQ(Fades(object, 0.25f, 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(object.m_state, LocationObject::STATE_SHOWING);
    EXPECT_EQ(object.m_result, "wait");
    // The fade ends when the value goes above 1, not when it reaches it. This fifth step would
    // make 1.25, so the value is held at 1, the state becomes shown and the "wait" is cleared.
    object.Update(0.25f, Ray{}, false);
    EXPECT_EQ(object.m_state, LocationObject::STATE_SHOWN);
    EXPECT_EQ(object.m_fade, 1.0f);
    EXPECT_EQ(object.m_result, "");
}

TEST(LocationObjectFade, FadeOutOfAHiddenObjectStartsFromFullAndEndsHidden) {
    LocationObject object(nullptr, LocationObject::KIND_ITEM, "key", u"");
    object.SetShown(false);
    // Hiding restarts the fade at 1 even though the object was already hidden. With steps of 0.5
    // it goes to 0.5, then 0.0, and the third step falls below zero, which ends the fade and puts
    // the value back to 0.
    object.StartHide();
    EXPECT_EQ(object.m_fade, 1.0f);
    Fades(object, 0.5f, 2);
    EXPECT_EQ(object.m_state, LocationObject::STATE_HIDING); // 0.0 is not below 0
    Fades(object, 0.5f, 1);
    EXPECT_EQ(object.m_state, LocationObject::STATE_HIDDEN);
    EXPECT_EQ(object.m_fade, 0.0f);
    EXPECT_EQ(object.m_result, "");
}

TEST(LocationObjectFade, ZonesAndPicturesNeverEndAFadeAndAFlashKeepsTheWait) {
    for (int kind : {LocationObject::KIND_ZONE, LocationObject::KIND_PICTURE}) {
        LocationObject object(nullptr, kind, "door", u"");
        object.StartShow();
        // Ten steps of 0.5 would take an item well past the end of its fade, but these kinds stay
        // in the showing state and keep "wait".
        Fades(object, 0.5f, 10);
        EXPECT_EQ(object.m_state, LocationObject::STATE_SHOWING) << kind;
        EXPECT_EQ(object.m_result, "wait") << kind;
    }
    LocationObject item(nullptr, LocationObject::KIND_ITEM, "key", u"");
    item.StartHide();
    // SetShown replaces the state in the middle of the fade. The result is cleared when a fade
    // runs to its end, and this one never gets there, so "wait" remains.
    item.SetShown(true);
    EXPECT_EQ(item.m_state, LocationObject::STATE_SHOWN);
    EXPECT_EQ(item.m_result, "wait");
}

TEST(LocationObjectFade, RestoreTakesTheSavedValuesAndTreatsAStrayStateAsShown) {
    LocationObject object(nullptr, LocationObject::KIND_ITEM, "key", u"");
    // The values are name, enabled, visible, fade and state, in that order, and SaveState must
    // give back the same five.
    ObjectState saved{"key", true, true, 0.5f, 1};
    object.RestoreState(saved);
    ObjectState again;
    object.SaveState(again);
    EXPECT_EQ(again.m_name, "key");
    EXPECT_TRUE(again.m_enabled);
    EXPECT_TRUE(again.m_visible);
    EXPECT_EQ(again.m_fade, 0.5f);
    EXPECT_EQ(again.m_state, 1u);
    // No state has the number 7, so RestoreState falls back to shown instead of keeping it.
    saved.m_state = 7;
    object.RestoreState(saved);
    EXPECT_EQ(object.m_state, LocationObject::STATE_SHOWN);
}

class LocationObjectPick : public LocationTest {};

// Hover lights the overlay at once and it fades over a third of a second; a hidden object still takes
// the press, but only a shown one is hovered.
TEST_F(LocationObjectPick, HoverLightsTheOverlayAndHiddenObjectsStillTakePresses) {
    WriteLocation("f", "room", {"i_key", "i_key_a"}, "onload\n    enable key\n");
    Location* room = Open("f", "room");
    // Two models make one object: "i_key" becomes the object "key", and "i_key_a" becomes its
    // overlay instead of an object of its own.
    ASSERT_EQ(room->GetObjects().size(), 1u);
    LocationObject& key = *room->GetObjects()[0];
    ASSERT_NE(key.m_overlay, nullptr);
    EXPECT_EQ(key.m_overlay->m_colour.a, 0.0f);
    Place(*room);
    room->SetActive(true, true);

    Move(ClientX(0), CLIENT_Y);
    Step(*room, ClientX(0), CLIENT_Y, false); // runs the onload: enabled
    EXPECT_TRUE(key.m_enabled);
    EXPECT_TRUE(key.m_hovered);
    // The hover is found in the first step, but the overlay takes its alpha from the hover of the
    // step before, so a second step is needed to see it lit.
    Step(*room, ClientX(0), CLIENT_Y, false);
    EXPECT_EQ(key.m_overlay->m_colour.a, 1.0f);
    Move(1000, CLIENT_Y);
    Step(*room, 1000, CLIENT_Y, false, 0.2f);
    EXPECT_FALSE(key.m_hovered);
    EXPECT_EQ(key.m_overlay->m_colour.a, 1.0f); // the hover of the frame before
    Step(*room, 1000, CLIENT_Y, false, 0.2f);
    // Fading over a third of a second loses 3 per second, so 0.2 seconds take 0.6 from 1 and leave
    // 0.4. The next step would give -0.2 and is held at 0. The comparison is loose because 0.2 is
    // not exact in binary.
    EXPECT_NEAR(key.m_overlay->m_colour.a, 0.4f, 1e-5f);
    Step(*room, 1000, CLIENT_Y, false, 0.2f);
    EXPECT_EQ(key.m_overlay->m_colour.a, 0.0f);

    key.SetShown(false);
    Move(ClientX(0), CLIENT_Y);
    // The button was up in the steps before, so this is a new press. A click is reported for the
    // step in which the button goes down, not for as long as it is held.
    Step(*room, ClientX(0), CLIENT_Y, true);
    EXPECT_TRUE(key.m_clicked);
    EXPECT_FALSE(key.m_hovered);
    Step(*room, ClientX(0), CLIENT_Y, true);
    EXPECT_FALSE(key.m_clicked); // held, not pressed again
}

// A character plays its record's first animation when every roll fails (a chance of 0 or 100 never wins);
// a texture whose shader is missing is skipped with an error entry.
TEST_F(LocationObjectPick, ACharacterFallsBackToItsFirstAnimationAndSkipsMissingShaders) {
    WriteLocation("f", "room", {"i_cat"}, "onload\n    enable cat\n");
    Location* room = Open("f", "room");
    ModelInstance* model = room->FindObject("cat")->m_model;
    // The last two numbers are the first and last frame counted over the whole model: "sit" has 0
    // to 3 and "tail" has 4 to 7.
    model->m_player.AddAnimation("sit", AnimationState{1.0f, 0, 0, 3});
    model->m_player.AddAnimation("tail", AnimationState{1.0f, 0, 4, 7});
    CharacterRecord record;
    // The record lists "tail" first while the model was given "sit" first, so ending on "tail"
    // shows that the fallback follows the record's order.
    record.m_animations = {{"tail", 100}, {"sit", 0}};
    record.m_textures = {{"characters\\no_such_shader", 4}};
    CharacterDatabase::Instance()->m_characters["cat"] = record;

    testing::internal::CaptureStderr();
    // The room's own cat was made before the record existed, so a second object is built on the
    // same model. Its constructor looks up the record, starts the animation and loads the
    // textures, which is why the error output is captured around it.
    LocationObject cat(model, LocationObject::KIND_ITEM, "cat", u"");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(cat.m_character, nullptr);
    EXPECT_EQ(model->m_player.m_name, "tail");
    EXPECT_TRUE(cat.m_character_shaders.empty());
    EXPECT_NE(log.find("characters\\no_such_shader not found"), std::string::npos) << log;

    // A stopped player makes the next Update choose an animation again. Chances of 100 and 0 are
    // settled without a random number, so the seed must stay the same and "tail" is chosen again.
    model->m_player.m_playing = 0;
    const uint32_t seed = GetRandomSeed();
    cat.Update(0.1f, Ray{}, false);
    EXPECT_EQ(model->m_player.m_name, "tail");
    EXPECT_TRUE(model->m_player.m_playing);
    EXPECT_EQ(GetRandomSeed(), seed); // neither chance draws
}

// The character's textures follow the absolute frame of its model: a second animation that starts after
// the first texture's frames draws the second texture.
TEST_F(LocationObjectPick, ACharacterDrawsTheTextureOfItsAbsoluteFrame) {
    WriteLocation("f", "room", {"i_cat"}, "onload\n    enable cat\n");
    // Both shader names are declared this time, so both textures are kept and their indices match
    // the record's order.
    WriteFile("data/characters.resource", "<list><resource name=\"characters\\sit\" type=\"shader\"/>"
                                          "<resource name=\"characters\\tail\" type=\"shader\"/></list>");
    Location* room = Open("f", "room");
    ModelInstance* model = room->FindObject("cat")->m_model;
    model->m_player.AddAnimation("sit", AnimationState{1.0f, 0, 0, 3});
    model->m_player.AddAnimation("tail", AnimationState{1.0f, 0, 4, 7});
    CharacterRecord record;
    record.m_animations = {{"sit", 100}, {"tail", 0}};
    record.m_textures = {{"characters\\sit", 4}, {"characters\\tail", 4}};
    CharacterDatabase::Instance()->m_characters["cat"] = record;
    LocationObject cat(model, LocationObject::KIND_ITEM, "cat", u"");
    ASSERT_EQ(cat.m_character_shaders.size(), 2u);

    // Each texture covers four frames. "tail" at 2.5 is its whole frame 2, which is frame 4 + 2 =
    // 6 of the model; that lies past the first texture's four frames, so the second texture is
    // drawn at its own frame 6 - 4 = 2. "sit" at 3.0 is the last frame still on the first texture.
    const struct {
        const char* animation;
        float time;
        size_t texture;
        float frame;
    } cases[] = {{"sit", 0.0f, 0, 0.0f}, {"sit", 3.0f, 0, 3.0f}, {"tail", 0.0f, 1, 0.0f}, {"tail", 2.5f, 1, 2.0f}};
    for (const auto& c : cases) {
        model->m_player.SetAnimation(c.animation);
        model->m_player.m_time = c.time;
        // The player must count as playing, or Update would choose an animation of its own. The dt
        // of 0 then leaves the time where the row put it.
        model->m_player.m_playing = 1;
        cat.Update(0.0f, Ray{}, false);
        EXPECT_EQ(model->m_shader.m_handle.m_shader, cat.m_character_shaders[c.texture].shader->m_shader)
            << c.animation << " " << c.time;
        EXPECT_EQ(model->m_shader.m_stage_time[0], c.frame) << c.animation << " " << c.time;
    }
}
