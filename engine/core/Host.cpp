/*
 * Hands out the installed host or a lasting default one, whose channel login fails through a
 * posted task, not inside the call.
 */
#include "core/Host.h"

#include "core/MainThread.h"
#include "core/Object.h"

namespace engine {
namespace {
Host* installed = nullptr;
}

Host& Host::current() { return installed ? *installed : immortal<Host>(); }

void Host::install(Host* host) { installed = host; }

void Host::channelLogin(LoginHandler handler) {
    postToMainThread([handler = std::move(handler)] { handler(false, ""); });
}

}  // namespace engine
