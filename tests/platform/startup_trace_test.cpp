#include "platform/startup_trace.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace {

// The priority a fresh worker ends with after yielding, on as many of this machine's cores as asked.
int NiceAfterYieldOn(int cores) {
    int nice = -100;
    std::thread worker([&] {
        cpu_set_t allowed, set;
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
        CPU_ZERO(&set);
        for (int cpu = 0, added = 0; cpu < CPU_SETSIZE && added < cores; ++cpu)
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &set);
                ++added;
            }
        if (sched_setaffinity(0, sizeof set, &set) != 0) return;
        engine::YieldToTheFirstFrame();
        nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    });
    worker.join();
    return nice;
}

}  // namespace

// On few cores a worker with time to spare steps back for the driver's load; on many it has no need to.
TEST(YieldToTheFirstFrame, LowersAWorkerOnlyOnFewCores) {
    const int before = getpriority(PRIO_PROCESS, 0);
    EXPECT_GT(NiceAfterYieldOn(1), before);
    if (engine::UsableCores() >= engine::kFewCores) {
        EXPECT_EQ(NiceAfterYieldOn(static_cast<int>(engine::kFewCores)), before);
    }
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), before) << "the caller's own thread kept its priority";
}
