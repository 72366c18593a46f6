#pragma once

// The feature report that carries one word, and the run of Get Feature
// requests that reads the slot words back. Read all and the check of the
// device share it, so that both ask the device the same way.

#include "device/hid_device.h"

#include <QVector>
#include <QtGlobal>

// Report ID 0, then the word, least significant byte first.
constexpr int WORD_BYTES = 4;
constexpr int REPORT_BYTES = WORD_BYTES + 1;

// The device was built for a host that counts the entries of a write in one
// byte: 255 reports at most, the clock word among them, so 254 slots.
constexpr int MAX_SLOTS = 254;

void pack_word(quint32 word, unsigned char *report);

// The words of `count` requests in a row, each also written as a debug
// line; every request is made even after a failure, whose word is 0. `ok`
// is false when any of them failed.
QVector<quint32> read_slot_words(hid::Device *device, int count, bool &ok);
