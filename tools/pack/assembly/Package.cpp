/*
 * Builds the package in two rounds. The outputs of the plan's jobs are gathered first; the frames
 * among them then give rise to the sheet jobs, whose outputs are added in the same way. References
 * are checked after both rounds, since they may name a file that only the second one makes. The
 * gathered contents point into the outputs instead of copying them, so both lists of outputs must
 * live until the ZIP file is written.
 */
#include "assembly/Package.h"

#include <map>

#include "assembly/Sheet.h"
#include "assembly/Zip.h"
#include "core/Files.h"

namespace pack {
namespace {

constexpr const char* kRoot = "assets/";

/// The package's files and frames, and where each of them comes from.
class Contents {
public:
    void add(const Job& job, const Output& output) {
        for (const auto& file : output.files) addFile(job.where, file);
        for (const auto& frame : output.frames) {
            // Frame names are unique across all sheets, not just within one. A failed emplace
            // leaves the first entry in place, so the message can name both origins.
            const auto [first, isNew] = frames_.emplace(frame.name, job.where);
            if (!isNew)
                throw Error(job.where, "the frame '" + frame.name + "' is also made by " + first->second.text());
            Sheet& sheet = sheets_[frame.sheet];
            // A sheet without frames has just been created, so its page is not set yet and is not
            // compared.
            if (!sheet.frames.empty() && sheet.page != frame.page)
                throw Error(job.where, "the sheet '" + frame.sheet + "' is also put on another page");
            sheet.where = job.where;
            sheet.page = frame.page;
            // The key is added once for each frame, so the text also changes with the number of
            // frames a job gives to the sheet.
            sheet.keys += job.key;
            sheet.frames.push_back(&frame);
        }
    }

    // Gives one job for each sheet without a page and one for each page. The jobs refer to this
    // object and to its map entries, so it must outlive them, and its sheets must not change
    // before they have run.
    std::vector<Job> sheetJobs(const std::string& code) const {
        std::vector<Job> jobs;
        std::map<std::string, Job> pages;
        for (const auto& entry : sheets_) {
            const auto& [name, sheet] = entry;
            if (sheet.page.empty()) {
                // The key covers the packing code, the sheet's name and the jobs behind its
                // frames, so a change in one of them gives a new key. `entry` refers to the map's
                // own element and stays valid after the loop.
                jobs.push_back({sheet.where, hashOf(code + name + sheet.keys),
                                [&entry](Output& output) { packSheet(entry.first, entry.second.frames, output); }});
                continue;
            }
            Job& page = pages[sheet.page];
            page.where = sheet.where;
            // The map is walked in the order of names, so the same sheets give the same key text
            // in each run. It is hashed once all of them are in.
            page.key += name + sheet.keys;
        }
        for (auto& [name, page] : pages) {
            page.key = hashOf(code + name + page.key);
            page.run = [this, name](Output& output) { packPage(name, framesOnPage(name), output); };
            jobs.push_back(std::move(page));
        }
        return jobs;
    }

    // A name may be a frame's or a file's. "a/b.png" is looked up as it is among the frames and as
    // "assets/a/b.png" among the entries. A reference without a line is reported at the job's
    // line.
    void checkReferences(const Job& job, const Output& output) const {
        for (const auto& [name, line] : output.references) {
            if (frames_.contains(name) || entries_.contains(kRoot + name)) continue;
            throw Error({job.where.file, line > 0 ? line : job.where.line}, "there is no frame or file '" + name + "'");
        }
    }

    const std::map<std::string, std::string_view>& entries() const { return entries_; }

private:
    struct Sheet {
        Location where;
        std::string page;
        std::string keys;
        std::vector<const Output::Frame*> frames;
    };

    std::vector<SheetFrames> framesOnPage(const std::string& page) const {
        std::vector<SheetFrames> sheets;
        for (const auto& [name, sheet] : sheets_) {
            if (sheet.page == page) sheets.push_back({name, sheet.frames});
        }
        return sheets;
    }

    /// The particle engine finds an entry by this hash of its name alone.
    static uint32_t nameHash(const std::string& name) {
        // The sum wraps at 32 bits. "ab" gives 97 * 31 + 98 = 3105. Bytes are taken as unsigned,
        // so those above 127 are added as positive numbers.
        uint32_t hash = 0;
        for (const unsigned char byte : name) hash = hash * 31 + byte;
        return hash;
    }

    void addFile(const Location& where, const Output::File& file) {
        const std::string name = kRoot + file.path;
        // One lookup finds both repeated names and different names with equal hashes, as for "Aa"
        // and "BB", which both give 2112. The entries then tell which of the two it is.
        const auto [first, isNew] = fileHashes_.emplace(nameHash(name), where);
        if (!isNew) {
            const char* fault = entries_.contains(name) ? "' is also made by " : "' has the name hash of a file of ";
            throw Error(where, "the file '" + file.path + fault + first->second.text());
        }
        entries_.emplace(name, file.bytes);
    }

    std::map<std::string, std::string_view> entries_;
    std::map<uint32_t, Location> fileHashes_;
    std::map<std::string, Location> frames_;
    std::map<std::string, Sheet> sheets_;
};

}  // namespace

void buildPackage(const Plan& plan, const Cache& cache, const std::string& path) {
    const std::vector<Job>& jobs = plan.jobs();
    std::string keys = plan.codeOf("assembly");
    for (const auto& job : jobs) keys += job.key;
    const std::string stamp = hashOf(keys);
    // The stamp covers the assembly code and the keys of all jobs in order. A missing ZIP file has
    // an empty comment, which equals no hash, so it is built.
    if (readZipComment(path) == stamp) return;

    Contents contents;
    const std::vector<Output> outputs = cache.outputsOf(jobs);
    for (size_t i = 0; i < jobs.size(); ++i) contents.add(jobs[i], outputs[i]);

    const std::vector<Job> sheetJobs = contents.sheetJobs(plan.codeOf("assembly"));
    const std::vector<Output> sheets = cache.outputsOf(sheetJobs);
    // Packed sheets pass the same checks as other files, so a list or picture with the name of a
    // gathered file is a fault.
    for (size_t i = 0; i < sheets.size(); ++i) contents.add(sheetJobs[i], sheets[i]);

    for (size_t i = 0; i < jobs.size(); ++i) contents.checkReferences(jobs[i], outputs[i]);
    writeZip(path, contents.entries(), stamp);
}

}  // namespace pack
