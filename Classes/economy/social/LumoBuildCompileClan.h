/*
 * Declares the clan editor, which is opened on a flag and then driven by the buttons that
 * bindings() ties to its methods.
 */
#pragma once

#include <string>

#include "economy/host/LumoBuilderInterface.h"
#include "json/Json.h"

class TextField;

// Named ahead, since the loader takes the class as a template argument before it is defined.
class LumoBuildCompileClan;
struct LumoBuildCompileClanLoader : LumoBuildLoaderInterface<LumoBuildCompileClan> {};

/// Where the commander gives the clan another flag or description.
class LumoBuildCompileClan : public LumoBuilderInterface<LumoBuildCompileClan, LumoBuildCompileClanLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildCompileClan";

    // Needs the layout's nodes in place, as it finds the name, flag holder and anchor by tag.
    void setUp(int flag);
    void changeIcon(int flag);
    /// An empty description field, unless there is one already.
    void AddTextField();
    void RemoveTextField();

private:
    Bindings bindings() override {
        return {selector("OnMenuSaveClicked", &LumoBuildCompileClan::OnMenuSaveClicked),
                selector("OnMenuSelectClanClicked", &LumoBuildCompileClan::OnMenuSelectClanClicked),
                selector("OnContrllorExitClicked", &LumoBuildCompileClan::OnContrllorExitClicked),
                selector("OnContrllorReturnClicked", &LumoBuildCompileClan::OnContrllorReturnClicked)};
    }

    void OnMenuSelectClanClicked();
    void OnMenuSaveClicked();
    // Takes the description along with the reply, so it need not read the field again.
    void onHttpRequestcheck(const engine::Json& reply, const std::string& description);
    void callbackSave(const engine::Json& reply);
    void OnContrllorReturnClicked();
    void OnContrllorExitClicked();

    // Null while there is no field, which is what AddTextField() tests.
    TextField* descriptionField_ = nullptr;
    // The flag now on show, sent with the next save.
    int flag_ = 0;
};
