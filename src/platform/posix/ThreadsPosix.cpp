#include "platform/Threads.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

void lowerCurrentThreadPriority() {
    // On Linux a nice value belongs to the thread whose id is given. Ten steps nicer: about a
    // tenth of a core's time when the interface wants it.
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, thread, 10);
}
