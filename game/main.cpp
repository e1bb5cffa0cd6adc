// Program entry: command line, paths, configuration, resources, the window
// and the frame loop.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include <SFML/System/Clock.hpp>

#include "engine/audio/music_player.h"
#include "engine/audio/mute.h"
#include "engine/game_api/quit_request.h"
#include "engine/input/input_mgr.h"
#include "engine/interpreter/script_loaders.h"
#include "engine/interpreter/script_mgr.h"
#include "engine/resources/textureless.h"
#include "engine/save/save_store.h"
#include "engine/script/script_deadline.h"
#include "engine/script/script_exit.h"
#include "engine/ui/ui_tooltip.h"
#include "game/app/app.h"
#include "game/app/frame_pacing.h"
#include "game/app/paths.h"
#include "game/app/screen.h"
#include "game/app/stop_signals.h"
#include "game/app/x_display.h"
#include "game/records/records.h"
#include "game/records/records_lua.h"
#include "game/round/replay.h"
#include "game/round/replay_config.h"
#include "game/round/replay_files.h"
#include "game/round/round_lua.h"
#include "game/round/round_score_lua.h"
#include "game/round/round_tuning_lua.h"
#include "game/screens/options_screen.h"
#include "game/screens/replay_check.h"
#include "game/screens/script_events.h"
#include "game/screens/startup_notice.h"
#include "game/screens/world.h"
#include "game/screens/world_lua.h"
#include "game/settings/config.h"
#include "game/settings/config_lua.h"
#include "game/settings/game_texts.h"
#include "game/settings/player_choices.h"
#include "game/settings/player_settings.h"
#include "util/logger.h"
#include "util/random.h"
#include "util/report.h"

#ifndef ZARVOK_VERSION
#define ZARVOK_VERSION "unknown"
#endif

namespace {

// A replay named on the command line: watched in the window, or verified
// without one.
struct ReplayRequest {
    bool watch = false;
    bool verify = false;
    std::string file;
    Replay replay;
};

bool IsReplayOption(const char* argument) {
    const std::string option = argument;
    return option == "--replay" || option == "--verify";
}

std::string Usage(const GamePaths& paths) {
    std::error_code ignored;
    const bool missing = !std::filesystem::is_directory(paths.resourceFolder, ignored);
    return "Usage: zarvok [--help | --version | [--res DIR] [--replay FILE | --verify FILE]]\n"
           "Dodge the bullets, collect the packets.\n"
           "  --res DIR                  play the resource folder DIR (a mod)\n"
           "  --replay FILE              watch a kept round again: F faster, S slower,\n"
           "                             P pause, Escape quit\n"
           "  --verify FILE              play a kept round again, with no window and no\n"
           "                             display needed, and say whether it comes to what\n"
           "                             it recorded (exit status 0 it matches, 1 it does\n"
           "                             not, 2 it cannot be played)\n"
           "  W A S D or the arrow keys  move\n"
           "  Space or Return (release)  start a round, and again on the fail screen\n"
           "  gamepad                    left stick or directional pad: move;\n"
           "                             first or start button: start a round;\n"
           "                             start button: pause; select button: Options\n"
           "  P (release)                pause and resume a round\n"
           "  M (release)                mute and unmute all sound\n"
           "  O (release)                on the title and fail screens: the Options screen,\n"
           "                             for the volumes, mute, window, frame cap, language,\n"
           "                             large text, reduced motion, clear counters,\n"
           "                             a practice round's first wave and keys\n"
           "                             (the keys above are the defaults)\n"
           "  H (release)                on the title and fail screens: the Scores screen,\n"
           "                             and back (or Backspace)\n"
           "  Backspace (release)        on the fail screen: the title screen\n"
           "  Tab, Shift+Tab             on the title and fail screens: choose a button;\n"
           "                             Return or Space clicks it (never Quit)\n"
           "  F11 (release)              switch between the window and full screen\n"
           "  Escape (release)           quit\n"
           "Resource folder: " +
           paths.resourceFolder + (missing ? " (missing)" : "") +
           "\n"
           "Log file: " +
           paths.logFile +
           "\n"
           "Messages: " +
           MessageFileFor(paths) +
           " (every message of the last run)\n"
           "Saved data: " +
           (paths.dataFolder.empty() ? std::string("none (no home folder)")
                                     : paths.dataFolder + "saves/") +
           "\n"
           "Replays: " +
           (paths.dataFolder.empty()
                ? std::string("none (no home folder)")
                : ReplayFolderFor(paths.dataFolder, paths.resourceFolder) + kLastReplayName) +
           " (the last round)\n"
           "Your configuration: " +
           (paths.userConfig.empty() ? "none (no home folder)" : paths.userConfig) +
           " (read after the resource folder's cfg.lua, when it exists)\n";
}

// What the Options screen changes of the window and the kept choices.
class GameOptionsHost : public OptionsHost {
public:
    GameOptionsHost(App& app, PlayerSettings& settings) : app_(app), settings_(settings) {
        InstallOptionsHost(this);
    }
    ~GameOptionsHost() override { InstallOptionsHost(nullptr); }
    GameOptionsHost(const GameOptionsHost&) = delete;
    GameOptionsHost& operator=(const GameOptionsHost&) = delete;

