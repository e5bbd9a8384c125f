/*
 * Asks createFlag() for valid and invalid flag numbers in three picture styles and compares the
 * frame names.
 */
#include "Classes/support/PanelTest.h"
#include "economy/social/SocialWidgets.h"
#include "scene/Sprite.h"
#include "storage/Files.h"

using namespace engine;

namespace {

class ClanFlag : public PanelTest {};

// A garbled reply can name any number as a clan's flag; only the sheet's own become pictures.
TEST_F(ClanFlag, ShowsOnlyTheFlagsThatHavePictures) {
    // ClanRow pads to two digits, so 3 becomes "clan_03.png". A null name means that no node may
    // be created.
    const struct {
        int flag;
        FlagPicture picture;
        const char* shown;
    } cases[] = {
        {3, FlagPicture::Large, "icon_3_0.png"},   {3, FlagPicture::PlayerRow, "icon_3.png"},
        {3, FlagPicture::ClanRow, "clan_03.png"},  {15, FlagPicture::ClanRow, "clan_15.png"},
        {-1, FlagPicture::Large, nullptr},         {999999, FlagPicture::PlayerRow, nullptr},
        {2147483647, FlagPicture::Large, nullptr}, {100, FlagPicture::ClanRow, nullptr},
    };
    // Empties the record of missing files, so that the check at the end covers this loop alone. An
    // invalid number has to be turned down before any picture is looked up.
    Files::takeMissing();
    for (const auto& c : cases) {
        auto* flag = dynamic_cast<Sprite*>(createFlag(c.flag, c.picture));
        if (!c.shown) {
            EXPECT_EQ(flag, nullptr) << c.flag;
            continue;
        }
        ASSERT_NE(flag, nullptr) << c.flag;
        EXPECT_EQ(flag->frame()->name, c.shown);
    }
    EXPECT_TRUE(Files::takeMissing().empty());
}

}  // namespace
