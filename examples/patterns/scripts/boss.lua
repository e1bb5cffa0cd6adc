-- Patterns: the boss. It sways along the top of the window, drawn under the
-- player (a panel on the play screen's back layer), with a health bar over
-- the field, and fires a cycle of attacks that show how bullets are steered:
--
--   * a laser: two lines of small bullets pointing along their flight
--     (face = "flight"), each gone after a second (life);
--   * a delayed-aim volley: a ring that slows to a stop (accel below zero),
--     tagged "volley", turned on the player a second later with
--     Game.SetBullets("volley", {aim = true, speed = ...});
--   * curling rings: bullets that turn as they fly (turn) and speed up (accel).
--
-- Its health drains over tuning.bossSeconds of fighting, and each shield taken
-- while it fights knocks off tuning.shieldDamage more; at zero the round ends
-- won with Game.EndRound{cleared = true}.

local say = require("say")
local hud = require("hud")
local shield = require("shield")
local tuning = require("tuning")

local boss = {}

local W, H = kWidth, kHeight
local kTop = 90               -- the height of the boss's middle
local kSway = W / 2 - 130     -- how far it sways either side of the middle
local kBodyWidth, kBodyHeight = 96, 40

-- Its look: a body with two eyes, panels filled with colours (no image
-- needed). Children move with their parent, so one UI.SetPosition moves all.
local body = Panel{name = "boss", width = kBodyWidth, height = kBodyHeight,
                   fillColor = {110, 40, 150},
                   Panel{name = "eye_left", left = 20, top = 12, width = 14, height = 10,
                         fillColor = {255, 220, 90}},
                   Panel{name = "eye_right", left = 62, top = 12, width = 14, height = 10,
                         fillColor = {255, 220, 90}}}
-- "back": drawn before the bullets, the packets and the player.
Screens.Attach("play", body, "back")

-- Its health bar, on the front layer, drawn without images.
local kBarWidth = 300
local bar = Progressbar{name = "boss_health", left = (W - kBarWidth) / 2, top = 44,
                        width = kBarWidth, height = 10,
                        backColor = {60, 20, 40}, fillColor = {230, 60, 90}}
local title = hud.Caption("boss_name", "BOSS", 14, (W - kBarWidth) / 2 - 50, 40)
local healthBar = Widget{name = "patterns_boss", bar, title}
Screens.Attach("play", healthBar)

local function showNothing()
    UI.Hide(body)
    UI.Hide(healthBar)
end
showNothing()

-- The fight's state; nil while the boss is away.
local fight = nil

-- The fight's timers, cancelled together when it ends.
local timers = {}
local function after(seconds, fn)
    timers[#timers + 1] = Game.After(seconds, fn)
end
local function every(seconds, fn)
    timers[#timers + 1] = Game.Every(seconds, fn)
end

-- The attacks ---------------------------------------------------------------

-- Two lines of bullets from the boss, down to either side of the player
-- standing under it: stand between the beams.
local function laser()
    say("boss fires a laser")
    for _, angle in ipairs({60, 120}) do
        local dx, dy = math.cos(math.rad(angle)), math.sin(math.rad(angle))
        for i = 1, 30 do
            local d = 20 + i * 12
            Game.SpawnBullet{x = fight.x + dx * d, y = kTop + dy * d, vx = dx * 30, vy = dy * 30,
                             face = "flight", life = 1.2, tag = "laser", radius = 5,
                             scale = 0.5, color = {255, 80, 80}}
        end
    end
end

-- A ring that slows to a stop, then, a second later, turns on the player.
local function volley()
    say("boss fires a delayed-aim volley")
    Game.SpawnPattern{kind = "ring", x = fight.x, y = kTop, count = 9, speed = 120, accel = -120,
                      tag = "volley", face = "flight", life = 6, image = "boss_bullet"}
    after(1, function()
        say("boss turns the volley on you")
        Game.SetBullets("volley", {aim = true, speed = 240, accel = 0, color = {255, 120, 120}})
    end)
end

-- A ring whose bullets turn clockwise and speed up as they go.
local function curls()
    say("boss fires curling rings")
    Game.SpawnPattern{kind = "ring", x = fight.x, y = kTop, count = 18, speed = 60, accel = 60,
                      turn = 50, face = "flight", life = 7, tag = "curl",
                      angle = fight.time * 20, image = "boss_bullet"}
end

-- One cycle of attacks; the first starts as the boss arrives.
local function cycle()
    after(0.3, laser)
    after(1.0, volley)
    after(3.0, curls)
end

-- The fight -----------------------------------------------------------------

local function place()
    UI.SetPosition(body, fight.x - kBodyWidth / 2, kTop - kBodyHeight / 2)
end

function boss.Arrive()
    fight = {x = W / 2, time = 0, damage = 0, health = 100, drops = 3}
    say("boss appears")
    UI.SetValue(bar, 100)
    UI.SetColor(bar, {230, 60, 90})
    UI.SetAlpha(body, 0)
    place()
    UI.Show(body)
    UI.Show(healthBar)
    cycle()
    every(tuning.cycleSeconds, cycle)
end

function boss.Leave()
    for _, handle in ipairs(timers) do
        Game.Cancel(handle)
    end
    timers = {}
    fight = nil
    showNothing()
end

-- A shield taken during the fight hurts the boss.
function boss.ShieldTaken()
    if fight then
        fight.damage = fight.damage + tuning.shieldDamage
    end
end

-- Once a step ("update"): the boss sways, fades in, and its health drains.
function boss.Update(dt)
    if not fight then
        return
    end
    fight.time = fight.time + dt
    fight.x = W / 2 + math.sin(fight.time * 0.5) * kSway
    UI.SetAlpha(body, math.min(255, math.floor(fight.time * 400)))
    place()
    fight.health = 100 * (1 - fight.time / tuning.bossSeconds) - fight.damage
    UI.SetValue(bar, math.max(0, fight.health))
    if fight.health < 30 then
        UI.SetColor(bar, {255, 200, 60})
    end
    -- At 75, 50 and 25 it drops a shield, in the corners and below.
    if fight.drops > 0 and fight.health <= fight.drops * 25 then
        local spots = {{W / 2, H - 70}, {W - 120, H - 100}, {120, H - 100}}
        shield.Drop(spots[fight.drops][1], spots[fight.drops][2])
        fight.drops = fight.drops - 1
    end
    if fight.health <= 0 then
        say("boss beaten")
        boss.Leave()
        Game.ClearBullets()
        Game.EndRound{cleared = true}
    end
end

return boss
