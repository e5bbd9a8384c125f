/*
 * Runs a script of commands against the game and turns the outcome into an exit code. The program
 * plays two parts: started with GameProcess::kFlag it serves as the game, otherwise it parses its
 * options and drives a Journey. Script hands out one parsed line at a time, and play() feeds each
 * to the Journey while gathering a single report. That report goes to standard error, and only an
 * empty one counts as success.
 */
#include "Play.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <fstream>
#include <iostream>

#include "Journey.h"
#include "Player.h"
#include "common/HostSettings.h"
#include "headless/Failure.h"
#include "headless/HeadlessGame.h"

namespace {

/// Reads a script line by line and remembers where it is, for the report.
class Script {
public:
    explicit Script(const std::string& path) : path_(path) {
        if (isFile()) file_.open(path);
    }

    bool isFile() const { return path_ != "-"; }

    std::optional<Line> next() {
        while (std::getline(isFile() ? file_ : std::cin, text_)) {
            ++number_;
            if (Line line = Line::parse(text_); !line.isBlank()) return line;
        }
        return std::nullopt;
    }

    // A fresh Script reopens the file and puts the count back to 0, so places are right on the
    // second pass.
    void rewind() { *this = Script(path_); }
    std::string place() const { return fmt::format("{}:{}: {}", path_, number_, text_); }

private:
    std::string path_, text_;
    std::ifstream file_;
    int number_ = 0;
};

/// What the package lacks does not stop the play, so that one run names all of it.
bool play(Script& script, const Journey::Options& options) {
    std::optional<Journey> journey;
    std::string report;
    auto noteMissing = [&] {
        const std::vector<std::string> missing = journey->takeMissing();
        if (!missing.empty()) report += script.place() + "\n";
        for (const std::string& name : missing) report += fmt::format("  the package lacks the {}\n", name);
    };
    try {
        // A misspelt last line thus fails before any game starts. Standard input cannot be read
        // twice, so its lines are checked only as they run.
        if (script.isFile()) {
            while (const std::optional<Line> line = script.next()) Journey::check(*line);
            script.rewind();
        }
        journey.emplace(options);
        while (const std::optional<Line> line = script.next()) {
            journey->run(*line);
            noteMissing();
        }
        // The screenshot needs a running game, so it comes before closeGames().
        if (!report.empty()) report += journey->describeScreen();
        journey->closeGames();
    } catch (const Failure& failure) {
        // A line that throws skips the call in the loop, so what it found lacking is fetched here.
        if (journey) noteMissing();
        report += fmt::format("{}\n  FAILED: {}\n", script.place(), failure.what());
        // The game may fail again while it is asked for its screen; the first failure must still
        // reach the report.
        try {
            if (journey) report += journey->describeScreen();
        } catch (const Failure& another) {
            report += fmt::format("  no screenshot: {}\n", another.what());
        }
    }
    fmt::print(stderr, "{}", report);
    return report.empty();
}

}  // namespace

int runPlay(int argc, char** argv, const Program& program) {
    // Writing to a game that has died then returns an error instead of killing the driver.
    std::signal(SIGPIPE, SIG_IGN);
    // Comes before the option parser, which has no such option.
    if (argc == 2 && argv[1] == std::string_view(GameProcess::kFlag)) return Player::serve(program);

    Journey::Options options;
    std::string path;
    CLI::App app("Plays the game from a script, without a display and as fast as it can.");
    app.add_option("SCRIPT", path, "One command a line; - reads standard input")
        ->required()
        ->check(CLI::ExistingFile | CLI::IsMember({"-"}));
    app.add_option("--data", options.dataFolder, "Keep the game's and the server's data here")->type_name("DIR");
    app.add_option("--out", options.shotFolder, "Where screenshots go (default: here)")->type_name("DIR");
    app.add_option("--seed", options.seed, "For the game, the server and the monkey (default: 1)")->type_name("N");
    app.add_option("--server", options.server, "Play on this server, not the embedded one")
        ->type_name("HOST:PORT")
        ->check(CLI::Validator(addressProblem, ""));
    app.add_option("--size", options.size, "Draw at this many pixels (default: 1200x720)")
        ->type_name("WIDTHxHEIGHT")
        ->check([](const std::string& text) {
            return HeadlessGame::readFramePixels(text) ? "" : "give the size as WIDTHxHEIGHT, such as 1920x1080";
        });
    app.add_option("--spoil", options.spoil, "Spoil this share of the server's replies (see spoil-replies)")
        ->type_name("PERCENT")
        ->check(CLI::Range(0, 100));
    app.add_flag("--verbose", options.verbose, "Write the game's debug log to standard error");
    app.footer("Commands (see docs/journeys.md):\n" + Journey::usage());
    CLI11_PARSE(app, argc, argv);

    Script script(path);
    return play(script, options) ? 0 : 1;
}
