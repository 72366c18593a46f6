#pragma once

// The keys of settings.cfg, the values each may hold and how each is read:
// the file's names are spelled here and nowhere else.

#include "box_stock.h"

#include <QVector>
#include <QtGlobal>

class QSettings;
class QString;

// The counts, which whoever installs the program puts into the file.
constexpr char BOXES_KEY[] = "NUM_BOX";
constexpr char CALLS_KEY[] = "NUM_BOX_CALL";

// The window's position in pixels; the y key is spelled with a w.
constexpr char X_OFFSET_KEY[] = "view/h_offset";
constexpr char Y_OFFSET_KEY[] = "view/w_offset";

// The language chosen in the window's menu, which the program writes;
// which languages count is the language module's to say.
constexpr char LANGUAGE_KEY[] = "view/language";

// What the device holds as far as the program knows: when it was last
// written (Unix seconds), the slot words last written or read, one decimal
// word each separated by blanks, and the local UTC offset in seconds at
// that write. Older versions ignore them.
constexpr char DEVICE_WRITTEN_KEY[] = "device/written";
constexpr char DEVICE_WORDS_KEY[] = "device/words";
constexpr char DEVICE_OFFSET_KEY[] = "device/offset";

// The numbered keys that a save writes: the index + 1 after the prefix,
// "names/name1" for box 0, "times/time1" and "used/use1" for slot 0.
QString name_key(int box);
QString time_key(int slot);
QString use_key(int slot);

// Each box's stock, N from 1 as for the names: the count, when it was
// counted (Unix seconds) and the pills per call. A box without the count
// keeps no stock.
QString stock_pills_key(int box);
QString stock_counted_key(int box);
QString stock_dose_key(int box);
// How many days ahead a box running out is told; the user's to set.
constexpr char WARN_DAYS_KEY[] = "stock/warn_days";

// A value under the names is a name even with a comma in it, not a list.
bool is_name_key(const QString &key);

enum class Counts {
    Fit,
    Missing, // one or both keys are not in the file; a missing one reads as 0
    Refused, // not a whole number from 0 to 254, or more slots than the link carries
};

// Every number of the file is read from its decimal text: the toolkit's own
// conversions wrap a large number round and call it valid (4294967297 read
// as an unsigned int gives 1).

// The counts from the file; both 0 unless they fit. Each is bounded on its
// own as well as their product, so that a huge count of boxes without calls
// is refused rather than allocated. The window and the exports both read
// them here; `why`, when given, names what does not fit or is missing.
Counts read_counts(const QSettings &settings, int &boxes, int &calls, QString *why = nullptr);

// The box's stored name; empty when there is none.
QString stored_name(const QSettings &settings, int box);

// The slot's stored time and switch, as a save wrote them; false when the
// slot has no time of its own (0, missing or unreadable), and then `time`
// is left alone. The switch is read either way: a hand-edited file may
// switch on a call that has no time.
bool stored_slot(const QSettings &settings, int slot, quint32 &time, bool &on);

// One of the offsets above; 0 when missing or not a number that fits.
int stored_offset(const QSettings &settings, const char *key);

// The device's words as the file keeps them, and back; the words are kept
// only when there are `count` of them and each is a 32-bit number.
QString device_words_text(const QVector<quint32> &words);
// `written` is 0 when the file does not say when the device was written;
// false when it knows no words for `count` slots.
bool stored_device_record(const QSettings &settings, int count, quint32 &written,
                          QVector<quint32> &words, int &offset);

// The text under LANGUAGE_KEY; empty when there is none.
QString stored_language(const QSettings &settings);

// The box's stock as the file holds it. A value that cannot be read (not
// a whole number in bounds, a count time missing or later than `now`) is
// marked bad, with a warning naming its key in `unread`.
BoxStock stored_stock(const QSettings &settings, int box, const QDateTime &now);

// The days ahead to warn; DEFAULT_WARN_DAYS when missing, or when the
// value cannot be read, and then `why` names the key.
int stored_warn_days(const QSettings &settings, QString &why);
