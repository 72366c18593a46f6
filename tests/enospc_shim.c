/* Preloaded into a test: once armed, write() to regular files has a budget
 * of bytes and then fails with ENOSPC, as a full disk does. A write that
 * does not fit whole writes what fits, as the kernel does. A child process
 * is armed by ENOSPC_AFTER=bytes or FAIL_RENAMES=1 in its environment.
 *
 * The same test also makes the disk lie (writes beyond the budget report
 * success and keep nothing, as a worn stick can), renames fail, and time
 * stamps come in whole two-second steps and hard links fail, as on FAT;
 * the folder's sync fails, and a read of settings.cfg ends early. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static long budget = -1; /* not armed */
static int lying = 0;
static int renames_fail = 0;
static int coarse = 0;
static int no_links = 0;
static int folder_syncs_fail = 0;
static long cut_at = -1; /* not armed */

/* bytes < 0 disarms. */
void enospc_after(long bytes)
{
    budget = bytes;
    lying = 0;
}

/* Beyond `bytes`, the next write claims to succeed and keeps nothing. */
void lie_after(long bytes)
{
    budget = bytes;
    lying = bytes >= 0;
}

void fail_renames(int on)
{
    renames_fail = on;
}

/* Second names fail as on FAT; the toolkit's own naming of a file it made
 * unnamed (through /proc/self/fd) still works. */
void no_hard_links(int on)
{
    no_links = on;
}

void coarse_times(int on)
{
    coarse = on;
}

/* The folder's own sync fails, as it can on a network or FUSE file system. */
void fail_folder_syncs(int on)
{
    folder_syncs_fail = on;
}

/* The next read of a file named settings.cfg ends at byte `bytes`, as when
 * the file is cut short under the reader; once. */
void cut_next_read(long bytes)
{
    cut_at = bytes;
}

__attribute__((constructor)) static void arm_from_environment(void)
{
    const char *after = getenv("ENOSPC_AFTER");
    if (after)
        budget = atol(after);
    renames_fail = getenv("FAIL_RENAMES") != NULL;
}

/* The next definition of `name`, the system's own. */
#define REAL(name) \
    static __typeof__(&name) real_##name; \
    if (!real_##name) \
        real_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name);

ssize_t write(int fd, const void *buf, size_t count)
{
    REAL(write)
    struct stat st;
    if (budget < 0 || count == 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return real_write(fd, buf, count);
    if (budget == 0) {
        if (lying) { /* once, so that the file can be put back */
            budget = -1;
            lying = 0;
            return (ssize_t)count;
        }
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

int rename(const char *from, const char *to)
{
    REAL(rename)
    if (renames_fail) {
        errno = EIO;
        return -1;
    }
    return real_rename(from, to);
}

int renameat(int fromdir, const char *from, int todir, const char *to)
{
    REAL(renameat)
    if (renames_fail) {
        errno = EIO;
        return -1;
    }
    return real_renameat(fromdir, from, todir, to);
}

int renameat2(int fromdir, const char *from, int todir, const char *to, unsigned flags)
{
    REAL(renameat2)
    if (renames_fail) {
        errno = EIO;
        return -1;
    }
    return real_renameat2(fromdir, from, todir, to, flags);
}

int linkat(int fromdir, const char *from, int todir, const char *to, int flags)
{
    REAL(linkat)
    if (no_links && strncmp(from, "/proc/", 6) != 0) {
        errno = EPERM;
        return -1;
    }
    if (renames_fail) {
        errno = EIO;
        return -1;
    }
    return real_linkat(fromdir, from, todir, to, flags);
}

int statx(int dir, const char *path, int flags, unsigned mask, struct statx *out)
{
    REAL(statx)
    const int r = real_statx(dir, path, flags, mask, out);
    if (r == 0 && coarse) {
        out->stx_mtime.tv_sec &= ~1LL;
        out->stx_mtime.tv_nsec = 0;
    }
    return r;
}

int fsync(int fd)
{
    REAL(fsync)
    struct stat st;
    if (folder_syncs_fail && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EIO;
        return -1;
    }
    return real_fsync(fd);
}

static int is_settings_file(int fd)
{
    char link[64], name[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, name, sizeof name - 1);
    if (n < 0)
        return 0;
    name[n] = '\0';
    const char *base = strrchr(name, '/');
    return base && strcmp(base, "/settings.cfg") == 0;
}

ssize_t read(int fd, void *buf, size_t count)
{
    REAL(read)
    if (cut_at < 0 || !is_settings_file(fd))
        return real_read(fd, buf, count);
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at >= cut_at) {
        cut_at = -1;
        return 0;
    }
    if (count > (size_t)(cut_at - at))
        count = (size_t)(cut_at - at);
    return real_read(fd, buf, count);
}
