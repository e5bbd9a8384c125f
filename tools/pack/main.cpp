/*
 * Reads the command line, plans the jobs from the content folder and then either builds the
 * package or draws contact sheets, printing a line for each page. The exit status is 2 for wrong
 * usage, 1 for an error, which is printed to stderr, and 0 otherwise.
 */
#include <fmt/core.h>
#include <getopt.h>

#include <cstdlib>
#include <filesystem>

#include "Stages.h"
#include "assembly/ContactSheets.h"
#include "assembly/Package.h"

namespace {

// The defaults in brackets repeat those in Options and must change with them.
constexpr const char* kUsage = R"(Usage: vantrel-pack [OPTION...]
Turns the sources in content/ into the game's package.
  --content DIR         the sources (content)
  --output FILE         the package (build/share/vantrel.zip)
  --contact-sheets DIR  draw all art on overview pages in DIR instead
  --only TEXT           with --contact-sheets: only the sources whose path contains TEXT
Finished work is kept in $VANTREL_PACK_CACHE, or else in pack-cache/ beside the package.
)";

struct Options {
    std::string content = "content";
    std::string output = "build/share/vantrel.zip";
    std::string contactSheets;
    std::string only;
};

bool parse(int count, char** arguments, Options& options) {
    // The last number of each option is what getopt_long returns for it, and it serves as the
    // index into `values`, so both lists need the same order.
    const option known[] = {{"content", required_argument, nullptr, 0},
                            {"output", required_argument, nullptr, 1},
                            {"contact-sheets", required_argument, nullptr, 2},
                            {"only", required_argument, nullptr, 3},
                            {}};
    std::string* const values[] = {&options.content, &options.output, &options.contactSheets, &options.only};
    for (int found; (found = getopt_long(count, arguments, "", known, nullptr)) != -1;) {
        // Stands for an unknown option or a missing argument.
        if (found == '?') return false;
        *values[found] = optarg;
    }
    // Refuses stray words, and --only without --contact-sheets, where it would have no effect.
    return optind == count && (options.only.empty() || !options.contactSheets.empty());
}

std::string cacheFolder(const Options& options) {
    if (const char* folder = std::getenv("VANTREL_PACK_CACHE")) return folder;
    // build/share/vantrel.zip gives build/share/pack-cache.
    return std::filesystem::path(options.output).replace_filename("pack-cache");
}

}  // namespace

int main(int count, char** arguments) {
    Options options;
    if (!parse(count, arguments, options)) {
        fmt::print(stderr, "{}", kUsage);
        return 2;
    }
    try {
        // Inside the try block, so that mistakes in the sources are reported like failures of the
        // build.
        const pack::Plan plan = pack::planPackage(options.content);
        const pack::Cache cache(cacheFolder(options));
        if (options.contactSheets.empty()) {
            pack::buildPackage(plan, cache, options.output);
        } else {
            for (const auto& page : pack::drawContactSheets(plan, cache, options.only, options.contactSheets))
                fmt::print("{}\n", page);
        }
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
