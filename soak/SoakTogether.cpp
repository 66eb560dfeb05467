#include "SoakTogether.h"

#include "ChildProcess.h"
#include "SoakMemory.h"
#include "SoakWindow.h"

#include "cli/CliApp.h"
#include "core/app/LightingPanelModel.h"
#include "core/app/WindowMessages.h"
#include "core/keyboard/KeyByName.h"
#include "core/keyboard/KeyboardLayout.h"
#include "core/lighting/EffectCatalogue.h"
#include "core/platform/KeyboardLock.h"
#include "core/profiles/KeyAssignment.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace trevolin::soak {

namespace {

using Clock = std::chrono::steady_clock;
// Bytes of the key-map area that one key's action sets, with their values.
using Effect = std::vector<std::pair<size_t, uint8_t>>;

// Each trevolinctl process owns two keys of profile 1, the window two others.
const char* const ProcessKeys[][2] = {{"F1", "F2"}, {"F3", "F4"}, {"F5", "F6"}, {"F7", "F8"}};
const char* const Actions[] = {"key:B", "mouse:left", "media:mute", "disabled", "default", "function:3"};
const uint16_t WindowKeys[] = {0x1E, 0x2C};
const profiles::KeyChoice WindowChoices[] = {{keys::KeyAction::Media, 5, 1},
                                             {keys::KeyAction::Function, 3, 1},
                                             {keys::KeyAction::Disabled, 0, 1},
                                             {keys::KeyAction::Default, 0, 1}};

// In the per-key effect, a trevolinctl process paints these keys of profile
// 1 while the window chooses new base colours, which paint every key that
// follows the base colour: BaseKey, and the painted keys until painted.
const char* const PaintKeys[] = {"Q", "W"};
const char* const BaseKey = "E";

uint8_t LightOf(const char* key)
{
    return keyboard::LightPositionOf(*keyboard::KeyByName(key));
}

lighting::RgbColor ColourOnKeyboard(const char* key)
{
    uint8_t rgb[3] = {};
    Keyboard().QlSimReadArea(QL_SIM_AREA_KEY_COLORS, LightOf(key) * 3u, rgb, 3);
    return {rgb[0], rgb[1], rgb[2]};
}

std::string ColourText(lighting::RgbColor colour)
{
    return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," + std::to_string(colour.blue);
}

std::vector<uint8_t> KeyMaps()
{
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(0, Keyboard().QlSimAreaSize(QL_SIM_AREA_KEYMAPS))));
    Keyboard().QlSimReadArea(QL_SIM_AREA_KEYMAPS, 0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

Effect Diff(const std::vector<uint8_t>& from, const std::vector<uint8_t>& to)
{
    Effect effect;
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        if (from[i] != to[i])
            effect.emplace_back(i, to[i]);
    return effect;
}

std::vector<std::string> KeySetArgs(const std::string& userFolder, const std::string& key, const std::string& action)
{
    return {"--simulate", "--user-folder", userFolder, "--quiet", "key", "set", "--profile", "1", key, action};
}

struct Owned {
    std::string owner;  // who sets the key
    std::string key;    // its name, for the report
    Effect lastDone;    // what its last change that said done set
    bool changed = false;
};

}  // namespace

