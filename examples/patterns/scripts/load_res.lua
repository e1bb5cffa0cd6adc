-- Patterns: rounds shaped by a script.
--
-- The round is written here instead of the game's 35 built-in waves:
--   * Game.SetWaves gives the waves (an opening ring, the game's own kind
--     from round the window, aimed fans), Game.SetPackets the packets;
--   * timers started at "roundStart" add a spiral (Game.Every turning a
--     ring a little each time) and, at 30 s, a boss that fires rings of its
--     own bullets while it sways; survive it for 15 s and Game.EndRound ends
--     the round in your favour;
--   * every packet is a shield: "playerHit" answers true while a shield is
--     left, and the hit is absorbed;
--   * T on the fail screen goes back to the title screen (Game.ShowTitle).
--
-- Stand still at the start and the opening ring's middle bullet comes
-- straight at you: the packet under you gives the shield that takes it, the
-- second ring ends the round. Every text is plain ASCII in the bundled font.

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
-- The boss's bullets look different: a script may give any loaded image.
ImageManager.LoadImage(dir .. "images/boss_bullet.png", "boss_bullet")

SoundbufManager.LoadSoundbuf(dir .. "sounds/explosion.wav", "explosion")
SoundbufManager.LoadSoundbuf(dir .. "sounds/new_packet.wav", "new_packet")
SoundbufManager.LoadSoundbuf(dir .. "sounds/got_packet.wav", "got_packet")
SoundManager.RegisterSound("explosion", "explosion")
SoundManager.RegisterSound("new_packet", "new_packet")
SoundManager.RegisterSound("got_packet", "got_packet")

FontManager.LoadFont(dir .. "fonts/dejavu-sans-bold-ascii.ttf", "bold", 20)

local function say(text)
    print("patterns: " .. text)
    io.stdout:flush()
end

-- Labels ------------------------------------------------------------------

local GOLD = {255, 214, 90, 255}
local made = {}
local function textKey(text, size)
    local key = "pt" .. size .. ":" .. text
    if not made[key] then
        StringManager.AddString(key, text, "bold", size)
        made[key] = true
    end
    return key
end

local function label(name, text, size, x, y)
    local widget = Label{name = name, stringKey = textKey(text, size), color = GOLD}
    UI.SetPosition(widget, x, y)
    return widget
end

local shieldLabel = label("shield", "Shield 0", 18, W - 110, 40)
local bossLabel = label("boss", " ", 18, W / 2 - 60, 40)
Screens.Attach("play", Widget{name = "patterns_hud", shieldLabel, bossLabel})
Screens.Attach("fail", label("back", "T: back to the title", 16, 16, H - 30))

-- The round's plan ----------------------------------------------------------

-- Waves, by round time. A ring's bullet at angle 90 flies straight down: with
-- 24 of them, the 7th, from above the window's middle, meets a player who
-- has not moved.
Game.SetWaves{
    {at = 1.0, kind = "ring", x = W / 2, y = 100, count = 24, speed = 120},
    {at = 2.5, kind = "ring", x = W / 2, y = 100, count = 24, speed = 120},
    {at = 4, count = 12},                          -- the game's own kind
    {at = 6, count = 20, speed = 150},             -- the same, slower
    {at = 7, kind = "aimed", count = 5, spread = 40, speed = 170},
    {at = 8, kind = "ring", x = 40, y = 40, count = 18, speed = 110},
    {at = 8, kind = "ring", x = W - 40, y = H - 40, count = 18, speed = 110},
    {at = 20, count = 30},
    {at = 24, kind = "aimed", count = 9, spread = 80, speed = 200},
    {at = 26, kind = "aimed", count = 9, spread = 80, speed = 200},
}

-- Each packet is a shield; the first lies where the player starts.
Game.SetPackets{
    {at = 0.2, x = W / 2, y = H / 2},
    {at = 12, x = 120, y = H - 120},
    {at = 22},
    {at = 34},
}

-- The round's own timers ----------------------------------------------------

local shield = 0
local timers = {}
local boss = nil

local function setShield(n)
    shield = n
    UI.SetText(shieldLabel, textKey("Shield " .. n, 18))
end

local function later(seconds, fn)
    timers[#timers + 1] = Game.After(seconds, fn)
end

local function every(seconds, fn)
    local handle = Game.Every(seconds, fn)
    timers[#timers + 1] = handle
    return handle
end

local function stopTimers()
    for _, handle in ipairs(timers) do
        Game.Cancel(handle)
    end
    timers = {}
end

-- A spiral: a ring of three turned a little more each time.
local function spiral(seconds)
    local turn = 0
    local handle = every(0.12, function()
        turn = turn + 11
        Game.SpawnPattern{kind = "ring", x = W / 2, y = H / 2, count = 3, speed = 130,
                          angle = turn}
    end)
    later(seconds, function() Game.Cancel(handle) end)
end

-- The boss sways along the top, firing rings of its own bullets and fans at
-- the player; 15 s later it is beaten and the round ends.
local function bossPhase()
    boss = {x = W / 2, y = 70, t = 0}
    UI.SetText(bossLabel, textKey("The boss!", 18))
    say("boss appears")
    every(0.05, function()
        boss.t = boss.t + 0.05
        boss.x = W / 2 + math.sin(boss.t * 0.9) * (W / 2 - 80)
    end)
    every(1.1, function()
        Game.SpawnPattern{kind = "ring", x = boss.x, y = boss.y, count = 28, speed = 140,
                          angle = boss.t * 40, image = "boss_bullet"}
    end)
    every(1.7, function()
        Game.SpawnPattern{kind = "aimed", x = boss.x, y = boss.y, count = 5, spread = 50,
                          speed = 220, image = "boss_bullet"}
    end)
    later(15, function()
        say("boss phase over")
        Game.ClearBullets()
        Game.EndRound()
    end)
end

-- The events -----------------------------------------------------------------

Game.On("roundStart", function()
    setShield(0)
    UI.SetText(bossLabel, textKey(" ", 18))
    say("round starts")
    later(10, function() spiral(8) end)
    later(30, bossPhase)
end)

Game.On("packetCollected", function()
    setShield(shield + 1)
    say("shield up (" .. shield .. ")")
end)

Game.On("playerHit", function(x, y)
    if shield > 0 then
        setShield(shield - 1)
        say(string.format("shield absorbed a hit at %d, %d", x, y))
        return true
    end
end)

Game.On("roundEnd", function(time)
    stopTimers()
    boss = nil
    say(string.format("round over after %.1f s", time))
end)

Game.On("keyReleased", function(key)
    if key == "T" and Game.GetRound().screen == "fail" then
        Game.ShowTitle()
    end
end)

Game.On("screen", function(screen)
    if screen == "title" then
        say("back on the title screen")
    end
end)
