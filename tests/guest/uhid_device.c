/*
 * Virtual reminder device for guest tests: a uhid device that serves one
 * vendor-defined feature report and records every request it gets.
 *
 * Log lines (one per event, written unbuffered so a killed device still
 * leaves a complete log):
 *   OPEN / CLOSE                       a hidraw user opened / closed it
 *   SET <hex bytes> word=<u32>         feature SET_REPORT (word = bytes 1..4 LE)
 *   GET word=<u32>                     feature GET_REPORT answered from the queue
 *   OUTPUT <hex bytes>                 write() on the hidraw node
 * A failed request gets " fail=<kind>" appended.
 *
 * Requests (SET and GET together) are numbered from 1 in arrival order;
 * --fail picks requests by that number.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <getopt.h>
#include <glob.h>
#include <linux/uhid.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

/* Creates a HID device through /dev/uhid and serves its report requests until a signal ends the
   run. The options fill cfg before the device exists; after that a single poll loop in main does
   the work, so the request counter, the word queue and the last SET word need no locking. Each SET
   or GET takes the next number, looks up a failure rule for it, and gets success, an error, a cut
   reply or silence. The same loop searches sysfs for the device's hidraw node and publishes its
   path once. */
enum fail_kind { FAIL_ERROR, FAIL_NOREPLY, FAIL_SHORT };

/* One parsed --fail option. add_rule fills it and rule_for finds it by seq, which is at least 1. */
struct fail_rule
{
    unsigned long seq;
    enum fail_kind kind;
    unsigned arg; /* error code, or reply length for short */
};

#define MAX_RULES 64
#define MAX_WORDS 4096

/* Filled by the option loop in main and fixed from then on, except next_word, which on_get_report
   advances. Fields without an initializer start at zero: no echo, reply byte 0 of 00, an empty
   queue. */
static struct
{
    unsigned bus, vendor, product, version;
    unsigned feature_len;
    unsigned reply_byte0;
    int echo;
    const char *name, *uniq, *log_path, *ready_path;
    struct fail_rule rules[MAX_RULES];
    size_t nrules;
    uint32_t words[MAX_WORDS];
    /* Words from next_word up to nwords are still to be served; the queue is empty when the two
       are equal. */
    size_t nwords, next_word;
} cfg = {
    .bus = 0x03,
    .vendor = 0x16c0,
    .product = 0x05df,
    .version = 0x0100,
    .feature_len = 4,
    .name = "Vellomin virtual reminder",
};

/* Written by the signal handler and read by the main loop, hence volatile sig_atomic_t. */
static volatile sig_atomic_t stop_requested;
static int log_fd = -1;
/* Shared by SET and GET, and raised before the rule lookup, so a request that gets no reply still
   uses up a number. */
static unsigned long request_seq;
static uint32_t last_set_word;
/* A separate flag is needed because 0 is a valid word and can't mean "nothing set yet". */
static int have_last_set;

static void die(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    fputs("uhid_device: ", stderr);
    vfprintf(stderr, fmt, ap);
    fputc('\n', stderr);
    va_end(ap);
    exit(2);
}

/* Builds the whole line in memory and writes it once. It bypasses stdio, so nothing is left in a
   buffer if the process is killed. */
static void log_line(const char *fmt, ...)
{
    char buf[16384];
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(buf, sizeof buf - 1, fmt, ap);
    va_end(ap);
    if (n < 0)
        return;
    /* vsnprintf returns the length it wanted, not what it stored. The cap keeps the newline inside
       buf when a line was cut. The longest report, 4096 bytes as hex, takes 12287 characters and
       fits. */
    if ((size_t)n > sizeof buf - 2)
        n = sizeof buf - 2;
    buf[n++] = '\n';
    /* One write per line keeps lines whole if several writers share a file. */
    if (log_fd >= 0 && write(log_fd, buf, (size_t)n) < 0)
        perror("uhid_device: log");
}

/* Base 0 lets the prefix choose the base: "16" is 16, "0x10" is 16 and "010" is 8. Empty text,
   trailing characters and values above max end the program. */
static unsigned long parse_num(const char *s, const char *what, unsigned long max)
{
    char *end;
    /* strtoul reports overflow through errno and doesn't clear it on success, so an old value
       would look like a failure. */
    errno = 0;
    unsigned long v = strtoul(s, &end, 0);
    if (errno || end == s || *end || v > max)
        die("bad %s: '%s'", what, s);
    return v;
}

