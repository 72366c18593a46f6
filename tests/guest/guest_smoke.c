/*
 * Proves the guest harness end to end: virtual devices appear as hidraw
 * nodes, are found by their HID_ID, and feature reports travel through the
 * kernel to the device and back. Runs inside the guest (run_guest.sh).
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <glob.h>
#include <linux/hidraw.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* Starts three virtual devices as child processes, drives one of them through its hidraw node with
   feature-report ioctls, and compares the results with what that device wrote to its log. The
   checks in main form one script: the failure rules given to the device go by request number, so
   adding, removing or reordering a SET or GET shifts every later expectation. A failed check is
   counted and the run goes on, except when the main device does not start or its node does not
   open. The exit status is 1 if any check failed. */
static int failures, passes;

/* The condition is evaluated once, as an argument, so it may contain an ioctl; its text and the
   caller's line are printed only on failure. */
#define CHECK(cond, ...) check((cond), #cond, __LINE__, __VA_ARGS__)

static void check(int ok, const char *expr, int line, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    printf("%s: ", ok ? "PASS" : "FAIL");
    vprintf(fmt, ap);
    if (!ok)
        printf("  [line %d: %s]", line, expr);
    printf("\n");
    fflush(stdout);
    va_end(ap);
    if (ok)
        passes++;
    else
        failures++;
}

static double now_s(void)
{
    /* Monotonic time, so setting the guest's clock cannot distort the measured timeouts. */
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

struct device
{
    pid_t pid;
    char node[64];
    char log[128];
};

static const char *device_binary(void)
{
    const char *p = getenv("VELLOMIN_UHID_DEVICE");
    return p && *p ? p : "/bin/uhid_device";
}

/* Starts uhid_device with the given extra arguments (NULL-terminated) and
 * waits for its ready file, which names its hidraw node. */
static int start_device(struct device *d, const char *tag, ...)
{
    const char *logdir = getenv("VELLOMIN_GUEST_LOGDIR");
    char ready[128];
    snprintf(d->log, sizeof d->log, "%s/%s.log", logdir ? logdir : "/tmp", tag);
    snprintf(ready, sizeof ready, "/tmp/%s.ready", tag);
    /* A ready file left by an earlier run with the same tag would be read at once and give an old
       node. */
    unlink(ready);

    const char *argv[64];
    int argc = 0;
    argv[argc++] = device_binary();
    argv[argc++] = "--log";
    argv[argc++] = d->log;
    argv[argc++] = "--ready";
    argv[argc++] = ready;
    va_list ap;
    va_start(ap, tag);
    const char *a;
    /* Stops at the first null pointer, which callers cast to char * because a bare NULL need not
       have pointer type in a variadic call. The limit of 62 leaves room for the closing NULL in
       argv. */
    while ((a = va_arg(ap, const char *)) && argc < 62)
        argv[argc++] = a;
    va_end(ap);
    argv[argc] = NULL;

    d->pid = fork();
    if (d->pid == 0) {
        execv(argv[0], (char *const *)argv);
        /* Reached only if execv fails. _exit skips the stdio flush, so text buffered by the parent
           is not printed a second time by the child. */
        _exit(127);
    }
    double t0 = now_s();
    while (now_s() - t0 < 10) {
        FILE *f = fopen(ready, "r");
        if (f) {
            int ok = fgets(d->node, sizeof d->node, f) != NULL;
            fclose(f);
            d->node[strcspn(d->node, "\n")] = 0;
            printf("info: device %s is %s (%.0f ms after start)\n", tag, d->node,
                   (now_s() - t0) * 1e3);
            return ok;
        }
        /* A child that has already exited will not write its ready file, so there is no point in
           waiting out the 10 seconds. */
        if (waitpid(d->pid, NULL, WNOHANG) == d->pid)
            return 0;
        usleep(2000);
    }
    return 0;
}

static void stop_device(struct device *d)
{
    /* kill with pid 0 would signal this whole process group, so only a positive pid is used;
       clearing it afterwards makes a second call do nothing. */
    if (d->pid > 0) {
        kill(d->pid, SIGTERM);
        /* Waits for the process to end, not just for the signal to be sent; the last check in main
           expects the node to be gone by then. */
        waitpid(d->pid, NULL, 0);
        d->pid = 0;
    }
}

/* The lookup the program itself must do: uhid devices have no USB parent,
 * so match the HID device's own uevent. Returns the number of matches. */
static int find_hidraw(const char *hid_id, char *out, size_t outsz)
{
    glob_t g;
    int matches = 0;
    if (glob("/sys/class/hidraw/*/device/uevent", 0, NULL, &g) != 0)
        return 0;
    for (size_t i = 0; i < g.gl_pathc; i++) {
        FILE *f = fopen(g.gl_pathv[i], "r");
        if (!f)
            continue;
        char line[256];
        while (fgets(line, sizeof line, f)) {
            line[strcspn(line, "\n")] = 0;
            if (strncmp(line, "HID_ID=", 7) == 0 && strcasecmp(line + 7, hid_id) == 0) {
                /* Cuts the node name out of the path: /sys/class/hidraw/hidraw2/device/uevent
                   becomes /dev/hidraw2. With several matches out keeps the last one, and with none
                   it is left as the caller set it. */
                const char *name = g.gl_pathv[i] + strlen("/sys/class/hidraw/");
                snprintf(out, outsz, "/dev/%.*s", (int)strcspn(name, "/"), name);
                matches++;
            }
        }
        fclose(f);
    }
    globfree(&g);
    return matches;
}

/* Words of the SET lines of a device log, in order. */
static int logged_set_words(const char *log, uint32_t *words, int max, int *failed)
{
    FILE *f = fopen(log, "r");
    int n = 0;
    *failed = 0;
    /* -1 tells a log that cannot be opened from one that holds no SET lines, which gives 0. */
    if (!f)
        return -1;
    char line[512];
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, "SET ", 4) != 0)
            continue;
        /* Failed SETs are counted apart and their words left out, so words holds only what the
           device accepted. */
        if (strstr(line, " fail=")) {
            (*failed)++;
            continue;
        }
        const char *w = strstr(line, "word=");
        /* Words beyond max are neither stored nor counted, so the result never exceeds the array. */
        if (w && n < max)
            words[n++] = (uint32_t)strtoul(w + 5, NULL, 10);
    }
    fclose(f);
    return n;
}

