// Kills the headless greedy game with SIGKILL at random moments and checks the store after every kill:
// it opens, its counters agree with the train, nothing committed is lost, and the next run resumes from it.
// LOOPLINE_CRASH_KILLS sets the number of kills (tools/crash-test runs a thousand), LOOPLINE_CRASH_SEED the
// random moments, so a failure can be replayed; LOOPLINE_CRASH_BINARY and LOOPLINE_CRASH_DATA play another
// build of the game and its data (a long run from copies is not disturbed by a rebuild).
#include "core/pref_keys.h"
#include "platform/native/sqlite_prefs.h"
#include "scenes/game_data.h"
#include "support/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// What the store says the player has, read the way the game reads it.
struct Saved {
    std::vector<int> counts;
    long long weighted = 0;  // level-0 carts the train is worth: a level-i cart is three of level i-1
    int total = 0;
    int bought = 0, merges = 0, incomeLv = 0, rail = 0, level = 0;
    int cartPrice = 0, mergePrice = 0, incomePrice = 0, sizeUpPrice = 0;
    float money = 0, incomeX = 1;
    bool hasPrices = false;
};

int IntOf(const engine::PrefsBackend& store, const PrefKey::IntKey& key) {
    auto v = store.Get(std::string(key.name));
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : key.defaultValue;
}

float FloatOf(const engine::PrefsBackend& store, const PrefKey::FloatKey& key) {
    auto v = store.Get(std::string(key.name));
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : key.defaultValue;
}

Saved Read(const engine::PrefsBackend& store) {
    Saved s;
    long long worth = 1;
    for (int i = 0; i < PrefKey::kCartLevels; ++i, worth *= 3) {
        auto v = store.Get(PrefKey::CurrentCart.Name(i));
        const int n = v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : 0;
        s.counts.push_back(n);
        s.total += n;
        s.weighted += worth * n;
    }
    s.bought = IntOf(store, PrefKey::Lv0CartCount);
    s.merges = IntOf(store, PrefKey::MergeCount);
    s.incomeLv = IntOf(store, PrefKey::IncomeLv);
    s.rail = IntOf(store, PrefKey::RailIndex);
    s.level = IntOf(store, PrefKey::CurrentLevel);
    s.cartPrice = IntOf(store, PrefKey::CartPrice);
    s.mergePrice = IntOf(store, PrefKey::MergePrice);
    s.incomePrice = IntOf(store, PrefKey::IncomePrice);
    s.sizeUpPrice = IntOf(store, PrefKey::SizeUpPrice);
    s.hasPrices = store.Get(std::string(PrefKey::CartPrice.name)).has_value();
    s.money = FloatOf(store, PrefKey::PlayerMoney);
    s.incomeX = FloatOf(store, PrefKey::IncomeX);
    return s;
}

// Every way a torn or lost action shows; empty when the store holds a state the player had.
std::vector<std::string> Inconsistencies(const Saved& s, const Saved& before, const GameData& data) {
    std::vector<std::string> out;
    auto expect = [&](bool ok, const std::string& what) {
        if (!ok) out.push_back(what);
    };
    std::ostringstream counts;
    for (int n : s.counts) counts << n << " ";
    expect(std::isfinite(s.money) && s.money >= 0, "money " + std::to_string(s.money));
    expect(s.weighted == s.bought, "the train (" + counts.str() + ") is worth " + std::to_string(s.weighted) +
                                       " level-0 carts but " + std::to_string(s.bought) + " were bought");
    expect(s.rail >= 0 && s.rail < static_cast<int>(data.rails.size()), "rail " + std::to_string(s.rail));
    if (s.rail >= 0 && s.rail < static_cast<int>(data.rails.size()))
        expect(s.total <= data.rails[static_cast<std::size_t>(s.rail)].properties.maxCartCount,
               std::to_string(s.total) + " carts on rail " + std::to_string(s.rail));
    expect(s.level == s.rail + 1, "level " + std::to_string(s.level) + " on rail " + std::to_string(s.rail));
    if (s.hasPrices) {
        expect(s.cartPrice == data.cartPrice.CalcultePrice(s.bought),
               "cart price " + std::to_string(s.cartPrice) + " after " + std::to_string(s.bought) + " carts");
        expect(
            s.mergePrice == data.mergePrice.CalcultePrice(s.merges),
            "merge price " + std::to_string(s.mergePrice) + " after " + std::to_string(s.merges) + " merges");
        expect(s.incomePrice == data.incomePrice.CalcultePrice(s.incomeLv),
               "income price " + std::to_string(s.incomePrice) + " at income level " +
                   std::to_string(s.incomeLv));
        expect(s.sizeUpPrice == data.sizeUpPrice.CalcultePrice(s.rail),
               "size-up price " + std::to_string(s.sizeUpPrice) + " on rail " + std::to_string(s.rail));
    }
    expect(std::fabs(s.incomeX - (1.0f + 0.1f * static_cast<float>(s.incomeLv))) < 0.01f,
           "income x" + std::to_string(s.incomeX) + " at income level " + std::to_string(s.incomeLv));
    // Counters only grow: a smaller one means a committed action was lost or the run started over.
    expect(s.bought >= before.bought, "carts bought fell from " + std::to_string(before.bought));
    expect(s.merges >= before.merges, "merges fell from " + std::to_string(before.merges));
    expect(s.incomeLv >= before.incomeLv, "income level fell from " + std::to_string(before.incomeLv));
    expect(s.rail >= before.rail, "rail fell from " + std::to_string(before.rail));
    return out;
}