/* Base 16 takes the digits with or without 0x, so "16c0" and "0x16c0" give the same ID, and "10"
   means 16 here. */
static unsigned long parse_hex(const char *s, const char *what, unsigned long max)
{
    char *end;
    errno = 0;
    unsigned long v = strtoul(s, &end, 16);
    if (errno || end == s || *end || v > max)
        die("bad %s (hex expected): '%s'", what, s);
    return v;
}

/* Both --get-words and --get-file append here, so several of them add up to one queue in command
   line order. */
static void add_word(const char *tok)
{
    if (cfg.nwords >= MAX_WORDS)
        die("too many queued words");
    cfg.words[cfg.nwords++] = (uint32_t)parse_num(tok, "word", 0xffffffffUL);
}

/* strtok_r writes terminators into list, so the caller must pass writable text; main passes the
   argument itself. Empty items vanish: "1,,2" queues two words. */
static void add_words(char *list)
{
    for (char *save = NULL, *tok = strtok_r(list, ", \t\n", &save); tok;
         tok = strtok_r(NULL, ", \t\n", &save))
        add_word(tok);
}

static void add_words_file(const char *path)
{
    FILE *f = fopen(path, "r");
    if (!f)
        die("cannot open %s: %s", path, strerror(errno));
    char tok[64];
    while (fscanf(f, "%63s", tok) == 1)
        add_word(tok);
    fclose(f);
}

/* SEQ:error[=CODE] | SEQ:noreply | SEQ:short[=LEN] */
static void add_rule(const char *text)
{
    if (cfg.nrules >= MAX_RULES)
        die("too many --fail rules");
    char buf[128];
    /* Works on a copy, because the split below writes terminators and the messages still need the
       full text. "3:error=5" becomes "3", "error" and "5". */
    snprintf(buf, sizeof buf, "%s", text);
    char *colon = strchr(buf, ':');
    if (!colon)
        die("bad --fail '%s' (want SEQ:KIND)", text);
    *colon = 0;
    char *kind = colon + 1;
    char *eq = strchr(kind, '=');
    if (eq)
        *eq++ = 0;
    struct fail_rule r = {.seq = parse_num(buf, "request number", 0xffffffffUL)};
    if (r.seq == 0)
        die("request numbers start at 1");
    if (!strcmp(kind, "error")) {
        r.kind = FAIL_ERROR;
        r.arg = eq ? (unsigned)parse_num(eq, "error code", 0xffff) : EIO;
        /* An err of 0 in a uhid reply means success, so the rule would not fail anything. */
        if (r.arg == 0)
            die("error code must be non-zero");
    } else if (!strcmp(kind, "noreply")) {
        r.kind = FAIL_NOREPLY;
        if (eq)
            die("noreply takes no value");
    } else if (!strcmp(kind, "short")) {
        r.kind = FAIL_SHORT;
        /* The length counts byte 0, so the default of 3 leaves that byte and the low two bytes of
           the word. */
        r.arg = eq ? (unsigned)parse_num(eq, "short length", UHID_DATA_MAX) : 3;
    } else {
        die("unknown failure kind '%s'", kind);
    }
    cfg.rules[cfg.nrules++] = r;
}

/* Returns the first match, so if two rules name the same request, the one given first wins. NULL
   means the request is handled normally. */
static const struct fail_rule *rule_for(unsigned long seq)
{
    for (size_t i = 0; i < cfg.nrules; i++)
        if (cfg.rules[i].seq == seq)
            return &cfg.rules[i];
    return NULL;
}

/* Writes the report descriptor to d and returns its length, 19 bytes. It has no Report ID item, so
   the report is unnumbered and byte 0 of the transferred buffer is not part of the counted data. */
