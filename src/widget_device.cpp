#include "widget.h"

#include "alarm_time.h"
#include "widget_state.h"

#include <QDebug>

#include <algorithm>

// Report ID 0, then the word, least significant byte first.
constexpr int WORD_BYTES = 4;
constexpr int REPORT_BYTES = WORD_BYTES + 1;

static void pack(quint32 word, unsigned char *report)
{
    report[0] = 0;
    for (int b = 0; b < WORD_BYTES; ++b)
        report[1 + b] = (word >> (8 * b)) & 0xff;
}

static quint32 unpack(const unsigned char *report)
{
    quint32 word = 0;
    for (int b = 0; b < WORD_BYTES; ++b)
        word |= quint32(report[1 + b]) << (8 * b);
    return word;
}

// Every slot word, then the clock. Every request is made even after a
// failure, so that the device's count of words stays in step; the write
// succeeds only if all of them went through.
int Widget::data_transfer()
{
    if (datasize != WORD_BYTES)
        return 0;
    unsigned int *times = u_time.data();
    const unsigned char *flags = is_used.constData();
    times[NUM_CALLS] = unix_seconds(QDateTime::currentDateTime());
    int result = 1;
    for (int i = 0; i <= NUM_CALLS; ++i) {
        times[i] = not_before(times[i], times[NUM_CALLS]);
        pdata = flags[i] ? times[i] : 0;
        unsigned char report[REPORT_BYTES];
        pack(pdata, report);
        if (!hid::set_feature(DevHandle, report, REPORT_BYTES))
            result = 0;
    }
    return result;
}

// The words reach the table only when the whole read went through.
int Widget::data_read()
{
    if (datasize != WORD_BYTES || NUM_CALLS == 0)
        return 0;
    QVector<unsigned int> words(NUM_CALLS);
    int result = 1;
    for (int i = 0; i < NUM_CALLS; ++i) {
        unsigned char report[REPORT_BYTES] = {};
        if (!hid::get_feature(DevHandle, report, REPORT_BYTES))
            result = 0;
        pdata = unpack(report);
        qDebug("%d", int(pdata));
        words[i] = pdata;
    }
    if (result)
        std::copy(words.cbegin(), words.cend(), u_time.begin());
    return result;
}
