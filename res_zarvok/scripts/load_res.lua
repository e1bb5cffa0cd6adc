-- Resource script: run once at start-up, after cfg.lua. It loads every image, sound,
-- character set, font and display string the game uses, under the names the game asks for.
-- Paths are relative to the folder the game is started in; kResDir (set in cfg.lua) is the
-- resource folder and ends with "/".
--
-- This file is encoded in GBK (code page 936), like every script and text file of the
-- engine: edit it with an editor set to that encoding, or the Chinese texts will break.
--
-- To add an image: put the PNG under images/ and add a line
--     ImageManager.LoadImage(dir .. "images/myimage.png", "myimage")
-- The name (second argument) is what code and interface scripts use; the first image loaded
-- under a name wins. An image can be fetched later with ImageManager.GetImage("myimage"),
-- e.g. ImageManager.GetImage("myimage"):SetSmooth(false) for crisp, unfiltered pixels.
--
-- To add a sound: put a WAV or OGG under sounds/, load it as a sound buffer and register a
-- sound name that plays that buffer:
--     SoundbufManager.LoadSoundbuf(dir .. "sounds/mysound.wav", "mysound")
--     SoundManager.RegisterSound("mysound", "mysound")
--
-- The background music is not loaded here: the game plays musics/bg.ogg itself.

local dir = kResDir or "res_zarvok/"

-- Images the game draws: the entities, the explosion, the title and fail screens and the
-- donate button.
ImageManager.LoadImage(dir .. "images/bullet.png", "bullet")
ImageManager.LoadImage(dir .. "images/packet.png", "packet")
ImageManager.LoadImage(dir .. "images/players.png", "players")
ImageManager.LoadImage(dir .. "images/explosion.png", "explosion")
ImageManager.LoadImage(dir .. "images/fail.png", "fail")
ImageManager.LoadImage(dir .. "images/start.png", "start")
ImageManager.LoadImage(dir .. "images/donate.png", "donate")
-- Buttons of the interface built at the end of this script.
ImageManager.LoadImage(dir .. "images/music_on.png", "music_on")
ImageManager.LoadImage(dir .. "images/music_off.png", "music_off")
ImageManager.LoadImage(dir .. "images/quit.png", "quit")
ImageManager.LoadImage(dir .. "images/volume_down.png", "volume_down")
ImageManager.LoadImage(dir .. "images/volume_up.png", "volume_up")
ImageManager.LoadImage(dir .. "images/volume_on.png", "volume_on")
ImageManager.LoadImage(dir .. "images/volume_off.png", "volume_off")
ImageManager.LoadImage(dir .. "images/effects.png", "effects")
ImageManager.LoadImage(dir .. "images/muted.png", "muted")

-- Sound buffers, then the sound names the game plays, each bound to a buffer.
SoundbufManager.LoadSoundbuf(dir .. "sounds/explosion.wav", "explosion")
SoundbufManager.LoadSoundbuf(dir .. "sounds/new_packet.wav", "new_packet")
SoundbufManager.LoadSoundbuf(dir .. "sounds/got_packet.wav", "got_packet")
SoundManager.RegisterSound("explosion", "explosion")
SoundManager.RegisterSound("new_packet", "new_packet")
SoundManager.RegisterSound("got_packet", "got_packet")