static size_t build_descriptor(uint8_t *d)
{
    size_t n = 0;
    /* The maximum of 255 takes the two-byte form because HID item values are signed: a single ff
       would read as -1. The last byte only opens the Report Count item; its value is appended
       below. */
    const uint8_t head[] = {
        0x06, 0x00, 0xff, /* Usage Page (Vendor 0xFF00) */
        0x09, 0x01, /* Usage (1) */
        0xa1, 0x01, /* Collection (Application) */
        0x15, 0x00, /* Logical Minimum (0) */
        0x26, 0xff, 0x00, /* Logical Maximum (255) */
        0x75, 0x08, /* Report Size (8) */
        0x95, /* Report Count (...) */
    };
    memcpy(d, head, sizeof head);
    n = sizeof head;
    /* The item has one data byte, which is why main limits the feature length to 255. */
    d[n++] = (uint8_t)cfg.feature_len;
    d[n++] = 0xb1; /* Feature (Data,Var,Abs) */
    d[n++] = 0x02;
    d[n++] = 0xc0; /* End Collection */
    return n;
}

/* Sends the whole structure, so callers zero it first; a reply field they leave alone, such as
   err, then goes out as 0. A failed write is reported and the program carries on. */
static void send_event(int fd, const struct uhid_event *ev)
{
    ssize_t n = write(fd, ev, sizeof *ev);
    if (n != (ssize_t)sizeof *ev)
        fprintf(stderr, "uhid_device: write event %u: %s\n", ev->type,
                n < 0 ? strerror(errno) : "short write");
}

static void hex_bytes(char *out, size_t outsz, const uint8_t *p, size_t n)
{
    size_t used = 0;
    out[0] = 0;
    /* The first byte takes 2 characters and later ones 3 with their space. The bound leaves room
       for the terminator, and a buffer of 3 * n + 1 holds all n bytes. */
    for (size_t i = 0; i < n && used + 4 < outsz; i++)
        used += (size_t)snprintf(out + used, outsz - used, i ? " %02x" : "%02x", p[i]);
}

