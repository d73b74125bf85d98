#include "background_load.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zorath {

void lowerThreadPriority() {
    // On Linux the nice value belongs to the thread.
    setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 19);
}

}  // namespace zorath

namespace zorath {

void releaseFreedMemory() { malloc_trim(0); }

}  // namespace zorath
