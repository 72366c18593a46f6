#pragma once

// The window module's state: the alarm table, the names, the counts and the
// device link. Plain variables, shared by the handlers of Widget.

#include "box_stock.h"
#include "device/hid_device.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class QLineEdit;

struct HidCaps
{
    unsigned short FeatureReportByteLength = 0;
};

// The interface list of one search for the device; null outside Connect.
extern hid::InterfaceList *PnPhandle;
// The opened device; null until Connect opens one; ~Widget closes it.
extern hid::Device *DevHandle;
// The opened device's feature report length, report ID included.
extern HidCaps Caps;
// The word of the report being sent or just received; the last one between transfers.
extern quint32 pdata;
// The feature report's payload length, 0 until Connect reads it; the transfers need 4.
extern int datasize;
// The medicine name of each box: NUM_BOX entries.
extern QVector<QString> drug_name;
// The name that the name field stands for, the box's name being `stored`:
// the field holds at most 255 characters, so a longer name from the file
// shows cut there and stays whole until the user changes the text.
QString name_in_field(const QLineEdit &field, const QString &stored);
// The alarm table, indexed by slot: NUM_CALLS + 1 entries each, the clock
// last. u_time holds Unix seconds, the clock's the time of the last write
// (or of the start); is_used holds 1 for on and 0 for off, always 1 for
// the clock, which goes to the device after the slots like a slot that is on.
extern QVector<unsigned int> u_time;
extern QVector<unsigned char> is_used;
// The slot words of the last complete read from the device: 0 is a slot
// switched off, whatever time it had.
extern QVector<unsigned int> read_words;
// Per slot: 1 once the slot has a time of its own (stored in settings.cfg,
// read from the device, or set by the user), 0 while it only holds the
// time the window filled in.
extern QVector<unsigned char> time_set;
// Per box, its stock of pills, NUM_BOX entries.
extern QVector<BoxStock> box_stock;
// Per box, the times of day of its calls that are on, as settings.cfg held
// them at the start or the last save: the doses the count goes down by.
extern QVector<QVector<QTime>> saved_calls;
// How many days ahead a box that runs out is told; and why the file's
// value for it could not be read, when it could not.
extern int warn_days;
extern QString warn_days_unread;
// The counts from settings.cfg, fixed once the window is built.
extern int NUM_BOX; // boxes
extern int NUM_BOX_CALL; // calls per box
extern int NUM_CALLS; // slots, NUM_BOX × NUM_BOX_CALL; slot = box × NUM_BOX_CALL + call
// The slot of the main window's selection, as last computed from the selectors.
extern int idx;
// Scratch for the stored time that the time editor is about to show.
extern QDateTime dt;
// What the device holds, as far as the program knows: when it was last
// written (Unix seconds, 0 when not known), the slot words last written to
// it or read from it (empty when not known) and the local UTC offset at
// that write, in seconds.
extern quint32 device_written;
extern QVector<quint32> device_words;
extern int device_offset;
