-- Difficulty: a title-screen menu that starts rounds at a chosen difficulty.
--
-- Three buttons (Easy, Normal, Hard) set the player's speed, the bullets'
-- speed and the size of the first wave with Game.SetConfig, then start a
-- round with Game.StartRound. The fail screen offers the same three choices
-- in a row above the fail panel; Space or Return plays again at the
-- difficulty last chosen, which is kept with Game.Save for the next run.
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
ImageManager.LoadImage(dir .. "images/fail.png", "fail")
ImageManager.LoadImage(dir .. "images/start.png", "start")
ImageManager.LoadImage(dir .. "images/donate.png", "donate")
-- The menu's own looks.
ImageManager.LoadImage(dir .. "images/button.png", "button")
ImageManager.LoadImage(dir .. "images/button_hovered.png", "button_hovered")
ImageManager.LoadImage(dir .. "images/button_pressed.png", "button_pressed")
ImageManager.LoadImage(dir .. "images/quit.png", "quit")

SoundbufManager.LoadSoundbuf(dir .. "sounds/explosion.wav", "explosion")
SoundbufManager.LoadSoundbuf(dir .. "sounds/new_packet.wav", "new_packet")
SoundbufManager.LoadSoundbuf(dir .. "sounds/got_packet.wav", "got_packet")
SoundManager.RegisterSound("explosion", "explosion")
SoundManager.RegisterSound("new_packet", "new_packet")
SoundManager.RegisterSound("got_packet", "got_packet")

FontManager.LoadFont(dir .. "fonts/dejavu-sans-bold-ascii.ttf", "bold", 20)

local SKY = {120, 210, 255, 255}
local PALE = {220, 230, 245, 255}

-- The difficulties: what each sets before the round it starts.
local LEVELS = {
    {name = "Easy", note = "slow bullets", settings = {
        kPlayerSpeed = 220, kBulletSpeed = 11, kBaseBulletNumber = 0}},
    {name = "Normal", note = "as shipped", settings = {
        kPlayerSpeed = 180, kBulletSpeed = 14, kBaseBulletNumber = 0}},
    {name = "Hard", note = "fast, and many more", settings = {
        kPlayerSpeed = 170, kBulletSpeed = 17, kBaseBulletNumber = 12}},
}

local function text(key, content, size)
    StringManager.AddString(key, content, "bold", size)
    return key
end

-- A label centred on x.
local function centredLabel(name, key, x, y, color)
    local widget = Label{name = name, stringKey = key, color = color}
    local width = UI.GetSize(widget)
    UI.SetPosition(widget, math.floor(x - width / 2), y)
    return widget
end

-- Applies a difficulty; true when the game took every value.
local chosenLabels = {}
local function choose(level)
    local ok = true
    for key, value in pairs(level.settings) do
        ok = Game.SetConfig(key, value) and ok
    end
    Game.Save("difficulty", level.name)
    for _, chosen in ipairs(chosenLabels) do
        UI.SetText(chosen.widget, "chosen_" .. level.name)
        local width = UI.GetSize(chosen.widget)
        UI.SetPosition(chosen.widget, math.floor(chosen.x - width / 2), chosen.y)
    end
    print("difficulty: " .. level.name .. " chosen")
    io.stdout:flush()
    return ok
end

-- A button for `level`, `width` x `height` with its top-left at (left, top),
-- that chooses the level and starts a round.
local function levelButton(level, left, top, width, height, size)
    local key = "button_" .. level.name .. "_" .. size
    text(key, level.name, size)
    local caption = Label{name = "caption", stringKey = key, color = PALE}
    -- Centred on the button; the height of the capitals, not the label's
    -- (which grows with descenders), sets the vertical place.
    local captionWidth = UI.GetSize(caption)
    UI.SetPosition(caption, math.floor(left + (width - captionWidth) / 2),
                   math.floor(top + (height - size) / 2 - size * 0.05))
    return Button{name = "level_" .. level.name, left = left, top = top, width = width,
                  height = height, normalAnim = "button", hoveredAnim = "button_hovered",
                  pressedAnim = "button_pressed", caption,
                  onClick = function()
                      choose(level)
                      Game.StartRound()
                  end}
end

local function quitButton()
    return Button{name = "quit", left = W - 48, top = H - 48, width = 32, height = 32,
                  normalAnim = "quit", onClick = function() Game.Quit() end}
end

for _, level in ipairs(LEVELS) do
    text("chosen_" .. level.name, "Difficulty: " .. level.name, 16)
    text("note_" .. level.name, level.note, 16)
end
text("heading", "DIFFICULTY", 40)
text("line", "Choose how the bullets come, then dodge them", 16)

-- Title screen: the heading, a row of three buttons under the player, and
-- what each one means.
local title = {
    centredLabel("heading", "heading", W / 2, 50, SKY),
    centredLabel("line", "line", W / 2, 108, PALE),
}
local buttonWidth, gap = 200, 30
local rowLeft = math.floor((W - 3 * buttonWidth - 2 * gap) / 2)
for i, level in ipairs(LEVELS) do
    local left = rowLeft + (i - 1) * (buttonWidth + gap)
    title[#title + 1] = levelButton(level, left, 300, buttonWidth, 46, 22)
    title[#title + 1] = centredLabel("note_" .. level.name, "note_" .. level.name,
                                     left + buttonWidth / 2, 354, PALE)
end
local titleChosen = Label{name = "chosen", stringKey = "chosen_Normal", color = SKY}
-- Under the line, above where the game shows its best time (y 165 to 185).
chosenLabels[#chosenLabels + 1] = {widget = titleChosen, x = W / 2, y = 134}
title[#title + 1] = titleChosen
title[#title + 1] = quitButton()
Screens.Attach("title", Widget{name = "difficulty_title", unpack(title)})

-- Fail screen: the three choices in a row above the fail panel.
local fail = {}
local smallWidth, smallGap = 120, 10
local smallLeft = math.floor((W - 3 * smallWidth - 2 * smallGap) / 2)
for i, level in ipairs(LEVELS) do
    fail[#fail + 1] = levelButton(level, smallLeft + (i - 1) * (smallWidth + smallGap), 44,
                                  smallWidth, 34, 18)
end
local failChosen = Label{name = "chosen", stringKey = "chosen_Normal", color = SKY}
chosenLabels[#chosenLabels + 1] = {widget = failChosen, x = W / 2, y = 490}
fail[#fail + 1] = failChosen
fail[#fail + 1] = quitButton()
Screens.Attach("fail", Widget{name = "difficulty_fail", unpack(fail)})

-- The difficulty chosen last time, or Normal.
local saved = Game.Load("difficulty")
local start = LEVELS[2]
for _, level in ipairs(LEVELS) do
    if level.name == saved then
        start = level
    end
end
choose(start)

Game.On("roundStart", function()
    print(string.format("difficulty: round starts with bullet speed %g, first wave %d",
                        kBulletSpeed, kBaseBulletNumber))
    io.stdout:flush()
end)
