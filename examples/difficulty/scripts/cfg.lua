-- Difficulty: configuration. The shipped values are the "Normal" difficulty;
-- the title-screen menu changes them with Game.SetConfig.

kWidth = 760
kHeight = 520
kTitle = "Zarvok Difficulty"
-- "res_zarvok/" means the folder given with --res, so this folder plays under
-- any name.
kResDir = "res_zarvok/"
kPlayerSpeed = 180
kBulletSpeed = 14
kBaseBulletNumber = 0
