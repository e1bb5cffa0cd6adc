-- Patterns: the words on the play and fail screens.
--
-- Every text that changes is a Label with a text of its own, changed with
-- UI.SetCaption: nothing is kept under a name, so a count that changes a
-- thousand times costs no more memory than one that never changes.

local hud = {}

local W, H = kWidth, kHeight
local GOLD = {255, 214, 90, 255}

local function caption(name, text, size, x, y)
    local label = Label{name = name, text = text, font = "bold", size = size, color = GOLD}
    UI.SetPosition(label, x, y)
    return label
end

local shieldLabel = caption("shield", "Shield 0", 18, W - 110, 40)
Screens.Attach("play", Widget{name = "patterns_hud", shieldLabel})
Screens.Attach("fail", caption("back", "T: back to the title", 16, 16, H - 30))

function hud.ShowShield(count)
    UI.SetCaption(shieldLabel, "Shield " .. count)
end

-- A caption in the mod's font and colour, for the other modules.
hud.Caption = caption

return hud
