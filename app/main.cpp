// Entry point: picks the front end from the command line.
#include <cstdio>

int main() {
    std::puts("loopline");
    return 0;
}
