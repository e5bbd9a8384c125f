#include "assembly/Cache.h"

#include <sys/file.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

#include "core/Files.h"

namespace pack {
namespace {

/// Hands every field of an output to a Writer or a Reader.
void transfer(auto& archive, Output& output) {
    archive.list(output.files, [&](auto& file) { archive(file.path, file.bytes); });
    archive.list(output.frames, [&](auto& frame) {
        archive(frame.sheet, frame.page, frame.name, frame.png, frame.visible, frame.width, frame.height, frame.scale);
    });
    archive.list(output.references, [&](auto& reference) { archive(reference.name, reference.line); });
}

struct Writer {
    std::string bytes;

    void operator()(const auto&... fields) { (put(fields), ...); }
    void put(const auto& plain) { bytes.append(reinterpret_cast<const char*>(&plain), sizeof plain); }
    void put(const std::string& text) {
        put(text.size());
        bytes += text;
    }
    void list(auto& items, auto each) {
        put(items.size());
        for (auto& item : items) each(item);
    }
};

/// Throws std::out_of_range when the bytes end early.
struct Reader {
    std::string_view rest;

    void operator()(auto&... fields) { (get(fields), ...); }
    std::string_view take(size_t size) {
        const std::string_view taken = rest.substr(0, size);
        rest = rest.substr(size);
        return taken;
    }
    size_t count() {
        size_t size;
        get(size);
        return size;
    }
    void get(auto& plain) { std::memcpy(&plain, take(sizeof plain).data(), sizeof plain); }
    void get(std::string& text) { text = take(count()); }
    void list(auto& items, auto each) {
        for (size_t left = count(); left > 0; --left) each(items.emplace_back());
    }
};

bool load(const std::string& path, Output& output) {
    if (!std::filesystem::exists(path)) return false;
    const std::string bytes = readFile(path);
    try {
        Reader reader{bytes};
        transfer(reader, output);
        return true;
    } catch (const std::out_of_range&) {
        output = {};
        return false;
    }
}

void onAllCores(size_t count, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next = 0;
    std::vector<std::jthread> threads(std::max(1u, std::thread::hardware_concurrency()));
    for (auto& thread : threads) {
        thread = std::jthread([&] {
            for (size_t index; (index = next++) < count;) work(index);
        });
    }
}

}  // namespace

Cache::Cache(std::string folder) : folder_(std::move(folder)) { std::filesystem::create_directories(folder_); }

std::vector<Output> Cache::outputsOf(const std::vector<Job>& jobs) const {
    std::vector<Output> outputs(jobs.size());
    std::vector<std::exception_ptr> faults(jobs.size());
    std::vector<char> done(jobs.size());
    // The first round passes over what another build is making, so that the two share the work.
    for (const bool wait : {false, true}) {
        onAllCores(jobs.size(), [&](size_t index) {
            try {
                done[index] = done[index] || obtain(jobs[index], wait, outputs[index]);
            } catch (const Error&) {
                faults[index] = std::current_exception();
            } catch (const std::exception& error) {
                faults[index] = std::make_exception_ptr(Error(jobs[index].where, error.what()));
            }
        });
        for (const auto& fault : faults) {
            if (fault) std::rethrow_exception(fault);
        }
    }
    return outputs;
}

bool Cache::obtain(const Job& job, bool wait, Output& output) const {
    const std::string path = folder_ + "/" + job.key, lockPath = path + ".lock";
    if (load(path, output)) return true;

    const auto close = [](FILE* file) { std::fclose(file); };
    const std::unique_ptr<FILE, decltype(close)> lock(std::fopen(lockPath.c_str(), "w"));
    if (!lock) throw Error({folder_}, "cannot be written");
    if (flock(fileno(lock.get()), wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0 && !wait) return false;
    if (!load(path, output)) {
        job.run(output);
        Writer writer;
        transfer(writer, output);
        writeFile(path, writer.bytes);
    }
    std::remove(lockPath.c_str());
    return true;
}

}  // namespace pack
