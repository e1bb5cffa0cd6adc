-- Patterns: the numbers the fight is tuned by, in one place. A module of the
-- folder (not a global of cfg.lua) so that a replay of a round, which
-- identifies the folder's scripts, knows them too. A copy of the mod may
-- change them: the end-to-end test shortens the fight to reach its end
-- quickly.
return {
    -- Seconds of fighting over which the boss's health drains away.
    bossSeconds = 40,
    -- Health (out of 100) a shield taken during the fight knocks off.
    shieldDamage = 10,
    -- Seconds between the starts of the boss's attack cycles.
    cycleSeconds = 4,
}
