#include "common/HostSettings.h"

#include "app/Deployment.h"

void useServer(const std::string& address) {
    deployment().statusServer = deployment().smallScreenStatusServer = deployment().passportServer = address;
}
