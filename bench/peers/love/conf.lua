-- Window settings of the LÖVE peer: the game's size and buffers, no vertical
-- sync. Modules the scene does not use stay off.
function love.conf(t)
    t.version = "11.4"
    t.console = false
    t.window.title = "love_peer"
    t.window.width = 760
    t.window.height = 520
    t.window.resizable = true
    t.window.vsync = 0
    t.window.depth = 24
    t.window.stencil = 8
    t.window.msaa = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.touch = false
    t.modules.video = false
end
