/*
 * Parses a whole file as JSON and turns a syntax fault into a runtime_error that begins with the
 * path.
 */
#include "common/Json.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace server {

Json readJsonFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    try {
        return Json::parse(file);
    } catch (const Json::exception& fault) {
        throw std::runtime_error(path + ": " + fault.what());
    }
}

}  // namespace server
