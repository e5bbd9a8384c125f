/*
 * Runs the benchmarks and prints one line of JSON for each. Without arguments each runs in a
 * forked child, one after the other; with a name, that one runs directly in this process. Exit
 * codes carry failures from the child to the parent and on to the caller.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "Benchmarks.h"
#include "headless/Failure.h"
#include "headless/Sandbox.h"

using engine::Json;

namespace {

struct Benchmark {
    std::string_view name;
    Json (*run)(Sandbox&);
};

constexpr Benchmark kBenchmarks[] = {
    {"sprites", benchmarkSprites},        {"town", benchmarkTown},     {"particles", benchmarkParticles},
    {"social-list", benchmarkSocialList}, {"chat", benchmarkChat},     {"battle", benchmarkBattle},
    {"battle400", benchmarkBattle400},    {"travel", benchmarkTravel},
};

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives the peak in kilobytes.
    return usage.ru_maxrss / 1024;
}

int runHere(const Benchmark& benchmark) {
    try {
        Sandbox sandbox;
        Json line = Json::object({{"name", std::string(benchmark.name)}});
        for (const Json& figure : benchmark.run(sandbox)) line.add(figure);
        fmt::print("{}\n", line.set("rss_mb", peakMegabytes()).write());
        return 0;
    } catch (const Failure& failure) {
        fmt::print(stderr, "{}\n", failure.what());
        return 1;
    }
}

/// In a process of its own, so that the memory it reports is its own.
bool runApart(const Benchmark& benchmark) {
    const pid_t child = fork();
    // The child must exit here, or it would return into main's loop and run the remaining
    // benchmarks as well.
    if (child == 0) std::exit(runHere(benchmark));
    // Starts as a failure, so it remains one if there is no child to wait for.
    int status = 1;
    waitpid(child, &status, 0);
    if (status != 0) fmt::print(stderr, "The benchmark {} failed.\n", benchmark.name);
    return status == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    bool allRan = true;
    std::string names;
    for (const Benchmark& benchmark : kBenchmarks) {
        // &= always evaluates the call, so the others still run after one has failed.
        if (argc == 1) allRan &= runApart(benchmark);
        if (argc == 2 && benchmark.name == argv[1]) return runHere(benchmark);
        names += fmt::format(" {}", benchmark.name);
    }
    if (argc == 1) return allRan ? 0 : 1;
    fmt::print("Usage: vantrel-bench [NAME]\nPrints a line of JSON for each benchmark, or for one of:{}\n", names);
    // Reached for --help, for an unknown name and for too many arguments; only the first counts as
    // success.
    return argv[1] == std::string_view("--help") ? 0 : 2;
}
