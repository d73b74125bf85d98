// Test aid: claims the single-instance name given as argument, says "held"
// (or "refused") on standard output and waits to be killed.
#include <unistd.h>

#include <cstdio>

#include "wtk/single_instance.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    wtk::SingleInstanceLock lock;
    const bool held = lock.acquire(QString::fromLocal8Bit(argv[1])) ==
                      wtk::SingleInstanceLock::Result::Acquired;
    std::printf("%s\n", held ? "held" : "refused");
    std::fflush(stdout);
    if (!held) return 1;
    for (;;) ::pause();
}
