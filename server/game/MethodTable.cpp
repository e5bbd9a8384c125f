/*
 * Gathers the modules' method tables into one, which is built on the first call and shared by the
 * later ones.
 */
#include "game/MethodTable.h"

namespace server {

// One for each file of modules/.
Methods attackMethods();
Methods buildMethods();
Methods clanBoardMethods();
Methods clanMethods();
Methods friendMethods();
Methods heroMethods();
Methods inboxMethods();
Methods missionMethods();
Methods packageMethods();
Methods produceMethods();
Methods rankingMethods();
Methods shopMethods();
Methods signMethods();
Methods taskMethods();
Methods userMethods();

const Methods& allMethods() {
    // The language runs this initializer once, even if several threads make the first call
    // together, and callers get a reference to the one table. A module's methods are in it only if
    // its function is both declared above and merged below.
    static const Methods all = [] {
        Methods methods;
        methods.merge(attackMethods());
        methods.merge(buildMethods());
        methods.merge(clanBoardMethods());
        methods.merge(clanMethods());
        methods.merge(friendMethods());
        methods.merge(heroMethods());
        methods.merge(inboxMethods());
        methods.merge(missionMethods());
        methods.merge(packageMethods());
        methods.merge(produceMethods());
        methods.merge(rankingMethods());
        methods.merge(shopMethods());
        methods.merge(signMethods());
        methods.merge(taskMethods());
        methods.merge(userMethods());
        return methods;
    }();
    return all;
}

}  // namespace server
