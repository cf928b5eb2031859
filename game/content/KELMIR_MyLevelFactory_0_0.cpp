// Main level, HUD layer: the players' panels, the status and pause texts, the
// boss warning, the pause, win and lose screens with their buttons, the menu
// cursor and the volume bar.
#include "game/content/KELMIR_ContentRows.h"

namespace Content {
namespace {
// Fills a HUD text row with the name, a null second field, the font, the initial string, x, y,
// whether it starts shown, z and a final 1. The framerate row sets that second field, so it is
// written out in full instead of going through the macro.
#define KELMIR_HUD_TEXT(name, font, text, x, y, visible, z) {name, nullptr, font, text, x, y, visible, z, 1}

// Player 1's texts start shown and player 2's (p2bomb, p2health, p2exp, p2_info_txt) start hidden.
// fillertext shows a join prompt at (269, 286), close to player 2's texts at x 290. The three
// static_level rows share one name and differ only in string and position. The kill-count and
// achievement rows all start hidden at z -0.08, like the kill-count sprites below. The status
// texts use z -0.2 and the two info texts z 1.
const TextSpec texts[] = {
    KELMIR_HUD_TEXT("p1bomb", "STATUS_FONT", "p1bomb", -360, 253, true, -0.2f),
    KELMIR_HUD_TEXT("p2bomb", "STATUS_FONT", "p2bomb", 290, 253, false, -0.2f),
    KELMIR_HUD_TEXT("p1health", "STATUS_FONT", "p1health", -360, 293, true, -0.2f),
    KELMIR_HUD_TEXT("gameTimer_txt", "STATUS_FONT", "0g", 47, 280, true, -0.2f),
    KELMIR_HUD_TEXT("levelTimer_txt", "STATUS_FONT", "0", 47, 240, true, -0.2f),
    KELMIR_HUD_TEXT("gameLevel_txt", "STATUS_FONT", "1", 47, 320, true, -0.2f),
    KELMIR_HUD_TEXT("p2health", "STATUS_FONT", "p2health", 290, 293, false, -0.2f),
    KELMIR_HUD_TEXT("p1exp", "STATUS_FONT", "p1exp", -360, 273, true, -0.2f),
    KELMIR_HUD_TEXT("p2exp", "STATUS_FONT", "p2exp", 290, 273, false, -0.2f),
    KELMIR_HUD_TEXT("static_level", "STATUS_FONT", "Current Level:\n", -71, 320, true, -0.2f),
    KELMIR_HUD_TEXT("static_level", "STATUS_FONT", "Time to next Level:\n", -108, 280, true, -0.2f),
    KELMIR_HUD_TEXT("static_level", "STATUS_FONT", "Current time:\n", -67, 240, true, -0.2f),
    KELMIR_HUD_TEXT("fillertext", "STATUS_FONT", "Press Enter\nto join!", 269, 286, true, -0.2f),
    KELMIR_HUD_TEXT("trashkillcounttxt", "STATUS_FONT", "Geometrash Kill Count", -301, 167, false, -0.08f),
    KELMIR_HUD_TEXT("quadkillcounttxt", "STATUS_FONT", " Quadripectoral Kill Count", -322, 67, false, -0.08f),
    KELMIR_HUD_TEXT("exyourkillcounttxt", "STATUS_FONT", "Exyour Kill Count", -299, -51, false, -0.08f),
    KELMIR_HUD_TEXT("andkillcounttxt", "STATUS_FONT", "And Kill Count", -35, 168, false, -0.08f),
    KELMIR_HUD_TEXT("exyournotkillcounttxt", "STATUS_FONT", "Exyournot Kill Count", -55, 68, false, -0.08f),
    KELMIR_HUD_TEXT("andnotkillcounttxt", "STATUS_FONT", "Andnot Kill Count", -40, -50, false, -0.08f),
    KELMIR_HUD_TEXT("trashcount", "STATUS_FONT", "0 killed", -258, 129, false, -0.08f),
    KELMIR_HUD_TEXT("quadcount", "STATUS_FONT", "0 killed", -258, 20, false, -0.08f),
    KELMIR_HUD_TEXT("exyourcount", "STATUS_FONT", "0 killed", -258, -95, false, -0.08f),
    KELMIR_HUD_TEXT("andcount", "STATUS_FONT", "0 killed", -16, 129, false, -0.08f),
    KELMIR_HUD_TEXT("exyournotcount", "STATUS_FONT", "0 killed", -16, 19, false, -0.08f),
    KELMIR_HUD_TEXT("andnotcount", "STATUS_FONT", "0 killed", -16, -93, false, -0.08f),
    KELMIR_HUD_TEXT("achievementtxt", "STATUS_FONT", "Longest time spent in\nAchievement Box: 0 seconds", 152, 100,
                    false, -0.08f),
    KELMIR_HUD_TEXT("nextachievementtxt", "STATUS_FONT", "Next time to reach for\nmore experience: 0 seconds", 156,
                    -40, false, -0.08f),
    KELMIR_HUD_TEXT("helptext", "STATUS_FONT",
                    "Press ESC to pause\nPress 0 to toggle mute\nPress - or + to adjust volume", 258, -332, true,
                    -0.08f),
    {"framerate_txt", "framerate_text", "LEVEL_FONT", "framerate", -450, -360, false, 0, 1},
    KELMIR_HUD_TEXT("p2_info_txt", "CHARACTER_FONT", "Lvl 1 Zub-Arkwel", 198, 332, false, 1),
    KELMIR_HUD_TEXT("p1_info_txt", "CHARACTER_FONT", "Lvl 1 Ul-Dra", -392, 332, true, 1),
};

// name, image, columns, rows, frames, actor, x, y, z, shown, playing+looping,
// frame, flip, opacity, scale, collision object
#define KELMIR_HUD(name, image, c, r, f, actor, x, y, z, shown, play, frame, flip, op, scale, coll)             \
    {name, nullptr, x, y, z, shown, op, scale, 0, actor, (coll) ? RectangleCollision : NoCollision,            \
     (coll) ? 4.0f : 0.0f, true, -1, 0, play, play, frame, flip, 1, {KELMIR_ANIM(image, c, r, f)}}
// As an example, each button is a sheet of 2 columns by 2 rows that uses 3 of its 4 cells. It
// starts hidden and not playing, on frame 0, unflipped, with opacity and scale 1, at z -0.08. Its
// last argument, true, makes KELMIR_HUD choose RectangleCollision with thickness 4. Every other
// KELMIR_HUD row here passes false and gets NoCollision with 0. The yes and no buttons of the
// return, quit and restart prompts all reuse actors 12 and 13 together with the YESYES and NONO
// pictures.
#define KELMIR_HUD_BUTTON(name, image, actor, x, y) KELMIR_HUD(name, image, 2, 2, 3, actor, x, y, -0.08f, false, false, 0, false, 1, 1, true)
// These three character sheets are also the animations of the dozero1 row in the play layer. Two
// are 3 by 3 sheets of 9 frames, and one is a 4 by 3 sheet using 10 of its 12 cells. The HUD face
// rows pass 3 as the animation count to match these three entries, and start on frame 3 without
// playing.
#define KELMIR_FIGURES                                                                                     \
    {KELMIR_ANIM("CS_DOZERO", 3, 3, 9), KELMIR_ANIM("MATH_DOZERO", 3, 3, 9), KELMIR_ANIM("ART_DOZERO", 4, 3, 10)}

// In both content tables, rows with identical animation lists use the same actor index. bomb_bar1
// and bomb_bar2 both use 1, and andkillcount uses 18 like the mand master in the play layer. The
// exyour and exyournot counters have one animation and use 17 and 19, while their two-animation
// masters use 45 and 51. z runs from -0.4 for the panel backgrounds to 0 for gamesaved, the cursor
// and the volume bar. hudmousecursor and soundbar are written out to name a class. The cursor is
// the one colliding row with idle false.
const SpriteSpec sprites[] = {
    KELMIR_HUD("bar1", "PLAYERBAR", 1, 1, 1, 0, -375, 290, -0.4f, true, true, 0, false, 1, 1, false),
    KELMIR_HUD("bar2", "PLAYERBAR", 1, 1, 1, 0, 370, 290, -0.4f, true, true, 0, true, 1, 1, false),
    KELMIR_HUD("bomb_bar1", "BOMBBAR", 1, 1, 1, 1, -332, 262, -0.3f, true, true, 0, false, 1, 1, false),
    KELMIR_HUD("health_bar2", "HEALTH_BAR", 1, 1, 1, 2, 324, 302, -0.3f, false, true, 0, false, 1, 1, false),
    KELMIR_HUD("exp_bar2", "EXP_BAR", 1, 1, 1, 3, 324, 282, -0.3f, false, true, 0, false, 1, 1, false),
    KELMIR_HUD("bomb_bar2", "BOMBBAR", 1, 1, 1, 1, 324, 262, -0.3f, false, true, 0, false, 1, 1, false),
    KELMIR_HUD("health_bar1", "HEALTH_BAR", 1, 1, 1, 2, -332, 302, -0.3f, true, true, 0, false, 1, 1, false),
    KELMIR_HUD("exp_bar1", "EXP_BAR", 1, 1, 1, 3, -332, 282, -0.3f, true, true, 0, false, 1, 1, false),
    {"hudsmiley1", nullptr, -450, 318, -0.3f, true, 1, 1, 0, 4, NoCollision, 0, true, -1, 0, false, false, 3,
     false, 3, KELMIR_FIGURES},
    {"hudsmiley2", nullptr, 440, 318, -0.3f, false, 1, 1, 0, 4, NoCollision, 0, true, -1, 0, false, false, 3, true,
     3, KELMIR_FIGURES},
    KELMIR_HUD("warning", "WARNING", 1, 1, 1, 5, 0, 200, -0.12f, false, true, 0, false, 1, 1, false),
    KELMIR_HUD("pausemenu", "PAUSEMENU", 1, 1, 1, 6, -6, 0, -0.11f, false, false, 0, false, 1, 1, false),
    KELMIR_HUD("winscreen", "WINSCREEN", 1, 1, 1, 7, -6, 0, -0.09f, false, false, 0, false, 0.9f, 1, false),
    KELMIR_HUD("losescreen", "LOSESCREEN", 1, 1, 1, 8, -6, 0, -0.09f, false, false, 0, false, 0.9f, 1, false),
    KELMIR_HUD_BUTTON("quitbutton", "SMALLQUITBUTTON", 9, 308, -190),
    KELMIR_HUD_BUTTON("returnbutton", "RETURNBUTTON", 10, -21, -181),
    KELMIR_HUD_BUTTON("savebutton", "SMALLSAVE", 11, -171, -187),
    KELMIR_HUD_BUTTON("returnyesbutton", "YESYES", 12, -61, -257),
    KELMIR_HUD_BUTTON("returnnobutton", "NONO", 13, -1, -249),
    KELMIR_HUD_BUTTON("fullscreenbutton", "FULLSCREEN", 14, 129, -193),
    KELMIR_HUD_BUTTON("quityesbutton", "YESYES", 12, 257, -257),
    KELMIR_HUD_BUTTON("quitnobutton", "NONO", 13, 317, -249),
    KELMIR_HUD("trashkillcount", "GEO_DEAD", 1, 1, 1, 15, -351, 135, -0.08f, false, false, 0, false, 1, 1, false),
    KELMIR_HUD("quadkillcount", "QUAD_DEAD", 1, 1, 1, 16, -349, 27, -0.08f, false, false, 0, false, 1, 1, false),
    KELMIR_HUD("exyourkillcount", "EXYOUR_DEFAULT", 1, 1, 1, 17, -350, -80, -0.08f, false, false, 0, false, 1, 1,
               false),
    KELMIR_HUD("andkillcount", "AND_DEFAULT", 1, 1, 1, 18, -74, 136, -0.08f, false, false, 0, false, 1, 1, false),
    KELMIR_HUD("exyournotkillcount", "EXYOURNOT_DEFAULT", 1, 1, 1, 19, -73, 28, -0.08f, false, false, 0, false, 1,
               1, false),
    KELMIR_HUD("andnotkillcount", "ANDNOT_DEFAULT", 1, 1, 1, 20, -72, -78, -0.08f, false, false, 0, false, 1, 1,
               false),
    KELMIR_HUD("displayachievement", "ACHIEVEMENT1", 2, 1, 2, 21, 245, 30, -0.08f, false, false, 0, false, 1, 1.5f,
               false),
    KELMIR_HUD_BUTTON("restartbutton", "RESTART", 22, -278, -189),
    KELMIR_HUD_BUTTON("restartyesbutton", "YESYES", 12, -316, -257),
    KELMIR_HUD_BUTTON("restartnobutton", "NONO", 13, -251, -249),
    KELMIR_HUD_BUTTON("resumebutton", "RESUMEBUTTON", 23, -322, -188),
    KELMIR_HUD("gamesaved", "GAMESAVED", 1, 1, 1, 24, -202, -253, 0, false, false, 0, false, 1, 1, false),
    {"hudmousecursor", "MenuMouseClass", 0, 0, 0, false, 1, 1, 0, 25, RectangleCollision, 4, false, -1, 0, false,
     false, 0, false, 1, {KELMIR_ANIM("MOUSECURSOR", 1, 1, 1)}},
    KELMIR_HUD("soundbarbound", "SOUNDBARBOUND", 1, 1, 1, 26, 0, -349, 0, false, false, 0, false, 1, 1, false),
    {"soundbar", "SoundBarClass", 0, -349, 0, false, 1, 1, 0, 27, NoCollision, 0, false, -1, 0, false, false, 0,
     false, 1, {KELMIR_ANIM("SOUNDBAR", 1, 1, 1)}},
};
} // namespace

// Layer 0 of the main level, the HUD, holds texts and sprites only, with no sounds or particles.
LayerSpec Level0Layer0()
{
    // The absent sound and particle lists are passed as null with count 0. The final flag is true
    // here and false in Level0Layer1, the play layer.
    return LayerSpec{texts, KELMIR_COUNT(texts), nullptr, 0, sprites, KELMIR_COUNT(sprites), nullptr, 0, true};
}
} // namespace Content
