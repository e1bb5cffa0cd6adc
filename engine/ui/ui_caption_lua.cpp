/*
 * Implements UI.SetCaption. It reads and type-checks the script's arguments into a plain
 * CaptionRequest, refuses an over-long text and resolves the label. Only then does it turn the
 * request into a font, size and text for SetCaption. The request holds pointers into the argument
 * strings, which stay valid while those arguments stay on the Lua stack.
 */
#include "engine/ui/ui_caption_lua.h"

#include <cstdio>
#include <string>

#include "engine/resources/font_mgr.h"
#include "engine/ui/ui_caption.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_script_handles.h"
#include "util/lua_base.h"
#include "util/report.h"

// Arguments are checked before any C++ object with a destructor exists: a
// script error leaves by longjmp.

namespace {

struct CaptionRequest {
    const char* text;
    std::size_t textLength;
    const char* font;  // null: the label's font
    std::size_t fontLength;
    lua_Number size;  // 0: the label's size
};

bool SetCaptionFromScript(lua_State* L, UILabel& label, const CaptionRequest& request) {
    // Created only after the argument checks that can raise, so a longjmp never skips its
    // destructor.
    const util::ScriptCall call(L, "UI.SetCaption");
    CaptionLook look;
    if (request.font != nullptr) {
        look.font = &CaptionFont(std::string(request.font, request.fontLength));
    }
    if (request.size != 0) {
        look.size = UsableCharacterSize(request.size, "the caption");
    }
    SetCaption(label, std::string(request.text, request.textLength), look);
    return true;
}

// UI.SetCaption(label, text [, fontName [, size]]) -> boolean
int SetCaption(lua_State* L) {
    CaptionRequest request{};
    request.text = util::CheckStringArg(L, 2, "UI.SetCaption", "text", &request.textLength);
    if (!lua_isnoneornil(L, 3)) {
        request.font =
            util::CheckStringArg(L, 3, "UI.SetCaption", "font name", &request.fontLength);
    }
    if (!lua_isnoneornil(L, 4)) {
        request.size = util::CheckNumberArg(L, 4, "UI.SetCaption", "size");
        // In the request, 0 means "keep the label's size", so an explicit 0 becomes -1 and stays
        // an explicit, unusable size.
        if (request.size == 0) {
            // Below 1: UsableCharacterSize tells and takes the default.
            request.size = -1;
        }
    }
    // Checked before the widget, so an over-long text is refused whatever argument 1 is.
    if (request.textLength > kMaxCaptionBytes) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "UI.SetCaption: the text is %zu bytes long, more than the %zu a caption may "
                      "have; nothing shown",
                      request.textLength, kMaxCaptionBytes);
        util::ReportOnce(L, line);
        lua_pushboolean(L, 0);
        return 1;
    }
    UIWidget* widget = CheckScriptWidget(L, 1, "UI.SetCaption", 1);
    auto* label = dynamic_cast<UILabel*>(widget);
    // Only a live widget that is not a label is told here; both this case and a null widget give
    // false below.
    if (widget != nullptr && label == nullptr) {
        util::ReportOnce(L, "UI.SetCaption: argument 1 (label) must be a Label; nothing shown");
    }
    lua_pushboolean(L, label != nullptr && SetCaptionFromScript(L, *label, request));
    return 1;
}

}  // namespace

const luaL_Reg kUICaptionLib[] = {
    {"SetCaption", SetCaption},
    {nullptr, nullptr},
};
