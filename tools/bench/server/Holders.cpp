#include <fmt/core.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Cases.h"
#include "common/ClientKey.h"
#include "connections/OpenFiles.h"

namespace {

using server::ClientKey;
using server::OpenFiles;

/// The places of the HTTP port's half, all a crowd's.
constexpr int kHolders = 30'000;
constexpr int kNewcomers = 5'000;

/// Times the accepts of newcomers, each from an address of its own, on the HTTP port of `files`; those admitted let go
/// of their places at once.
void addAccepts(Json& line, const std::string& name, OpenFiles& files) {
    Latencies nanoseconds;
    int admitted = 0;
    for (int newcomer = 0; newcomer < kNewcomers; ++newcomer) {
        const ClientKey client = ClientKey::of(loopbackAddress(256 + newcomer));
        const auto start = Clock::now();
        const auto place = files.admit(OpenFiles::Port::kHttp, client);
        nanoseconds.add(millisecondsSince(start) * 1e6);
        admitted += place != nullptr;
    }
    line[name + "accept_p50_ns"] = std::lround(nanoseconds.percentile(50));
    line[name + "accept_p90_ns"] = std::lround(nanoseconds.percentile(90));
    line[name + "accept_max_ns"] = std::lround(nanoseconds.slowest());
    line[name + "admitted"] = admitted;
}

/// Fills the HTTP port's half with places that may not give way, from the addresses that `crowd` names, then times
/// the newcomers' accepts, all refused.
void addRefusals(Json& line, const std::string& name, const std::function<ClientKey(int)>& crowd) {
    OpenFiles files(2 * kHolders + server::kOpenFilesKeptFree);
    std::vector<std::shared_ptr<OpenFiles::Place>> held;
    held.reserve(kHolders);
    // A place gives way only once its connection says that it may, and these never do.
    for (int place = 0; place < kHolders; ++place) {
        held.push_back(files.admit(OpenFiles::Port::kHttp, crowd(place)));
        if (!held.back()) throw std::runtime_error("the crowd's places are refused");
    }
    addAccepts(line, name, files);
}

}  // namespace

Json benchmarkUnyieldingHolders(const std::string&) {
    Json line{{"holders", kHolders}, {"newcomers", kNewcomers}};
    OpenFiles empty(2 * kHolders + server::kOpenFilesKeptFree);
    addAccepts(line, "empty_", empty);
    addRefusals(line, "one_address_", [](int) { return ClientKey::of(std::string("2001:db8:1::1")); });
    addRefusals(line, "spread_", [](int place) { return ClientKey::of(fmt::format("2001:db8:1:{:x}::1", place + 1)); });
    return line;
}