/* Compares whole lines, so "GET word=7" is not satisfied by "GET word=75". A log that cannot be
   opened counts as not having the line. */
static int log_has_line(const char *log, const char *want)
{
    FILE *f = fopen(log, "r");
    int found = 0;
    if (!f)
        return 0;
    char line[512];
    while (!found && fgets(line, sizeof line, f)) {
        line[strcspn(line, "\n")] = 0;
        found = strcmp(line, want) == 0;
    }
    fclose(f);
    return found;
}

/* Sends report number 0 and the word low byte first, so 42 goes out as 00 2a 00 00 00. Success
   returns 5, the full buffer length; a failure returns -1 with errno set. */
static int set_word(int fd, uint32_t w)
{
    unsigned char buf[5] = {0, (unsigned char)w, (unsigned char)(w >> 8), (unsigned char)(w >> 16),
                            (unsigned char)(w >> 24)};
    return ioctl(fd, HIDIOCSFEATURE(sizeof buf), buf);
}

static int get_report(int fd, unsigned char buf[5])
{
    /* The 0xee fill keeps bytes that a reply did not reach from passing as zeros; byte 0 must then
       be cleared, since it selects the report number. */
    memset(buf, 0xee, 5);
    buf[0] = 0;
    return ioctl(fd, HIDIOCGFEATURE(5), buf);
}

