// Program entry: configuration, resources, the window and the frame loop.
#include <exception>
#include <string>

#include <SFML/System/Clock.hpp>

#include "engine/input_mgr.h"
#include "engine/quit_request.h"
#include "engine/script_mgr.h"
#include "game/app.h"
#include "game/config.h"
#include "game/startup_notice.h"
#include "game/world.h"
#include "util/logger.h"
#include "util/random.h"
#include "util/report.h"

namespace {

void RunGame() {
    // Start-up problems, for the notice on the title screen.
    StartupMessages startup;
    util::Logger& logger = util::Logger::GetInstance();
    logger.SetLogFile(kLogFileName);
    logger.SetLogMode(util::Logger::LM_ALL);
    logger.SetLogLevel(1);
    logger.Log("begin game", 1);
    util::SeedRandomFromSystem();

    LoadGameConfig();
    startup.NoteScriptRun("The configuration script cfg.lua");
    LoadGameResources();
    startup.NoteScriptRun("The resource script load_res.lua");

    App& app = App::GetInstance();
    app.Open();
    {
        World world;
        world.SetStartupNotice(startup.Finish(kWidth, kHeight));
        logger.Log("begin game loop", 1);
        sf::Clock frameClock;
        while (app.isOpen()) {
            app.DrainEvents();
            app.clear(sf::Color(0, 0, 0, 255));
            world.Draw(app);
            app.display();
            const float frameTime = frameClock.restart().asSeconds();
            world.Update(frameTime);
            InputManager::GetInstance().ResetFrame();
            // A script's Game.Quit() ends the game after this frame.
            if (IsQuitRequested()) {
                app.close();
            }
        }
        logger.Log("end game loop", 1);
        logger.Log("end game", 1);
        // Script finalisers may call any script function: run them now, while
        // the world, every manager and every static they use are alive, not
        // when the singletons go at exit.
        ScriptManager::GetInstance().Close();
    }
}

}  // namespace

int main() {
    try {
        RunGame();
    } catch (const std::exception& error) {
        util::ReportOnce(std::string("stopped: ") + error.what());
        return 1;
    }
    return 0;
}
