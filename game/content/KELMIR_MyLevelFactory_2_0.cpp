// Character selection, HUD layer: names and descriptions, the menu sounds,
// the portraits with their figures and shots, pointers, stamps and cursor.
#include "game/content/KELMIR_ContentRows.h"

namespace Content {
namespace {
// Every text is visible at depth -0.9. The resource check turns the font given into a folder of
// the same name under Resources\Fonts, so each name font needs its own folder.
#define KELMIR_CS_TEXT(name, font, text, x, y) {name, nullptr, font, text, x, y, true, -0.9f, 1}

// The three names sit in a row at y 179, with flavour (y 80), weapon (-40) and bomb (-160) lines
// stacked below each name's x. The line breaks are the \n written in the strings.
const TextSpec texts[] = {
    KELMIR_CS_TEXT("zubarkweltext", "ZUBARKWELFONT", " Zub-Arkwel ", -82, 179),
    KELMIR_CS_TEXT("uldratext", "ULDRAFONT", " Ul-Dra ", -372, 179),
    KELMIR_CS_TEXT("torvintext", "TORVINFONT", " Tor-Vin ", 269, 179),
    KELMIR_CS_TEXT("uldraweapon", "STATUS_FONT", "Weapon: Binary Flamethrower\nUnleash the flames of wrath!", -450,
                   -40),
    KELMIR_CS_TEXT("zubweapon", "STATUS_FONT", "Weapon: Vector Arrows\nWield the Vectors of destiny!", -110, -40),
    KELMIR_CS_TEXT("torvinweapon", "STATUS_FONT", "Weapon: Paint Pellets\nExplodes for terrible damage!", 210, -40),
    KELMIR_CS_TEXT("uldrabomb", "STATUS_FONT", "Bomb: Overclock\nAn Area of Effect buff that boost\nallies vastly!",
                   -460, -160),
    KELMIR_CS_TEXT("zubbomb", "STATUS_FONT",
                   "Bomb: Unit Circle\nCreate an impenetratable shield\nthat pushes back enemies for 5s!", -128,
                   -160),
    KELMIR_CS_TEXT("torvinbomb", "STATUS_FONT",
                   "Bomb: Fauvism\nHuge Area of Effect attack that\ndamages enemies on screen!", 197, -160),
    KELMIR_CS_TEXT("uldraflavour", "STATUS_FONT",
                   "Ul-Dra is buff, tough, and wants\nto be your best friend! In close\nquarters combat, he is "
                   "unmatched\ndue to the power of his flames!",
                   -458, 80),
    KELMIR_CS_TEXT("zubflavour", "STATUS_FONT",
                   "'Sucks to be you!' would be what\nZub-Arkwel would say to the poor\nsaps on the receiving end "
                   "of his\nvicious Vector attacks!",
                   -132, 80),
    KELMIR_CS_TEXT("torvinflavour", "STATUS_FONT",
                   "Tor-Vin is BLOOOODY AWEEESOMEEE!\nHe is the most versatile of the\nthree, being able to "
                   "control his\npellet attack's detonation!",
                   200, 80),
};

// These are the same names and class as the main menu's sounds, but with their own _1 files, all
// looked for under Resources\Sounds.
const SoundSpec sounds[] = {
    {"mmenuselectsound", "MenuSoundClass", "mmenuselectsound_1.wav", 0, -557, -411, 1, 1},
    {"mmenuvalidatesound", "MenuSoundClass", "mmenuvalidatesound_1.wav", 0, -711, -411, 1, 1},
    {"mmenubacksound", "MenuSoundClass", "mmenubacksound_1.wav", 0, -888, -411, 1, 1},
};

// name, class, image, columns, rows, frames, x, y, rotation, opacity, visible,
// z, actor, collision (none / moving / idle), start frame, playing, loop
#define KELMIR_CS_SPRITE(name, cls, image, c, r, f, x, y, rot, op, vis, z, actor, coll, idle, frame, play, loop) \
    {name, cls, x, y, z, vis, op, 1, rot, actor, coll, (coll) == NoCollision ? 0.0f : 4.0f, idle, -1, 0, play,   \
     loop, frame, false, 1, {KELMIR_ANIM(image, c, r, f)}}
// Seven flames between x -364 and -292 sit at y -93, below Ul-Dra's portrait at x -330. Each is a
// 2-frame BI_LEVEL1 sheet with actor 77, not idle and not playing, shown at the frame given. Any
// collision other than NoCollision gets 4.0 in the field after it through KELMIR_CS_SPRITE, and
// NoCollision gets 0.
#define KELMIR_FLAME(name, x, frame)                                                                          \
    KELMIR_CS_SPRITE(name, nullptr, "BI_LEVEL1", 2, 1, 2, x, -93, 0, 1, true, -0.9f, 77, RectangleCollision, \
                     false, frame, false, false)

// Each character has a portrait screen at depth -1, and a holder at frame 3 and an attack figure
// at frame 4 of the main menu smileys' sheets. Only the portraits are idle, playing and looping.
// p1stamp and p2stamp start hidden at opacity 0.7 over the portraits at x -330 and 0; p1stamp has
// no collision, while p2stamp has. The sound bar sits at y -300 here against -310 in the main
// menu. The white screen is visible but at opacity 0, at depth 2, the highest in this list.
const SpriteSpec sprites[] = {
    KELMIR_CS_SPRITE("torvinscreen", nullptr, "TORVIN", 1, 1, 1, 330, 4, 0, 1, true, -1, 74, RectangleCollision,
                     true, 0, true, true),
    KELMIR_CS_SPRITE("uldrascreen", nullptr, "ULDRA", 1, 1, 1, -330, 4, 0, 1, true, -1, 75, RectangleCollision,
                     true, 0, true, true),
    KELMIR_CS_SPRITE("zubarkwelscreen", nullptr, "ZUBARKWEL", 1, 1, 1, 0, 4, 0, 1, true, -1, 76,
                     RectangleCollision, true, 0, true, true),
    KELMIR_CS_SPRITE("uldraholder", nullptr, "CS_DOZERO", 3, 3, 9, -334, 130, 0, 1, true, -0.9f, 70,
                     RectangleCollision, false, 3, false, false),
    KELMIR_CS_SPRITE("zubarkwelholder", nullptr, "MATH_DOZERO", 3, 3, 9, -5, 130, 0, 1, true, -0.9f, 71,
                     RectangleCollision, false, 3, false, false),
    KELMIR_CS_SPRITE("torvinholder", nullptr, "ART_DOZERO", 4, 3, 10, 329, 130, 0, 1, true, -0.9f, 72,
                     RectangleCollision, false, 3, false, false),
    KELMIR_CS_SPRITE("uldraattack", nullptr, "CS_DOZERO", 3, 3, 9, -417, -101, 0, 1, true, -0.9f, 70,
                     RectangleCollision, false, 4, false, false),
    KELMIR_CS_SPRITE("zubarkwelattack", nullptr, "MATH_DOZERO", 3, 3, 9, -77, -103, 0, 1, true, -0.9f, 71,
                     RectangleCollision, false, 4, false, false),
    KELMIR_CS_SPRITE("torvinattack", nullptr, "ART_DOZERO", 4, 3, 10, 246, -100, 0, 1, true, -0.9f, 72,
                     RectangleCollision, false, 4, false, false),
    KELMIR_CS_SPRITE("vector1", nullptr, "VECTOR", 1, 1, 1, -5, -77, 30, 1, true, -0.9f, 57, RectangleCollision,
                     false, 0, false, false),
    KELMIR_CS_SPRITE("vector2", nullptr, "VECTOR", 1, 1, 1, -4, -131, -30, 1, true, -0.9f, 57, RectangleCollision,
                     false, 0, false, false),
    KELMIR_FLAME("flame1", -364, 0),
    KELMIR_FLAME("flame2", -352, 0),
    KELMIR_FLAME("flame3", -339, 1),
    KELMIR_FLAME("flame4", -327, 0),
    KELMIR_FLAME("flame5", -317, 0),
    KELMIR_FLAME("flame6", -305, 0),
    KELMIR_FLAME("flame7", -292, 1),
    KELMIR_CS_SPRITE("paint1", nullptr, "PR_LEVEL1", 2, 1, 2, 350, -99, 0, 1, true, -0.9f, 78, RectangleCollision,
                     false, 0, false, false),
    KELMIR_CS_SPRITE("p2stamp", nullptr, "SELECTEDSTAMP", 1, 1, 1, 0, 4, 0, 0.7f, false, -0.5f, 79,
                     RectangleCollision, false, 0, false, false),
    KELMIR_CS_SPRITE("p1stamp", nullptr, "SELECTEDSTAMP", 1, 1, 1, -330, 4, 0, 0.7f, false, -0.5f, 79, NoCollision,
                     false, 0, false, false),
    KELMIR_CS_SPRITE("mousecursor", "CharSelectMouseClass", "MOUSECURSOR", 1, 1, 1, 0, 0, 0, 1, true, 0, 25,
                     RectangleCollision, true, 0, false, false),
    KELMIR_CS_SPRITE("soundbar", "SoundBarClass", "SOUNDBAR", 1, 1, 1, 0, -300, 0, 1, false, 0, 27, NoCollision,
                     false, 0, false, false),
    KELMIR_CS_SPRITE("soundbarbound", nullptr, "SOUNDBARBOUND", 1, 1, 1, 0, -300, 0, 1, false, 0, 26, NoCollision,
                     false, 0, false, false),
    KELMIR_CS_SPRITE("p1arrow", nullptr, "P1POINTER", 1, 1, 1, -370, -280, 0, 1, true, 1, 80, RectangleCollision,
                     false, 0, true, true),
    KELMIR_CS_SPRITE("p2arrow", nullptr, "P2POINTER", 1, 1, 1, -300, -280, 0, 1, true, 1, 81, RectangleCollision,
                     false, 0, true, true),
    KELMIR_CS_SPRITE("whitescreen", nullptr, "WHITESCREEN", 1, 1, 1, 0, 0, 0, 0, true, 2, 82, NoCollision, false,
                     0, true, true),
};
} // namespace

LayerSpec Level2Layer0()
{
    // All three lists are filled, with no fourth list and the last flag true.
    return LayerSpec{texts, KELMIR_COUNT(texts), sounds, KELMIR_COUNT(sounds), sprites, KELMIR_COUNT(sprites),
                     nullptr, 0, true};
}
} // namespace Content
