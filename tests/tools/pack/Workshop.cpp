/*
 * Gives each test a temporary folder with content, cache and package, and reads packages back into
 * memory. The constructor writes the sources, build() runs the real planning and packing on them,
 * and fault() turns a failed build into text to compare. The destructor removes the whole folder.
 */
#include "tools/pack/Workshop.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>

#include "Stages.h"
#include "assembly/Package.h"
#include "core/Files.h"

Workshop::Workshop(const Texts& sources) : folder_(testing::TempDir() + "vantrel-pack-XXXXXX") {
    // mkdtemp replaces the Xs within folder_ itself, so every later path uses the real name.
    EXPECT_TRUE(mkdtemp(folder_.data()));
    write("pictures/kit.pic", "colour white #ffffff\ncolour ink #000000\ncolour red #ff0000\n");
    for (const auto& [path, text] : sources) write(path, text);
}

Workshop::~Workshop() { std::filesystem::remove_all(folder_); }

void Workshop::write(const std::string& path, const std::string& text) const {
    pack::writeFile(folder_ + "/content/" + path, text);
}

Texts Workshop::build() const {
    pack::buildPackage(pack::planPackage(folder_ + "/content"), pack::Cache(folder_ + "/cache"), packagePath());
    return readPackage(packagePath());
}

std::string Workshop::fault() const {
    try {
        build();
        return "";
    } catch (const pack::Error& error) {
        const std::string content = folder_ + "/content/";
        std::string message = error.what();
        // Removes every occurrence, since a message may name a second place in a note.
        for (size_t at; (at = message.find(content)) != message.npos;) message.erase(at, content.size());
        return message;
    }
}

Texts readPackage(const std::string& path) {
    Texts files;
    // Discarding suits an archive that was only read. If it can't be opened, the pointer is null
    // and the result is an empty map.
    const std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(path.c_str(), ZIP_RDONLY, nullptr),
                                                                 zip_discard);
    zip_stat_t entry;
    for (int index = 0; archive && zip_stat_index(archive.get(), index, 0, &entry) == 0; ++index) {
        const std::string name = entry.name;
        EXPECT_TRUE(name.starts_with("assets/")) << name;
        EXPECT_TRUE(!name.ends_with(".png") || entry.comp_method == ZIP_CM_STORE) << name;
        // Cuts the first folder off: "assets/Audio/sfx/s.ogg" is kept as "Audio/sfx/s.ogg".
        std::string& bytes = files[name.substr(name.find('/') + 1)];
        bytes.resize(entry.size);
        zip_file_t* file = zip_fopen_index(archive.get(), index, 0);
        zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
    }
    return files;
}
