#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "FailingNew.h"
#include "state/World.h"

using namespace server;

namespace {

const World::TownFlaw kSoundTown = [](const Town&) { return std::optional<std::string>(); };
constexpr char kScene[] = R"({"map": [1, 2]})";

// A failed allocation is no damage: whichever fails while a sound replay is fetched and parsed, that read fails,
// nothing is named on stderr, and the replay is read again the next time. (The library frees a parsed document
// through allocations that may not fail, so the failures stop before it does.)
TEST(StoredReplay, IsReadAgainAfterAFailedAllocation) {
    const std::string folder = testing::TempDir() + "vantrel-stored-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    {
        World world(folder, 0, kSoundTown);
        world.replays.put("1/1", {.scene = kScene});
        world.commit();
    }
    // The allocations of fetching the row and parsing it, as the read begins with them.
    std::size_t reading = 0;
    {
        Database database(folder);
        const std::size_t start = allocationsSoFar();
        const Json parsed = Json::parse(database.read("replay", "1/1").value());
        reading = allocationsSoFar() - start;
    }

    World world(folder, 0, kSoundTown);
    for (std::size_t nth = 0; nth < reading; ++nth) {
        SCOPED_TRACE("the allocation that fails: " + std::to_string(nth));
        testing::internal::CaptureStderr();
        failAllocation(nth);
        EXPECT_THROW(world.replays.find("1/1"), std::bad_alloc);
        world.rollBack();
        EXPECT_TRUE(stopFailing());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const auto replay = world.replays.find("1/1");
        ASSERT_TRUE(replay);
        EXPECT_EQ(replay->scene, kScene);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
