/*
 * Maps the request's coordinates to a building in its player's own town, or refuses.
 */
#include "core/Request.h"

#include "play/Town.h"

namespace server {

Building& Request::addressedObject() {
    Building* object = objectAt(player.town, parameters.number("x"), parameters.number("y"));
    require(object, "这个位置没有建筑");
    return *object;
}

}  // namespace server