    bool IsFullScreen() const override { return app_.IsFullScreen(); }
    void SetFullScreen(bool fullScreen) override {
        if (fullScreen != app_.IsFullScreen()) {
            app_.ToggleFullScreen();
        }
    }
    bool ForgetChoices() override { return settings_.ForgetChoices(); }
    void ApplyWindowSize() override { app_.ApplyWindowSize(); }

private:
    App& app_;
    PlayerSettings& settings_;
};

// The events scripts may hear, and the functions of the table "Game" that
// ask of and act on the game itself, each beside what it binds, added to the
// engine's own.
void AddGameScriptFunctions() {
    DeclareScriptEvents();
    ScriptManager::AddLibrary("Game", kConfigLib);
    ScriptManager::AddLibrary("Game", kRecordsLib);
    ScriptManager::AddLibrary("Game", kRoundLib);
    ScriptManager::AddLibrary("Game", kRoundScoreLib);
    ScriptManager::AddLibrary("Game", kRoundTuningLib);
    ScriptManager::AddLibrary("Game", kWorldLib);
}

// Writes what the saved data still holds gathered; a failure is told.
void FinalWrite() {
    std::string problem;
    if (!GameSaveStore().Flush(problem)) {
        util::ReportOnce("saved data was not written at the end: " + problem);
    }
}

// The display went away mid-run: the last the game can still do before the
// process ends.
void EndWithoutDisplay() {
    util::Logger::GetInstance().Log("end game", 1);
    FinalWrite();
}

// Plays the replay of `request` again in a world without a window, silent,
// prints what it came to and returns the exit status: 0 it matches, 1 not.
int VerifyReplay(const ReplayRequest& request) {
    SetAllMuted(true);
    ReplayCheck check;
    {
        World world;
        check = CheckReplay(world, request.replay);
        ScriptManager::GetInstance().Close();
    }
    std::printf("%s: %s\n", request.file.c_str(), DescribeCheck(check, request.replay).c_str());
    util::Logger::GetInstance().Log("end game", 1);
    OnDisplayLost(nullptr);
    return check.matches ? 0 : 1;
}

// Runs the game; returns its exit status: 0, or the status a script gave
// os.exit. With a replay to verify, no window opens and the status is that
// of the check (0 it matches, 1 it does not, 2 it cannot be played).
int RunGame(const GamePaths& paths, const ReplayRequest& request) {
    // A replay being verified is never drawn: it needs no display, so it
    // makes nothing that lives on the graphics card.
    if (request.verify) {
        RunWithoutTextures();
    }
    std::printf("resource folder: %s\nlog file: %s\n", paths.resourceFolder.c_str(),
                paths.logFile.c_str());
    std::fflush(stdout);
    // Start-up problems, for the notice on the title screen.
    StartupMessages startup;
    MakeLogFolder(paths);
    // Every message of the run, for a player who never sees standard error.
    std::string problem;
    if (!util::SetMessageFile(MessageFileFor(paths), problem)) {
        util::ReportOnce("the messages of this run cannot be kept in " + MessageFileFor(paths) +
                         " (" + problem + "); standard error has them");
    }
    util::Logger& logger = util::Logger::GetInstance();
    logger.SetLogFile(paths.logFile);
    logger.SetLogMode(util::Logger::LM_ALL);
    logger.SetLogLevel(1);
    logger.Log("begin game", 1);
    util::SeedRandomFromSystem();
    // From here a stop signal ends the game as Escape does, saved data
    // written.
    InstallStopSignals();

    // Saved data belongs to the resource folder being played, and so do the
    // replays of its rounds. Verifying a replay changes neither.
    if (request.verify) {
        GameSaveStore().Open("", "a replay being verified keeps no saved data");
    } else {
        GameSaveStore().Open(SaveFileFor(paths.dataFolder, paths.resourceFolder),
                             "saved data has no folder (neither XDG_DATA_HOME nor HOME is set)");
        SetReplayFolder(ReplayFolderFor(paths.dataFolder, paths.resourceFolder));
    }
    // Losing the display ends the game with its saved data written.
    OnDisplayLost(EndWithoutDisplay);
    kResDir = paths.resourceFolder;
    // require finds the modules of the resource folder being played first.
    SetScriptModuleFolder(kResDir + "scripts/");
    // Either start-up script may attach interfaces to the screens, by name,
    // and call the game's own functions of the table "Game".
    DeclareScreens();
    AddGameScriptFunctions();
    LoadGameConfig(paths.resourceBase, paths.resourceGiven ? paths.resourceFolder : "");
    startup.NoteScriptRun("The configuration script cfg.lua");
    // What the player's own script changes, a kept choice may override.
    const bool shippedFullScreen = kFullscreen;
    const int shippedFrameLimit = kFrameLimit;
    if (!ScriptExitRequested() && LoadUserConfig(paths.userConfig, paths.resourceBase)) {
        startup.NoteScriptRun("Your configuration script " + paths.userConfig);
    }
    // Scripts name music files inside the resource folder.
    MusicPlayer::GetInstance().SetFolder(kResDir);
    // The player's volumes and mute, kept from the last run, before the
    // resource script builds the interface that shows them.
    PlayerSettings settings(GameSaveStore());
    settings.RestoreSound();
    // The window mode and frame cap the player last chose win over the
    // configuration's: the window opens in them at once.
    settings.RestoreDisplay(paths.userConfig, kFullscreen != shippedFullScreen,
                            kFrameLimit != shippedFrameLimit);
    // Replays name the scripts of the resource folder the configuration chose.
    SetReplayScripts(kResDir);
    SetScriptModuleFolder(kResDir + "scripts/");
    std::string unplayable;
    if (request.watch || request.verify) {
        unplayable = ReplayMismatch(request.replay);
        if (unplayable.empty()) {
            UseReplaySize(request.replay);
        }
    }
    if (!ScriptExitRequested() && unplayable.empty()) {
        LoadGameResources();
        startup.NoteScriptRun("The resource script load_res.lua");
    }
    if (!unplayable.empty()) {
        util::ReportOnce("the replay " + request.file + " cannot be played: " + unplayable);
        logger.Log("end game", 1);
        ScriptManager::GetInstance().Close();
        FinalWrite();
        OnDisplayLost(nullptr);
        return 2;
    }
    // A start-up script that called os.exit, or a stop signal during the
    // start-up, ends the game before its window opens.
    if (ScriptExitRequested() || StopSignalReceived() != 0) {
        logger.Log("end game", 1);
        ScriptManager::GetInstance().Close();
        FinalWrite();
        OnDisplayLost(nullptr);
        return ScriptExitRequested() ? ScriptExitStatus() : 0;
    }
    // The game's own words under their keys, where the scripts gave none.
    AddGameTextDefaults();
    if (request.verify) {
        return VerifyReplay(request);
    }

    App& app = App::GetInstance();
    app.Open();
    settings.StartedFullScreen(app.IsFullScreen());
    GameOptionsHost optionsHost(app, settings);
    {
        World world;
        world.SetStartupNotice(startup.Finish(kWidth, kHeight, util::MessageFile(), TextScale()));
        if (request.watch) {
            world.WatchReplay(request.replay);
        }
        logger.Log("begin game loop", 1);
        sf::Clock frameClock;
        // The pacer's times: the run's.
        const sf::Clock runClock;
        FramePacer pacer;
        while (app.isOpen()) {
            // Script handlers share a budget per frame, and a watchdog ends
            // the game when a frame never finishes.
            BeginScriptFrame();
            const bool hadEvents = app.DrainEvents() > 0;
            if (app.TakeFocusLost()) {
                world.OnFocusLost();
            }
            // A screen where nothing moves is drawn only after a change.
            if (pacer.Draws(runClock.getElapsedTime())) {
                app.clear(sf::Color(0, 0, 0, 255));
                world.Draw(app);
                app.display();
            }
            const float frameTime = frameClock.restart().asSeconds();
            // The mute key first, so that the frame's handlers see the mute
            // it brings; a key the Options screen waits for goes to it first,
            // as it always did.
            if (!world.GetOptionsScreen().IsAwaitingKey()) {
                settings.AnswerMuteKey();
            }
            world.Update(frameTime);
            settings.Update(app.IsFullScreen());
            // Saves of this frame and the last are gathered into one write
            // at most every half second.
            GameSaveStore().FlushIfDue();
            // A paused round, a fail screen after the explosion, the
            // Options and Scores screens and a window in the background are
            // drawn at the idle rate, when they are drawn.
            PaceFrames(app, world.IsIdle());
            InputManager::GetInstance().ResetFrame();
            EndScriptFrame();
            // A script's Game.Quit() or os.exit ends the game after this
            // frame.
            if (IsQuitRequested() || ScriptExitRequested()) {
                app.close();
            }
            // Between changes of a still screen the loop waits for the
            // window's next event instead of drawing. Nothing moves with
            // time there, so the time waited is not counted in the next
            // frame (a figure set going by a key starts from where it stood).
            const Motion motion = world.GetMotion();
            const sf::Time wait =
                pacer.EndFrame(motion, hadEvents, TooltipChangesIn(), runClock.getElapsedTime());
            if (wait > sf::Time::Zero && app.isOpen()) {
                app.WaitForEvent(wait);
                if (motion == Motion::Still) {
                    frameClock.restart();
                }
            }
        }
        logger.Log("end game loop", 1);
        logger.Log("end game", 1);
        // Written before the finalisers run, so a close the watchdog has to
        // end loses nothing gathered so far.
        problem.clear();
        if (!GameSaveStore().Flush(problem)) {
            util::ReportOnce("saved data was not written at the end: " + problem);
        }
        // Script finalisers may call any script function: run them now, while
        // the world, every manager and every static they use are alive, not
        // when the singletons go at exit.
        ScriptManager::GetInstance().Close();
    }
    // What is still gathered (the finalisers' saves included) is written
    // before the game ends.
    FinalWrite();
    // The game has ended itself: a display lost from here on has nothing
    // left to write.
    OnDisplayLost(nullptr);
    return ScriptExitRequested() ? ScriptExitStatus() : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A script's print reaches a pipe or the journal when it is made, not
    // when the game exits: standard output is line-buffered wherever it goes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    PathFacts facts = ReadPathFacts();
    // --res DIR names the resource folder to play; --replay FILE or
    // --verify FILE may follow it, or stand alone.
    int first = 1;
    if (argc >= 2 && std::string(argv[1]) == "--res") {
        const bool replayNext = argc >= 4 && IsReplayOption(argv[3]);
        if (argc < 3 || argv[2][0] == '\0' || (argc > 3 && !replayNext)) {
            std::string usage = Usage(ChooseGamePaths(facts));
            usage.pop_back();
            const char* problem = argc < 3   ? "--res needs a folder"
                                  : argc > 3 ? "--res DIR stands alone, or before --replay FILE "
                                               "or --verify FILE"
                                             : "--res was given an empty folder name (\"\"); "
                                               "name the folder to play";
            util::ReportOnce(std::string(problem) + "\n" + usage);
            return 2;
        }
        facts.resOption = argv[2];
        std::error_code ignored;
        if (!std::filesystem::is_directory(facts.resOption, ignored)) {
            util::ReportOnce("the resource folder \"" + facts.resOption +
                             "\" given with --res is not a folder");
            return 2;
        }
        first = 3;
    }
    // --replay FILE or --verify FILE: a round kept to watch or to prove.
    ReplayRequest request;
    if (argc > first && IsReplayOption(argv[first])) {
        if (argc != first + 2 || argv[first + 1][0] == '\0') {
            std::string usage = Usage(ChooseGamePaths(facts));
            usage.pop_back();
            util::ReportOnce(std::string(argv[first]) +
                             " needs one replay file and nothing after it\n" + usage);
            return 2;
        }
        request.watch = std::string(argv[first]) == "--replay";
        request.verify = !request.watch;
        std::string problem;
        if (!ReadReplayFile(argv[first + 1], request.replay, problem)) {
            util::ReportOnce(std::string("the replay ") + argv[first + 1] +
                             " cannot be played: " + problem);
            return 2;
        }
        request.file = argv[first + 1];
        first = argc;
    }
    // Nothing is left once the options are read.
    if (first == argc) {
        argc = 1;
    }
    const GamePaths paths = ChooseGamePaths(facts);
    if (argc > 1) {
        const std::string first = argv[1];
        const bool known = first == "--help" || first == "--version";
        if (known && argc == 2) {
            if (first == "--help") {
                std::fputs(Usage(paths).c_str(), stdout);
            } else {
                std::puts("zarvok " ZARVOK_VERSION);
            }
            return 0;
        }
        // Each option stands alone, so the first argument after a known one is
        // as wrong as an unknown one.
        std::string usage = Usage(paths);
        usage.pop_back();
        util::ReportOnce("unknown argument \"" + std::string(known ? argv[2] : argv[1]) + "\"\n" +
                         usage);
        return 2;
    }
    // The window needs an X display: without one the game says what to do
    // rather than let the graphics library end it without a word.
    std::string noDisplay;
    if (!request.verify && !CheckDisplay(noDisplay)) {
        util::ReportOnce(noDisplay);
        return 1;
    }
    int status = 0;
    try {
        status = RunGame(paths, request);
    } catch (const std::exception& error) {
        util::ReportOnce(std::string("stopped: ") + error.what());
        return 1;
    }
    return status;
}
