#pragma once

#include <map>
#include <string>

#include "common/Json.h"

namespace server {

class Config;
struct Request;

enum MethodTrait {
    /// The reply also carries "task", "achievement" and "main_task".
    kReportsProgress = 1,
    /// A refusal's text is "data" itself rather than "data" / "msg".
    kRefusesWithText = 2,
    /// The game posts battle results with nothing but its "uid"; the handler must check for an open attack.
    kComesWithoutPassword = 4,
};

/// A field that the game sends longer than Parameters::kLongestText, and how long the configuration lets it be.
struct LongField {
    const char* key = nullptr;
    std::size_t (*longest)(const Config&) = nullptr;
};

struct Method {
    /// Returns the reply's "data" (null stands for an empty object), or throws a Refusal.
    Json (*handler)(Request&);
    int traits = 0;
    /// Past its longest the field is refused before the method runs, and so is a body that could hold no other form.
    LongField longField = {};
};

/// By names such as "build.place"; the game puts those of all modules together (game/MethodTable.h).
using Methods = std::map<std::string, Method>;

}  // namespace server
