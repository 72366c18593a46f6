#include "widget.h"

#include "alarm_time.h"
#include "device_words.h"
#include "widget_state.h"

#include <algorithm>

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
        pack_word(pdata, report);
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
    QVector<unsigned int> words;
    const int result = read_words(DevHandle, NUM_CALLS, words);
    if (result)
        std::copy(words.cbegin(), words.cend(), u_time.begin());
    return result;
}
