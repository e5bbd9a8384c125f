#pragma once

#include <map>
#include <string>

#include "core/Json.h"

namespace server {

struct Request;

enum MethodTrait {
    /// The reply also carries "task", "achievement" and "main_task".
    kReportsProgress = 1,
    /// A refusal's text is "data" itself rather than "data" / "msg".
    kRefusesWithText = 2,
    /// The game posts battle results with nothing but its "uid"; the handler must check for an open attack.
    kComesWithoutPassword = 4,
};

struct Method {
    /// Returns the reply's "data" (null stands for an empty object), or throws a Refusal.
    Json (*handler)(Request&);
    int traits = 0;
};

using Methods = std::map<std::string, Method>;

/// The methods of all modules, by names such as "build.place".
const Methods& allMethods();

}  // namespace server
