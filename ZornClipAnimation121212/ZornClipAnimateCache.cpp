/*
 * Loads clip files into shared animations and makes actions that play them. addClipAnimate parses
 * a file, loads its sheets, notes the file as their user and builds the animations, which go into
 * one map by key and one by file. Both lookups read those maps and never load, so the file must
 * have been added first. Removal takes a file out of both maps and unloads the sheets whose last
 * user it was.
 */
#include "ZornClipAnimateCache.h"

#include "ZornClipAnimation.h"
#include "ZornClipAnimationSaxDelegator.h"
#include "core/Log.h"
#include "scene/SpriteFrame.h"
#include "storage/Files.h"

using namespace engine;

namespace zorn {

ZornClipAnimateCache* ZornClipAnimateCache::sharedClipAnimateCache() { return &immortal<ZornClipAnimateCache>(); }

void ZornClipAnimateCache::addClipAnimate(const std::string& file) {
    if (m_animationsByFile.contains(file)) return;  // Most calls end here, without working out a path.
    const std::string path = Files::fullPath(file);
    // The path is entered before parsing, so a file that yields nothing is not read again.
    if (!m_loadedFiles.insert(path).second) return;

    ZornClipAnimationSaxDelegator content;
    content.parseFile(path);
    for (const std::string& sheet : content.sheets) {
        const std::string sheetPath = Files::fullPath(Files::relativePath(sheet, path));
        SpriteFrame::loadSheet(sheetPath);
        // A set of paths, so a sheet that one file lists twice still counts a single user.
        m_sheetUsers[sheetPath].insert(path);
    }
    buildAnimations(file, content);
}

void ZornClipAnimateCache::buildAnimations(const std::string& file, const ZornClipAnimationSaxDelegator& content) {
    // Each frame is built once, and the animations below share the objects by index.
    std::vector<ZornClipFrame*> frames;
    for (const ZornFrameData& data : content.frames) frames.push_back(make<ZornClipFrame>(data));

    // Creates the entry even for a file without animations, so that the first check in
    // addClipAnimate stops later calls.
    auto& animations = m_animationsByFile[file];
    for (const ZornAnimationData& data : content.animations) {
        ZornClipAnimation* animation = ZornClipAnimation::clipAnimation();
        animation->name = data.name;
        animation->key = file + data.name;
        animation->delay = m_frameDelay;
        // Indexes outside the frame list are skipped and shorten the animation: with 3 frames, the
        // ids 0, 3, 1 leave frames 0 and 1.
        for (const int index : data.frameIndexes)
            if (index >= 0 && index < std::ssize(frames)) animation->addClipFrame(frames[index]);
        // If a file repeats a name, the later animation wins here, while both keep their place in
        // the list by index.
        m_animationsByKey[animation->key] = animation;
        animations.emplace_back(animation);
    }
}

void ZornClipAnimateCache::removeClipAnimateByFileName(const std::string& file) {
    const auto loaded = m_animationsByFile.find(file);
    if (loaded == m_animationsByFile.end()) return;
    const std::string path = Files::fullPath(file);
    // The keys are read from the list that the next line destroys, so this comes first. An action
    // already handed out holds its own reference to its animation.
    for (const auto& animation : loaded->second) m_animationsByKey.erase(animation->key);
    m_animationsByFile.erase(loaded);
    releaseSheets(path);
    m_loadedFiles.erase(path);
}

void ZornClipAnimateCache::releaseSheets(const std::string& path) {
    // No entry keeps an empty set between calls, so a sheet found empty here has just lost its
    // last user. Entries are erased after the loop, as erasing inside it would invalidate the
    // iterator.
    for (auto& [sheet, users] : m_sheetUsers) {
        users.erase(path);
        if (users.empty()) SpriteFrame::unloadSheet(sheet);
    }
    std::erase_if(m_sheetUsers, [](const auto& entry) { return entry.second.empty(); });
}

void ZornClipAnimateCache::removeClipAnimateAll() {
    for (const auto& [sheet, users] : m_sheetUsers) SpriteFrame::unloadSheet(sheet);
    m_sheetUsers.clear();
    m_loadedFiles.clear();
    m_animationsByKey.clear();
    m_animationsByFile.clear();
}

ZornClipAnimate* ZornClipAnimateCache::getClipAnimateByName(const std::string& file, const std::string& name) const {
    const auto found = m_animationsByKey.find(file + name);
    if (verify(found != m_animationsByKey.end())) return ZornClipAnimate::actionWithClipAnimation(found->second);
    Files::reportMissing("animation", file + ' ' + name);
    return nullptr;
}

// The index counts the file's actions from 0 in the order they are listed.
ZornClipAnimate* ZornClipAnimateCache::getClipAnimateById(const std::string& file, int index) const {
    const auto found = m_animationsByFile.find(file);
    if (!verify(found != m_animationsByFile.end())) return nullptr;
    if (!verify(index >= 0 && index < std::ssize(found->second))) return nullptr;
    return ZornClipAnimate::actionWithClipAnimation(found->second[index]);
}

}  // namespace zorn
