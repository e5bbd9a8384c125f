/*
 * Reports the caught failure through one log that all calls share.
 */
#include "connections/GivingWay.h"

#include "common/FailureLog.h"

namespace server {

void failedToTell() noexcept {
    static FailureLog failures;
    failures.writeCaught("a connection that gave way could not be told");
}

}  // namespace server