pid_t Spawn(const std::vector<std::string>& args, const fs::path& errors, long long killAfterCommits) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    if (killAfterCommits > 0)
        environment.push_back("LOOPLINE_KILL_AFTER_COMMITS=" + std::to_string(killAfterCommits));
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

}  // namespace

TEST(CrashTest, EveryKillLeavesAStateThePlayerHadAndTheNextRunResumesIt) {
    const int kills = FromEnvironment("LOOPLINE_CRASH_KILLS", 50);
    const unsigned seed = static_cast<unsigned>(
        FromEnvironment("LOOPLINE_CRASH_SEED", static_cast<int>(std::random_device{}())));
    std::mt19937 random(seed);
    const char* binary = std::getenv("LOOPLINE_CRASH_BINARY");
    const std::string program = binary && *binary ? binary : LOOPLINE_BINARY;
    const char* dataFolder = std::getenv("LOOPLINE_CRASH_DATA");
    const std::string assets = dataFolder && *dataFolder ? dataFolder : LOOPLINE_TEST_ASSETS;
    const GameData data = LoadGameData(assets);
    testing_support::TempDir temp("loopline-crash");
    const fs::path store = temp / "save.db";
    const fs::path errors = temp / "stderr.txt";
    // Money to start with, so that every kind of action (buy, merge, income, size-up) happens many times
    // between kills; a coarse frame for many actions per second. The game never ends by itself.
    engine::SqlitePrefs(store).Set(std::string(PrefKey::PlayerMoney.name), 5.0e6f);
    const std::vector<std::string> game = {program,     "--headless",   "--bot",  "greedy",
                                           "--seconds", "1000000",      "--dt",   "0.1",
                                           "--save",    store.string(), "--data", assets};
    // Half the kills land at a random moment of play (some while the game is still starting or restoring
    // the train), half right after a random commit: the moments where a torn action would show.
    std::uniform_int_distribution<int> moment(200, 1800);
    std::uniform_int_distribution<long long> commit(1, 80);

    Saved before;
    int killed = 0;
    for (int k = 0; k < kills; ++k) {
        const bool atCommit = k % 2 == 1;
        const pid_t pid = Spawn(game, errors, atCommit ? commit(random) : 0);
        ASSERT_GT(pid, 0) << "cannot start " << program;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(atCommit ? 3000 : moment(random));
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << k << " (seed " << seed << ") ended by itself, code "
                                         << WEXITSTATUS(status) << ": " << testing_support::ReadFile(errors);
        ++killed;
        if (!fs::exists(store)) continue;  // killed before the store was made

        std::unique_ptr<engine::SqlitePrefs> opened;
        try {
            opened = std::make_unique<engine::SqlitePrefs>(store, engine::StoreAccess::ReadOnly);
        } catch (const engine::StorageError& error) {
            FAIL() << "after kill " << k << " (seed " << seed
                   << ") the store does not open: " << error.what();
        }
        const Saved now = Read(*opened);
        for (const std::string& fault : Inconsistencies(now, before, data))
            ADD_FAILURE() << "after kill " << k << " (seed " << seed << "): " << fault;
        if (HasFailure()) return;
        before = now;
    }
    std::cout << killed << " kills, seed " << seed << ": " << before.bought << " carts bought, "
              << before.merges << " merges, income level " << before.incomeLv << ", rail " << before.rail
              << "\n";
    EXPECT_GT(before.bought, 0) << "the kills never let the game buy anything";

    // The next run starts from the store: its rebuilt train is the stored one, cart for cart.
    const fs::path report = temp / "report.json";
    const auto resumed =
        testing_support::RunProgram(program,
                                    {"--headless", "--seconds", "3", "--save", store.string(), "--data",
                                     assets, "--report", report.string()},
                                    temp.path());
    ASSERT_EQ(resumed.code, 0) << resumed.err;
    const nlohmann::json r = nlohmann::json::parse(testing_support::ReadFile(report));
    std::vector<int> levels(PrefKey::kCartLevels, 0);
    for (const auto& cart : r["train"]) ++levels[cart["level"].get<std::size_t>()];
    EXPECT_EQ(levels, before.counts);
    EXPECT_EQ(r["railIndex"], before.rail);
}
