-- Patterns: one line on standard output per thing that happens, for whoever
-- watches the game run (the end-to-end test waits for these lines).
return function(text)
    print("patterns: " .. text)
end
