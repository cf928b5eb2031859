#include <gtest/gtest.h>

#include "game/content/KELMIR_MyLevelFactory.h"

#include <set>
#include <string>
#include <vector>

// The pictures decoded ahead of a level must be the ones its sprites load,
// in the order they load them, each once.
TEST(SpritePictures, ListsALevelsSheetsOnceInLoadOrder)
{
    const std::vector<std::string> splash = {
        "\\Resources\\Animations\\TEAMLOGO.png", "\\Resources\\Animations\\BLACKSCREEN.png",
        "\\Resources\\Animations\\MAKERLOGO.png", "\\Resources\\Animations\\WHITESCREEN.png"};
    EXPECT_EQ(MyLevelFactory::SpritePictures(MyLevelFactory::Splash), splash);

    for (int level = 0; level < MyLevelFactory::LevelCount; ++level) {
        SCOPED_TRACE(level);
        const std::vector<std::string> files = MyLevelFactory::SpritePictures(level);
        EXPECT_FALSE(files.empty());
        EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), files.size());
    }
    for (int level : {-1, int(MyLevelFactory::LevelCount)})
        EXPECT_TRUE(MyLevelFactory::SpritePictures(level).empty()) << level;
}
