#include "CrashReport.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/core.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kMostFrames = 32, kMostSeconds = 20;
constexpr bool kSanitized =
#ifdef __SANITIZE_ADDRESS__
    true;
#else
    false;
#endif

void printSourceLines(const char* library, const std::vector<std::string>& offsets) {
    std::vector<const char*> arguments = {"addr2line", "-Cfps", "-e", library};
    for (const std::string& offset : offsets) arguments.push_back(offset.c_str());
    arguments.push_back(nullptr);
    if (fork() == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(arguments[0], const_cast<char**>(arguments.data()));
        _exit(1);
    }
    wait(nullptr);
}

// None of this is safe in a signal handler, but the process is lost anyway, and the alarm ends it should it hang.
void onCrash(int signal) {
    alarm(kMostSeconds);
    void* frames[kMostFrames];
    const char* library = nullptr;
    std::vector<std::string> offsets;
    for (void* frame : std::span(frames, backtrace(frames, kMostFrames))) {
        Dl_info place;
        if (!dladdr(frame, &place) || !std::strstr(place.dli_fname, "libvantrel")) continue;
        library = place.dli_fname;
        // A return address lies just past its call.
        offsets.push_back(fmt::format("{:x}", static_cast<char*>(frame) - static_cast<char*>(place.dli_fbase) - 1));
    }
    if (library) printSourceLines(library, offsets);
    std::raise(signal);
}

}  // namespace

void reportCrashes() {
    if (kSanitized) return;  // the sanitizer tells more
    // A stack of its own, so that endless recursion is reported too.
    static char stack[1 << 18];
    const stack_t spare{.ss_sp = stack, .ss_size = sizeof stack};
    sigaltstack(&spare, nullptr);

    struct sigaction action {};
    action.sa_handler = onCrash;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) sigaction(signal, &action, nullptr);
}