std::vector<Violation> RunTogether(const std::string& folder, const std::string& trevolinctl, uint64_t seed,
                                   double seconds, size_t processes, TogetherTally& tally)
{
    std::vector<Violation> violations;
    processes = std::min(processes, std::size(ProcessKeys));
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder);
    const std::string userFolder = folder + "/user";
    Keyboard().QlSimReset();
    Keyboard().waitIdle();
    const Memory factory = Snapshot();
    const std::vector<uint8_t> factoryMaps = KeyMaps();

    // What each owner's change sets, each measured alone on the factory state.
    std::map<std::pair<std::string, std::string>, Effect> effects;
    for (size_t p = 0; p < processes; ++p) {
        for (const char* key : ProcessKeys[p]) {
            for (const char* action : Actions) {
                Restore(factory);
                std::ostringstream out, err;
                if (cli::RunCli(KeySetArgs(userFolder, key, action), out, err) != 0) {
                    violations.push_back(
                        {0, std::string("key set ") + key + " " + action + " failed without faults: " + err.str()});
                    return violations;
                }
                effects[{key, action}] = Diff(factoryMaps, KeyMaps());
            }
        }
    }
    Restore(factory);
    WindowSide side;
    const std::string lockPath =
        platform::KeyboardLock::DefaultPath(base::Environment::System()).value_or(folder + "/keyboard.lock");
    if (const std::string problem = OpenWindowSide(side, folder + "/window", lockPath); !problem.empty()) {
        violations.push_back({0, problem});
        return violations;
    }
    app::KeyboardApp& app = *side.app;
    const auto applyEdit = [&app](uint16_t key, const profiles::KeyChoice& choice, profiles::ApplyReport& report) {
        bool applied = false;
        app.Worker().RunAndWait([&] {
            auto& profiles = app.Profiles();
            static_cast<void>(profiles::StoreKeyAssignment(profiles.Store(), 0, key, choice));
            profiles.SetChangesPending(true);
            applied = profiles.ApplyChanges(&report);
        });
        return applied;
    };
    const auto readAgain = [&app] { app.Worker().RunAndWait([&app] { static_cast<void>(app.LoadOnArrival()); }); };
    std::map<std::pair<uint16_t, size_t>, Effect> windowEffects;
    for (const uint16_t key : WindowKeys) {
        for (size_t c = 0; c < std::size(WindowChoices); ++c) {
            Restore(factory);
            readAgain();
            profiles::ApplyReport report;
            if (!applyEdit(key, WindowChoices[c], report)) {
                violations.push_back({0, "the window's Apply failed without faults: " + report.write.problem});
                return violations;
            }
            windowEffects[{key, c}] = Diff(factoryMaps, KeyMaps());
        }
    }

    // Every byte a change may set belongs to one key: the keys share none.
    std::map<size_t, std::string> ownerOf;
    std::map<std::string, Owned> owned;
    // The key that already owns a byte this one's change sets, or nothing.
    const auto claim = [&](const std::string& owner, const std::string& key,
                           const Effect& effect) -> std::optional<std::string> {
        owned[key].owner = owner;
        owned[key].key = key;
        for (const auto& [at, value] : effect) {
            static_cast<void>(value);
            const auto [it, fresh] = ownerOf.emplace(at, key);
            if (!fresh && it->second != key)
                return it->second;
        }
        return std::nullopt;
    };
    for (const auto& [which, effect] : effects)
        if (const auto other = claim("trevolinctl", which.first, effect))
            violations.push_back({0, "the keys " + which.first + " and " + *other + " share bytes"});
    for (const auto& [which, effect] : windowEffects) {
        const std::string key = "key " + std::to_string(which.first);
        if (const auto other = claim("the window", key, effect))
            violations.push_back({0, "the window's " + key + " and " + *other + " share bytes"});
    }
    if (!violations.empty())
        return violations;

    Restore(factory);
    readAgain();
    // The lighting: the per-key effect, with the painted keys and BaseKey
    // following the base colour.
    lighting::RgbColor base;
    int lightingSetUp = device::ResultOk;
    app.Worker().RunAndWait([&] {
        auto& lighting = app.Lighting();
        lightingSetUp = lighting.ChooseEffect(lighting::PerKeyEffect);
        base = lighting.Editor().Settings().baseColour;
        const lighting::KeyColour follows{base, true};
        const std::pair<int, lighting::KeyColour> entries[] = {
            {LightOf(PaintKeys[0]), follows}, {LightOf(PaintKeys[1]), follows}, {LightOf(BaseKey), follows}};
        if (lightingSetUp == device::ResultOk)
            lightingSetUp = lighting.Editor().SetKeyColours(entries);
    });
    if (lightingSetUp != device::ResultOk) {
        violations.push_back({0, "the per-key effect could not be set up without faults"});
        return violations;
    }
    const lighting::RgbColor firstBase = base;
    std::atomic<size_t> lightingTold{0};
    app::LightingPanelModel panel(
        app, side.texts, [](std::function<void()> f) { f(); }, [](const app::LightingSnapshot&) {},
        [&lightingTold](std::string_view, const std::string&) { ++lightingTold; });
    std::map<std::string, lighting::RgbColor> painted;
    std::set<std::string> uncertain;

    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::mutex mutex;
    // A trevolinctl that crashed is not a refusal: the soak stops there.
    std::atomic<bool> crashed{false};
    std::vector<std::thread> threads;
    for (size_t p = 0; p < processes; ++p) {
        threads.emplace_back([&, p] {
            std::mt19937_64 random(seed * 7919 + p);
            const std::string output = folder + "/process" + std::to_string(p) + ".out";
            const std::string ownFolder = folder + "/user" + std::to_string(p);
            while (Clock::now() < deadline && !crashed) {
                const std::string key = ProcessKeys[p][random() % 2];
                const std::string action = Actions[random() % std::size(Actions)];
                std::string said;
                const ChildEnd end = RunChild(trevolinctl, KeySetArgs(ownFolder, key, action), output, said);
                std::lock_guard lock(mutex);
                ++tally.commands;
                if (end.kind == ChildEnd::Kind::Crashed) {
                    violations.push_back(
                        {tally.commands, "trevolinctl key set " + key + " " + action + " " + end.what});
                    crashed = true;
                } else if (end.kind == ChildEnd::Kind::Done) {
                    ++tally.commandsDone;
                    owned[key].lastDone = effects[{key, action}];
                    owned[key].changed = true;
                } else {
                    ++tally.commandsRefused;
                    if (end.kind == ChildEnd::Kind::Silent)
                        violations.push_back({tally.commands, "trevolinctl key set " + key + " " + action +
                                                                  " failed without saying why (exit code " +
                                                                  std::to_string(end.exitCode) + ")"});
                }
            }
        });
    }
    threads.emplace_back([&] {
        std::mt19937_64 random(seed * 7919 + std::size(ProcessKeys));
        const std::string output = folder + "/painter.out";
        const std::string ownFolder = folder + "/painter";
        while (Clock::now() < deadline && !crashed) {
            const char* key = PaintKeys[random() % std::size(PaintKeys)];
            // Never a colour the window's base colour can take: a painted key
            // of that colour would count as following it again.
            const lighting::RgbColor colour{static_cast<uint8_t>(200 + random() % 56),
                                            static_cast<uint8_t>(random() % 256), static_cast<uint8_t>(random() % 256)};
            if (colour == firstBase)
                continue;
            std::string said;
            const ChildEnd end = RunChild(
                trevolinctl,
                {"--simulate", "--user-folder", ownFolder, "--quiet", "light", "paint", key, ColourText(colour)},
                output, said);
            std::lock_guard lock(mutex);
            ++tally.paints;
            if (end.kind == ChildEnd::Kind::Crashed) {
                violations.push_back({tally.paints, std::string("trevolinctl light paint ") + key + " " + end.what});
                crashed = true;
            } else if (end.kind == ChildEnd::Kind::Done) {
                ++tally.paintsDone;
                painted[key] = colour;
                uncertain.erase(key);
            } else {
                // Whether the keyboard took it is not known.
                uncertain.insert(key);
                if (end.kind == ChildEnd::Kind::Silent)
                    violations.push_back({tally.paints, std::string("trevolinctl light paint ") + key +
                                                            " failed without saying why (exit code " +
                                                            std::to_string(end.exitCode) + ")"});
            }
        }
    });
    std::mt19937_64 random(seed);
    bool baseCertain = true;
    const auto newBaseColour = [&] {
        const lighting::RgbColor colour{static_cast<uint8_t>(random() % 50), static_cast<uint8_t>(random() % 256),
                                        static_cast<uint8_t>(random() % 256)};
        const size_t toldBefore = lightingTold.load();
        panel.ChooseBaseColour(colour);
        app.Worker().WaitIdle();
        std::lock_guard lock(mutex);
        ++tally.baseColours;
        if (lightingTold.load() == toldBefore) {
            ++tally.baseColoursDone;
            base = colour;
            baseCertain = true;
        } else {
            baseCertain = false;
        }
    };
    while (Clock::now() < deadline && !crashed) {
        if (random() % 3 == 0)
            newBaseColour();
        const uint16_t key = WindowKeys[random() % std::size(WindowKeys)];
        const size_t choice = random() % std::size(WindowChoices);
        bool done = false;
        // As a user told that another program changed the keyboard: read it
        // again and make the edit once more.
        for (int attempt = 0; attempt < 3 && !done; ++attempt) {
            profiles::ApplyReport report;
            done = applyEdit(key, WindowChoices[choice], report);
            const bool stale = !done && report.refused == profiles::ApplyReport::Refused::ChangedElsewhere;
            {
                std::lock_guard lock(mutex);
                ++tally.applies;
                if (done) {
                    ++tally.appliesDone;
                    Owned& mine = owned["key " + std::to_string(key)];
                    mine.lastDone = windowEffects[{key, choice}];
                    mine.changed = true;
                } else if (stale) {
                    ++tally.appliesStale;
                } else if (app::ApplyFailureText(report, side.texts, folder).empty()) {
                    violations.push_back({tally.applies, "the window's Apply failed without a word to say"});
                }
            }
            if (!stale)
                break;
            readAgain();
        }
        if (!done)
            readAgain();
    }
    for (auto& thread : threads)
        thread.join();
    if (crashed) {
        side.app.reset();
        tally.violations += violations.size();
        return violations;
    }
    // The window's last base colour comes after the other program's last
    // paints, which the window has not read yet.
    newBaseColour();
    side.app.reset();

    // Every key holds what its owner's last change that said done set.
    std::vector<uint8_t> expected = factoryMaps;
    for (const auto& [key, state] : owned)
        for (const auto& [at, value] : state.lastDone)
            expected[at] = value;
    const std::vector<uint8_t> final = KeyMaps();
    for (size_t at = 0; at < final.size() && at < expected.size(); ++at) {
        if (final[at] == expected[at])
            continue;
        const auto owner = ownerOf.find(at);
        violations.push_back({0, "byte " + std::to_string(at) +
                                     " of the key maps is not what its owner's last change set (" +
                                     (owner == ownerOf.end() ? std::string("a byte nobody changes")
                                                             : owned[owner->second].owner + "'s " + owner->second) +
                                     "): a change was written over"});
        break;
    }
    // A painted key keeps its colour through every later base colour; a key
    // nobody painted shows the last base colour.
    if (baseCertain) {
        for (const char* key : {PaintKeys[0], PaintKeys[1], BaseKey}) {
            if (uncertain.count(key))
                continue;
            const auto it = painted.find(key);
            const lighting::RgbColor meant = it != painted.end() ? it->second : base;
            const lighting::RgbColor shown = ColourOnKeyboard(key);
            if (shown != meant)
                violations.push_back(
                    {0,
                     std::string("key ") + key + " shows " + ColourText(shown) + ", not " + ColourText(meant) + ", " +
                         (it != painted.end() ? "what trevolinctl last painted it" : "the window's last base colour") +
                         ": a change was written over"});
        }
    }
    tally.violations += violations.size();
    return violations;
}

}  // namespace trevolin::soak
