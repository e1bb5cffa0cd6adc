-- Scorekeeper: the game with counters, results and a best time of its own.
--
-- The game's own counters and result numbers are hidden (Game.ShowCounters);
-- labels built here show the time, the bullets and the packets, updated from
-- the game's events. The fail panel is a picture without words, with the
-- round's results written on it. Each packet plays a chime, louder with every
-- packet of the round, and the longest round survived is kept with Game.Save,
-- so it is still there the next time the game starts.
--
-- Every text is plain ASCII in the bundled font (a subset of DejaVu Sans Bold
-- that holds printable ASCII only).

local dir = kResDir
local W, H = kWidth, kHeight

-- What the game draws and plays itself, under the names it looks up.
ImageManager.LoadImage(dir .. "images/bullet.png", "bullet")
ImageManager.LoadImage(dir .. "images/packet.png", "packet")
ImageManager.LoadImage(dir .. "images/players.png", "players")
ImageManager.LoadImage(dir .. "images/explosion.png", "explosion")
ImageManager.LoadImage(dir .. "images/start.png", "start")
ImageManager.LoadImage(dir .. "images/donate.png", "donate")
-- The fail panel: 460 x 340 like the shipped one, without its words.
ImageManager.LoadImage(dir .. "images/panel.png", "fail")
ImageManager.LoadImage(dir .. "images/quit.png", "quit")

SoundbufManager.LoadSoundbuf(dir .. "sounds/explosion.wav", "explosion")
SoundbufManager.LoadSoundbuf(dir .. "sounds/new_packet.wav", "new_packet")
SoundbufManager.LoadSoundbuf(dir .. "sounds/got_packet.wav", "got_packet")
SoundManager.RegisterSound("explosion", "explosion")
SoundManager.RegisterSound("new_packet", "new_packet")
SoundManager.RegisterSound("got_packet", "got_packet")
-- The mod's own sound, played from the packetCollected event.
SoundManager.RegisterSound("chime", "new_packet")

FontManager.LoadFont(dir .. "fonts/dejavu-sans-bold-ascii.ttf", "bold", 18)

-- Texts are literal captions (Label{text = ...} and UI.SetCaption): a value
-- that changes replaces the label's text, and the old text is freed, so no
-- text key is made for it.
local AMBER = {255, 196, 64, 255}
local PALE = {220, 230, 245, 255}

-- A label showing `text`; `align` "centre" keeps it centred on x.
local function label(name, text, size, x, y, color, align)
    local widget = Label{name = name, text = text, font = "bold", size = size, color = color}
    local item = {widget = widget, size = size, x = x, y = y, align = align, text = text}
    local width = UI.GetSize(widget)
    UI.SetPosition(widget, align == "centre" and math.floor(x - width / 2) or x, y)
    return item
end

-- Shows `text` in the label, keeping its alignment.
local function setText(item, text)
    if item.text == text then
        return
    end
    item.text = text
    UI.SetCaption(item.widget, text)
    local width = UI.GetSize(item.widget)
    UI.SetPosition(item.widget, item.align == "centre" and math.floor(item.x - width / 2) or item.x,
                   item.y)
end

local function seconds(value)
    return string.format("%.1f s", value)
end

-- The best time, kept from run to run.
local best = Game.Load("bestTime")
if type(best) ~= "number" then
    best = nil
end
local function bestText()
    return best and ("Best time: " .. seconds(best)) or "No best time yet"
end

local function quitButton()
    return Button{name = "quit", left = W - 48, top = H - 48, width = 32, height = 32,
                  normalAnim = "quit", onClick = function() Game.Quit() end}
end

-- Title screen.
local titleBest = label("best", bestText(), 20, W / 2, 150, AMBER, "centre")
Screens.Attach("title", Widget{name = "scorekeeper_title",
    label("name", "SCOREKEEPER", 40, W / 2, 50, AMBER, "centre").widget,
    label("line", "Dodge the bullets, collect the packets, beat your best time", 16, W / 2,
          106, PALE, "centre").widget,
    titleBest.widget, quitButton()})

-- The counters of a round, along the top.
local hudTime = label("time", "Time 0 s", 20, 16, 8, AMBER)
local hudBullets = label("bullets", "Bullets 0", 20, W / 2, 8, AMBER, "centre")
local hudPackets = label("packets", "Packets 0", 20, W - 140, 8, AMBER)
Screens.Attach("play", Widget{name = "scorekeeper_hud",
    hudTime.widget, hudBullets.widget, hudPackets.widget})

-- The results on the fail panel (460 x 340, centred).
local top = math.floor((H - 340) / 2)
local failTime = label("result1", "You lasted 0.0 s", 22, W / 2, top + 150, PALE, "centre")
local failBullets = label("result2", "Most bullets at once: 0", 18, W / 2, top + 190, PALE,
                          "centre")
local failPackets = label("result3", "Packets collected: 0", 18, W / 2, top + 222, PALE, "centre")
local failBest = label("result4", bestText(), 20, W / 2, top + 270, AMBER, "centre")
Screens.Attach("fail", Widget{name = "scorekeeper_fail",
    label("heading", "ROUND OVER", 36, W / 2, top + 22, AMBER, "centre").widget,
    label("again", "Press SPACE or RETURN to play again", 16, W / 2, top + 80, PALE,
          "centre").widget,
    failTime.widget, failBullets.widget, failPackets.widget, failBest.widget, quitButton()})

Game.ShowCounters(false)

-- The events.
Game.On("roundStart", function()
    setText(hudTime, "Time 0 s")
    setText(hudBullets, "Bullets 0")
    setText(hudPackets, "Packets 0")
end)

-- Once a frame: the counters follow the round. The time shows whole
-- seconds; a label's text changes only when what it shows does.
Game.On("frame", function()
    local round = Game.GetRound()
    if round.screen == "play" then
        setText(hudTime, string.format("Time %d s", math.floor(round.time)))
        setText(hudBullets, "Bullets " .. round.bullets)
    end
end)

Game.On("packetCollected", function(count)
    setText(hudPackets, "Packets " .. count)
    Game.PlaySound("chime", math.min(100, 40 + 6 * count))
end)

Game.On("roundEnd", function(time, maxBullets, packets)
    setText(failTime, "You lasted " .. seconds(time))
    setText(failBullets, "Most bullets at once: " .. maxBullets)
    setText(failPackets, "Packets collected: " .. packets)
    if best == nil or time > best then
        best = time
        Game.Save("bestTime", best)
        setText(failBest, "New best time: " .. seconds(best) .. "!")
    else
        setText(failBest, bestText())
    end
    setText(titleBest, bestText())
    print(string.format("scorekeeper: round over after %.1f s with %d packets; best %.1f s",
                        time, packets, best))
end)