static uint32_t le32(const uint8_t *p)
{
    /* The casts come before the shifts, since a byte of 0x80 or more shifted by 24 would overflow
       int. Bytes e8 03 00 00 give 1000. */
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

/* Logs the request before replying, so a caller whose request has returned can already find its
   line in the log. */
static void on_set_report(int fd, const struct uhid_set_report_req *req)
{
    unsigned long seq = ++request_seq;
    const struct fail_rule *rule = rule_for(seq);
    size_t size = req->size > UHID_DATA_MAX ? UHID_DATA_MAX : req->size;
    char hex[3 * UHID_DATA_MAX + 1];
    char word[32] = "none";
    hex_bytes(hex, sizeof hex, req->data, size);
    /* The word needs byte 0 plus four data bytes. 00 e8 03 00 00 logs word=1000; anything shorter
       logs word=none. */
    if (size >= 5)
        snprintf(word, sizeof word, "%u", le32(req->data + 1));
    const char *type = req->rtype == UHID_FEATURE_REPORT ? ""
        : req->rtype == UHID_OUTPUT_REPORT               ? " type=output"
                                                         : " type=input";
    const char *fail = "";
    struct uhid_event ev;
    memset(&ev, 0, sizeof ev);
    ev.type = UHID_SET_REPORT_REPLY;
    ev.u.set_report_reply.id = req->id;
    if (rule && rule->kind == FAIL_ERROR) {
        ev.u.set_report_reply.err = (uint16_t)rule->arg;
        fail = " fail=error";
    } else if (rule && rule->kind == FAIL_NOREPLY) {
        fail = " fail=noreply";
    } else if (rule && rule->kind == FAIL_SHORT) {
        /* A SET reply carries no data, so "short" has nothing to cut. */
        fail = " fail=short-ignored";
    }
    log_line("SET %s word=%s%s%s", hex, word, type, fail);
    /* A SET refused with an error must not show up in a later echo. One left without a reply still
       counts, as the device did receive it. */
    if (!rule || rule->kind != FAIL_ERROR) {
        if (size >= 5 && req->rtype == UHID_FEATURE_REPORT) {
            last_set_word = le32(req->data + 1);
            have_last_set = 1;
        }
    }
    if (!rule || rule->kind != FAIL_NOREPLY)
        send_event(fd, &ev);
}

/* Picks the outcome in a fixed order: the noreply and error rules first, then the queue, then the
   echo. With words 10 and 20 and the rule 2:error, three GETs give 10, an error, then 20. */
static void on_get_report(int fd, const struct uhid_get_report_req *req)
{
    unsigned long seq = ++request_seq;
    const struct fail_rule *rule = rule_for(seq);
    struct uhid_event ev;
    memset(&ev, 0, sizeof ev);
    ev.type = UHID_GET_REPORT_REPLY;
    ev.u.get_report_reply.id = req->id;

    if (rule && rule->kind == FAIL_NOREPLY) {
        log_line("GET fail=noreply");
        return;
    }
    if (rule && rule->kind == FAIL_ERROR) {
        ev.u.get_report_reply.err = (uint16_t)rule->arg;
        log_line("GET fail=error");
        send_event(fd, &ev);
        return;
    }
    uint32_t w;
    /* Taking the word moves the queue on even if the reply is cut below. Echo applies only after
       the queue has run out. */
    if (cfg.next_word < cfg.nwords) {
        w = cfg.words[cfg.next_word++];
    } else if (cfg.echo && have_last_set) {
        w = last_set_word;
    } else {
        ev.u.get_report_reply.err = EIO;
        log_line("GET fail=queue-empty");
        send_event(fd, &ev);
        return;
    }
    uint8_t *d = ev.u.get_report_reply.data;
    size_t full = 1 + cfg.feature_len;
    d[0] = (uint8_t)cfg.reply_byte0;
    /* Low byte first, the order le32 reads. Data bytes beyond the word stay 0 from the memset when
       the feature length is above 4. */
    d[1] = (uint8_t)w;
    d[2] = (uint8_t)(w >> 8);
    d[3] = (uint8_t)(w >> 16);
    d[4] = (uint8_t)(w >> 24);
    size_t size = full;
    if (rule && rule->kind == FAIL_SHORT) {
        /* Only the reported size changes; the log still shows the full word. 0x12345678 cut to 3
           arrives as byte 0, 78, 56. */
        size = rule->arg;
        log_line("GET word=%u fail=short len=%zu", w, size);
    } else {
        log_line("GET word=%u", w);
    }
    ev.u.get_report_reply.size = (uint16_t)size;
    send_event(fd, &ev);
}

/* The uniq string is ours alone, so it finds our node even among identical devices. */
static int find_own_hidraw(char *out, size_t outsz)
{
    glob_t g;
    int found = 0;
    char want_id[64], want_uniq[160];
    /* Matches the kernel's uevent format; the default IDs give HID_ID=0003:000016C0:000005DF. */
    snprintf(want_id, sizeof want_id, "HID_ID=%04X:%08X:%08X", cfg.bus, cfg.vendor, cfg.product);
    snprintf(want_uniq, sizeof want_uniq, "HID_UNIQ=%s", cfg.uniq);
    if (glob("/sys/class/hidraw/hidraw*/device/uevent", 0, NULL, &g) != 0)
        return 0;
    for (size_t i = 0; i < g.gl_pathc && !found; i++) {
        FILE *f = fopen(g.gl_pathv[i], "r");
        if (!f)
            continue;
        char line[256];
        int id_ok = 0, uniq_ok = 0;
        while (fgets(line, sizeof line, f)) {
            line[strcspn(line, "\n")] = 0;
            if (!strcasecmp(line, want_id))
                id_ok = 1;
            if (!strcmp(line, want_uniq))
                uniq_ok = 1;
        }
        fclose(f);
        if (id_ok && uniq_ok) {
            /* The first "hidraw/" in the path is the class directory, so p starts at the node
               name: /sys/class/hidraw/hidraw3/device/uevent gives /dev/hidraw3. */
            const char *p = strstr(g.gl_pathv[i], "hidraw/") + 7;
            char node[64];
            snprintf(node, sizeof node, "/dev/%.*s", (int)strcspn(p, "/"), p);
            struct stat st;
            /* The sysfs entry can appear before the /dev node. Returning 0 until the node exists
               makes the main loop try again. */
            if (stat(node, &st) == 0 && S_ISCHR(st.st_mode)) {
                snprintf(out, outsz, "%s", node);
                found = 1;
            }
        }
    }
    globfree(&g);
    return found;
}

static void write_ready(const char *node)
{
    char tmp[4096];
    snprintf(tmp, sizeof tmp, "%s.tmp", cfg.ready_path);
    FILE *f = fopen(tmp, "w");
    if (!f || fprintf(f, "%s\n", node) < 0 || fclose(f) != 0)
        die("cannot write %s: %s", tmp, strerror(errno));
    /* rename() so a waiter never reads a half-written file */
    if (rename(tmp, cfg.ready_path) != 0)
        die("cannot rename to %s: %s", cfg.ready_path, strerror(errno));
}

static double now_ms(void)
{
    /* The monotonic clock keeps the measured delay right if the wall clock is changed meanwhile. */
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void on_signal(int sig)
{
    (void)sig;
    stop_requested = 1;
}

static void usage(void)
{
    fputs("usage: uhid_device [options]\n"
          "  --log FILE          append one line per request (default: stdout)\n"
          "  --ready FILE        write the /dev/hidrawN path here once the node exists\n"
          "  --vendor HEX        default 16c0\n"
          "  --product HEX       default 05df\n"
          "  --bus usb|bluetooth|i2c|HEX   default usb (0x03)\n"
          "  --version HEX       device release, default 0100\n"
          "  --name TEXT         HID name\n"
          "  --uniq TEXT         HID uniq (serial); default uhid-<pid>\n"
          "  --feature-len N     data bytes in the feature report, default 4\n"
          "  --get-words LIST    words (comma separated, 0x.. allowed) answered to GETs in order\n"
          "  --get-file FILE     same, whitespace separated, read at start\n"
          "  --echo              once the queue is empty, GET answers the last SET word\n"
          "  --reply-byte0 HEX   byte 0 of GET replies, default 00\n"
          "  --fail SEQ:KIND     make request SEQ (1-based, SET and GET counted together)\n"
          "                      fail; KIND is error[=CODE], noreply or short[=LEN]\n"
          "                      (LEN counts byte 0; default 3); repeatable\n"
          "A GET with an empty queue gets an error reply. error and noreply leave the\n"
          "queue alone; short consumes the word it cut.\n",
          stderr);
}

int main(int argc, char **argv)
{
    static const struct option opts[] = {
        {"log", required_argument, NULL, 'l'},
        {"ready", required_argument, NULL, 'r'},
        {"vendor", required_argument, NULL, 'V'},
        {"product", required_argument, NULL, 'P'},
        {"bus", required_argument, NULL, 'b'},
        {"version", required_argument, NULL, 'v'},
        {"name", required_argument, NULL, 'n'},
        {"uniq", required_argument, NULL, 'u'},
        {"feature-len", required_argument, NULL, 'f'},
        {"get-words", required_argument, NULL, 'w'},
        {"get-file", required_argument, NULL, 'W'},
        {"echo", no_argument, NULL, 'e'},
        {"reply-byte0", required_argument, NULL, 'B'},
        {"fail", required_argument, NULL, 'F'},
        {"help", no_argument, NULL, 'h'},
        {0, 0, 0, 0},
    };
    int c;
    while ((c = getopt_long(argc, argv, "", opts, NULL)) != -1) {
        switch (c) {
        case 'l':
            cfg.log_path = optarg;
            break;
        case 'r':
            cfg.ready_path = optarg;
            break;
        case 'V':
            cfg.vendor = (unsigned)parse_hex(optarg, "vendor", 0xffff);
            break;
        case 'P':
            cfg.product = (unsigned)parse_hex(optarg, "product", 0xffff);
            break;
        case 'b':
            if (!strcmp(optarg, "usb"))
                cfg.bus = 0x03;
            else if (!strcmp(optarg, "bluetooth"))
                cfg.bus = 0x05;
            else if (!strcmp(optarg, "i2c"))
                cfg.bus = 0x18;
            else
                cfg.bus = (unsigned)parse_hex(optarg, "bus", 0xffff);
            break;
        case 'v':
            cfg.version = (unsigned)parse_hex(optarg, "version", 0xffffffffUL);
            break;
        case 'n':
            cfg.name = optarg;
            break;
        case 'u':
            cfg.uniq = optarg;
            break;
        case 'f':
            cfg.feature_len = (unsigned)parse_num(optarg, "feature length", 255);
            /* on_get_report always stores four word bytes after byte 0, so a shorter report could
               not carry them. */
            if (cfg.feature_len < 4)
                die("feature length must be at least 4 (the word)");
            break;
        case 'w':
            add_words(optarg);
            break;
        case 'W':
            add_words_file(optarg);
            break;
        case 'e':
            cfg.echo = 1;
            break;
        case 'B':
            cfg.reply_byte0 = (unsigned)parse_hex(optarg, "reply byte 0", 0xff);
            break;
        case 'F':
            add_rule(optarg);
            break;
        case 'h':
            usage();
            return 0;
        default:
            usage();
            return 2;
        }
    }
    if (optind != argc) {
        usage();
        return 2;
    }

    /* Declared outside the if because cfg.uniq keeps pointing to it, and find_own_hidraw reads it
       during the loop. */
    char uniq_buf[64];
    if (!cfg.uniq) {
        snprintf(uniq_buf, sizeof uniq_buf, "uhid-%ld", (long)getpid());
        cfg.uniq = uniq_buf;
    }
    if (cfg.log_path) {
        log_fd = open(cfg.log_path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (log_fd < 0)
            die("cannot open log %s: %s", cfg.log_path, strerror(errno));
    } else {
        log_fd = STDOUT_FILENO;
    }

    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    /* Installed before the device is created, so a signal from then on ends the loop and reaches
       UHID_DESTROY. */
    sa.sa_handler = on_signal; /* no SA_RESTART: poll() must wake up */
    sigaction(SIGTERM, &sa, NULL);
    sigaction(SIGINT, &sa, NULL);

    int fd = open("/dev/uhid", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        die("cannot open /dev/uhid: %s", strerror(errno));

    struct uhid_event ev;
    memset(&ev, 0, sizeof ev);
    ev.type = UHID_CREATE2;
    snprintf((char *)ev.u.create2.name, sizeof ev.u.create2.name, "%s", cfg.name);
    snprintf((char *)ev.u.create2.phys, sizeof ev.u.create2.phys, "vellomin-uhid/%ld",
             (long)getpid());
    snprintf((char *)ev.u.create2.uniq, sizeof ev.u.create2.uniq, "%s", cfg.uniq);
    ev.u.create2.rd_size = (uint16_t)build_descriptor(ev.u.create2.rd_data);
    ev.u.create2.bus = (uint16_t)cfg.bus;
    ev.u.create2.vendor = cfg.vendor;
    ev.u.create2.product = cfg.product;
    ev.u.create2.version = cfg.version;
    if (write(fd, &ev, sizeof ev) != (ssize_t)sizeof ev)
        die("UHID_CREATE2 failed: %s", strerror(errno));

    double created = now_ms();
    int ready = 0;
    while (!stop_requested) {
        struct pollfd pfd = {.fd = fd, .events = POLLIN};
        /* Poll sysfs for our node while not ready; afterwards just wait. */
        int pr = poll(&pfd, 1, ready ? -1 : 5);
        if (pr < 0) {
            if (errno == EINTR)
                continue;
            die("poll: %s", strerror(errno));
        }
        /* Runs after each wake until the node is found, whether poll timed out after 5 ms or an
           event came in. Requests that arrive before that are still served below. */
        if (!ready) {
            char node[64];
            if (find_own_hidraw(node, sizeof node)) {
                ready = 1;
                fprintf(stderr, "uhid_device: %04x:%04x bus %02x on %s after %.0f ms\n", cfg.vendor,
                        cfg.product, cfg.bus, node, now_ms() - created);
                if (cfg.ready_path)
                    write_ready(node);
            }
        }
        /* A timeout only served the node search; reading now could block. */
        if (pr == 0 || !(pfd.revents & POLLIN))
            continue;
        memset(&ev, 0, sizeof ev);
        ssize_t n = read(fd, &ev, sizeof ev);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            die("read /dev/uhid: %s", strerror(errno));
        }
        switch (ev.type) {
        case UHID_OPEN:
            log_line("OPEN");
            break;
        case UHID_CLOSE:
            log_line("CLOSE");
            break;
        case UHID_SET_REPORT:
            on_set_report(fd, &ev.u.set_report);
            break;
        case UHID_GET_REPORT:
            on_get_report(fd, &ev.u.get_report);
            break;
        case UHID_OUTPUT: {
            char hex[3 * UHID_DATA_MAX + 1];
            size_t size = ev.u.output.size > UHID_DATA_MAX ? UHID_DATA_MAX : ev.u.output.size;
            hex_bytes(hex, sizeof hex, ev.u.output.data, size);
            log_line("OUTPUT %s", hex);
            break;
        }
        default:
            break; /* START/STOP need no answer */
        }
    }

    /* The other fields are cleared because ev still holds the last event read. */
    memset(&ev, 0, sizeof ev);
    ev.type = UHID_DESTROY;
    send_event(fd, &ev);
    close(fd);
    return 0;
}
