#include "device_words.h"

#include <QDebug>

void pack_word(quint32 word, unsigned char *report)
{
    report[0] = 0;
    for (int b = 0; b < WORD_BYTES; ++b)
        report[1 + b] = (word >> (8 * b)) & 0xff;
}

static quint32 unpack_word(const unsigned char *report)
{
    quint32 word = 0;
    for (int b = 0; b < WORD_BYTES; ++b)
        word |= quint32(report[1 + b]) << (8 * b);
    return word;
}

QVector<quint32> read_slot_words(hid::Device *device, int count, bool &ok)
{
    QVector<quint32> words(count);
    ok = true;
    for (quint32 &word : words) {
        unsigned char report[REPORT_BYTES] = {};
        if (!hid::get_feature(device, report, REPORT_BYTES))
            ok = false;
        word = unpack_word(report);
        qDebug("%d", int(word));
    }
    return words;
}
