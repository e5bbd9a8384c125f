/*
 * Returns the folder that VANTREL_SERVER_DATA names, fixed at build time.
 */
#include "config/DefaultFolder.h"

const char* server::defaultConfigFolder() { return VANTREL_SERVER_DATA; }
