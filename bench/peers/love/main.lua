-- LÖVE peer of the benchmark scene: a 760 x 520 window; n bullets, each the
-- bullet image at scale 0.7 about its centre, turning 1.2 degrees a frame and
-- flying at 196 pixels per second from the circle of radius 608 about the
-- window's middle towards its middle (give or take a sixth of the width across
-- and along, drawn uniformly, as the game aims them), sent again from the
-- circle when they leave the square from -380 to 1140; three text counters;
-- one player sprite; no frame cap (love.run is replaced by a loop that never
-- sleeps). Measured in waves, as the other programs (bench/common/waves.h): a
-- wave releases its n bullets from the circle evenly over 0.5 seconds and is
-- measured from then until 3 seconds; one unmeasured wave comes first.
-- With --scene dense, n bullets stand still in the window instead, turning
-- only, placed by the rule of bench/common/dense.h (repeated here), and the
-- frames of --seconds after a warm-up of one second are measured.
--
-- love bench/peers/love --n 1000 --waves 2 --seed 1
--      --bullet FILE --player FILE --font FILE [--scene dense --seconds 5]
-- Prints one line: RESULT program=love n=.. frames=.. fps=.. mean_ms=.. p95_ms=.. cpu_ms=..

local WIDTH, HEIGHT = 760, 520
local MIDDLE_X, MIDDLE_Y = WIDTH * 0.5, HEIGHT * 0.5
local SCALE = 0.7
local TURN = 1.2 * math.pi / 180
local SPEED = 196
local RADIUS = 608
local AIM_SPREAD = WIDTH / 6
local AREA_MIN, AREA_MAX = -380, 1140
local RELEASE_SECONDS = 0.5
local WAVE_SECONDS = 3.0
local UNMEASURED_WAVES = 1
-- The dense scene (bench/common/dense.h).
local DENSE_MARGIN = 10
local DENSE_CLEAR_RADIUS = 80
local DENSE_A1, DENSE_A2 = 0.7548776662466927, 0.5698402909980532
local DENSE_WARMUP_SECONDS = 1.0

local function fail(message)
    io.stderr:write("love peer: ", message, "\n")
    os.exit(2)
end

local function parseOptions(args)
    local options = {
        n = "1000", waves = "2", seed = "1", scene = "waves", seconds = "5",
        bullet = "res_zarvok/images/bullet.png",
        player = "res_zarvok/images/players.png",
        font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    }
    local i = 1
    while i <= #args do
        local name = args[i]:match("^%-%-(.+)$")
        if not name or options[name] == nil or args[i + 1] == nil then
            fail("bad option or missing value: " .. tostring(args[i]))
        end
        options[name] = args[i + 1]
        i = i + 2
    end
    if options.scene ~= "waves" and options.scene ~= "dense" then
        fail("--scene is waves or dense, not " .. options.scene)
    end
    for _, key in ipairs({ "n", "waves", "seed", "seconds" }) do
        local value = tonumber(options[key])
        if not value or value < 0 then
            fail("--" .. key .. " needs a number of 0 or more, not " .. options[key])
        end
        options[key] = value
    end
    options.n = math.floor(options.n)
    options.waves = math.floor(options.waves)
    return options
end

-- Files outside the game folder are read with io and handed to LÖVE as data.
local function fileData(path)
    local file = io.open(path, "rb")
    if not file then
        fail("cannot read " .. path)
    end
    local bytes = file:read("*a")
    file:close()
    return love.filesystem.newFileData(bytes, path)
end

local function loadImage(path)
    local image = love.graphics.newImage(fileData(path))
    image:setFilter("linear", "linear")
    return image
end

