/*
 * Turns a building's or decoration's name into a picture file name by searching two tables,
 * buildings first.
 */
#include "building/BuildingPortraits.h"

#include <fmt/core.h>

namespace {

// The letter and the level make the file name: "cannon" at level 3 gives "d3.png".
constexpr struct {
    std::string_view name;
    char letter;
} kBuildings[] = {
    {"antiaircraft_gun", 'a'}, {"barracks", 'b'},      {"camp", 'c'},         {"cannon", 'd'},
    {"iron_ore", 'e'},         {"iron_plant", 'f'},    {"laboratory", 'g'},   {"machine_gun", 'h'},
    {"oil_field", 'i'},        {"special_house", 'j'}, {"fire_tower", 'k'},   {"twomode_gun", 'l'},
    {"x_tower", 'm'},          {"wall", 'n'},          {"oil_refinery", 'o'}, {"base", 'p'},
    {"ally_fort", 'q'},        {"builder", 'r'},       {"hero_altar", 's'},
};

// The position in this list is the number in the file name: "flag_cross", at index 3, gives
// "decorate_3.png". An entry inserted before others would shift their pictures, so new ones belong
// at the end.
constexpr std::string_view kDecorations[] = {
    "statue_vtl", "statue_cannon", "statue_gear", "flag_cross", "flag_islam", "flag_star",
    "flag_skull", "flag_white",    "flag_cn",     "flag_us",    "flag_uk",    "flag_fr",
    "flag_jp",    "flag_kp",       "torch_1",     "torch_2",    "straw_1",    "decor_sign",
};

}  // namespace

std::string buildingPortrait(std::string_view name, int level) {
    for (const auto& building : kBuildings) {
        if (building.name == name) return fmt::format("{}{}.png", building.letter, level);
    }
    for (size_t number = 0; number < std::size(kDecorations); ++number) {
        if (kDecorations[number] == name) return fmt::format("decorate_{}.png", number);
    }
    // Callers test for the empty string and then add no picture.
    return {};
}
