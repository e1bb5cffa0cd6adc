-- Patterns: configuration. The same values as the shipped game, with a
-- window title of its own.

kWidth = 760
kHeight = 520
kTitle = "Zarvok Patterns"
-- "res_zarvok/" means the folder given with --res, so this folder plays under
-- any name.
kResDir = "res_zarvok/"
kPlayerSpeed = 180
kBulletSpeed = 14
kBaseBulletNumber = 0

