-- Patterns: a boss fight written by a script.
--
-- This file loads what the game draws and plays, then puts the round
-- together from modules of its own, loaded with require (require("boss")
-- runs scripts/boss.lua of this folder once and gives what it returned):
--   tuning.lua  the numbers the fight is tuned by;
--   say.lua     a line on standard output for each thing that happens;
--   hud.lua     the shield count and the fail screen's hint, captions that
--               change in place (UI.SetCaption);
--   shield.lua  packets of the kind "shield", each absorbing one hit;
--   boss.lua    the boss, its health bar and its attacks: a laser, a
--               delayed-aim volley, curling rings (the bullets' behaviours:
--               face, life, accel, turn, tags and Game.SetBullets).
--
-- The round: the built-in waves are replaced by two of the mod's own, the
-- built-in packets by a shield under the player's start; half a second in,
-- the boss arrives. Its health drains over tuning.bossSeconds and with each
-- shield taken; when it is gone the round ends won
-- (Game.EndRound{cleared = true}: no explosion, "Cleared!" on the fail
-- screen). T on the fail screen goes back to the title screen.
--
-- Stand still at the start and you take the shield under you; the laser
-- passes either side of you, the volley turns on you and bursts the shield.
-- Every text is plain ASCII in the bundled font.

local dir = kResDir
local W, H = kWidth, kHeight

-- What the game draws and plays itself, under the names it looks up.
ImageManager.LoadImage(dir .. "images/bullet.png", "bullet")
ImageManager.LoadImage(dir .. "images/packet.png", "packet")
ImageManager.LoadImage(dir .. "images/players.png", "players")
ImageManager.LoadImage(dir .. "images/explosion.png", "explosion")
ImageManager.LoadImage(dir .. "images/fail.png", "fail")
ImageManager.LoadImage(dir .. "images/start.png", "start")
ImageManager.LoadImage(dir .. "images/donate.png", "donate")
-- The mod's own images: any loaded image may draw a bullet or a packet.
ImageManager.LoadImage(dir .. "images/boss_bullet.png", "boss_bullet")
ImageManager.LoadImage(dir .. "images/shield.png", "shield")

SoundbufManager.LoadSoundbuf(dir .. "sounds/explosion.wav", "explosion")
SoundbufManager.LoadSoundbuf(dir .. "sounds/new_packet.wav", "new_packet")
SoundbufManager.LoadSoundbuf(dir .. "sounds/got_packet.wav", "got_packet")
SoundManager.RegisterSound("explosion", "explosion")
SoundManager.RegisterSound("new_packet", "new_packet")
SoundManager.RegisterSound("got_packet", "got_packet")

-- Load the font before the modules, whose captions use it.
FontManager.LoadFont(dir .. "fonts/dejavu-sans-bold-ascii.ttf", "bold", 20)

local say = require("say")
local hud = require("hud")
local shield = require("shield")
local boss = require("boss")

-- The round's plan, from the first round on --------------------------------

-- Waves take the bullets' behaviours too: a ring from each top corner whose
-- bullets curl, later in the fight.
Game.SetWaves{
    {at = 12, kind = "ring", x = 40, y = 40, count = 20, speed = 90, turn = -25, life = 10},
    {at = 24, kind = "ring", x = W - 40, y = 40, count = 20, speed = 90, turn = 25, life = 10},
}

-- One packet, a shield where the player starts; the boss drops more.
Game.SetPackets{
    {at = 0.2, x = W / 2, y = H / 2, kind = "shield", image = "shield"},
}

-- The events -----------------------------------------------------------------

local arrival = nil

Game.On("roundStart", function()
    shield.Reset()
    say("round starts")
    -- Timers count the round's steps; started here, they belong to the round.
    arrival = Game.After(0.5, boss.Arrive)
end)

-- Once a step of the round: what moves in the round moves here.
Game.On("update", function(dt)
    boss.Update(dt)
end)

Game.On("packetCollected", function(packets, kind)
    if shield.Collected(kind) then
        boss.ShieldTaken()
    end
end)

Game.On("playerHit", function(x, y)
    return shield.Absorb(x, y)
end)

Game.On("roundEnd", function(time, maxBullets, packets, cleared)
    Game.Cancel(arrival)
    boss.Leave()
    say(string.format("round over after %.1f s, cleared %s", time, tostring(cleared)))
end)

Game.On("keyReleased", function(key)
    if key == "T" and Game.GetRound().screen == "fail" then
        Game.ShowTitle()
    end
end)

Game.On("screen", function(screen)
    if screen == "title" then
        say("back on the title screen")
    elseif screen == "fail" then
        say("fail screen")
    end
end)
