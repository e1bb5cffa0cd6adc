-- Patterns: shields. A packet of the kind "shield" (drawn with the image
-- "shield") gives one; a shield absorbs one hit. When it does, it bursts: the
-- bullets on the field are swept away and, for a moment's grace, further hits
-- are absorbed too (bullets that reach the player in the same step as the one
-- that burst the shield would otherwise end the round all the same).

local say = require("say")
local hud = require("hud")

local shield = {}

local kGraceSeconds = 0.5

local count = 0
local graceUntil = -1

function shield.Reset()
    count = 0
    graceUntil = -1
    hud.ShowShield(count)
end

-- A shield packet at (x, y) now.
function shield.Drop(x, y)
    Game.SpawnPacket{x = x, y = y, kind = "shield", image = "shield"}
end

-- The "packetCollected" part: the kind tells shields from plain packets.
function shield.Collected(kind)
    if kind ~= "shield" then
        return false
    end
    count = count + 1
    hud.ShowShield(count)
    say("shield up (" .. count .. ")")
    return true
end

-- The "playerHit" part: true absorbs the hit.
function shield.Absorb(x, y)
    local now = Game.GetRound().time
    if now < graceUntil then
        return true
    end
    if count == 0 then
        return false
    end
    count = count - 1
    hud.ShowShield(count)
    graceUntil = now + kGraceSeconds
    Game.ClearBullets()
    say(string.format("shield absorbed a hit at %d, %d", x, y))
    return true
end

return shield
