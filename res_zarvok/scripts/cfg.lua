-- Game configuration. Change a value and start the game again to use it.

-- Window width in pixels (a fraction is dropped for the window itself).
kWidth = 760
-- Window height in pixels.
kHeight = 520
-- Window title.
kTitle = "Zarvok"
-- Folder holding the resource script, images, sounds and music; ends with "/".
kResDir = "res_zarvok/"
-- How fast the player moves: pixels per second in each of its movement steps.
-- It steps once a frame on the title screen and twice a frame in a round, so in
-- a round it covers twice this many pixels a second.
kPlayerSpeed = 180
-- Bullet speed factor: a bullet flies this value squared pixels per second.
kBulletSpeed = 14
-- Bullets in the first wave; every later wave has two more. Raise it for a harder game.
kBaseBulletNumber = 0
-- Frame pacing: draw at most this many frames a second, so the game does not
-- keep a processor core busy (0, or leaving the key out, draws as fast as it
-- can). kVerticalSync = true waits for the display's refresh instead, where the
-- driver honours it; use one of the two, not both.
kFrameLimit = 60
