// Cost of one preference write on the SQLite store: median, p99 and worst case over 10,000 writes.
#include "platform/native/sqlite_prefs.h"
#include "platform/prefs.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A new folder for each benchmark, deleted with all it holds when the benchmark returns. Declare
// it before the store is opened, and drop the store before it goes out of scope.
struct TempStore {
    fs::path dir;
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "loopline-prefs-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so the pattern has to be a
        // writable string.
        if (mkdtemp(pattern.data())) dir = pattern;
    }
    ~TempStore() {
        // The overload with an error code doesn't throw on a failed delete; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The game's write pattern: a handful of hot keys, mostly money and counts.
void WriteOne(int i) {
    // Ten keys in all, seven of them cart counts. Write 5 takes case 1 and sets "lv5currentCart"
    // to 5; over a run of 10,000 each key gets a new value every time.
    switch (i % 4) {
        case 0:
            engine::PlayerPrefs::SetFloat("PlayerMoney", static_cast<float>(i) * 1.5f);
            break;
        case 1:
            engine::PlayerPrefs::SetInt("lv" + std::to_string(i % 7) + "currentCart", i);
            break;
        case 2:
            engine::PlayerPrefs::SetInt("CartPrice", i * 3);
            break;
        default:
            engine::PlayerPrefs::SetString("GamePlayTime", std::to_string(i * 0.25));
    }
}

// Times one write in microseconds.
double TimedWrite(int i) {
    const auto start = std::chrono::steady_clock::now();
    // Building the key and value strings is timed along with the store's own work.
    WriteOne(i);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Median, 99th percentile and worst write, and the log's size on disk at the end.
void ReportWrites(benchmark::State& state, std::vector<double> micros, const fs::path& folder) {
    // Sorts its own copy, which must not be empty. Of 10,000 writes the median is at index 5000
    // and p99 at 9900, leaving 99 slower ones above it.
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["worst_us"] = micros.back();
    std::error_code ec;
    // Call this while the store is still open: SQLite normally deletes the log when the last
    // connection closes, and a missing file is reported as 0.
    auto wal = fs::file_size(folder / "loopline.db-wal", ec);
    state.counters["wal_kib"] = ec ? 0.0 : static_cast<double>(wal) / 1024.0;
}

void BM_PrefWriteDistribution(benchmark::State& state) {
    TempStore temp;
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::SqlitePrefs>(temp.dir / "loopline.db"));
    constexpr int kWrites = 10000;
    std::vector<double> micros;
    micros.reserve(kWrites);
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < kWrites; ++i) micros.push_back(TimedWrite(i));
    }
    ReportWrites(state, std::move(micros), temp.dir);
    // The cast holds because this function installed a SqlitePrefs above; the count must be read
    // before the backend is dropped.
    state.counters["checkpoints"] = static_cast<double>(
        static_cast<engine::SqlitePrefs&>(engine::PlayerPrefs::Backend()).checkpointCount());
    engine::PlayerPrefs::SetBackend(nullptr);
}
// One iteration is the whole run of 10,000 writes, so the counters describe a single pass over a
// new database.
BENCHMARK(BM_PrefWriteDistribution)->Iterations(1)->Unit(benchmark::kMillisecond);

// As the game writes: a few values in a frame, then the rest of a 60 Hz frame without writes.
void BM_PrefWriteDistributionPerFrame(benchmark::State& state) {
    TempStore temp;
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::SqlitePrefs>(temp.dir / "loopline.db"));
    constexpr int kWrites = 10000, kPerFrame = 20;
    std::vector<double> micros;
    micros.reserve(kWrites);
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < kWrites; ++i) {
            micros.push_back(TimedWrite(i));
            // Sleeps after writes 19, 39 and so on, outside the timed part. The 500 pauses make
            // the run last at least 8 seconds.
            if (i % kPerFrame == kPerFrame - 1) std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    ReportWrites(state, std::move(micros), temp.dir);
    engine::PlayerPrefs::SetBackend(nullptr);
}
BENCHMARK(BM_PrefWriteDistributionPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The average cost, without a clock read around each write as in the distributions.
void BM_PrefWrite(benchmark::State& state) {
    TempStore temp;
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::SqlitePrefs>(temp.dir / "loopline.db"));
    int i = 0;
    for (auto _ : state) WriteOne(i++);
    engine::PlayerPrefs::SetBackend(nullptr);
}
BENCHMARK(BM_PrefWrite)->Unit(benchmark::kMicrosecond);

void BM_PrefRead(benchmark::State& state) {
    TempStore temp;
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::SqlitePrefs>(temp.dir / "loopline.db"));
    // Stored once up front, so the loop reads a key that exists.
    engine::PlayerPrefs::SetFloat("PlayerMoney", 10);
    for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetFloat("PlayerMoney"));
    engine::PlayerPrefs::SetBackend(nullptr);
}
BENCHMARK(BM_PrefRead);

}  // namespace
