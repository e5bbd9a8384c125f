/*
 * Takes the desktop game from its command line to its exit status. Options are parsed into a
 * Settings value, except a few that write straight into the shared deployment(). Once a display is
 * open, play checks the package, starts the local server unless another is named, settles the
 * addresses, and only then makes the window and the host that runs the game. After parsing, each
 * failure that is caught logs one line and gives status 1.
 */
#include "desktop/Desktop.h"

#include <CLI/CLI.hpp>
#include <csignal>

#include "app/Deployment.h"
#include "common/HostSettings.h"
#include "core/Log.h"
#include "desktop/DesktopHost.h"
#include "server/Server.h"
#include "storage/Files.h"

using namespace engine;

namespace {

constexpr int kWindowWidth = 1200, kWindowHeight = 720;

// A relative or empty XDG_DATA_HOME is passed over: "/srv/data" gives "/srv/data/vantrel", but
// "data" falls through to HOME. Without HOME the folder is relative to the current one.
std::string defaultDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return std::string(data) + "/vantrel";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/vantrel";
}

// An empty server string means that the option was not given; play relies on that to choose
// between the local server and a named one.
struct Settings {
    std::string dataFolder = defaultDataFolder();
    std::string server, passportServer, smallScreenServer;
    ChannelSettings channel;
    bool verbose = false;
};

// CLI11 keeps references to the bound variables and writes them during the parse, so `settings`
// must outlive it. Values already in them become the defaults that the help shows.
void describeOptions(CLI::App& app, Settings& settings) {
    auto option = [&](const char* flag, const char* kind, std::string& value, const char* help) {
        return app.add_option(flag, value, help)->type_name(kind);
    };
    // CLI11 takes an empty string from the check as approval and anything else as the error to
    // print.
    const CLI::Validator isAddress(addressProblem, "");
    // Defaults are copied into an option when it is added, so this must come before the first one.
    // The same holds for the group set further down.
    app.option_defaults()->always_capture_default();
    option("--data", "DIR", settings.dataFolder,
           "Where the settings, the account and the local server's towns are kept");
    option("--server", "HOST:PORT", settings.server, "Play on this server instead of the local one")->check(isAddress);
    app.add_flag("--verbose", settings.verbose, "Write the debug log to standard error");

    app.option_defaults()->group("Deployment");
    option("--passport-server", "HOST:PORT", settings.passportServer, "The account service, if not on --server")
        ->check(isAddress);
    option("--small-screen-server", "HOST:PORT", settings.smallScreenServer, "The small-screen channel's status server")
        ->check(isAddress);
    option("--account-suffix", "TEXT", deployment().accountSuffix, "What the account service appends to a name");
    option("--version-code", "TEXT", settings.channel.versionCode, "The version that the server judges");
    option("--channel", "TYPE", settings.channel.type, "The distribution channel");
    option("--channel-id", "ID", settings.channel.id, "The channel's id");
    option("--channel-user", "ID", settings.channel.user, "Log in as this user of the channel, not with a passport");
    // The environment is read only when the flag is absent, so the password need not stand on the
    // command line.
    option("--channel-password", "TEXT", deployment().channelPassword, "What a channel's users log in with")
        ->envname("VANTREL_CHANNEL_PASSWORD")
        ->default_str("");
    app.add_flag("--channel-logo", settings.channel.hasLogo, "Show the channel's logo at the start");
    option("--portal-command", "TEXT", deployment().portalCentreCommand, "What opens the portal's community centre");
}

// Returns the exit status, so that a caller can report and leave in one statement.
int fail(std::string_view why) {
    logWarning("vantrel: {}", why);
    return 1;
}

/// SDL falls back on drivers that show nothing, which only someone who names one can want.
bool openDisplay() {
    // Otherwise SDL would also report a touch as a mouse, and Pointer would see two fingers for
    // one.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The click that brings the window to the front also counts as a tap in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    const bool named = std::getenv("SDL_VIDEODRIVER");
    // Settled before SDL_Init, which might otherwise succeed with a driver that shows nothing.
    if (!named && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    // SDL_VIDEODRIVER=offscreen is accepted because it was asked for; the same driver reached by
    // SDL's own choice is refused.
    return named || (driver != "offscreen" && driver != "dummy");
}

/// With its OpenGL ES 2 context current; null on failure.
SDL_Window* openWindow() {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // SDL chooses the window's pixel format when it creates the window, so the attributes have to
    // be set before that.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    for (auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    SDL_Window* window =
        SDL_CreateWindow("Vantrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A new context becomes current on this thread, as DesktopHost's constructor requires.
    if (!window || !SDL_GL_CreateContext(window)) return nullptr;
    // That is 400 by 240.
    SDL_SetWindowMinimumSize(window, kWindowWidth / 3, kWindowHeight / 3);
    // The result may be ignored: where the driver refuses to wait for the display, the sleep in
    // DesktopHost::run still sets a pace.
    SDL_GL_SetSwapInterval(1);
    return window;
}

int play(const Settings& settings, const Program& program) {
    if (Files::list().empty()) return fail(fmt::format("cannot read the package {}", Files::packagePath()));

    // Declared before the host and so destroyed after it: the local server is still there for the
    // last requests that run() waits for. It is constructed in any case but started only without
    // --server.
    server::Server local(
        {.dataFolder = settings.dataFolder + "/server", .channelPassword = deployment().channelPassword});
    if (settings.server.empty() && !local.start()) return fail(local.error());
    useServer(settings.server.empty() ? local.address() : settings.server);
    if (!settings.passportServer.empty()) deployment().passportServer = settings.passportServer;
    if (!settings.smallScreenServer.empty()) deployment().smallScreenStatusServer = settings.smallScreenServer;

    // Opened after the package and the server have proved usable, so that those failures never
    // flash up a window.
    SDL_Window* window = openWindow();
    if (!window) return fail(fmt::format("cannot open a window with OpenGL ES 2: {}", SDL_GetError()));
    DesktopHost host(window, settings.dataFolder, settings.channel);
    host.launch(program);
    host.run();
    return 0;
}

}  // namespace

int runDesktop(int argc, char** argv, const Program& program) {
    Settings settings;
    CLI::App app(
        "Vantrel: build a town, train troops and raid others.\n"
        "The mouse is your finger; the wheel zooms.");
    describeOptions(app, settings);
    // The macro returns from this function on a bad option, and also after --help, with CLI11's
    // own status.
    CLI11_PARSE(app, argc, argv);
    if (settings.verbose) setLogLevel(LogLevel::Debug);
    // Writing to a connection that the other side has closed then returns an error instead of
    // killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    // The town's server runs in this process: a write past the limit on the size of a file then fails as on a full
    // disk, which the server survives, instead of ending the game.
    std::signal(SIGXFSZ, SIG_IGN);

    if (!openDisplay()) return fail("there is no display to open a window on (vantrel-play needs none)");
    const int status = play(settings, program);
    // The host and its mixer were locals of play and are gone by now; they must not outlive SDL.
    SDL_Quit();
    return status;
}
