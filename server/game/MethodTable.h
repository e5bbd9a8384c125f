#pragma once

#include "play/Methods.h"

namespace server {

/// The methods of all modules, by names such as "build.place". The game stands above the modules and puts them
/// together here; what plays requests below the modules takes them from its Context.
const Methods& allMethods();

}  // namespace server
