/*
 * Sets the deployment's three server entries to one address, and separately checks an address's
 * form; useServer itself checks nothing.
 */
#include "common/HostSettings.h"

#include <charconv>

#include "app/Deployment.h"

void useServer(const std::string& address) {
    deployment().statusServer = deployment().smallScreenStatusServer = deployment().passportServer = address;
}

std::string addressProblem(const std::string& address) {
    constexpr int kHighestPort = 65535;
    // The last colon counts, so a host may contain some itself.
    const auto colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) return "give it as HOST:PORT, such as 127.0.0.1:8008";
    const char* first = address.data() + colon + 1;
    const char* last = address.data() + address.size();
    int port = 0;
    const auto [end, error] = std::from_chars(first, last, port);
    // "80x" stops short of the end, "99999999999" is out of range, and "-5" parses but is below 1.
    if (first == last || *first == '+' || error != std::errc() || end != last || port < 1 || port > kHighestPort)
        return "the port after the colon must be a number from 1 to 65535";
    return {};
}