-- A character set: every printable ASCII character and every character the display
-- strings below use, in both languages. A font holds glyphs only for the characters of
-- its set, so a new string may only use characters listed here. fonts/wqy-microhei-subset.ttf
-- holds just these characters too: to add some, add the strings in scripts/make_assets
-- and run it again. Order and repeats do not matter; the set is echoed on standard output
-- when it is added.
CharsetManager.AddCharset("ui", [=[ !"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~一中乐了你关再出击包发回始子开弹感或持按据支收数格次玩的空被谢躲车退选键集音项！，]=])

-- Fonts: a file, a name, a character size and the character set to render. Declare the
-- set before the font that uses it.
FontManager.LoadFont(dir .. "fonts/wqy-microhei-subset.ttf", "zh24", 24, "ui")
FontManager.LoadFont(dir .. "fonts/wqy-microhei-subset.ttf", "zh16", 16, "ui")
-- The game's own words in Chinese have a font of their own, of the characters they use.
CharsetManager.AddCharset("words", [=[ !"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~·一上下不个中乐习佳保倍停全关减出分切到前动包区十原口右号名向启回场域声复外多大始子字存完容寸小少尺局屏左已帧幕开式弹录得态恢成或所择按换据摇收改效数整文新方日时显晰暂更最有期未杆果格次每没波清率玩用留的示秒移空窗第纪纳练继绩续置能英言计认记设语请起跟躲车过返还退选通遇部配量键问间限除随集静音项题默！（），：；]=])
FontManager.LoadFont(dir .. "fonts/wqy-microhei-words.ttf", "words24", 24, "words")
FontManager.LoadFont(dir .. "fonts/wqy-microhei-words.ttf", "words16", 16, "words")

-- Display strings: a key, the text, a font name and a character size. Interface scripts
-- show them by key ("stringKey", "tooltipStringKey"). Load fonts before their strings.
-- Both languages are loaded; the interface below shows those of the language in use.
StringManager.AddString("title", "Zarvok", "zh24", 24)
StringManager.AddString("title_zh", [=[躲开子弹，收集数据包！]=], "zh24", 24)
StringManager.AddString("start_hint", "Press SPACE or RETURN to start", "zh16", 16)
StringManager.AddString("start_hint_zh", [=[按空格键或回车键开始]=], "zh16", 16)
StringManager.AddString("fail_hint_zh", [=[你被击中了！按空格键再玩一次  (O 选项, H Scores, Backspace Title)]=], "zh16", 16)
StringManager.AddString("fail_cleared_zh", [=[通关！按空格键开始新一局  (O 选项, H Scores, Backspace Title)]=], "words16", 16)
StringManager.AddString("donate_tip", "Thank you for supporting Zarvok", "zh16", 16)
StringManager.AddString("donate_tip_zh", [=[感谢你支持 Zarvok 的开发]=], "zh16", 16)
StringManager.AddString("music_tip", [=[Music on/off  音乐开关]=], "zh16", 16)
StringManager.AddString("quit_tip", [=[Quit  退出]=], "zh16", 16)
StringManager.AddString("title_en", "Dodge the bullets, collect the packets!", "zh24", 24)
StringManager.AddString("fail_hint", "You were hit! Press SPACE to play again  (O options, H scores, Backspace title)", "zh16", 16)
StringManager.AddString("fail_cleared", "Cleared! Press SPACE to play again  (O options, H scores, Backspace title)", "zh16", 16)
StringManager.AddString("music_tip_en", "Music on/off", "zh16", 16)
StringManager.AddString("quit_tip_en", "Quit", "zh16", 16)
StringManager.AddString("options_tip", [=[Options (O)  选项]=], "zh16", 16)
StringManager.AddString("zarvok.counterTime.zh", [=[时间 : {}]=], "words16", 15)
StringManager.AddString("zarvok.counterBullets.zh", [=[子弹 : {}]=], "words16", 15)
StringManager.AddString("zarvok.counterPackets.zh", [=[数据包 : {}]=], "words16", 15)
StringManager.AddString("zarvok.counterPacketsOnField.zh", [=[场上数据包 : {}]=], "words16", 15)
StringManager.AddString("zarvok.newBestTime.zh", [=[新的最佳时间！]=], "words16", 15)
StringManager.AddString("zarvok.bestTime.zh", [=[最佳时间：{} 秒]=], "words16", 15)
StringManager.AddString("zarvok.paused.zh", [=[暂停]=], "words24", 32)
StringManager.AddString("zarvok.pausedHint.zh", [=[按 {} 继续 - ESCAPE 退出]=], "words16", 15)
StringManager.AddString("zarvok.noticeHeading.zh", [=[Zarvok 启动时遇到问题：]=], "words16", 13)
StringManager.AddString("zarvok.practice.zh", [=[练习]=], "words16", 15)
StringManager.AddString("zarvok.topPlace.zh", [=[前十名：第 {} 名]=], "words16", 14)
StringManager.AddString("zarvok.newRecord.zh", [=[新纪录！]=], "words16", 14)
StringManager.AddString("zarvok.notSaved.zh", [=[未保存：{}]=], "words16", 14)
StringManager.AddString("zarvok.startHint.zh", [=[按 {} 开始]=], "words24", 24)
StringManager.AddString("zarvok.moveHint.zh", [=[躲开子弹，收集数据包  ·  用 {} 移动]=], "words16", 14)
StringManager.AddString("zarvok.hintOr.zh", [=[ 或 ]=], "words16", 14)
StringManager.AddString("zarvok.hintPadStart.zh", [=[A 键或 START 键]=], "words16", 14)
StringManager.AddString("zarvok.hintPadMove.zh", [=[左摇杆或方向键]=], "words16", 14)
StringManager.AddString("zarvok.hintPadResume.zh", [=[START 键]=], "words16", 14)
StringManager.AddString("zarvok.optionsTitle.zh", [=[选项]=], "words24", 28)
StringManager.AddString("zarvok.optionsHint.zh", [=[上下键选择，左右键更改，回车键切换或更改按键；Backspace 或 O 返回]=], "words16", 12)
StringManager.AddString("zarvok.optionsMusicVolume.zh", [=[音乐音量]=], "words16", 16)
StringManager.AddString("zarvok.optionsEffectsVolume.zh", [=[音效音量]=], "words16", 16)
StringManager.AddString("zarvok.optionsMuteAll.zh", [=[全部静音]=], "words16", 16)
StringManager.AddString("zarvok.optionsDisplay.zh", [=[显示方式]=], "words16", 16)
StringManager.AddString("zarvok.optionsWindowSize.zh", [=[窗口大小]=], "words16", 16)
StringManager.AddString("zarvok.optionsFrameCap.zh", [=[帧率上限]=], "words16", 16)
StringManager.AddString("zarvok.optionsLanguage.zh", [=[语言]=], "words16", 16)
StringManager.AddString("zarvok.optionsLargeText.zh", [=[大号文字]=], "words16", 16)
StringManager.AddString("zarvok.optionsReducedMotion.zh", [=[减少动态效果]=], "words16", 16)
StringManager.AddString("zarvok.optionsClearCounters.zh", [=[清晰计数]=], "words16", 16)
StringManager.AddString("zarvok.optionsStartWave.zh", [=[起始波次]=], "words16", 16)
StringManager.AddString("zarvok.optionsKeyUp.zh", [=[向上移动]=], "words16", 16)
StringManager.AddString("zarvok.optionsKeyDown.zh", [=[向下移动]=], "words16", 16)
StringManager.AddString("zarvok.optionsKeyLeft.zh", [=[向左移动]=], "words16", 16)
StringManager.AddString("zarvok.optionsKeyRight.zh", [=[向右移动]=], "words16", 16)
StringManager.AddString("zarvok.optionsKeyStart.zh", [=[开始一局]=], "words16", 16)
StringManager.AddString("zarvok.optionsKeyPause.zh", [=[暂停]=], "words16", 16)
StringManager.AddString("zarvok.optionsKeyMute.zh", [=[静音]=], "words16", 16)
StringManager.AddString("zarvok.optionsDefaults.zh", [=[恢复默认设置]=], "words16", 16)
StringManager.AddString("zarvok.optionsBack.zh", [=[返回]=], "words16", 16)
StringManager.AddString("zarvok.optionsOn.zh", [=[开]=], "words16", 16)
StringManager.AddString("zarvok.optionsOff.zh", [=[关]=], "words16", 16)
StringManager.AddString("zarvok.optionsWindow.zh", [=[窗口]=], "words16", 16)
StringManager.AddString("zarvok.optionsFullScreen.zh", [=[全屏]=], "words16", 16)
StringManager.AddString("zarvok.optionsTenths.zh", "{} / 10", "words16", 16)
StringManager.AddString("zarvok.optionsPerSecond.zh", [=[每秒 {} 帧]=], "words16", 16)
StringManager.AddString("zarvok.optionsFrameCapOff.zh", [=[不限]=], "words16", 16)
StringManager.AddString("zarvok.optionsSizeConfigured.zh", [=[按配置]=], "words16", 16)
StringManager.AddString("zarvok.optionsSizeOneAndHalf.zh", [=[1.5 倍]=], "words16", 16)
StringManager.AddString("zarvok.optionsSizeTwice.zh", [=[2 倍]=], "words16", 16)
StringManager.AddString("zarvok.optionsSizeLargest.zh", [=[屏幕能容纳的最大尺寸]=], "words16", 16)
StringManager.AddString("zarvok.optionsAsLocale.zh", [=[跟随区域设置]=], "words16", 16)
StringManager.AddString("zarvok.optionsChinese.zh", [=[中文]=], "words16", 16)
StringManager.AddString("zarvok.optionsEnglish.zh", [=[英文]=], "words16", 16)
StringManager.AddString("zarvok.optionsFirstWave.zh", [=[{}（完整一局）]=], "words16", 16)
StringManager.AddString("zarvok.optionsPracticeWave.zh", [=[{}（练习，不记录）]=], "words16", 16)
StringManager.AddString("zarvok.optionsDefaultsNote.zh", [=[除声音外的所有选择]=], "words16", 16)
StringManager.AddString("zarvok.optionsPressKey.zh", [=[请按一个键；Backspace 保留原按键]=], "words16", 16)
StringManager.AddString("zarvok.scoresHeading.zh", [=[成绩]=], "words24", 26)
StringManager.AddString("zarvok.scoresPlace.zh", [=[名次]=], "words16", 14)
StringManager.AddString("zarvok.scoresTime.zh", [=[时间]=], "words16", 14)
StringManager.AddString("zarvok.scoresPackets.zh", [=[数据包]=], "words16", 14)
StringManager.AddString("zarvok.scoresBullets.zh", [=[最多子弹]=], "words16", 14)
StringManager.AddString("zarvok.scoresDate.zh", [=[日期]=], "words16", 14)
StringManager.AddString("zarvok.scoresSeconds.zh", [=[{} 秒]=], "words16", 16)
StringManager.AddString("zarvok.scoresEmpty.zh", [=[还没有玩过]=], "words16", 16)
StringManager.AddString("zarvok.scoresSummary.zh", [=[已玩局数：{}      最多数据包：{}]=], "words16", 16)
StringManager.AddString("zarvok.scoresHint.zh", [=[H 或 Backspace：返回     空格键或回车键：开始     Escape：退出]=], "words16", 13)
StringManager.AddString("zarvok.scoresButton.zh", [=[成绩 (H)]=], "words16", 14)
StringManager.AddString("zarvok.cleared.zh", [=[通关！]=], "words24", 32)
StringManager.AddString("zarvok.score.zh", [=[得分]=], "words16", 14)

-- The interface on the title and fail screens, built from widget tables and attached with
-- Screens.Attach; docs/scripting.md describes every function and key used here. Widgets
-- are placed from kWidth and kHeight, so they keep their corners at other window sizes,
-- and they stay clear of what the game draws itself: the counters along the top, the
-- player in the middle, the title banner at the bottom, and on the fail screen the fail
-- panel with the results and the donate button below it.

local W, H = kWidth or 760, kHeight or 520

-- The language of the interface: kLanguage holds "zh" or "en", set in cfg.lua or the
-- player's own configuration, or else chosen by the player's locale (see the README); the
-- player may choose another on the Options screen, and the event "language" says so.
local english = kLanguage == "en"
local function inLanguage(chinese, englishKey)
    if english then return englishKey end
    return chinese
end

-- A label showing the display string `key`, centred across the window at `top`.
local function centredLabel(key, top)
    local label = Label{name = key, stringKey = key}
    local width = UI.GetSize(label)
    UI.SetPosition(label, math.floor((W - width) / 2), top)
    return label
end

-- The music button: two buttons in one place, one shown while the music plays and one
-- while it is off; a click on either switches the music and which of them shows. Every
-- screen has its own pair, and all of them follow the music.
-- Its tooltip stands above the sound effects' row, clear of both volume rows.
local musicPairs = {}
local lastVolume = Game.GetMusicVolume()
-- Shows the music button and the volume rows as the volumes are now (defined below).
local showVolumes

local function showMusicState()
    local playing = Game.GetMusicVolume() > 0
    for _, pair in ipairs(musicPairs) do
        if playing then UI.Show(pair.on); UI.Hide(pair.off)
        else UI.Hide(pair.on); UI.Show(pair.off) end
    end
end

local function switchMusic()
    if Game.GetMusicVolume() > 0 then
        lastVolume = Game.GetMusicVolume()
        Game.SetMusicVolume(0)
    else
        Game.SetMusicVolume(lastVolume > 0 and lastVolume or 50)
    end
    showVolumes()
end

local function musicButton(look)
    return Button{name = look, left = 16, top = H - 48, width = 32, height = 32,
                  normalAnim = look, tooltipStringKey = inLanguage("music_tip", "music_tip_en"),
                  useRelativeTooltipTopleft = true, tooltipTopleft = {0, -78},
                  onClick = switchMusic}
end

-- While all sound is muted (the M key, the Options screen), a red stroke crosses out the
-- music button and the volume rows. It follows the mute after every key released and every
-- change of screen (the Options screen mutes too), and a mute kept from the last run shows
-- from the start. No "frame" handler: on a screen where nothing moves the game then draws
-- only when something changes, and costs next to nothing. Children are drawn in the order
-- of their names: the signs' names ("..._x_muted") put them over the buttons they cross out.
local mutedSigns = {}
local function mutedSign(name, left, top, width, height)
    local sign = Panel{name = name, left = left, top = top, width = width, height = height,
                       normalAnim = "muted"}
    mutedSigns[#mutedSigns + 1] = sign
    return sign
end

local signsShowMuted
local function showMuted()
    local muted = Game.IsMuted()
    if muted == signsShowMuted then return end
    signsShowMuted = muted
    for _, sign in ipairs(mutedSigns) do
        if muted then UI.Show(sign) else UI.Hide(sign) end
    end
end
Game.On("keyReleased", showMuted)
Game.On("screen", showMuted)

local function musicButtons()
    local pair = {on = musicButton("music_on"), off = musicButton("music_off")}
    musicPairs[#musicPairs + 1] = pair
    return Widget{name = "music", pair.on, pair.off, mutedSign("music_x_muted", 16, H - 48, 32, 32)}
end

-- Volume rows on the title screen, one for the music beside its button and one for the
-- sound effects above it: a minus key, five steps that show the volume (a click on a step
-- sets the volume to it, a fifth of 100 each) and a plus key; the keys move the volume to
-- the step below or above the one lit, so every click shows. The Options screen sets the
-- volumes in tenths. The game keeps these choices and the music's on or off between runs; it keeps the music's
-- last volume while the music is off under "zarvok.musicLevel", which scripts may read.
local kVolumeSteps = 5
local volumeRows = {}
local keptLevel = Game.Load("zarvok.musicLevel")
if type(keptLevel) == "number" and keptLevel > 0 then lastVolume = keptLevel end

-- The step lit for `volume`: the nearest, a half rounding up.
local function stepOf(volume)
    return math.floor(volume * kVolumeSteps / 100 + 0.5)
end

showVolumes = function()
    for _, row in ipairs(volumeRows) do
        local lit = stepOf(row.get())
        for i, step in ipairs(row.steps) do
            if i <= lit then UI.Show(step.on); UI.Hide(step.off)
            else UI.Hide(step.on); UI.Show(step.off) end
        end
    end
    showMusicState()
end

local function setMusicVolume(volume)
    local used = Game.SetMusicVolume(math.max(0, math.min(100, volume)))
    if used > 0 then lastVolume = used end
end

local function setSoundVolume(volume)
    Game.SetSoundVolume(math.max(0, math.min(100, volume)))
end

local function volumeRow(name, left, top, get, set)
    local row = {get = get, steps = {}}
    local function key(look, change, x)
        return Button{name = name .. "_" .. look, left = x, top = top, width = 16, height = 16,
                      normalAnim = look,
                      onClick = function()
                          local step = math.max(0, math.min(kVolumeSteps, stepOf(get()) + change))
                          set(step * 100 / kVolumeSteps); showVolumes()
                      end}
    end
    local children = {name = name, key("volume_down", -1, left)}
    for i = 1, kVolumeSteps do
        local function pick() set(i * 100 / kVolumeSteps); showVolumes() end
        local function step(look)
            return Button{name = name .. "_step" .. i .. look, left = left + 12 + 8 * i,
                          top = top, width = 6, height = 16, normalAnim = look, onClick = pick}
        end
        row.steps[i] = {on = step("volume_on"), off = step("volume_off")}
        children[#children + 1] = row.steps[i].on
        children[#children + 1] = row.steps[i].off
    end
    children[#children + 1] = key("volume_up", 1, left + 22 + 8 * kVolumeSteps)
    children[#children + 1] = mutedSign(name .. "_x_muted", left, top, 38 + 8 * kVolumeSteps, 16)
    volumeRows[#volumeRows + 1] = row
    return Widget(children)
end

-- The sound effects' sign also opens the Options screen (as O does), where the volumes are
-- set in tenths with the rest of the player's choices.
local function volumeControls()
    return Widget{name = "volumes",
        volumeRow("music_volume", 56, H - 40, Game.GetMusicVolume, setMusicVolume),
        Button{name = "effects", left = 24, top = H - 88, width = 16, height = 16,
               normalAnim = "effects", tooltipStringKey = "options_tip",
               useRelativeTooltipTopleft = true, tooltipTopleft = {-8, -40},
               onClick = function() Game.OpenOptions() end},
        volumeRow("effects_volume", 56, H - 88, Game.GetSoundVolume, setSoundVolume)}
end

local function quitButton()
    return Button{name = "quit", left = W - 48, top = H - 48, width = 32, height = 32,
                  normalAnim = "quit", tooltipStringKey = inLanguage("quit_tip", "quit_tip_en"),
                  useRelativeTooltipTopleft = true, tooltipTopleft = {-108, 12},
                  onClick = function() Game.Quit() end}
end

-- A line in both languages, one label each at the same place: the one of the language in
-- use shows, and a language chosen on the Options screen switches them at once. A caller
-- that changes the line later passes a table of its own as `line`; a line put away
-- (line.away) shows in neither language.
local languageLines = {}
local function showLine(line)
    if line.away then UI.Hide(line.zh); UI.Hide(line.en)
    elseif english then UI.Hide(line.zh); UI.Show(line.en)
    else UI.Show(line.zh); UI.Hide(line.en) end
end
local function showLanguage(language)
    english = language == "en"
    for _, line in ipairs(languageLines) do
        showLine(line)
    end
end
Game.On("language", showLanguage)

local function languageLine(chineseKey, englishKey, top, line)
    line = line or {}
    line.zh, line.en = centredLabel(chineseKey, top), centredLabel(englishKey, top)
    languageLines[#languageLines + 1] = line
    return Widget{name = chineseKey .. "_line", line.zh, line.en}
end

-- Title screen: the game's name and its line above the player, how to start under them,
-- the music and quit buttons in the bottom corners beside the banner, and the volume rows
-- beside and above the music button.
Screens.Attach("title", Widget{name = "title_screen",
    centredLabel("title", 52), languageLine("title_zh", "title_en", 90),
    languageLine("start_hint_zh", "start_hint", 130),
    musicButtons(), quitButton(), volumeControls()})

-- Fail screen: what happened and how to play again, between the counters and the fail
-- panel, and the same two buttons in the corners. A round a script ended won
-- (Game.EndRound{cleared = true}: "roundEnd" says so with its fourth value) was not ended
-- by a hit, so its line says it was cleared instead; the next round's end chooses again.
local hitLine, clearedLine = {away = false}, {away = true}
Game.On("roundEnd", function(time, maxBullets, packets, cleared)
    -- Only a change from the last round's kind of end touches the lines.
    if hitLine.away == cleared then return end
    hitLine.away, clearedLine.away = cleared, not cleared
    showLine(hitLine)
    showLine(clearedLine)
end)
Screens.Attach("fail", Widget{name = "fail_screen",
    languageLine("fail_hint_zh", "fail_hint", 58, hitLine),
    languageLine("fail_cleared_zh", "fail_cleared", 58, clearedLine), musicButtons(), quitButton()})

showLanguage(kLanguage)
showVolumes()
showMuted()
