#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "ZornClipAnimate.h"
#include "core/Geometry.h"

namespace zorn {

class ZornClipAnimationSaxDelegator;

/// Reads each clip file once, keeps its animations and their sprite sheets, and hands out actions that play them.
/// A file's animations are found under the spelling of its name with which it was first loaded.
class ZornClipAnimateCache {
public:
    static ZornClipAnimateCache* sharedClipAnimateCache();

    /// Whatever can be read of a damaged file is used; a missing one counts as loaded, with no animations.
    void addClipAnimate(const std::string& file);
    /// Also unloads the sheets that no other file uses.
    void removeClipAnimateByFileName(const std::string& file);
    void removeClipAnimateAll();

    /// A new action each time. Null, after an assertion box, when there is no such animation.
    ZornClipAnimate* getClipAnimateByName(const std::string& file, const std::string& name) const;
    ZornClipAnimate* getClipAnimateById(const std::string& file, int index) const;

    /// For the files that are loaded from now on.
    int getFps() const { return static_cast<int>(1 / m_frameDelay); }
    void setFps(int fps) { m_frameDelay = 1 / static_cast<float>(fps); }

    // Debugging aids that clip sprites show: their frame's rectangles and their animation's name.
    bool getIsDisplayRect() const { return m_displayRect; }
    void setIsDisplayRect(bool display) { m_displayRect = display; }
    bool getIsAnimateName() const { return m_displayName; }
    void setIsAnimateName(bool display) { m_displayName = display; }
    engine::Color getAnimateNameColor() const { return m_nameColor; }
    void setAnimateNameColor(engine::Color color) { m_nameColor = color; }
    engine::Vec2 getAnimateNamePos() const { return m_namePosition; }
    void setAnimateNamePos(engine::Vec2 position) { m_namePosition = position; }

private:
    void buildAnimations(const std::string& file, const ZornClipAnimationSaxDelegator& content);
    void releaseSheets(const std::string& path);

    float m_frameDelay = 0.082f;
    bool m_displayRect = false;
    bool m_displayName = false;
    engine::Color m_nameColor;
    engine::Vec2 m_namePosition;

    std::unordered_map<std::string, engine::Ref<ZornClipAnimation>> m_animationsByKey;
    std::unordered_map<std::string, std::vector<engine::Ref<ZornClipAnimation>>> m_animationsByFile;
    /// From a sheet to the clip files that use it. These, and the loaded files, are full paths.
    std::unordered_map<std::string, std::set<std::string>> m_sheetUsers;
    std::set<std::string> m_loadedFiles;
};

}  // namespace zorn
