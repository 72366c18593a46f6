/* Preloaded into a test: once armed, write() to regular files has a budget
 * of bytes and then fails with ENOSPC, as a full disk does. A write that
 * does not fit whole writes what fits, as the kernel does. A test arms it
 * with enospc_after(), a program it runs with ENOSPC_AFTER=bytes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

static long budget = -1; /* not armed */

__attribute__((constructor)) static void armed_from_environment(void)
{
    const char *bytes = getenv("ENOSPC_AFTER");
    if (bytes)
        budget = atol(bytes);
}

/* bytes < 0 disarms. */
void enospc_after(long bytes)
{
    budget = bytes;
}

ssize_t write(int fd, const void *buf, size_t count)
{
    static ssize_t (*real_write)(int, const void *, size_t);
    if (!real_write)
        real_write = (ssize_t(*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
    struct stat st;
    if (budget < 0 || count == 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return real_write(fd, buf, count);
    if (budget == 0) {
        errno = ENOSPC;
        return -1;
    }
    if (count > (size_t)budget)
        count = (size_t)budget;
    const ssize_t n = real_write(fd, buf, count);
    if (n > 0)
        budget -= n;
    return n;
}