static uint32_t le32(const unsigned char *p)
{
    /* Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
       shifted into the sign bit. */
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static const unsigned char expected_descriptor[] = {
    0x06, 0x00, 0xff, 0x09, 0x01, 0xa1, 0x01, 0x15, 0x00, 0x26,
    0xff, 0x00, 0x75, 0x08, 0x95, 0x04, 0xb1, 0x02, 0xc0,
};

/* Returns the descriptor's size, or -1 on failure. When the open fails rd is not touched, so
   callers must look at the size before using value. */
static int read_descriptor(const char *node, struct hidraw_report_descriptor *rd)
{
    int fd = open(node, O_RDWR);
    if (fd < 0)
        return -1;
    int size = -1;
    memset(rd, 0, sizeof *rd);
    if (ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0) {
        /* The kernel copies as many bytes as this field asks for, so it has to be set before
           HIDIOCGRDESC. */
        rd->size = (unsigned)size;
        if (ioctl(fd, HIDIOCGRDESC, rd) != 0)
            size = -1;
    }
    close(fd);
    return size;
}

int main(void)
{
    /* Line buffering even into a pipe, so the info lines that are not flushed by hand stay in step
       with the results. */
    setvbuf(stdout, NULL, _IOLBF, 0);
    struct device other = {0}, bt = {0}, dev = {0};

    /* Decoys first, so the real device is not simply hidraw0. */
    int ok = start_device(&other, "other", "--vendor", "1234", "--product", "5678", "--feature-len",
                          "8", (char *)NULL);
    CHECK(ok, "non-matching USB device 1234:5678 started");
    ok = start_device(&bt, "bluetooth", "--bus", "bluetooth", (char *)NULL);
    CHECK(ok, "same ids on the bluetooth bus started");
    /* Requests count from 1, SET and GET together. The queued words go to GETs 3, 4, 7 and 11; the
       refused GET 6 uses none up, which is why request 7 expects 99. */
    ok = start_device(&dev, "reminder", "--get-words", "7,0x01020304,99,0x0a0b0c0d", "--fail",
                      "5:error", "--fail", "6:error", "--fail", "7:short", "--fail", "8:noreply",
                      (char *)NULL);
    CHECK(ok, "reminder device 16c0:05df started");
    if (!ok) {
        printf("aborting: the reminder device did not start\n");
        return 1;
    }

    char found[64] = "";
    /* The bus is part of the id: the bluetooth decoy has the same vendor and product and differs
       only in the leading 0003. */
    int matches = find_hidraw("0003:000016C0:000005DF", found, sizeof found);
    CHECK(matches == 1 && strcmp(found, dev.node) == 0,
          "HID_ID scan finds exactly the reminder (%d match(es), %s, device says %s)", matches,
          found, dev.node);

    struct hidraw_report_descriptor rd;
    int size = read_descriptor(dev.node, &rd);
    CHECK(size == (int)sizeof expected_descriptor
              && memcmp(rd.value, expected_descriptor, sizeof expected_descriptor) == 0,
          "descriptor is the served one (%d bytes)", size);
    size = read_descriptor(other.node, &rd);
    /* Index 15 is 4 in the expected table and must be 8 here, while the total length stays the
       same. */
    CHECK(size == (int)sizeof expected_descriptor && rd.value[15] == 8,
          "--feature-len 8 gives Report Count 8 (%d bytes, count %u)", size,
          size > 15 ? rd.value[15] : 0);

    int fd = open(dev.node, O_RDWR | O_CLOEXEC);
    CHECK(fd >= 0, "open %s read-write", dev.node);
    if (fd < 0)
        return 1;

    struct hidraw_devinfo info;
    /* Vendor and product are signed 16-bit fields; the casts compare them as the unsigned ids they
       stand for. */
    CHECK(ioctl(fd, HIDIOCGRAWINFO, &info) == 0 && info.bustype == 3
              && (uint16_t)info.vendor == 0x16c0 && (uint16_t)info.product == 0x05df,
          "HIDIOCGRAWINFO bus 3 16c0:05df");

    /* requests 1, 2 */
    int r1 = set_word(fd, 42), r2 = set_word(fd, 0xdeadbeef);
    CHECK(r1 == 5 && r2 == 5, "two SET_FEATURE calls return 5 (%d, %d)", r1, r2);
    uint32_t words[16];
    int nfailed;
    int n = logged_set_words(dev.log, words, 16, &nfailed);
    CHECK(n == 2 && words[0] == 42 && words[1] == 0xdeadbeef && nfailed == 0,
          "device logged exactly 42, 3735928559 in order (%d words)", n);
    CHECK(log_has_line(dev.log, "SET 00 2a 00 00 00 word=42"),
          "device saw report number 0 then the word little-endian");

    /* requests 3, 4 */
    unsigned char buf[5];
    int g1 = get_report(fd, buf);
    uint32_t w1 = le32(buf + 1);
    /* The next get_report overwrites buf, so the first reply's byte 0 is kept here. */
    int b0 = buf[0];
    int g2 = get_report(fd, buf);
    uint32_t w2 = le32(buf + 1);
    CHECK(g1 == 5 && g2 == 5 && w1 == 7 && w2 == 0x01020304 && b0 == 0 && buf[0] == 0,
          "two GET_FEATURE calls return the queued 7, 0x01020304 (%d, %d: %u, %#x)", g1, g2, w1,
          w2);
    CHECK(log_has_line(dev.log, "GET word=7") && log_has_line(dev.log, "GET word=16909060"),
          "device logged both GETs");

    /* request 5: error reply to a SET, 6: error reply to a GET */
    double t = now_s();
    errno = 0;
    int r = set_word(fd, 5);
    /* Saved at once, because the later calls and printing may change errno. */
    int e = errno;
    double dt = now_s() - t;
    /* The 2-second bound tells a real error reply from a request that merely timed out, which
       gives EIO too. */
    CHECK(r == -1 && e == EIO && dt < 2.0, "error reply to SET gives EIO at once (%d, %s, %.3f s)",
          r, strerror(e), dt);
    errno = 0;
    r = get_report(fd, buf);
    e = errno;
    CHECK(r == -1 && e == EIO, "error reply to GET gives EIO (%d, %s)", r, strerror(e));
    n = logged_set_words(dev.log, words, 16, &nfailed);
    CHECK(n == 2 && nfailed == 1, "the failed SET is logged as failed (%d ok, %d failed)", n,
          nfailed);

    /* request 7: short reply (byte 0 + 2 bytes) */
    r = get_report(fd, buf);
    /* Three bytes are the report number and the two low bytes of 99, 63 00; a second data byte of
       0 shows that the 0xee fill was overwritten. */
    CHECK(r == 3 && buf[1] == 99 && buf[2] == 0, "short GET reply returns 3 bytes (%d)", r);

    /* request 8: no reply at all */
    t = now_s();
    errno = 0;
    r = set_word(fd, 8);
    e = errno;
    dt = now_s() - t;
    printf("info: unanswered SET failed after %.2f s (%s)\n", dt, strerror(e));
    /* The lower bound proves that the call really waited for a reply, the upper one that it did
       not hang. */
    CHECK(r == -1 && e == EIO && dt > 3.0 && dt < 15.0,
          "unanswered SET gives EIO after the kernel's timeout (%.2f s)", dt);

    /* request 9: the device keeps working after a lost request */
    r = set_word(fd, 9);
    CHECK(r == 5, "SET after a lost request succeeds (%d)", r);
    close(fd);

    /* Least access: do feature reports need write permission on the fd? */
    int rfd = open(dev.node, O_RDONLY | O_CLOEXEC);
    CHECK(rfd >= 0, "open %s read-only", dev.node);
    errno = 0;
    r = set_word(rfd, 0x0d0e0a0d); /* request 10 */
    e = errno;
    printf("info: O_RDONLY HIDIOCSFEATURE -> %d (%s)\n", r, r < 0 ? strerror(e) : "ok");
    errno = 0;
    int rg = get_report(rfd, buf); /* request 11 */
    int eg = errno;
    printf("info: O_RDONLY HIDIOCGFEATURE -> %d (%s)\n", rg, rg < 0 ? strerror(eg) : "ok");
    close(rfd);
    n = logged_set_words(dev.log, words, 16, &nfailed);
    /* The accepted words are now 42, 0xdeadbeef, 9 and this one, hence index 3; requests 5 and 8
       failed and are not among them. */
    CHECK(r == 5 && n == 4 && words[3] == 0x0d0e0a0d,
          "SET_FEATURE works on an O_RDONLY fd and reaches the device");
    CHECK(rg == 5 && le32(buf + 1) == 0x0a0b0c0d, "GET_FEATURE works on an O_RDONLY fd");

    stop_device(&dev);
    stop_device(&bt);
    stop_device(&other);
    struct stat st;
    CHECK(stat(dev.node, &st) != 0, "node %s is gone after the device stops", dev.node);

    printf("%d passed, %d failed\n", passes, failures);
    return failures ? 1 : 0;
}
