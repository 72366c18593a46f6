#pragma once

// The window module's state: the alarm table, the names, the counts and the
// device link. Plain variables, shared by the handlers of Widget.

#include "device/hid_device.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class QLineEdit;

struct HidCaps
{
    unsigned short FeatureReportByteLength = 0;
};

extern hid::InterfaceList *PnPhandle;
extern hid::Device *DevHandle;
extern HidCaps Caps;
extern quint32 pdata;
extern int datasize;
extern QVector<QString> drug_name;
// The name that the name field stands for, the box's name being `stored`:
// the field holds at most 255 characters, so a longer name from the file
// shows cut there and stays whole until the user changes the text.
QString name_in_field(const QLineEdit &field, const QString &stored);
extern QVector<unsigned int> u_time;
extern QVector<unsigned char> is_used;
// The slot words of the last complete read from the device: 0 is a slot
// switched off, whatever time it had.
extern QVector<unsigned int> read_words;
// Per slot: 1 once the slot has a time of its own (stored in settings.cfg,
// read from the device, or set by the user), 0 while it only holds the
// time the window filled in.
extern QVector<unsigned char> time_set;
extern int NUM_BOX;
extern int NUM_BOX_CALL;
extern int NUM_CALLS;
extern int idx;
extern QDateTime dt;
