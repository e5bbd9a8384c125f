#pragma once

#include "ZornClipFrame.h"
#include "storage/Xml.h"

namespace zorn {

/// An animation as its file lists it.
struct ZornAnimationData {
    std::string name;
    std::vector<int> frameIndexes;
};

/// Reads a clip file. Values go to the latest frame, module or animation, however the elements are nested:
///
///     <clip>
///       <plists><plist>tank.plist</plist></plists>
///       <frames><frame>
///         <name>idle</name> <attack>{{x,y},{w,h}}</attack> <collision>{{x,y},{w,h}}</collision>
///         <sprite>
///           <texture>hull.png</texture> <position>{x,y}</position> <flipx>true</flipx> <rotated>45</rotated>
///         </sprite>
///       </frame></frames>
///       <actions><action><name>stand_d</name><id>0</id></action></actions>
///     </clip>
class ZornClipAnimationSaxDelegator : public engine::SaxReader {
public:
    void startElement(const std::string& name, const engine::XmlAttributes& attributes) override;
    void endElement(const std::string& name) override;
    void textHandler(const std::string& text) override;

    /// Relative to the clip file's folder.
    std::vector<std::string> sheets;
    std::vector<ZornFrameData> frames;
    std::vector<ZornAnimationData> animations;

private:
    enum class Section { None, Sheets, Frames, Animations };
    enum class Tag {
        None,
        Plist,
        Frame,
        Name,
        Attack,
        Collision,
        Sprite,
        Texture,
        Position,
        FlipX,
        Rotated,
        Action,
        Id
    };

    static Tag tagNamed(std::string_view name);
    void storeName(const std::string& text);
    void storeModuleValue(const std::string& text);

    // Null, after an assertion box, when there is none yet.
    ZornFrameData* getCurrentFrame();
    ZornModuleData* getCurrentSprite();
    ZornAnimationData* getCurrentAction();

    Section m_section = Section::None;
    Tag m_tag = Tag::None;
    bool m_hadText = false;
};

}  // namespace zorn