local function percentile(times, p)
    if #times == 0 then
        return 0
    end
    local sorted = {}
    for i = 1, #times do
        sorted[i] = times[i]
    end
    table.sort(sorted)
    local rank = math.max(1, math.ceil(p / 100 * #sorted))
    return sorted[math.min(rank, #sorted)]
end

function love.run()
    local options = parseOptions(love.arg.parseGameArguments(arg))
    local random = love.math.newRandomGenerator(options.seed)
    local bulletImage = loadImage(options.bullet)
    local playerImage = loadImage(options.player)
    local font = love.graphics.newFont(love.font.newRasterizer(fileData(options.font), 15))
    love.graphics.setFont(font)
    local bulletOx, bulletOy = bulletImage:getWidth() * 0.5, bulletImage:getHeight() * 0.5
    local playerOx, playerOy = playerImage:getWidth() * 0.5, playerImage:getHeight() * 0.5

    -- Bullets as parallel arrays: position, velocity, angle.
    local bx, by, vx, vy, angle = {}, {}, {}, {}, {}
    local count = 0
    local function launch(i)
        local a = random:random() * 2 * math.pi
        local x = MIDDLE_X + math.sin(a) * RADIUS
        local y = MIDDLE_Y + math.cos(a) * RADIUS
        local missX = (random:random() * 2 - 1) * AIM_SPREAD
        local missY = (random:random() * 2 - 1) * AIM_SPREAD
        local dx, dy = MIDDLE_X - x + missX, MIDDLE_Y - y + missY
        local k = SPEED / math.sqrt(dx * dx + dy * dy)
        bx[i], by[i], vx[i], vy[i] = x, y, dx * k, dy * k
    end

    -- Bullets of the wave released by waveTime seconds into it.
    local function releasedBy(waveTime)
        if waveTime >= RELEASE_SECONDS then
            return options.n
        end
        return math.ceil(options.n * waveTime / RELEASE_SECONDS)
    end

    -- The dense scene's bullets: the points k * (a1, a2) modulo 1, k = 1, 2, ...,
    -- scaled into the window less the margin, those within the clear circle
    -- about the middle passed over; standing still.
    local dense = options.scene == "dense"
    if dense then
        local k = 0
        while count < options.n do
            k = k + 1
            local u, v = k * DENSE_A1, k * DENSE_A2
            local x = DENSE_MARGIN + (u - math.floor(u)) * (WIDTH - 2 * DENSE_MARGIN)
            local y = DENSE_MARGIN + (v - math.floor(v)) * (HEIGHT - 2 * DENSE_MARGIN)
            local dx, dy = x - MIDDLE_X, y - MIDDLE_Y
            if dx * dx + dy * dy >= DENSE_CLEAR_RADIUS * DENSE_CLEAR_RADIUS then
                count = count + 1
                bx[count], by[count], vx[count], vy[count], angle[count] = x, y, 0, 0, 0
            end
        end
    end

    local measured = 0 -- seconds of the measured frames
    local cpuStart = 0 -- process CPU time (os.clock, every thread) at the first measured frame
    local times = {}

    local function report()
        local frames = #times
        io.write(string.format(
            "RESULT program=love n=%d frames=%d fps=%.2f mean_ms=%.4f p95_ms=%.4f cpu_ms=%.4f\n",
            options.n, frames, frames / measured, measured * 1000 / frames,
            percentile(times, 95) * 1000,
            frames > 1 and (os.clock() - cpuStart) * 1000 / (frames - 1) or 0))
        io.flush()
    end

    local wave, waveTime = 0, 0
    local last = love.timer.getTime()
    return function()
        love.event.pump()
        for name in love.event.poll() do
            if name == "quit" then
                return 0
            end
        end
        love.graphics.origin()
        love.graphics.clear(0, 0, 0, 1)
        love.graphics.setColor(1, 1, 1, 1)
        for i = 1, count do
            love.graphics.draw(bulletImage, bx[i], by[i], angle[i], SCALE, SCALE, bulletOx, bulletOy)
        end
        love.graphics.draw(playerImage, MIDDLE_X, MIDDLE_Y, 0, 1, 1, playerOx, playerOy)
        love.graphics.print(string.format("Time : %f", waveTime), 20, 10)
        love.graphics.print(string.format("Bullets : %d", count), WIDTH / 2 - 35, 10)
        love.graphics.print(string.format("Packets : %d", 0), WIDTH - 100, 10)
        love.graphics.present()

        local now = love.timer.getTime()
        local dt = now - last
        last = now
        local inMeasure
        if dense then
            inMeasure = waveTime >= DENSE_WARMUP_SECONDS
                and waveTime < DENSE_WARMUP_SECONDS + options.seconds
        else
            inMeasure = wave >= UNMEASURED_WAVES and waveTime >= RELEASE_SECONDS
        end
        if inMeasure then
            if #times == 0 then
                cpuStart = os.clock()
            end
            times[#times + 1] = dt
            measured = measured + dt
        end
        waveTime = waveTime + dt
        if dense and waveTime >= DENSE_WARMUP_SECONDS + options.seconds then
            report()
            return 0
        end
        if not dense and waveTime >= WAVE_SECONDS then
            wave = wave + 1
            if options.waves > 0 and wave >= UNMEASURED_WAVES + options.waves then
                report()
                return 0
            end
            count = 0
            waveTime = 0
        end

        for i = 1, count do
            angle[i] = angle[i] + TURN
            local x, y = bx[i] + vx[i] * dt, by[i] + vy[i] * dt
            bx[i], by[i] = x, y
            if x < AREA_MIN or x > AREA_MAX or y < AREA_MIN or y > AREA_MAX then
                launch(i)
            end
        end
        -- The dense scene's bullets stand still: none leaves, none is added.
        local wanted = dense and count or releasedBy(waveTime)
        while count < wanted do
            count = count + 1
            angle[count] = 0
            launch(count)
        end
    end
end
