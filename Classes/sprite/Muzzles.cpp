/*
 * Looks up muzzle offsets in fixed tables, by direction name for units and by angle for turrets.
 * Both lookups answer a zero vector when the table has no entry for the input.
 */
#include "sprite/Muzzles.h"

#include <algorithm>
#include <span>

using engine::Vec2;

namespace {

// The place of a name here is its index in the unit tables, so the order must match theirs.
constexpr std::string_view kDirections[] = {"u", "ru", "r", "rd", "d", "ld", "l", "lu"};

// clang-format off
constexpr Vec2 kHero[] =      {{5, 68}, {32, 51}, {49, 28}, {33, 6},  {-7, -3},  {-35, -37}, {50, 28},  {-25, 55}};
constexpr Vec2 kRifleman[] =  {{3, 68}, {38, 54}, {58, 24}, {42, -6}, {-4, -16}, {-42, -6},  {-58, 24}, {-38, 54}};
constexpr Vec2 kSmallArms[] = {{0, 30}, {18, 26}, {27, 13}, {16, 4},  {0, -4},   {-16, 4},   {-27, 13}, {-18, 26}};

// Clockwise from straight up, in equal steps.
constexpr Vec2 kMachineGun[] = {
    {0, 64},  {20, 52},   {36, 44},   {48, 33},  {56, 20}, {56, 4},   {48, -8},  {38, -19}, {20, -28},
    {0, -28}, {-20, -27}, {-36, -19}, {-48, -8}, {-56, 4}, {-56, 20}, {-48, 32}, {-36, 44}, {-20, 56}};
constexpr Vec2 kFireTower[] = {
    {0, 90}, {18, 87}, {35, 77},  {50, 62},  {53, 48},  {53, 38},  {45, 25},  {35, 15},  {15, 5},
    {0, 5},  {-18, 5}, {-36, 15}, {-48, 25}, {-56, 38}, {-56, 48}, {-53, 62}, {-38, 77}, {-21, 87}};
// Twelve entries make steps of 30 degrees, and some neighbours share a point: 30 and 60 both give
// {13, 60}.
constexpr Vec2 kCannon[] = {
    {-5, 74}, {13, 60},  {13, 60},  {16, 45},  {16, 45},  {0, 36},
    {0, 36},  {-15, 40}, {-15, 40}, {-16, 53}, {-16, 53}, {-5, 74}};
// clang-format on

Vec2 facing(std::span<const Vec2> table, std::string_view direction) {
    // An unknown name gives index 8, past the end of the eight-entry tables.
    const size_t index = std::ranges::find(kDirections, direction) - kDirections;
    return index < table.size() ? table[index] : Vec2{};
}

// The table's size sets the step, so it must divide 360. Eighteen entries make steps of 20: 80
// picks entry 4, while 50 lies between entries and gives zero. So does 360, which is not taken as
// 0.
Vec2 turnedTo(std::span<const Vec2> table, int angle) {
    const int step = 360 / static_cast<int>(table.size());
    return angle >= 0 && angle < 360 && angle % step == 0 ? table[angle / step] : Vec2{};
}

}  // namespace

namespace muzzle {

Vec2 ofHero(std::string_view direction) { return facing(kHero, direction); }
Vec2 ofRifleman(std::string_view direction) { return facing(kRifleman, direction); }
Vec2 ofSmallArms(std::string_view direction) { return facing(kSmallArms, direction); }

Vec2 ofMachineGun(int angle) { return turnedTo(kMachineGun, angle); }
Vec2 ofFireTower(int angle) { return turnedTo(kFireTower, angle); }
Vec2 ofCannon(int angle) { return turnedTo(kCannon, angle); }

}  // namespace muzzle
